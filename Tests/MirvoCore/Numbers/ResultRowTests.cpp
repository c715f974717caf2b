/*
 * Pins the text form of a labelled result row, the tone a signed number gives it, the raw names of
 * weights and tones, and the rules for comparing rows. Each test builds its own rows, so none
 * depends on another having run.
 */
#include "MirvoCore/Numbers/ResultRow.h"

#include <gtest/gtest.h>

#include <unordered_set>

using Weight = ResultRow::Weight;
using Tone = ResultRow::Tone;

TEST(ResultRow, PlainTextWritesTheNoteInParenthesesAfterTwoSpaces) {
    EXPECT_EQ(ResultRow("Change", "+25%").plainText(), "Change: +25%");
    EXPECT_EQ(ResultRow("Change", "+25%", "from 80 to 100").plainText(), "Change: +25%  (from 80 to 100)");
    // Present but empty is still a note; only an absent one adds nothing.
    EXPECT_EQ(ResultRow("Change", "+25%", "").plainText(), "Change: +25%  ()");
}

TEST(ResultRow, ListPlainTextJoinsLinesWithoutATrailingBreak) {
    // An empty list gives an empty string, and the break goes between rows, so a list of one reads
    // like the row alone.
    EXPECT_EQ(ResultRow::plainText({}), "");
    EXPECT_EQ(ResultRow::plainText({ResultRow("A", "1")}), "A: 1");
    EXPECT_EQ(ResultRow::plainText({ResultRow("A", "1"), ResultRow("B", "2", "n")}), "A: 1\nB: 2  (n)");
}

TEST(ResultRow, SignedRowTakesItsToneFromTheSignOnly) {
    struct Case {
        const char* number;
        Tone tone;
    } cases[] = {{"0", Tone::neutral}, {"0.0001", Tone::up}, {"-0.0001", Tone::down}};
    for (const auto& c : cases) {
        // The value text is no number, so the tone can only come from the Decimal argument.
        const ResultRow row =
            ResultRow::signedRow("Profit", "as given", *Decimal::fromString(c.number), "n", Weight::headline);
        EXPECT_EQ(row.tone, c.tone) << c.number;
        EXPECT_EQ(row.value, "as given");
        EXPECT_EQ(row.weight, Weight::headline);
        EXPECT_EQ(row.note, std::optional<std::string>("n"));
    }
}

TEST(ResultRow, RawValuesAreExactNames) {
    EXPECT_EQ(ResultRow::weightFromRaw("headline"), Weight::headline);
    EXPECT_EQ(ResultRow::weightFromRaw("detail"), Weight::detail);
    // Matching is case-sensitive, and a name that does not match gives nullopt rather than a
    // default.
    EXPECT_EQ(ResultRow::weightFromRaw("Headline"), std::nullopt);
    EXPECT_EQ(ResultRow::toneFromRaw("down"), Tone::down);
    EXPECT_EQ(ResultRow::toneFromRaw("Up"), std::nullopt);
    EXPECT_EQ(ResultRow::rawValue(Weight::primary), "primary");
    EXPECT_EQ(ResultRow::rawValue(Tone::neutral), "neutral");
}

TEST(ResultRow, IdentityIsTheLabelButEqualityIsEveryField) {
    const ResultRow a("Total", "10", std::nullopt, Weight::primary, Tone::up);
    const ResultRow b("Total", "10", std::nullopt, Weight::primary, Tone::down);
    EXPECT_EQ(a.id(), b.id());
    EXPECT_NE(a, b);
    EXPECT_NE(ResultRow("T", "1", ""), ResultRow("T", "1"));
    const ResultRow c = a;
    EXPECT_EQ(a, c);
    EXPECT_EQ(a.hash(), c.hash());
    // a and c are equal and hash alike, so they collapse into one element. b has the same id but
    // another tone, so it stays as the second.
    std::unordered_set<ResultRow> set{a, b, c};
    EXPECT_EQ(set.size(), 2u);
}
