/*
 * Checks how UTF-8 text is split, classified, trimmed, converted and normalised. Many inputs are
 * ones where bytes, scalars and visible characters differ in number, so code that steps by the
 * wrong unit fails. The tests share no state and compare against literal results.
 */
#include "MirvoCore/Text/Unicode.h"

#include <gtest/gtest.h>

TEST(Unicode, GraphemesKeepCombiningMarksFlagsAndCrLfTogether) {
    // A flag is two regional indicators, and U+200D joins two emoji into one cluster. U+0600
    // attaches to the character after it, unlike a combining mark, which attaches to the one
    // before.
    struct Case {
        std::string text;
        std::vector<std::string> clusters;
    } cases[] = {
        {"", {}},
        {"ab", {"a", "b"}},
        {"a\r\nb", {"a", "\r\n", "b"}},
        {"e\u0301x", {"e\u0301", "x"}},
        {"\U0001F1F8\U0001F1E6!", {"\U0001F1F8\U0001F1E6", "!"}},
        {"\u0643\u064E\u062A", {"\u0643\u064E", "\u062A"}},
        {"\U0001F469\u200D\U0001F4BB1", {"\U0001F469\u200D\U0001F4BB", "1"}},
        {"\u00e9t\u00e9\t\u4E2D\r", {"\u00e9", "t", "\u00e9", "\t", "\u4E2D", "\r"}},
        {"\u00e9\r\n", {"\u00e9", "\r\n"}},
        {"\u1100\u1161\u00e9", {"\u1100\u1161", "\u00e9"}},
        {"\u00e9\u0600x", {"\u00e9", "\u0600x"}},
        {"\u00e9\u0903", {"\u00e9\u0903"}},
    };
    for (const auto& c : cases) {
        const auto got = Unicode::graphemes(c.text);
        ASSERT_EQ(got.size(), c.clusters.size()) << c.text;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i], c.clusters[i]) << c.text;
        }
    }
}

// A character has a value only if it stands for a single whole digit: circled four (U+2463) gives
// 4, while circled ten (U+2469) and one half (U+00BD) give nothing.
TEST(Unicode, DigitValuesOfEveryScriptButNotFractionsOrTens) {
    struct Case {
        char32_t c;
        std::optional<int> value;
    } cases[] = {
        {U'7', 7},       {U'\u0663', 3}, {U'\u06F9', 9},  {U'\uFF11', 1},  {U'\u00B2', 2},
        {U'\u2463', 4},  {U'\u0967', 1}, {U'\u00BD', {}}, {U'\u2469', {}}, {U'a', {}},
        {U'\u066B', {}}, {U'\u2160', 1}, // Roman numeral one has a numeric value of one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Unicode::digitValue(c.c), c.value) << static_cast<unsigned>(c.c);
    }
}

TEST(Unicode, BlankAndNewlineSets) {
    EXPECT_TRUE(Unicode::isBlank(U'\t'));
    EXPECT_TRUE(Unicode::isBlank(U'\u00A0'));
    EXPECT_TRUE(Unicode::isBlank(U'\u3000'));
    EXPECT_FALSE(Unicode::isBlank(U'\n'));
    // Despite its name, the zero width space is not white space in Unicode.
    EXPECT_FALSE(Unicode::isBlank(U'\u200B'));
    EXPECT_TRUE(Unicode::isNewline(U'\u2028'));
    EXPECT_TRUE(Unicode::isWhitespaceOrNewline(U'\u0085'));
    EXPECT_FALSE(Unicode::isWhitespaceOrNewline(U'x'));
}

TEST(Unicode, TrimsWorkOnWholeScalars) {
    EXPECT_EQ(Unicode::trimWhitespaceAndNewlines(" \u2029\t12\u00A0 \r\n"), "12");
    EXPECT_EQ(Unicode::trimWhitespaceAndNewlines("\u2003"), "");
    EXPECT_EQ(Unicode::trimBlanks("\t a b \u2009"), "a b");
    EXPECT_EQ(Unicode::trimBlanks("\na\n"), "\na\n");
    // These two bytes also begin U+2009 (E2 80 89), which is a blank, so a trim must not judge by
    // part of a sequence.
    EXPECT_EQ(Unicode::trimBlanks("\xE2\x80"), "\xE2\x80"); // malformed tail stays
}

TEST(Unicode, Utf16AndMalformedInput) {
    // The first two characters take one unit each and the emoji a surrogate pair: 1 + 1 + 2 = 4.
    EXPECT_EQ(Unicode::utf16Length("a\u00E9\U0001F600"), 4u);
    EXPECT_EQ(Unicode::fromUtf16(Unicode::toUtf16("x\U0001F600\u0663")), "x\U0001F600\u0663");
    // The literal is split because b would otherwise be read as another hex digit of the escape.
    EXPECT_EQ(Unicode::scalars("a\xFF"
                               "b"),
              U"a\uFFFDb");
    // The three bytes together give one replacement character, not three.
    EXPECT_EQ(Unicode::scalars("\xED\xA0\x80"), U"\uFFFD"); // an encoded surrogate
    EXPECT_EQ(Unicode::fromUtf16(std::u16string(1, u'\xD800')), "\uFFFD");
}

TEST(Unicode, LineEndingsCaseAndNormalisation) {
    // A \r\n pair counts as one ending, so it must not turn into two line feeds.
    EXPECT_EQ(Unicode::unifyLineEndings("a\r\nb\rc\n\r\n"), "a\nb\nc\n\n");
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(Unicode::splitLines(""), Lines{""});
    // Three line feeds give four lines, the last one empty.
    EXPECT_EQ(Unicode::splitLines("a\n\nb\n"), (Lines{"a", "", "b", ""}));
    // The lower case of İ is two scalars, so the result can be longer than the input.
    EXPECT_EQ(Unicode::lowercased("ÀBC İ"), "àbc i\u0307");
    EXPECT_EQ(Unicode::nfc("e\u0301"), "\u00E9");
}
