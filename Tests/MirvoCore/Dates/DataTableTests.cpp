/*
 * Pins the exact output of DataTable in its three written forms: tab-separated text, aligned plain
 * text and HTML. The tables are built from bare texts or from TableCell values, and the cells'
 * style, span and plain text then decide how the forms differ. HTML shows the text of a cell with
 * its style, whereas both text forms show its plain text. The comparisons are by exact string, so
 * spacing, attribute order and colours are part of what is checked.
 */
#include "MirvoCore/Dates/DataTable.h"

#include <gtest/gtest.h>

using Style = TableCell::Style;

namespace {

// Plain text draws a line under each header as wide as its column: five characters for "Bread",
// three for "Qty". The character takes several bytes in UTF-8, so byte length says nothing about
// the width.
const std::string kRule5 = "\u2500\u2500\u2500\u2500\u2500";
const std::string kRule3 = "\u2500\u2500\u2500";

DataTable sales() {
    return DataTable::fromTexts("Sales", {"Item", "Qty"}, {{"Milk", "2"}, {"Bread", "10"}});
}

// The search relies on the td being written without a colspan, which holds because the span is 1,
// and on "x" needing no escaping.
std::string cssOf(Style style) {
    // Rendered through a one-cell table and cut out of its td element.
    const DataTable table{"", {}, {{TableCell("x", std::nullopt, style)}}};
    const std::string html = table.html();
    const std::string from = "<td style=\"";
    const std::size_t start = html.find(from) + from.size();
    return html.substr(start, html.find("\">x</td>") - start);
}

} // namespace

TEST(DataTable, SalesTableInEveryForm) {
    const DataTable table = sales();
    EXPECT_EQ(table.tsv(), "Item\tQty\nMilk\t2\nBread\t10");
    // Columns are padded to their widest text and parted by two spaces: "Item" gets one space to
    // reach 5 and then the gap, hence three. The title is followed by a blank line.
    EXPECT_EQ(table.plainText(), "Sales\n\nItem   Qty\n" + kRule5 + "  " + kRule3 + "\nMilk   2\nBread  10");
    EXPECT_EQ(table.header(), (std::vector<std::string>{"Item", "Qty"}));
    EXPECT_EQ(table.columnCount(), 2u);
    EXPECT_EQ(table.headerCells[0].style, Style::header);
    EXPECT_EQ(table.bodyRows[1][1], TableCell("10"));

    const std::string start =
        "<meta charset=\"utf-8\">\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"5\" "
        "style=\"border-collapse:collapse;border:1px solid #9a9a9a;background-color:#ffffff;color:#1a1a1a;"
        "font-family:-apple-system,'Helvetica Neue',Arial,sans-serif;font-size:11pt;\">";
    const std::string caption =
        "<caption style=\"font-weight:bold;font-size:13pt;padding:6px;text-align:left;"
        "background-color:#ffffff;color:#1a1a1a;\">";
    // These lengths check the expected strings themselves, so a slip while editing them shows up
    // before the long comparison below.
    ASSERT_EQ(start.size(), 246u);
    ASSERT_EQ(caption.size(), 117u);
    // A th carries the same css as a body cell of header style, so the helper can supply it
    // although it reads a td.
    const std::string th = "<th style=\"" + cssOf(Style::header) + "\">";
    const std::string td = "<td style=\"" + cssOf(Style::normal) + "\">";
    EXPECT_EQ(table.html(), start + caption + "Sales</caption><thead><tr>" + th + "Item</th>" + th +
                                "Qty</th></tr></thead><tbody><tr>" + td + "Milk</td>" + td +
                                "2</td></tr><tr>" + td + "Bread</td>" + td + "10</td></tr></tbody></table>");
}

