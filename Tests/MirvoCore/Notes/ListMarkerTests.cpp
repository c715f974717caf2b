/*
 * Pins down how list markers and checklist boxes are recognised in UTF-16 text, where positions
 * and lengths count code units. The marker tests cover finding, measuring and writing markers and
 * their stored names; the checklist tests cover the box, the line holding the caret and the line
 * starts of a selection. The two meet in ListMarker::prefixLength, which counts a box as a prefix
 * although marker() reports none for it. Positions outside the text are ordinary input with a
 * defined answer, not errors.
 */
#include "MirvoCore/Notes/Checklist.h"
#include "MirvoCore/Notes/ListMarker.h"

#include <gtest/gtest.h>

#include <climits>

using ListMarker::Digits;
using ListMarker::Kind;
using ListMarker::Match;

// A marker needs an ordinary space after it, and the length includes that space: "12. " gives 4.
// Hence "•milk", "3.milk" and a bullet followed by a no-break space have none.
TEST(ListMarker, MarkersAtLineStarts) {
    struct Case {
        std::u16string_view line;
        std::optional<Match> marker;
        // Differs from the marker's length only for boxes: "☐ milk" has no marker but a prefix of
        // 2, and "☑milk" one of 1, as no space follows.
        std::ptrdiff_t prefix;
    };
    const Case cases[] = {
        {u"• milk", Match{Kind::bullet, 2}, 2},
        {u"•milk", std::nullopt, 0},
        {u"* milk", Match{Kind::bullet, 2}, 2},
        {u"· milk", Match{Kind::bullet, 2}, 2},
        {u"- milk", Match{Kind::dash, 2}, 2},
        {u"– milk", Match{Kind::dash, 2}, 2},
        {u"— milk", Match{Kind::dash, 2}, 2},
        {u"▪ milk", std::nullopt, 0},
        {u"12. milk", Match{Kind::number, 4}, 4},
        {u"3) milk", Match{Kind::number, 3}, 3},
        {u"3- milk", Match{Kind::number, 3}, 3},
        {u"3: milk", std::nullopt, 0},
        {u"3.milk", std::nullopt, 0},
        {u"١٢. milk", Match{Kind::number, 4}, 4},
        {u"۳) milk", Match{Kind::number, 3}, 3},
        {u"☐ milk", std::nullopt, 2},
        {u"☑milk", std::nullopt, 1},
        {u"", std::nullopt, 0},
        {u"-", std::nullopt, 0},
        {u"12.", std::nullopt, 0},
        {u"12", std::nullopt, 0},
        {u". milk", std::nullopt, 0},
        {u"•\u00A0milk", std::nullopt, 0},
        // A digit outside the basic plane is two surrogate units and never a digit unit.
        {u"\U0001D7CE. milk", std::nullopt, 0},
        {u"1\U0001D7CE. milk", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        // The pointer difference is the row's index from zero, which identifies the failing case.
        EXPECT_EQ(ListMarker::marker(c.line, 0), c.marker) << "case " << &c - cases;
        EXPECT_EQ(ListMarker::prefixLength(c.line, 0), c.prefix) << "case " << &c - cases;
    }
}

TEST(ListMarker, OffsetsCountUtf16Units) {
    // The emoji takes two units, so the marker after it starts at 3.
    const std::u16string_view text = u"😀\n3. x";
    EXPECT_EQ(ListMarker::marker(text, 3), (Match{Kind::number, 3}));
    // Offset 1 falls between the two halves of the emoji.
    EXPECT_EQ(ListMarker::marker(text, 1), std::nullopt);
    EXPECT_EQ(ListMarker::prefixLength(u"ab ☐ c", 3), 2);
    // The text has 7 units, so 6 is its last one, the x, which starts no marker; the other offsets
    // lie outside. PTRDIFF_MIN is there because subtracting from it would overflow.
    for (std::ptrdiff_t outside : {std::ptrdiff_t{-1}, std::ptrdiff_t{6}, std::ptrdiff_t{100}, PTRDIFF_MIN}) {
        EXPECT_EQ(ListMarker::marker(text, outside), std::nullopt);
        EXPECT_EQ(ListMarker::prefixLength(text, outside), 0);
    }
}

TEST(ListMarker, Figures) {
    // Digits::hindi stands for ١ ٢ ٣ and Digits::arabic for 1 2 3, as the labels tested further
    // down also say. The minus sign stays the plain one in both.
    EXPECT_EQ(ListMarker::figures(12, Digits::hindi), "١٢");
    EXPECT_EQ(ListMarker::figures(-12, Digits::hindi), "-١٢");
    EXPECT_EQ(ListMarker::figures(12, Digits::arabic), "12");
    EXPECT_EQ(ListMarker::figures(0, Digits::hindi), "٠");
    EXPECT_EQ(ListMarker::figures(1234567, Digits::arabic), "1234567");
    // The positive value of INT64_MIN does not fit in 64 signed bits, so negating before
    // formatting would overflow.
    EXPECT_EQ(ListMarker::figures(INT64_MIN, Digits::arabic), "-9223372036854775808");
    EXPECT_EQ(ListMarker::figures(9876543210, Digits::hindi), "٩٨٧٦٥٤٣٢١٠");

    EXPECT_EQ(ListMarker::text(Kind::number, 10, Digits::arabic), "10. ");
    EXPECT_EQ(ListMarker::text(Kind::number, 3, Digits::hindi), "٣. ");
    // The number matters to the number kind alone. A dash is written as an en dash, although
    // reading accepts the hyphen and the em dash too.
    EXPECT_EQ(ListMarker::text(Kind::bullet, 10, Digits::arabic), "• ");
    EXPECT_EQ(ListMarker::text(Kind::dash, 2, Digits::hindi), "– ");
    EXPECT_EQ(ListMarker::sample(Kind::bullet), "• ");
    EXPECT_EQ(ListMarker::sample(Kind::dash), "– ");
    EXPECT_EQ(ListMarker::sample(Kind::number), "1. ");
}

TEST(ListMarker, RawValuesAndLabels) {
    EXPECT_EQ(ListMarker::rawValue(Kind::dash), "dash");
    EXPECT_EQ(ListMarker::kindFromRaw("number"), Kind::number);
    // Raw values are matched with their case, so "Bullet" is unknown.
    EXPECT_EQ(ListMarker::kindFromRaw("Bullet"), std::nullopt);
    EXPECT_EQ(ListMarker::id(Digits::hindi), "hindi");
    EXPECT_EQ(ListMarker::digitsFromRaw("arabic"), Digits::arabic);
    EXPECT_EQ(ListMarker::digitsFromRaw("persian"), std::nullopt);
    EXPECT_EQ(ListMarker::label(Digits::arabic), "Arabic (1 2 3)");
    EXPECT_EQ(ListMarker::label(Digits::hindi), "Hindi (١ ٢ ٣)");
}

TEST(Checklist, BoxPrefixTickAndFlip) {
    EXPECT_EQ(Checklist::prefixLength(u"☐ buy", 0), 2);
    EXPECT_EQ(Checklist::prefixLength(u"☑buy", 0), 1);
    EXPECT_EQ(Checklist::prefixLength(u"☐", 0), 1);
    // Only the unit at the offset is examined, so a box further along the line does not count; at
    // offset 4 it does, and 5 is the end of the text.
    EXPECT_EQ(Checklist::prefixLength(u"buy ☐", 0), 0);
    EXPECT_EQ(Checklist::prefixLength(u"buy ☐", 4), 1);
    EXPECT_EQ(Checklist::prefixLength(u"buy ☐", 5), 0);
    EXPECT_EQ(Checklist::prefixLength(u"buy ☐", -1), 0);

    EXPECT_TRUE(Checklist::isTicked(u"☑ done", 0));
    EXPECT_FALSE(Checklist::isTicked(u"☐ open", 0));
    EXPECT_FALSE(Checklist::isTicked(u"☑", 1));
    EXPECT_FALSE(Checklist::isTicked(u"☑", -1));
    EXPECT_EQ(Checklist::flipped(u"☐ open", 0), u'☑');
    EXPECT_EQ(Checklist::flipped(u"☑ done", 0), u'☐');
    // With no box to read, the answer is the ticked one, as for an open box.
    EXPECT_EQ(Checklist::flipped(u"", 0), u'☑');
}

TEST(Checklist, LinesOfTheCaret) {
    // "☐ buy" fills units 0 to 4, the line feed is 5 and "eggs" is 6 to 9. A caret at 5 stands
    // before the feed and so is still on the box's line; 11 and 12 lie past the end.
    const std::u16string_view text = u"☐ buy\neggs";
    for (std::ptrdiff_t caret = 0; caret <= 5; ++caret) {
        EXPECT_TRUE(Checklist::isLine(text, {caret, 0})) << caret;
    }
    for (std::ptrdiff_t caret = 6; caret <= 12; ++caret) {
        EXPECT_FALSE(Checklist::isLine(text, {caret, 0})) << caret;
    }
    EXPECT_FALSE(Checklist::isLine(u"", {0, 0}));
    // The range's length is not used.
    EXPECT_TRUE(Checklist::isLine(text, {2, 8}));
    EXPECT_TRUE(Checklist::isLine(u"eggs\r\n☑ milk", {8, 0}));
    EXPECT_TRUE(Checklist::isLine(u"eggs\u2029☑", {5, 0}));
    EXPECT_FALSE(Checklist::isLine(u"eggs\u2028☑", {5, 0}));
}

// A line counts when the selection covers one of its units, terminator included: {1, 2} in
// "a\nb\nc" covers the first feed and the b, giving 0 and 2. An empty range gives the caret's
// line, and positions past the end are drawn back, so {9, 0} gives 4. A caret after a final line
// feed belongs to the line before it.
TEST(Checklist, LineStartsOfASelection) {
    struct Case {
        std::u16string_view text;
        Checklist::Range range;
        std::vector<std::ptrdiff_t> starts;
    };
    const Case cases[] = {
        {u"a\nb\nc", {2, 0}, {2}},
        {u"a\nb\nc", {0, 5}, {0, 2, 4}},
        {u"a\nb\nc", {1, 2}, {0, 2}},
        {u"a\nb\nc", {5, 0}, {4}},
        {u"a\nb\nc", {1, 0}, {0}},
        {u"a\nb\nc", {0, 100}, {0, 2, 4}},
        {u"a\nb\nc", {9, 0}, {4}},
        {u"a\nb\n", {4, 0}, {2}},
        {u"", {0, 0}, {0}},
        {u"", {3, 7}, {0}},
        // Every terminator: a carriage return and line feed pair is one, a lone carriage return and
        // the paragraph separator are one each; the line separator is none.
        {u"a\r\nb\rc\u2029d\u2028e", {0, 10}, {0, 3, 5, 7}},
        {u"a\r\nb", {2, 0}, {0}},
        {u"a\r\nb", {1, 2}, {0}},
        {u"a\r\nb", {1, 3}, {0, 3}},
        {u"\n\n", {0, 2}, {0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Checklist::lineStarts(c.text, c.range), c.starts)
            << c.text.size() << " units, range " << c.range.location << "+" << c.range.length;
    }
}
