/*
 * Turns a QR matrix and a design into geometry, without painting anything. make() encodes the
 * text, dotShapes() scans the matrix for the data modules, and eyeShapes() builds the three finder
 * patterns from the symbol size alone. DotGrid keeps the two apart by hiding the finder modules
 * from the scan, so nothing is drawn twice. Both shape methods just read the matrix and design, so
 * they can be called in any order, and draw() fills their results as separate layers.
 */
#include "MirvoCore/QR/QRArt.h"

#include <cmath>
#include <numbers>

namespace {

using Dots = QRDesign::Dots;
using Eyes = QRDesign::Eyes;
using Box = QRArt::Box;
using Circle = QRArt::Circle;
using Poly = QRArt::Poly;
using Rect = QRArt::Rect;
using Shape = QRArt::Shape;

// A dark module outside the three finder squares; the finder modules never count as neighbours, so
// no dot is ever joined to an eye.
class DotGrid {
public:
    explicit DotGrid(const QRMatrix& matrix) : matrix_(matrix), size_(matrix.size()) {}

    // The scans also ask about cells one step outside the symbol, such as column -1 or column
    // size, and rely on isDark() answering false there to end a run.
    bool operator()(int c, int r) const { return matrix_.isDark(c, r) && !inEye(c, r); }

private:
    bool inEye(int c, int r) const {
        // A finder pattern is 7 by 7 modules. In a symbol of 21 the bands are 0 to 6 and 14 to 20,
        // so (14, 0) is in an eye, while (14, 14) is data because the bottom-right corner has no
        // finder.
        const bool top = r < 7, bottom = r >= size_ - 7, left = c < 7, right = c >= size_ - 7;
        return (top && (left || right)) || (bottom && left);
    }

    // A reference, so the matrix must outlive the grid.
    const QRMatrix& matrix_;
    int size_;
};

Box box(double x, double y, double width, double height, double radius) {
    return Box{{x, y, width, height}, {radius, radius, radius, radius}};
}

Box box(Rect rect, std::array<double, 4> radii) {
    return Box{rect, radii};
}

} // namespace

std::optional<QRArt> QRArt::make(std::string_view text, const QRDesign& design) {
    // Vertical dots merge into runs as well, but they are not included here and get "Q".
    const bool runs = design.dots == Dots::square || design.dots == Dots::horizontal;
    auto matrix = QRMatrix::make(text, runs ? "M" : "Q");
    if (!matrix)
        return std::nullopt;
    return QRArt(std::move(*matrix), design);
}

// Shapes come out in the order their first module is met. The run styles give one shape per run,
// the others one per dark module.
std::vector<QRArt::Shape> QRArt::dotShapes() const {
    const DotGrid dot(matrix_);
    const int size = matrix_.size();
    const Dots style = design_.dots;
    std::vector<Shape> shapes;

    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            if (!dot(c, r))
                continue;
            // Module (0, 0) lands at (4, 4) with its centre at (4.5, 4.5), because the margin is
            // 4.
            const double x = c + margin, y = r + margin;
            const double cx = x + 0.5, cy = y + 0.5;
            switch (style) {
            case Dots::square:
            case Dots::horizontal: {
                int length = 1;
                while (dot(c + length, r))
                    ++length;
                // One box for the whole run leaves no seams between its modules. The horizontal
                // style has radius 0.4, half its height of 0.8, so the ends are half circles; a
                // run of 3 is 2.88 wide.
                if (style == Dots::square)
                    shapes.emplace_back(box(x, y, length, 1, 0));
                else
                    shapes.emplace_back(box(x + 0.06, y + 0.1, length - 0.12, 0.8, 0.4));
                // Skips the modules already covered. For a run over columns 8 to 10, c becomes 10
                // and the loop's own step moves on to 11.
                c += length - 1;
                break;
            }
            case Dots::vertical: {
                // The scan goes row by row, so a vertical run cannot be skipped by moving the
                // index; it is drawn from its top module only.
                if (dot(c, r - 1))
                    break; // the run above covers it
                int length = 1;
                while (dot(c, r + length))
                    ++length;
                shapes.emplace_back(box(x + 0.1, y + 0.06, 0.8, length - 0.12, 0.4));
                break;
            }
            case Dots::rounded: {
                const bool above = dot(c, r - 1), below = dot(c, r + 1);
                const bool before = dot(c - 1, r), after = dot(c + 1, r);
                // A corner is rounded only if neither side meeting there has a neighbour. A lone
                // module becomes a full circle, and one with a neighbour just to its right gets a
                // round left end. Diagonal neighbours do not count.
                auto radius = [](bool joined) { return joined ? 0.0 : 0.5; };
                shapes.emplace_back(box({x, y, 1, 1}, {radius(above || before), radius(above || after),
                                                       radius(below || after), radius(below || before)}));
                break;
            }
            case Dots::circle:
                shapes.emplace_back(Circle{{x + 0.08, y + 0.08, 0.84, 0.84}});
                break;
            case Dots::small:
                shapes.emplace_back(box(x + 0.12, y + 0.12, 0.76, 0.76, 0.14));
                break;
            case Dots::diamond:
                // The tips reach 0.1 past the module, so neighbouring diamonds overlap. The
                // winding fill in draw() keeps the overlaps painted, and its clip trims tips at
                // the symbol's edge.
                shapes.emplace_back(Poly{{{cx, cy - 0.6}, {cx + 0.6, cy}, {cx, cy + 0.6}, {cx - 0.6, cy}}});
                break;
            case Dots::hexagon: {
                Poly hexagon;
                hexagon.points.reserve(6);
                for (int k = 0; k < 6; ++k) {
                    // Starting at a quarter turn puts points at the top and bottom. The height is
                    // 1.12 and the width about 0.97, so only vertical neighbours overlap.
                    const double a = std::numbers::pi / 2 + k * std::numbers::pi / 3;
                    hexagon.points.push_back({cx + 0.56 * std::cos(a), cy + 0.56 * std::sin(a)});
                }
                shapes.emplace_back(std::move(hexagon));
                break;
            }
            case Dots::plus:
                shapes.emplace_back(Poly{{{x + 0.3, y + 0.02},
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
                                          {x + 0.3, y + 0.3}}});
                break;
            case Dots::sparkle:
                // The inner points at 0.24 lie closer in than a diamond's edge, which passes
                // through 0.3, and this pinches the sides.
                shapes.emplace_back(Poly{{{cx, cy - 0.6},
                                          {cx + 0.24, cy - 0.24},
                                          {cx + 0.6, cy},
                                          {cx + 0.24, cy + 0.24},
                                          {cx, cy + 0.6},
                                          {cx - 0.24, cy + 0.24},
                                          {cx - 0.6, cy},
                                          {cx - 0.24, cy - 0.24}}});
                break;
            }
        }
    }
    return shapes;
}