// The rows must stand in the order of allStyles, and a new style needs a row here. The total style
// is the one without a text-align.
TEST(DataTable, StylesHaveTheirCssAndRawValues) {
    const struct {
        Style style;
        const char* raw;
        const char* css;
    } cases[] = {
        {Style::normal, "normal", "background-color:#ffffff;color:#1a1a1a;text-align:center;"},
        {Style::header, "header",
         "background-color:#e9e9e9;color:#1a1a1a;font-weight:bold;text-align:center;"},
        {Style::title, "title",
         "background-color:#f4eaec;color:#a83244;font-weight:bold;font-size:12pt;text-align:center;"},
        {Style::muted, "muted", "background-color:#ffffff;color:#b0b0b0;text-align:center;"},
        {Style::weekend, "weekend", "background-color:#f1f1f1;color:#6b6b6b;text-align:center;"},
        {Style::today, "today", "background-color:#d94055;color:#ffffff;font-weight:bold;text-align:center;"},
        {Style::marked, "marked",
         "background-color:#f6d8dd;color:#8c2436;font-weight:bold;text-align:center;"},
        {Style::holiday, "holiday",
         "background-color:#fdf0dc;color:#a86400;font-weight:bold;text-align:center;"},
        {Style::total, "total", "background-color:#e9e9e9;color:#1a1a1a;font-weight:bold;"},
    };
    // This has to stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(std::size(cases), TableCell::allStyles.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(TableCell::allStyles[i], c.style);
        EXPECT_EQ(TableCell::rawValue(c.style), c.raw);
        EXPECT_EQ(TableCell::styleFromRaw(c.raw), c.style);
        EXPECT_EQ(cssOf(c.style), std::string("border:1px solid #9a9a9a;padding:4px 7px;") + c.css) << c.raw;
    }
    // Raw values match by exact case, and an unknown one gives no value instead of falling back to
    // normal.
    EXPECT_EQ(TableCell::styleFromRaw("Normal"), std::nullopt);
    EXPECT_EQ(TableCell::styleFromRaw(""), std::nullopt);
}

TEST(DataTable, CellsNormaliseSpanAndPlainText) {
    EXPECT_EQ(TableCell("a", std::nullopt, Style::normal, 0).span, 1);
    EXPECT_EQ(TableCell("a", std::nullopt, Style::normal, -4).span, 1);
    EXPECT_EQ(TableCell("a", std::nullopt, Style::normal, 3).span, 3);
    EXPECT_EQ(TableCell("a").plain, "a");
    // An empty plain text that was given stays empty; the cell's text stands in just when none was
    // given.
    EXPECT_EQ(TableCell("a", "").plain, "");
    EXPECT_NE(TableCell("a"), TableCell("a", std::nullopt, Style::muted));
}

// With three columns the row "1" still gets its two tabs, so its fields line up with the header,
// while its plain text line ends after the "1".
TEST(DataTable, ShortRowsAreFilledInTsvButNotPaddedInPlainText) {
    const DataTable table = DataTable::fromTexts("", {"A", "B", "C"}, {{"1"}, {"1", "2", "3"}});
    EXPECT_EQ(table.tsv(), "A\tB\tC\n1\t\t\n1\t2\t3");
    EXPECT_EQ(table.plainText(), "A  B  C\n\u2500  \u2500  \u2500\n1\n1  2  3");
}

TEST(DataTable, SpanningCellsFillTheirColumnsAndGaps) {
    // Widths 4, 1, 2: a cell spanning all three gets 4 + 1 + 2 + 2 * 2 = 11 characters.
    const DataTable table{"",
                          {},
                          {{TableCell("abcd"), TableCell("e"), TableCell("fg")},
                           {TableCell("X", std::nullopt, Style::title, 3)},
                           {TableCell("wide title here", std::nullopt, Style::title, 2), TableCell("z")}}};
    EXPECT_EQ(table.columnCount(), 3u);
    // The field of "X" is 11 characters wide, but trailing spaces go.
    EXPECT_EQ(table.plainText(), "abcd  e  fg\nX\nwide title here  z");
    const DataTable measured{"",
                             {},
                             {{TableCell("abcd"), TableCell("e"), TableCell("fg")},
                              {TableCell("X", std::nullopt, Style::normal, 2), TableCell("|")}}};
    // "X" gets 4 + 1 + 2 = 7 characters, then the two-space gap before "|".
    EXPECT_EQ(measured.plainText(), "abcd  e  fg\nX        |");
    // A spanning cell is followed by empty texts for the further columns it covers, which keeps
    // the later cells in their own columns.
    EXPECT_EQ(table.rows()[1], (std::vector<std::string>{"X", "", ""}));

    EXPECT_EQ(table.tsv(), "abcd\te\tfg\nX\t\t\nwide title here\t\tz");
    const std::string html = table.html();
    EXPECT_NE(html.find("<td colspan=\"3\" style="), std::string::npos);
    EXPECT_NE(html.find("<td colspan=\"2\" style="), std::string::npos);
    EXPECT_EQ(html.find("colspan=\"1\""), std::string::npos);
}

