/*
 * Checks the geometry a QR drawing is made of: the dot shapes and the three finder eyes, in units
 * of one module, with y growing downwards. Most tests place a few dots by column and row on a
 * hand-made 21-module symbol, pick a design by id and compare the resulting shapes with literal
 * coordinates. A few encode real text instead, to cover the error-correction level, the failure
 * cases and sizes that depend on the text. Since the quiet zone is four modules wide, a dot in
 * column c and row r has its cell's corner at (c + 4, r + 4).
 */
#include "MirvoCore/QR/QRArt.h"
#include "QRTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Box = QRArt::Box;
using Circle = QRArt::Circle;
using Poly = QRArt::Poly;
using Shape = QRArt::Shape;
using QRTest::handMade;
using QRTest::near;

// Dots are {column, row} pairs, counted from the symbol's own corner without the quiet zone. An
// unknown design id falls back to "classic", so a misspelt name here gives square dots and not an
// error.
QRArt art(const std::vector<std::pair<int, int>>& dots, std::string_view design) {
    return QRArt(handMade(21, dots), QRDesign::named(design));
}

// Compares by index, so the order of the shapes matters as well as their geometry. The size check
// ends only this helper, which keeps the loop inside both vectors; the calling test carries on
// after a failure.
void expectShapes(const std::vector<Shape>& actual, const std::vector<Shape>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_TRUE(near(actual[i], expected[i]))
            << "shape " << i << ": " << ::testing::PrintToString(actual[i]) << "\nexpected "
            << ::testing::PrintToString(expected[i]);
    }
}

// The four radii run clockwise from the top-left corner: top-left, top-right, bottom-right,
// bottom-left. The neighbour, leaf and drop tests below depend on this order.
Box box(double x, double y, double w, double h, std::array<double, 4> r) {
    return Box{{x, y, w, h}, r};
}
std::array<double, 4> all(double radius) {
    return {radius, radius, radius, radius};
}

TEST(QRArtShapes, TheLevelFollowsTheDotStyle) {
    // Long enough that levels M and Q need symbols of different sizes.
    const std::string text = "https://example.com/qr/a-reasonably-long-link?with=parameters&and=more";
    ASSERT_NE(QRMatrix::make(text, "M")->size(), QRMatrix::make(text, "Q")->size());
    for (const auto& design : QRDesign::all()) {
        // Square and horizontal dots are encoded at level M and the other styles at Q. Vertical
        // dots belong to the Q group even though they merge into runs too.
        const bool runs = design.dots == QRDesign::Dots::square || design.dots == QRDesign::Dots::horizontal;
        const auto made = QRArt::make(text, design);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->matrix(), *QRMatrix::make(text, runs ? "M" : "Q")) << design.id;
        EXPECT_EQ(made->design(), design);
    }
    EXPECT_FALSE(QRArt::make("", QRDesign::named("classic")));
    // Lower-case letters need byte mode, and the largest QR symbol holds 2331 bytes at level M,
    // the level "classic" uses. 3000 of them therefore cannot be encoded, and make returns an
    // empty result, as it does for empty text.
    EXPECT_FALSE(QRArt::make(std::string(3000, 'x'), QRDesign::named("classic")));
}

TEST(QRArtShapes, ModulesIncludeTheQuietZone) {
    EXPECT_EQ(art({}, "classic").modules(), 29);
    const auto made = QRArt::make("Hi", QRDesign::named("dots"));
    ASSERT_TRUE(made);
    // The 8 is a margin of four modules on both sides, the same sum that turns 21 into 29 above.
    EXPECT_EQ(made->modules(), made->matrix().size() + 8);
}