QRArt::EyeShapes QRArt::eyeShapes() const {
    const int size = matrix_.size();
    const std::array<std::array<int, 2>, 3> corners = {{{0, 0}, {size - 7, 0}, {0, size - 7}}};
    // The corner of each eye that faces the middle of the symbol, as an index into the radii:
    // bottom-right of the top-left eye, bottom-left of the top-right eye, top-right of the bottom-left.
    constexpr std::array<std::size_t, 3> inward = {2, 3, 1};

    EyeShapes eyes;
    for (std::size_t i = 0; i < 3; ++i) {
        const double x = corners[i][0] + margin, y = corners[i][1] + margin;
        // For the top-left eye these start at 4, 5 and 6, giving a ring one module thick and a gap
        // of one module around the centre.
        const Rect outer{x, y, 7, 7}, inner{x + 1, y + 1, 5, 5}, centre{x + 2, y + 2, 3, 3};
        auto all = [](double radius) { return std::array<double, 4>{radius, radius, radius, radius}; };
        // Uses the current i, so the sharp corner turns with each eye, whereas leaf() gives all
        // three the same two sharp corners.
        auto drop = [&](double radius) {
            auto radii = all(radius);
            radii[inward[i]] = 0;
            return radii;
        };
        auto leaf = [](double radius) { return std::array<double, 4>{radius, 0, radius, 0}; };

        // Each radius below is less than half the side of its box, such as 1.4 for a centre 3
        // wide, so corner arcs never run into each other. The ring's hole appears because draw()
        // fills outer and inner together with the even-odd rule.
        switch (design_.eyes) {
        case Eyes::square:
            eyes.rings[i] = {box(outer, all(0)), box(inner, all(0))};
            eyes.centres[i] = box(centre, all(0));
            break;
        case Eyes::rounded:
            eyes.rings[i] = {box(outer, all(2)), box(inner, all(1.3))};
            eyes.centres[i] = box(centre, all(0.9));
            break;
        case Eyes::circle:
            eyes.rings[i] = {Circle{outer}, Circle{inner}};
            eyes.centres[i] = Circle{centre};
            break;
        case Eyes::leaf:
            eyes.rings[i] = {box(outer, leaf(2.6)), box(inner, leaf(1.8))};
            eyes.centres[i] = box(centre, leaf(1.2));
            break;
        case Eyes::target:
            eyes.rings[i] = {box(outer, all(2)), box(inner, all(1.3))};
            eyes.centres[i] = Circle{centre};
            break;
        case Eyes::drop:
            eyes.rings[i] = {box(outer, drop(3)), box(inner, drop(2.1))};
            eyes.centres[i] = box(centre, drop(1.4));
            break;
        }
    }
    return eyes;
}
