/*
 * Checks how tables are recognised in plain text, first through detect() on whole texts and then
 * through the separately callable steps: list markers, quoted fields, dash counting, splitting,
 * alignment, edge columns and the header test. Delimiters are tried in a fixed order and the first
 * one that fits decides the result, so the case tables depend on that order. Where a text is no
 * table, the expected value is an empty optional.
 */
#include "MirvoCore/Notes/TextTableDetection.h"

#include "MirvoCore/Text/Unicode.h"

#include <gtest/gtest.h>

#include <random>

using namespace TextTable;
using Rows = std::vector<std::vector<std::string>>;
using Cells = std::vector<std::string>;

namespace {

// The outcome wanted for one text. An empty header means the first line must stay in the body, and
// rows must not be empty because the loop reads its front to get the column count.
struct Expected {
    Delimiter delimiter;
    Cells header;
    Rows rows;
};

// Renders a result for failure messages only. Each cell ends in a bar so that empty cells stay
// visible, for example "comma [Name|Qty|] (Apple|3|)".
std::string describe(const std::optional<Detection>& d) {
    if (!d) {
        return "no table";
    }
    std::string out(rawValue(d->delimiter));
    out += " [";
    for (const auto& cell : d->table.header) {
        out += cell + "|";
    }
    out += "]";
    for (const auto& row : d->table.rows) {
        out += " (";
        for (const auto& cell : row) {
            out += cell + "|";
        }
        out += ")";
    }
    return out;
}

} // namespace