TEST(DataTable, EmptyColumnsAndTablesWithoutRows) {
    const DataTable blanks = DataTable::fromTexts("", {"", "B"}, {{"", "1"}});
    // A column whose texts are all empty still has width 1, so "B" comes after 1 + 2 = 3 spaces
    // and the rule has one character there.
    EXPECT_EQ(blanks.plainText(), "   B\n\u2500  \u2500\n   1");

    const DataTable titled{"Only a title", {}, {}};
    // Without rows, the blank line after the title goes too.
    EXPECT_EQ(titled.plainText(), "Only a title");
    EXPECT_EQ(titled.tsv(), "");
    EXPECT_EQ(titled.columnCount(), 0u);
    EXPECT_NE(titled.html().find("Only a title</caption><tbody></tbody></table>"), std::string::npos);

    const DataTable empty{};
    EXPECT_EQ(empty.plainText(), "");
    EXPECT_EQ(empty.html().find("<caption"), std::string::npos);
    // 23 is the length of the expected ending: 7 + 8 + 8 characters for its three tags.
    EXPECT_EQ(empty.html().substr(empty.html().size() - 23), "<tbody></tbody></table>");

    const DataTable emptyRow{"", {}, {{}}};
    EXPECT_NE(emptyRow.html().find("<tbody><tr></tr></tbody>"), std::string::npos);
    // A title of spaces is still a title.
    const DataTable spaces{" ", {}, {}};
    EXPECT_NE(spaces.html().find("\"> </caption>"), std::string::npos);
}

// Escaping covers the ampersand, both angle brackets and the double quote, but leaves the
// apostrophe. The text forms write the title as it is.
TEST(DataTable, HtmlEscapesTitleAndTextButShowsPlainInTextForms) {
    const DataTable table{"Tom & \"Jerry\" <3 'x'", {}, {{TableCell("<b>&", "plain")}}};
    const std::string html = table.html();
    EXPECT_NE(html.find(">Tom &amp; &quot;Jerry&quot; &lt;3 'x'</caption>"), std::string::npos);
    EXPECT_NE(html.find(">&lt;b&gt;&amp;</td>"), std::string::npos);
    EXPECT_EQ(html.find("plain"), std::string::npos);
    EXPECT_EQ(table.tsv(), "plain");
    EXPECT_EQ(table.plainText(), "Tom & \"Jerry\" <3 'x'\n\nplain");
    // Text that already looks escaped is escaped again, so it displays as typed. The ampersand
    // must not be replaced after the brackets, or a plain "<" would also end up as "&amp;lt;".
    EXPECT_EQ(DataTable::escapeHtml("&lt;"), "&amp;lt;");
}

TEST(DataTable, WidthsCountGraphemeClusters) {
    // An emoji family (several scalars), an e with a combining accent and a Chinese character are one
    // column each.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    const std::string accented = "e\u0301";
    const DataTable table =
        DataTable::fromTexts("", {"K", "V"}, {{family, "1"}, {accented + accented, "\u4E2D"}});
    // The first column is two clusters wide because of the doubled accented letter. The family
    // counts as one, so it gets one space of padding plus the gap of two. Counting bytes or
    // scalars would give other widths.
    EXPECT_EQ(table.plainText(),
              "K   V\n\u2500\u2500  \u2500\n" + family + "   1\n" + accented + accented + "  \u4E2D");
}

// Nothing is quoted or replaced, so splitting this output at tabs and line feeds does not give
// back the two cells.
TEST(DataTable, TabsAndLineFeedsInCellsAreWrittenUnchanged) {
    const DataTable table = DataTable::fromTexts("", {}, {{"a\tb", "c\nd"}});
    EXPECT_EQ(table.tsv(), "a\tb\tc\nd");
}