// One lone dot in column 10, row 10: its cell's top-left corner is (14, 14), its centre (14.5, 14.5).
TEST(QRArtShapes, ALoneDotInEveryStyle) {
    const double x = 14, y = 14, cx = 14.5, cy = 14.5;
    Poly hexagon;
    // Corners are 60 degrees apart at radius 0.56, starting at 90 degrees. With y pointing down,
    // that first angle gives (14.5, 15.06), and the order of the points has to match the drawn
    // polygon's.
    for (int k = 0; k < 6; ++k) {
        const double a = std::numbers::pi / 2 + k * std::numbers::pi / 3;
        hexagon.points.push_back({cx + 0.56 * std::cos(a), cy + 0.56 * std::sin(a)});
    }
    const struct {
        std::string_view design;
        Shape shape;
    } cases[] = {
        {"classic", box(x, y, 1, 1, all(0))},
        {"rounded", box(x, y, 1, 1, all(0.5))},
        {"dots", Circle{{x + 0.08, y + 0.08, 0.84, 0.84}}},
        {"mosaic", box(x + 0.12, y + 0.12, 0.76, 0.76, all(0.14))},
        {"grape", Poly{{{cx, cy - 0.6}, {cx + 0.6, cy}, {cx, cy + 0.6}, {cx - 0.6, cy}}}},
        {"lines", box(x + 0.1, y + 0.06, 0.8, 0.88, all(0.4))},
        {"sky", box(x + 0.06, y + 0.1, 0.88, 0.8, all(0.4))},
        {"honey", hexagon},
        {"stitch", Poly{{{x + 0.3, y + 0.02},
                         {x + 0.7, y + 0.02},
                         {x + 0.7, y + 0.3},
                         {x + 0.98, y + 0.3},
                         {x + 0.98, y + 0.7},
                         {x + 0.7, y + 0.7},
                         {x + 0.7, y + 0.98},
                         {x + 0.3, y + 0.98},
                         {x + 0.3, y + 0.7},
                         {x + 0.02, y + 0.7},
                         {x + 0.02, y + 0.3},
                         {x + 0.3, y + 0.3}}}},
        {"sparkle", Poly{{{cx, cy - 0.6},
                          {cx + 0.24, cy - 0.24},
                          {cx + 0.6, cy},
                          {cx + 0.24, cy + 0.24},
                          {cx, cy + 0.6},
                          {cx - 0.24, cy + 0.24},
                          {cx - 0.6, cy},
                          {cx - 0.24, cy - 0.24}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.design);
        // A single dot has no neighbours, so exactly one shape is expected, with its full set of
        // rounded corners or its full outline.
        expectShapes(art({{10, 10}}, c.design).dotShapes(), {c.shape});
    }
    // The hexagon's first corner lies straight below the centre, y growing downwards.
    const auto& first = std::get<Poly>(cases[7].shape).points[0];
    EXPECT_NEAR(first.x, cx, 1e-12);
    EXPECT_NEAR(first.y, cy + 0.56, 1e-12);
}

TEST(QRArtShapes, SquareAndHorizontalRunsMergeAlongTheRow) {
    // Five dots in columns 8 to 12 become one box that starts at x = 8 + 4 = 12 and is 5 wide. The
    // inset of "sky" applies once to the whole run, not to each cell: 12.06 to 16.94, a width of
    // 4.88.
    const std::vector<std::pair<int, int>> run = {{8, 10}, {9, 10}, {10, 10}, {11, 10}, {12, 10}};
    expectShapes(art(run, "classic").dotShapes(), {box(12, 14, 5, 1, all(0))});
    expectShapes(art(run, "sky").dotShapes(), {box(12.06, 14.1, 5 - 0.12, 0.8, all(0.4))});

    // The empty column 10 splits row 10 into two runs of width 2, at x = 12 and x = 15. The dot
    // below the gap, in row 11, stays a box of its own because these runs never join across rows.
    const std::vector<std::pair<int, int>> broken = {{8, 10}, {9, 10}, {11, 10}, {12, 10}, {10, 11}};
    expectShapes(art(broken, "classic").dotShapes(),
                 {box(12, 14, 2, 1, all(0)), box(15, 14, 2, 1, all(0)), box(14, 15, 1, 1, all(0))});
}

TEST(QRArtShapes, VerticalRunsMergeDownTheColumn) {
    // Rows 10 to 12 of column 10 merge into one box of height 3 - 0.12 = 2.88. The empty row 13
    // keeps row 14 apart, and the dot in column 9 stays separate although it touches the run's top
    // cell.
    const std::vector<std::pair<int, int>> dots = {{9, 10}, {10, 10}, {10, 11}, {10, 12}, {10, 14}};
    expectShapes(art(dots, "lines").dotShapes(),
                 {box(13.1, 14.06, 0.8, 0.88, all(0.4)), box(14.1, 14.06, 0.8, 3 - 0.12, all(0.4)),
                  box(14.1, 18.06, 0.8, 0.88, all(0.4))});
    const auto column = std::get<Box>(art(dots, "lines").dotShapes()[1]);
    EXPECT_NEAR(column.rect.height, 2.88, 1e-12);
}

TEST(QRArtShapes, RoundedCornersFollowTheNeighbours) {
    // A corner keeps its radius of 0.5 only if neither of the two sides meeting there has a
    // neighbour. The left dot of the pair loses both right-hand corners and the right dot both
    // left-hand ones, so the two cells join without a notch.
    expectShapes(art({{9, 10}, {10, 10}}, "rounded").dotShapes(),
                 {box(13, 14, 1, 1, {0.5, 0, 0, 0.5}), box(14, 14, 1, 1, {0, 0.5, 0.5, 0})});
    // An L: the corner dot touches one neighbour above and one to its right.
    expectShapes(art({{10, 9}, {10, 10}, {11, 10}}, "rounded").dotShapes(),
                 {box(14, 13, 1, 1, {0.5, 0.5, 0, 0}), box(14, 14, 1, 1, {0, 0, 0, 0.5}),
                  box(15, 14, 1, 1, {0, 0.5, 0.5, 0})});
}

TEST(QRArtShapes, FinderModulesAreNeitherDotsNorNeighbours) {
    // Column 7 of row 3 touches the top-left finder's right edge; row 7 of column 3 its bottom edge.
    expectShapes(art({{7, 3}, {3, 7}}, "rounded").dotShapes(),
                 {box(11, 7, 1, 1, all(0.5)), box(7, 11, 1, 1, all(0.5))});
    // Were the eye's modules counted, this run would begin further left than x = 11, and the
    // vertical one on the next line higher than y = 11. Both have to start at the dot itself.
    expectShapes(art({{7, 3}}, "classic").dotShapes(), {box(11, 7, 1, 1, all(0))});
    expectShapes(art({{3, 7}}, "lines").dotShapes(), {box(7.1, 11.06, 0.8, 0.88, all(0.4))});
    for (const auto& design : QRDesign::all())
        EXPECT_TRUE(QRArt(handMade(25, {}), design).dotShapes().empty()) << design.id;
}

TEST(QRArtShapes, EyesSitAtTheThreeCornersInEveryStyle) {
    const auto eyes = art({}, "classic").eyeShapes();
    // Top-left corners of the eyes in the order top-left, top-right, bottom-left. The far offset
    // is 21 - 7 + 4 = 18, as an eye is 7 modules wide.
    const double corners[3][2] = {{4, 4}, {18, 4}, {4, 18}};
    for (std::size_t i = 0; i < 3; ++i) {
        const double x = corners[i][0], y = corners[i][1];
        EXPECT_TRUE(near(eyes.rings[i].outer, box(x, y, 7, 7, all(0))));
        // The ring is one module thick, so its hole is inset by 1 and measures 5. The centre is
        // inset by 2 and measures 3, which leaves a light band of one module between them.
        EXPECT_TRUE(near(eyes.rings[i].inner, box(x + 1, y + 1, 5, 5, all(0))));
        EXPECT_TRUE(near(eyes.centres[i], box(x + 2, y + 2, 3, 3, all(0))));
    }

    const auto rounded = art({}, "rounded").eyeShapes();
    EXPECT_TRUE(near(rounded.rings[1].outer, box(18, 4, 7, 7, all(2))));
    EXPECT_TRUE(near(rounded.rings[1].inner, box(19, 5, 5, 5, all(1.3))));
    EXPECT_TRUE(near(rounded.centres[1], box(20, 6, 3, 3, all(0.9))));

    const auto circle = art({}, "dots").eyeShapes();
    EXPECT_TRUE(near(circle.rings[2].outer, Circle{{4, 18, 7, 7}}));
    EXPECT_TRUE(near(circle.rings[2].inner, Circle{{5, 19, 5, 5}}));
    EXPECT_TRUE(near(circle.centres[2], Circle{{6, 20, 3, 3}}));

    const auto target = art({}, "gold").eyeShapes();
    EXPECT_TRUE(near(target.rings[0].outer, box(4, 4, 7, 7, all(2))));
    EXPECT_TRUE(near(target.centres[0], Circle{{6, 6, 3, 3}}));

    for (std::size_t i = 0; i < 3; ++i) {
        const auto leaf = art({}, "royal").eyeShapes();
        // Leaf eyes round the top-left and bottom-right corners and keep the other two sharp.
        // Unlike the drop eyes below, all three face the same way.
        EXPECT_EQ(std::get<Box>(leaf.rings[i].outer).r, (std::array<double, 4>{2.6, 0, 2.6, 0}));
        EXPECT_EQ(std::get<Box>(leaf.rings[i].inner).r, (std::array<double, 4>{1.8, 0, 1.8, 0}));
        EXPECT_EQ(std::get<Box>(leaf.centres[i]).r, (std::array<double, 4>{1.2, 0, 1.2, 0}));
    }
}

TEST(QRArtShapes, DropEyesAreSharpOnTheCornerFacingTheMiddle) {
    const auto eyes = art({}, "navy").eyeShapes();
    // The zero moves with the eye: bottom-right for the top-left eye, bottom-left for the
    // top-right one and top-right for the bottom-left one. The hole and the centre repeat the
    // pattern with smaller radii.
    const std::array<std::array<double, 4>, 3> outer = {{{3, 3, 0, 3}, {3, 3, 3, 0}, {3, 0, 3, 3}}};
    const std::array<std::array<double, 4>, 3> inner = {
        {{2.1, 2.1, 0, 2.1}, {2.1, 2.1, 2.1, 0}, {2.1, 0, 2.1, 2.1}}};
    const std::array<std::array<double, 4>, 3> centre = {
        {{1.4, 1.4, 0, 1.4}, {1.4, 1.4, 1.4, 0}, {1.4, 0, 1.4, 1.4}}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::get<Box>(eyes.rings[i].outer).r, outer[i]) << "eye " << i;
        EXPECT_EQ(std::get<Box>(eyes.rings[i].inner).r, inner[i]) << "eye " << i;
        EXPECT_EQ(std::get<Box>(eyes.centres[i]).r, centre[i]) << "eye " << i;
    }
}

TEST(QRArtShapes, EyesOfARealSymbolFollowItsSize) {
    const auto made = QRArt::make(std::string(100, 'q'), QRDesign::named("classic"));
    ASSERT_TRUE(made);
    // Worked out from the encoded size, because the length of the text decides how large the
    // symbol is. The values are whole numbers, so the rectangles can be compared exactly.
    const double far = made->matrix().size() - 7 + 4;
    const auto eyes = made->eyeShapes();
    EXPECT_EQ(std::get<Box>(eyes.rings[1].outer).rect, (QRArt::Rect{far, 4, 7, 7}));
    EXPECT_EQ(std::get<Box>(eyes.rings[2].outer).rect, (QRArt::Rect{4, far, 7, 7}));
}

} // namespace