TEST(TextTableDetection, CasesInText) {
    // Empty edge columns are removed before the width is judged. ",a,b," over ",c,d," splits into
    // four columns and keeps the middle two, while ",a" over ",b" is left with a single column and
    // so is no table. Rows of unequal width, such as three cells over two, are refused too.
    const struct {
        const char* text;
        std::optional<Expected> expected;
    } cases[] = {
        {"", std::nullopt},
        {"a\t1", std::nullopt},
        {"a\t1\n  \n\t\n", std::nullopt},
        // Blank lines go before anything else.
        {"a\t1\n\nb\t2", Expected{Delimiter::tab, {}, {{"a", "1"}, {"b", "2"}}}},
        {"Name\tQty\r\nApple\t3\rPear\t4",
         Expected{Delimiter::tab, {"Name", "Qty"}, {{"Apple", "3"}, {"Pear", "4"}}}},
        {"a,b\nc,d", Expected{Delimiter::comma, {}, {{"a", "b"}, {"c", "d"}}}},
        {"Name,Qty\n\"Smith, John\",42",
         Expected{Delimiter::comma, {"Name", "Qty"}, {{"Smith, John", "42"}}}},
        // Tabs are tried first, so commas inside tab-separated cells stay in the cells.
        {"a,b\tc\nd,e\tf", Expected{Delimiter::tab, {}, {{"a,b", "c"}, {"d,e", "f"}}}},
        {"a | b\nc | d", Expected{Delimiter::pipe, {}, {{"a", "b"}, {"c", "d"}}}},
        {"a,b,c\nd,e", std::nullopt},
        {"| Name | Qty |\n|:---|---:|\n| Apple | 3 |\n| Pear | 4 |",
         Expected{Delimiter::pipe, {"Name", "Qty"}, {{"Apple", "3"}, {"Pear", "4"}}}},
        // A line of bars and spaces only is a row, not a separator row.
        {"| |\na | b\nc | d", std::nullopt},
        // A backslash does not escape a bar.
        {"a\\|b\nc|d", Expected{Delimiter::pipe, {}, {{"a\\", "b"}, {"c", "d"}}}},
        {"1. Apple, 3\n2. Pear, 4", Expected{Delimiter::comma, {}, {{"Apple", "3"}, {"Pear", "4"}}}},
        {"\u2022 Apple; 3\n- Pear; 4", Expected{Delimiter::semicolon, {}, {{"Apple", "3"}, {"Pear", "4"}}}},
        // A number is a list marker only when a blank follows its punctuation.
        {"1.5\t2\n3.5\t4", Expected{Delimiter::tab, {}, {{"1.5", "2"}, {"3.5", "4"}}}},
        {"2024-01-05\t100\n2024-01-06\t200",
         Expected{Delimiter::tab, {}, {{"2024-01-05", "100"}, {"2024-01-06", "200"}}}},
        {"10:30\tStandup\n11:00\tLunch",
         Expected{Delimiter::tab, {}, {{"10:30", "Standup"}, {"11:00", "Lunch"}}}},
        {"\u0661) Apple\t3\n\u0662\u060C Pear\t4",
         Expected{Delimiter::tab, {}, {{"Apple", "3"}, {"Pear", "4"}}}},
        {"\tQ1\tQ2\nNorth\t5\t6", std::nullopt},
        {"Apple \u2013 3\nPear \u2013 4", Expected{Delimiter::dash, {}, {{"Apple", "3"}, {"Pear", "4"}}}},
        {"Apple - 3\nPear \u2014 4", Expected{Delimiter::dash, {}, {{"Apple", "3"}, {"Pear", "4"}}}},
        {"2024-01-05 \u2013 x\nPear \u2013 4", std::nullopt},
        {"Apple \u2013 3 \u2013 4\nPear \u2013 4 \u2013 5", std::nullopt},
        {"ID  Name\n01  Pear", Expected{Delimiter::spaces, {"ID", "Name"}, {{"01", "Pear"}}}},
        {"Name  Age\nBob   30", std::nullopt},
        {"New  York  5\nOld  Town  6",
         Expected{Delimiter::spaces, {}, {{"New", "York", "5"}, {"Old", "Town", "6"}}}},
        {"New York   5\nOld Town   6",
         Expected{Delimiter::spaces, {}, {{"New York", "5"}, {"Old Town", "6"}}}},
        // Alignment is judged on the lines as pasted, before trimming.
        {"  a  b\nc  d", std::nullopt},
        {",a,b,\n,c,d,", Expected{Delimiter::comma, {}, {{"a", "b"}, {"c", "d"}}}},
        {"a,,b\nc,,d", Expected{Delimiter::comma, {}, {{"a", "", "b"}, {"c", "", "d"}}}},
        {",a\n,b", std::nullopt},
        {"Q,Price\nx,10\ny,abc", Expected{Delimiter::comma, {"Q", "Price"}, {{"x", "10"}, {"y", "abc"}}}},
        {"Price,Qty\n10,2", Expected{Delimiter::comma, {"Price", "Qty"}, {{"10", "2"}}}},
        {"2023,5\n2024,6", Expected{Delimiter::comma, {}, {{"2023", "5"}, {"2024", "6"}}}},
        {"Q1,Q2\n5,6", Expected{Delimiter::comma, {}, {{"Q1", "Q2"}, {"5", "6"}}}},
        {"Name,\nx,1", Expected{Delimiter::comma, {}, {{"Name", ""}, {"x", "1"}}}},
        // A separator carrying a combining mark is not a separator.
        {"a,\u0301b\nc,d", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<Detection> found = detect(c.text);
        // The quick test and the full detection must agree on every text, including those that
        // hold no table.
        EXPECT_EQ(looksLikeTable(c.text), found.has_value()) << c.text;
        if (!c.expected) {
            EXPECT_FALSE(found) << c.text << " -> " << describe(found);
            // The remaining checks dereference the result, which is empty for these texts.
            continue;
        }
        // A fatal assertion, because the lines below dereference the result.
        ASSERT_TRUE(found) << c.text;
        EXPECT_EQ(found->delimiter, c.expected->delimiter) << c.text << " -> " << describe(found);
        // The expected table goes through the GridTable constructor, so it is normalised before
        // the comparison.
        EXPECT_EQ(found->table, GridTable(c.expected->header, c.expected->rows))
            << c.text << " -> " << describe(found);
        EXPECT_EQ(found->usedHeader, !c.expected->header.empty()) << c.text;
        // The row count covers body rows only: a header line over two data lines gives 2.
        EXPECT_EQ(found->rowCount(), c.expected->rows.size());
        EXPECT_EQ(found->columnCount(), c.expected->rows.front().size());
    }
}

TEST(TextTableDetection, TheFirstFittingDelimiterWinsEvenWithFewerColumns) {
    // Semicolons come before commas: two columns, although commas would give four.
    const auto found = detect("a,b;c,d\ne,f;g,h");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->delimiter, Delimiter::semicolon);
    // The commas stay inside the cells, so the first row is "a,b" and "c,d".
    EXPECT_EQ(found->columnCount(), 2u);
}

