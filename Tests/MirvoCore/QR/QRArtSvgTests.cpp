/*
 * Checks the SVG text written for a QR drawing, character by character where the symbol is
 * hand-made and by structure where it is encoded from real text. The document holds optional
 * gradient definitions, a background rectangle and then three paths: the dots, the eye rings and
 * the eye centres. Small string helpers cut out path data, count fragments and list element names,
 * so that the structural tests need no XML parser. Number and colour formatting is tested first,
 * since the exact documents depend on it.
 */
#include "MirvoCore/QR/QRArt.h"
#include "MirvoCore/QR/SvgText.h"
#include "QRTestSupport.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using QRTest::handMade;

// Returns the text after the first start up to the next end. A missing start gives an empty
// string. A missing end gives the rest of the text, because substr cuts the oversized length down.
std::string between(const std::string& text, const std::string& start, const std::string& end) {
    const auto from = text.find(start);
    if (from == std::string::npos)
        return {};
    const auto to = text.find(end, from + start.size());
    return text.substr(from + start.size(), to - from - start.size());
}

// The search resumes one character after each hit, so overlapping occurrences would count
// separately. The fragments used here cannot overlap themselves.
std::size_t count(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

TEST(SvgText, NumbersHaveAtMostThreePlacesAndNoTrailingZeros) {
    // Values are rounded, not cut off: 12.3456 becomes 12.346, and 0.9996 carries over to 1. A
    // negative value that rounds to nothing loses its sign too, so -0.0004 gives "0", and large
    // numbers are written without an exponent.
    const struct {
        double value;
        std::string_view text;
    } cases[] = {
        {4, "4"},         {4.5, "4.5"},        {2.88, "2.88"},       {-0.0004, "0"},
        {0, "0"},         {-0.0, "0"},         {10, "10"},           {100.1, "100.1"},
        {-0.84, "-0.84"}, {12.3456, "12.346"}, {0.9996, "1"},        {14.08, "14.08"},
        {-2.5, "-2.5"},   {177.0004, "177"},   {1234567, "1234567"}, {14.5 - 0.485, "14.015"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SvgText::number(c.value), c.text) << c.value;
}

TEST(SvgText, ColoursAreUpperCaseHex) {
    std::string text;
    // Each call adds to the same string, so the expected text also shows that earlier content is
    // kept. Leading zeros must survive: 0x0E7490 needs its first 0, and black needs all six
    // digits.
    SvgText::appendColour(text, 0x0E7490);
    SvgText::appendColour(text, 0);
    SvgText::appendColour(text, 0xfffbeb);
    EXPECT_EQ(text, "#0E7490#000000#FFFBEB");
}

TEST(QRArtSvg, TheWholeDocumentOfAGradientDesign) {
    // "sunset": square dots, rounded eyes, two colours.
    const QRArt art(handMade(21, {{8, 10}, {9, 10}, {10, 12}}), QRDesign::named("sunset"));
    // The raw strings need the ~ delimiter because url(#g)" contains the very pair of characters
    // that would end a plain raw string. The gradient runs from 4 to 4 + 21 = 25, across the
    // symbol without its quiet zone, and the pixel size is ten times the 29 modules. In the ring
    // path, the outer and inner outlines turn the same way, so only the evenodd rule leaves the
    // hole open.
    const std::string expected =
        R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 29 29" width="290" height="290">)~"
        R"~(<defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="4" y1="4" x2="25" y2="25">)~"
        R"~(<stop offset="0" stop-color="#C2410C"/><stop offset="1" stop-color="#BE185D"/></linearGradient></defs>)~"
        R"~(<rect width="29" height="29" fill="#FFF7ED"/>)~"
        R"~(<path fill="url(#g)" shape-rendering="crispEdges" d="M12 14h2v1h-2ZM14 16h1v1h-1Z"/>)~"
        R"~(<path fill="url(#g)" fill-rule="evenodd" d=")~"
        "M6 4H9A2 2 0 0 1 11 6V9A2 2 0 0 1 9 11H6A2 2 0 0 1 4 9V6A2 2 0 0 1 6 4Z"
        "M6.3 5H8.7A1.3 1.3 0 0 1 10 6.3V8.7A1.3 1.3 0 0 1 8.7 10H6.3A1.3 1.3 0 0 1 5 8.7V6.3A1.3 1.3 0 0 1 "
        "6.3 5Z"
        "M20 4H23A2 2 0 0 1 25 6V9A2 2 0 0 1 23 11H20A2 2 0 0 1 18 9V6A2 2 0 0 1 20 4Z"
        "M20.3 5H22.7A1.3 1.3 0 0 1 24 6.3V8.7A1.3 1.3 0 0 1 22.7 10H20.3A1.3 1.3 0 0 1 19 8.7V6.3A1.3 1.3 0 "
        "0 1 20.3 5Z"
        "M6 18H9A2 2 0 0 1 11 20V23A2 2 0 0 1 9 25H6A2 2 0 0 1 4 23V20A2 2 0 0 1 6 18Z"
        "M6.3 19H8.7A1.3 1.3 0 0 1 10 20.3V22.7A1.3 1.3 0 0 1 8.7 24H6.3A1.3 1.3 0 0 1 5 22.7V20.3A1.3 1.3 0 "
        "0 1 6.3 19Z"
        R"~("/><path fill="url(#g)" d=")~"
        "M6.9 6H8.1A0.9 0.9 0 0 1 9 6.9V8.1A0.9 0.9 0 0 1 8.1 9H6.9A0.9 0.9 0 0 1 6 8.1V6.9A0.9 0.9 0 0 1 "
        "6.9 6Z"
        "M20.9 6H22.1A0.9 0.9 0 0 1 23 6.9V8.1A0.9 0.9 0 0 1 22.1 9H20.9A0.9 0.9 0 0 1 20 8.1V6.9A0.9 0.9 0 "
        "0 1 20.9 6Z"
        "M6.9 20H8.1A0.9 0.9 0 0 1 9 20.9V22.1A0.9 0.9 0 0 1 8.1 23H6.9A0.9 0.9 0 0 1 6 22.1V20.9A0.9 0.9 0 "
        "0 1 6.9 20Z"
        "\"/></svg>\n";
    EXPECT_EQ(art.svg(), expected);
}

TEST(QRArtSvg, TheWholeDocumentOfADesignWithItsOwnEyeColour) {
    // "gold": circle dots, target eyes (rounded rings, round centres), solid colours.
    const QRArt art(handMade(21, {{10, 12}}), QRDesign::named("gold"));
    // With solid colours there is no defs element. The circle for the dot starts at its leftmost
    // point, (14 + 0.08, 16 + 0.5), and is drawn as two half arcs of radius 0.42, because an SVG
    // arc that ends where it starts draws nothing. The eye centres use the same form with radius
    // 1.5.
    const std::string expected =
        R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 29 29" width="290" height="290">)~"
        R"~(<rect width="29" height="29" fill="#FFFBEB"/>)~"
        R"~(<path fill="#1C1917" d="M14.08 16.5a0.42 0.42 0 1 0 0.84 0a0.42 0.42 0 1 0 -0.84 0Z"/>)~"
        R"~(<path fill="#B45309" fill-rule="evenodd" d=")~"
        "M6 4H9A2 2 0 0 1 11 6V9A2 2 0 0 1 9 11H6A2 2 0 0 1 4 9V6A2 2 0 0 1 6 4Z"
        "M6.3 5H8.7A1.3 1.3 0 0 1 10 6.3V8.7A1.3 1.3 0 0 1 8.7 10H6.3A1.3 1.3 0 0 1 5 8.7V6.3A1.3 1.3 0 0 1 "
        "6.3 5Z"
        "M20 4H23A2 2 0 0 1 25 6V9A2 2 0 0 1 23 11H20A2 2 0 0 1 18 9V6A2 2 0 0 1 20 4Z"
        "M20.3 5H22.7A1.3 1.3 0 0 1 24 6.3V8.7A1.3 1.3 0 0 1 22.7 10H20.3A1.3 1.3 0 0 1 19 8.7V6.3A1.3 1.3 0 "
        "0 1 20.3 5Z"
        "M6 18H9A2 2 0 0 1 11 20V23A2 2 0 0 1 9 25H6A2 2 0 0 1 4 23V20A2 2 0 0 1 6 18Z"
        "M6.3 19H8.7A1.3 1.3 0 0 1 10 20.3V22.7A1.3 1.3 0 0 1 8.7 24H6.3A1.3 1.3 0 0 1 5 22.7V20.3A1.3 1.3 0 "
        "0 1 6.3 19Z"
        R"~("/><path fill="#B45309" d=")~"
        "M6 7.5a1.5 1.5 0 1 0 3 0a1.5 1.5 0 1 0 -3 0Z"
        "M20 7.5a1.5 1.5 0 1 0 3 0a1.5 1.5 0 1 0 -3 0Z"
        "M6 21.5a1.5 1.5 0 1 0 3 0a1.5 1.5 0 1 0 -3 0Z"
        "\"/></svg>\n";
    EXPECT_EQ(art.svg(), expected);
}

TEST(QRArtSvg, ALoneRoundedDot) {
    // Column 6, row 8: the cell's top-left corner is (10, 12).
    const QRArt art(handMade(21, {{6, 8}}), QRDesign::named("rounded"));
    // The dots path comes before the eye paths, so the first match is the right one even if a
    // later path has the same fill.
    const std::string dots = between(art.svg(), "<path fill=\"#1C1C1E\" d=\"", "\"/>");
    // A radius of 0.5 on a cell of width 1 leaves no straight edge. The H and V commands are still
    // written, with zero length: H10.5 starts from x = 10.5.
    EXPECT_EQ(dots, "M10.5 12H10.5A0.5 0.5 0 0 1 11 12.5V12.5A0.5 0.5 0 0 1 10.5 13H10.5A0.5 0.5 0 0 1 10 "
                    "12.5V12.5A0.5 0.5 0 0 1 10.5 12Z");
}

TEST(QRArtSvg, AGradientDesignOfTwentyOneModules) {
    const auto art = QRArt::make("Hi", QRDesign::named("ocean"));
    ASSERT_TRUE(art);
    ASSERT_EQ(art->matrix().size(), 21);
    const std::string svg = art->svg();
    EXPECT_EQ(
        svg.rfind(
            R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 29 29" width="290" height="290">)~"
            R"~(<defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="4" y1="4" x2="25" y2="25">)~"
            R"~(<stop offset="0" stop-color="#0E7490"/><stop offset="1" stop-color="#1D4ED8"/>)~"
            R"~(</linearGradient></defs><rect width="29" height="29" fill="#FFFFFF"/><path fill="url(#g)" d="M)~",
            0),
        0u);
    EXPECT_EQ(count(svg, R"~(<path fill="url(#g)")~"), 3u) << "dots and both eye paths take the gradient";
}

TEST(QRArtSvg, ClassicWritesCrispRunsWithoutDefs) {
    const auto art = QRArt::make("https://example.com/classic", QRDesign::named("classic"));
    ASSERT_TRUE(art);
    const std::string svg = art->svg();
    EXPECT_EQ(svg.find("<defs>"), std::string::npos);
    const std::string dots =
        between(svg, R"~(<path fill="#000000" shape-rendering="crispEdges" d=")~", "\"/>");
    ASSERT_FALSE(dots.empty());
    // Every piece of the path is a run M x y h L v 1 h -L Z, and the runs cover every dark module
    // outside the eyes exactly once.
    int covered = 0;
    // Where the previous match ended. Each match has to begin exactly there, otherwise the regex
    // search would silently skip over a piece of another form.
    std::size_t end = 0;
    // The \1 repeats the captured width, so a run that goes right by 5 must come back by 5. Only
    // whole numbers match, which also rules out any inset.
    const std::regex run(R"~(M\d+ \d+h(\d+)v1h-\1Z)~");
    for (auto it = std::sregex_iterator(dots.begin(), dots.end(), run); it != std::sregex_iterator(); ++it) {
        EXPECT_EQ(static_cast<std::size_t>(it->position()), end) << "an unexpected piece at " << end;
        end = static_cast<std::size_t>(it->position() + it->length());
        covered += std::stoi((*it)[1].str());
    }
    // Catches leftover text after the last run, which the check inside the loop cannot see.
    EXPECT_EQ(end, dots.size());
    const int n = art->matrix().size();
    int dark = 0;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            // The eyes fill 7 by 7 blocks in three corners. The bottom-right corner has none, so
            // its dark modules count as dots.
            const bool eye = (r < 7 && (c < 7 || c >= n - 7)) || (r >= n - 7 && c < 7);
            dark += !eye && art->matrix().isDark(c, r);
        }
    }
    // Equal totals mean that no dark module was left out or drawn twice, unless two such errors
    // cancel out. The positions themselves are not compared.
    EXPECT_EQ(covered, dark);
}

TEST(QRArtSvg, EyeColourFillsBothEyePaths) {
    const auto art = QRArt::make("gold", QRDesign::named("gold"));
    ASSERT_TRUE(art);
    const std::string svg = art->svg();
    EXPECT_NE(svg.find(R"~(<path fill="#1C1917" d="M)~"), std::string::npos);
    EXPECT_NE(svg.find(R"~(<path fill="#B45309" fill-rule="evenodd" d="M)~"), std::string::npos);
    // The d attribute directly after the fill singles out the centres path, since the ring path
    // has fill-rule in between. The leading "/> shows that it follows another element.
    EXPECT_NE(svg.find(R"~("/><path fill="#B45309" d="M)~"), std::string::npos);
    EXPECT_EQ(svg.find("url(#g)"), std::string::npos);
}

// The element names in document order, end tags with their "/".
std::vector<std::string> tags(const std::string& svg) {
    std::vector<std::string> names;
    for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        // A name ends at the first space or >. This is enough for self-closing elements because
        // the ones written here carry attributes, so a space comes before their slash.
        const auto stop = svg.find_first_of(" >", at);
        names.push_back(svg.substr(at + 1, stop - at - 1));
    }
    return names;
}

TEST(QRArtSvg, EveryDesignWritesOneWellFormedLine) {
    const std::vector<std::string> plain = {"svg", "rect", "path", "path", "path", "/svg"};
    const std::vector<std::string> gradient = {
        "svg",   "defs", "linearGradient", "stop", "stop", "/linearGradient",
        "/defs", "rect", "path",           "path", "path", "/svg"};
    for (const auto& design : QRDesign::all()) {
        const auto art = QRArt::make("https://example.com/every-design", design);
        ASSERT_TRUE(art);
        const std::string svg = art->svg();
        EXPECT_EQ(tags(svg), design.colors.size() == 2 ? gradient : plain) << design.id;
        // A plain design closes the rectangle and three paths this way, which makes 4; the two
        // gradient stops raise it to 6. On the next line, 12 tags in a row have 11 joints and 6
        // tags have 5, so a single space or line break between elements would lower the count.
        EXPECT_EQ(count(svg, "/>"), design.colors.size() == 2 ? 6u : 4u) << design.id;
        EXPECT_EQ(count(svg, "><"), design.colors.size() == 2 ? 11u : 5u) << "no whitespace between elements";
        EXPECT_EQ(count(svg, "\n"), 1u) << design.id;
        EXPECT_TRUE(svg.ends_with("</svg>\n")) << design.id;
        EXPECT_EQ(svg.find("nan"), std::string::npos) << design.id;
        // Only square dots ask for crisp edges. The comparison works both ways: the attribute must
        // be there for them and absent for the other styles.
        EXPECT_EQ(svg.find("crispEdges") != std::string::npos, design.dots == QRDesign::Dots::square)
            << design.id;
    }
}

} // namespace