TEST(TextTableDetection, DelimiterRawValues) {
    // The names stand in the order of allDelimiters, since the loop pairs them by index and runs
    // to the size of that array. A new delimiter needs its name at the same position here.
    const char* names[] = {"tab", "pipe", "semicolon", "comma", "dash", "spaces"};
    for (std::size_t i = 0; i < allDelimiters.size(); ++i) {
        EXPECT_EQ(rawValue(allDelimiters[i]), names[i]);
        EXPECT_EQ(delimiterFromRaw(names[i]), allDelimiters[i]);
    }
    // Names must match exactly: capitals are not folded and the singular "space" is unknown.
    EXPECT_EQ(delimiterFromRaw("Tab"), std::nullopt);
    EXPECT_EQ(delimiterFromRaw("space"), std::nullopt);
}

TEST(TextTableDetection, ListMarkers) {
    // A bullet or dash counts as a marker only before a space, while a number needs punctuation
    // and then a blank, which may be a tab. Thus "10:30 Standup" stays whole because a digit
    // follows the colon. The line is also trimmed, so "12. " comes back as "12." with no item text
    // after the marker. Arabic-Indic digits count as digits.
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"  \u2022 milk ", "milk"},
        {"\u00B7 milk", "milk"},
        {"* milk", "milk"},
        {"\u25AA milk", "milk"},
        {"- milk", "milk"},
        {"\u2013 milk", "milk"},
        {"\u2014 milk", "milk"},
        {"\u2022milk", "\u2022milk"},
        {"\u2022\tmilk", "\u2022\tmilk"}, // a bullet needs a space proper
        {"12. milk", "milk"},
        {"3) milk", "milk"},
        {"3- milk", "milk"},
        {"3: milk", "milk"},
        {"3\u060C milk", "milk"},
        {"3.\tmilk", "milk"},
        {"\u0661\u0662. milk", "milk"},
        {"3.milk", "3.milk"},
        {"1.5", "1.5"},
        {"1.5 kg", "1.5 kg"},
        {"10:30 Standup", "10:30 Standup"},
        {"2024-01-05 x", "2024-01-05 x"},
        {"12.", "12."},
        {"12. ", "12."},
        {"3 apples", "3 apples"},
        {"", ""},
        {" \t ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stripListMarker(c.line), c.expected) << c.line;
    }
}

TEST(TextTableDetection, QuotedFields) {
    // Separators inside quotes do not split, and a doubled quote inside a quoted field stands for
    // one quote. An unclosed quote runs to the end of the line, so its comma stays in the field.
    // An empty line gives one empty field, and a trailing separator adds an empty last field. The
    // separator is a whole code point, which lets U+060C work although it takes two bytes in
    // UTF-8.
    const struct {
        const char* line;
        char32_t separator;
        Cells expected;
    } cases[] = {
        {"", U',', {""}},
        {"a,b,", U',', {"a", "b", ""}},
        {" a , b ", U',', {"a", "b"}},
        {"\"Smith, John\",42", U',', {"Smith, John", "42"}},
        {"\"say \"\"hi\"\"\",x", U',', {"say \"hi\"", "x"}},
        {"\"\"\"a\"\"\"", U',', {"a"}},
        {"\"a;b\";c", U';', {"a;b", "c"}},
        {"a,b;c", U';', {"a,b", "c"}},
        {"\"open,quote", U',', {"open,quote"}},
        {"x\u060Cy", U'\u060C', {"x", "y"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseSeparated(c.line, c.separator), c.expected) << c.line;
    }
}

TEST(TextTableDetection, SpacedDashesAndSplittingRules) {
    // A dash counts only with a blank on both sides, so the hyphens of a date give 0, and "- "
    // gives 0 because nothing precedes its dash.
    EXPECT_EQ(spacedDashCount("Apple \u2013 3"), 1u);
    EXPECT_EQ(spacedDashCount("a - b \u2014 c"), 2u);
    EXPECT_EQ(spacedDashCount("2024-01-05"), 0u);
    EXPECT_EQ(spacedDashCount(" - "), 1u);
    EXPECT_EQ(spacedDashCount("- "), 0u);
    EXPECT_EQ(spacedDashCount("-"), 0u);
    // A dash with a combining mark is not a dash character.
    EXPECT_EQ(spacedDashCount("a -\u0301 b"), 0u);

    using detail::split;
    // A gap is at least two blanks, so the single space in "New York" stays in its cell. A
    // no-break space counts as a blank: together with an ordinary space it separates a from b.
    EXPECT_EQ(split({"New  York  5"}, Delimiter::spaces), (Rows{{"New", "York", "5"}}));
    EXPECT_EQ(split({"New York   5"}, Delimiter::spaces), (Rows{{"New York", "5"}}));
    EXPECT_EQ(split({"a \u00A0b  c"}, Delimiter::spaces), (Rows{{"a", "b", "c"}}));
    EXPECT_EQ(split({"a b"}, Delimiter::spaces), std::nullopt);
    // Splitting cuts at unspaced dashes as well, so 3-4 falls into two cells.
    EXPECT_EQ(split({"Apple \u2013 3-4"}, Delimiter::dash), (Rows{{"Apple", "3", "4"}}));
    // Blanks outside the quotes go and those inside stay, which keeps " b " intact. The trailing
    // tab adds no third cell.
    EXPECT_EQ(split({"\"a\"\t \" b \" \t"}, Delimiter::tab), (Rows{{"a", " b "}}));
    EXPECT_EQ(split({"|a|b|"}, Delimiter::pipe), std::nullopt); // one row is not enough
    // Outer bars are optional and the separator row is dropped, so "|a|b|" and "c|d" both give two
    // cells.
    EXPECT_EQ(split({"|a|b|", "|---|---|", "c|d"}, Delimiter::pipe), (Rows{{"a", "b"}, {"c", "d"}}));
    EXPECT_EQ(split({"a,b", "c"}, Delimiter::comma), std::nullopt);

    // Lines align when they share a position where a gap begins. Both gaps here begin at 2, but in
    // the next pair they begin at 4 and 3, although the second cells start in the same place.
    EXPECT_TRUE(detail::looksAligned({"ID  Name", "01  Pear"}));
    EXPECT_FALSE(detail::looksAligned({"Name  Age", "Bob   30"}));
    EXPECT_TRUE(detail::looksAligned({"a  b  c", "abcd  e"})); // both have a gap at 4
    // The gaps overlap but begin at 1 and 4 in one line and at 2 and 7 in the other, so no start
    // is shared.
    EXPECT_FALSE(detail::looksAligned({"a  b    c", "dd    e  f"}));
    EXPECT_FALSE(detail::looksAligned({}));
    // Positions count characters, not bytes.
    EXPECT_TRUE(detail::looksAligned({"\u00e9t\u00e9  x", "abc  y"}));
}

TEST(TextTableDetection, EdgeColumnsAndHeaderTest) {
    // An edge column goes only if it is blank in every row; a cell of spaces counts as blank. The
    // empty column between a and b is not at an edge and stays.
    EXPECT_EQ(trimmingEmptyEdgeColumns({{"", "a", "", "b", " "}, {"", "", "", "c", ""}}),
              (Rows{{"a", "", "b"}, {"", "", "c"}}));
    // When all columns are blank one is kept, here the last, so the rows do not lose all their
    // cells.
    EXPECT_EQ(trimmingEmptyEdgeColumns({{"", ""}, {"", " "}}), (Rows{{""}, {" "}}));
    EXPECT_EQ(trimmingEmptyEdgeColumns({{"", "x"}}), (Rows{{"x"}}));
    EXPECT_EQ(trimmingEmptyEdgeColumns({{"x", ""}}), (Rows{{"x"}}));
    EXPECT_EQ(trimmingEmptyEdgeColumns({{}, {}}), (Rows{{}, {}}));
    EXPECT_EQ(trimmingEmptyEdgeColumns({}), Rows{});

    // One number below the first row is enough, so "abc" in the same column does no harm. There
    // must be a second row, and the first row must have no empty cell and no digits, which rules
    // out Q1 and Q2.
    EXPECT_TRUE(firstRowLooksLikeHeader({{"Q", "Price"}, {"x", "10"}, {"y", "abc"}}));
    EXPECT_FALSE(firstRowLooksLikeHeader({{"Q", "Price"}}));
    EXPECT_FALSE(firstRowLooksLikeHeader({{"a", "b"}, {"c", "d"}}));
    EXPECT_FALSE(firstRowLooksLikeHeader({{"Q1", "Q2"}, {"5", "6"}}));
    EXPECT_FALSE(firstRowLooksLikeHeader({{"Q", ""}, {"5", "6"}}));
    // A blank but not empty cell passes the non-empty test.
    EXPECT_TRUE(firstRowLooksLikeHeader({{"Q", " "}, {"5", "6"}}));
}
