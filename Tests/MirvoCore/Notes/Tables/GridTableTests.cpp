/*
 * Drives GridTable through cell, row and column edits, header toggling, numbering, transposing,
 * sorting, export, equality and hashing. Tables come either from the constructor, which pads lines
 * to a common width, or from stored(), which assigns the fields directly and so keeps ragged rows.
 * Most tests change one table step by step, so an expectation depends on the calls before it. The
 * locale test also changes ICU's process-wide default locale and puts it back.
 */
#include "MirvoCore/Notes/GridTable.h"

#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <unordered_set>

using Rows = std::vector<std::vector<std::string>>;
using Cells = std::vector<std::string>;

namespace {

// A table as stored, without normalising.
GridTable stored(Cells header, Rows rows) {
    GridTable table;
    table.header = std::move(header);
    table.rows = std::move(rows);
    return table;
}

// Reads row[c] without a bounds check, so every row must have more than c cells. The sort tests
// meet this because the constructor pads their rows.
Cells column(const GridTable& table, std::size_t c) {
    Cells out;
    for (const auto& row : table.rows) {
        out.push_back(row[c]);
    }
    return out;
}

} // namespace

TEST(GridTable, EmptyTable) {
    GridTable table;
    EXPECT_EQ(table.columnCount(), 0u);
    EXPECT_EQ(table.rowCount(), 0u);
    EXPECT_TRUE(table.isEmpty());
    EXPECT_FALSE(table.hasHeader());
    EXPECT_EQ(table.markdown(), "");
    EXPECT_EQ(table.tsv(), "");
    // With no columns, these five calls have nothing to work on and must leave the table equal to
    // a fresh one.
    table.normalise();
    table.addColumn();
    table.toggleHeader();
    table.transpose();
    table.sort(0, true);
    EXPECT_EQ(table, GridTable());
    // Adding a row does take effect on an empty table: it yields one row with a single empty cell,
    // and still no header.
    table.addRow();
    EXPECT_EQ(table.rows, (Rows{{""}}));
    EXPECT_FALSE(table.hasHeader());
}

TEST(GridTable, ConstructionNormalisesButStoredFormStaysRagged) {
    // The widest line has three cells, so the header gains two empty cells and the second row
    // gains two.
    const GridTable table({"a"}, {{"1", "2", "3"}, {"4"}});
    EXPECT_EQ(table.header, (Cells{"a", "", ""}));
    EXPECT_EQ(table.rows, (Rows{{"1", "2", "3"}, {"4", "", ""}}));
    // A table without header keeps its empty header.
    EXPECT_EQ(GridTable({}, {{"1", "2"}, {"3"}}).header, Cells{});

    const GridTable ragged = stored({"a"}, {{"1", "2", "3"}, {"4"}});
    EXPECT_EQ(ragged.columnCount(), 3u);
    EXPECT_NE(ragged, table);
    // The text export pads short lines as it writes them: the header "a" is followed by two tabs
    // to fill three columns.
    EXPECT_EQ(ragged.tsv(), "a\t\t\n1\t2\t3\n4\t\t");
    // The styled table takes rows as they stand.
    EXPECT_EQ(ragged.dataTable("T").bodyRows[1].size(), 1u);
}

TEST(GridTable, SettingCells) {
    GridTable withHeader({"H1", "H2"}, {{"a", "b"}, {"c", "d"}});
    // Column 4 lies past the last column, so the table widens to five columns and the header and
    // the other row are padded to match.
    withHeader.setCell(0, 4, "x");
    EXPECT_EQ(withHeader.header, (Cells{"H1", "H2", "", "", ""}));
    EXPECT_EQ(withHeader.rows, (Rows{{"a", "b", "", "", "x"}, {"c", "d", "", "", ""}}));

    GridTable before = withHeader;
    // Only the column may lie past the end. A row index equal to the row count, or any negative
    // index, is ignored.
    withHeader.setCell(2, 0, "no such row");
    withHeader.setCell(-1, 0, "no");
    withHeader.setCell(0, -1, "no");
    EXPECT_EQ(withHeader, before);

    GridTable plain({}, {{"a", "b", "c"}, {"d", "e", "f"}});
    // Setting one header cell on a headerless table creates a header as wide as the body.
    plain.setHeader(0, "H");
    EXPECT_EQ(plain.header, (Cells{"H", "", ""}));
    plain.setHeader(5, "Z");
    EXPECT_EQ(plain.header, (Cells{"H", "", "", "", "", "Z"}));
    EXPECT_EQ(plain.columnCount(), 6u);
    // Setting header cell 5 widened the header alone. The column count of 6 comes from the header
    // while the body rows keep three cells.
    EXPECT_EQ(plain.rows[0].size(), 3u);
    plain.setHeader(-1, "no");
    EXPECT_EQ(plain.header.size(), 6u);
}

TEST(GridTable, AddingAndRemovingRowsAndColumns) {
    GridTable table({"A", "B"}, {{"1", "2"}});
    // Insert positions are clamped: -5 means the front and 99 the end. Index 1 then puts another
    // empty row between the leading empty row and the row holding 1 and 2.
    table.addRow(-5);
    table.addRow(99);
    table.addRow(1);
    EXPECT_EQ(table.rows, (Rows{{"", ""}, {"", ""}, {"1", "2"}, {"", ""}}));
    // Removal does not clamp as insertion does: index 4 of a four-row table and index -1 are both
    // ignored.
    table.removeRow(4);
    table.removeRow(-1);
    EXPECT_EQ(table.rowCount(), 4u);
    for (int i = 0; i < 4; ++i) {
        table.removeRow(0);
    }
    // A header can remain without body rows.
    EXPECT_EQ(table.rowCount(), 0u);
    EXPECT_EQ(table.header, (Cells{"A", "B"}));

    GridTable cols({"A", "B"}, {{"1", "2"}});
    // The header goes from A, B to A, empty, B, then gains an empty cell in front for -3 and one
    // at the end for the default position.
    cols.addColumn(1);
    cols.addColumn(-3);
    cols.addColumn();
    EXPECT_EQ(cols.header, (Cells{"", "A", "", "B", ""}));
    EXPECT_EQ(cols.rows, (Rows{{"", "1", "", "2", ""}}));
    cols.removeColumn(1);
    EXPECT_EQ(cols.header, (Cells{"", "", "B", ""}));
    cols.removeColumn(4);
    EXPECT_EQ(cols.columnCount(), 4u);

    GridTable one({}, {{"x"}});
    // The last remaining column stays, so removing column 0 changes nothing here.
    one.removeColumn(0);
    EXPECT_EQ(one.rows, (Rows{{"x"}}));

    // Ragged stored rows: the column goes in at each row's own length when shorter.
    GridTable ragged = stored({}, {{"a", "b", "c"}, {"d"}});
    ragged.addColumn(2);
    EXPECT_EQ(ragged.rows, (Rows{{"a", "b", "", "c"}, {"d", ""}}));
    // The second row has only two cells, so it has no cell at index 2 and keeps its length.
    ragged.removeColumn(2);
    EXPECT_EQ(ragged.rows, (Rows{{"a", "b", "c"}, {"d", ""}}));
}

TEST(GridTable, ToggleHeaderTwiceRestores) {
    const GridTable original({"A", "B"}, {{"1", "2"}});
    GridTable table = original;
    // The header moves into the body as its first row. The second toggle takes that row back out,
    // which makes the pair of calls lossless here.
    table.toggleHeader();
    EXPECT_FALSE(table.hasHeader());
    EXPECT_EQ(table.rows, (Rows{{"A", "B"}, {"1", "2"}}));
    table.toggleHeader();
    EXPECT_EQ(table, original);
}

TEST(GridTable, Numbering) {
    GridTable table({"Item"}, {{"a"}, {"b"}});
    EXPECT_FALSE(table.isNumbered());
    // Numbering inserts a new first column counting from 1 and uses the argument as that column's
    // header.
    table.numberRows("#");
    EXPECT_EQ(table.header, (Cells{"#", "Item"}));
    EXPECT_EQ(table.rows, (Rows{{"1", "a"}, {"2", "b"}}));
    EXPECT_TRUE(table.isNumbered());
    table.removeColumn(0);
    EXPECT_EQ(table, GridTable({"Item"}, {{"a"}, {"b"}}));

    GridTable bare({}, {{"a"}});
    // Without a header the label is dropped; numbering does not create a header to hold it.
    bare.numberRows("#");
    EXPECT_FALSE(bare.hasHeader());
    EXPECT_EQ(bare.rows, (Rows{{"1", "a"}}));

    // A one-column table of 1, 2 is a list of numbers, not a numbered table.
    EXPECT_FALSE(GridTable({}, {{"1"}, {"2"}}).isNumbered());
    // The first column must count up without gaps, so 1 followed by 3 fails. A table without body
    // rows has nothing to count, and an empty stored row has no first cell to check.
    EXPECT_FALSE(GridTable({}, {{"1", "a"}, {"3", "b"}}).isNumbered());
    EXPECT_FALSE(GridTable({"#", "x"}, {}).isNumbered());
    EXPECT_FALSE(stored({}, {{"1", "a"}, {}}).isNumbered());
}

TEST(GridTable, FlipKeepsEveryCell) {
    GridTable table({"A", "B"}, {{"1", "2"}});
    // The header is treated as the first line, so A, B over 1, 2 becomes the rows A, 1 and B, 2,
    // with no header left.
    table.transpose();
    EXPECT_FALSE(table.hasHeader());
    EXPECT_EQ(table.rows, (Rows{{"A", "1"}, {"B", "2"}}));

    // A stored table whose first line is the shortest: the longest line sets the width.
    GridTable ragged = stored({"H"}, {{"1", "2", "3"}, {"4"}});
    ragged.transpose();
    EXPECT_EQ(ragged.rows, (Rows{{"H", "1", "4"}, {"", "2", ""}, {"", "3", ""}}));
    // A second flip does not restore the ragged form: the padding cells remain and H stays an
    // ordinary body row.
    ragged.transpose();
    EXPECT_EQ(ragged.rows, (Rows{{"H", "", ""}, {"1", "2", "3"}, {"4", "", ""}}));
}

TEST(GridTable, SortsNumbersAsNumbersAndTextCaseInsensitively) {
    // A column sorts as numbers only if its non-empty cells are all numbers, so "x" beside "10"
    // makes it text, while "1,000" counts as a thousand and lands after 2.5. Empty cells rank
    // lowest: first when ascending, last when descending.
    struct Case {
        Cells cells;
        bool ascending;
        Cells expected;
    } cases[] = {
        {{"10", "9", ""}, true, {"", "9", "10"}},
        {{"10", "9", ""}, false, {"10", "9", ""}},
        {{"1,000", "-5", "2.5"}, true, {"-5", "2.5", "1,000"}},
        {{"b", "A", "a"}, true, {"A", "a", "b"}},
        // Equal keys keep their order in both directions.
        {{"a", "A", "b"}, true, {"a", "A", "b"}},
        {{"a", "b", "A"}, false, {"b", "a", "A"}},
        {{"x", "10"}, true, {"10", "x"}},
        // A cell of spaces is neither empty nor a number: the column is text.
        {{"10", " ", "9"}, true, {" ", "10", "9"}},
        {{"\u00e9", "e", "f"}, true, {"e", "\u00e9", "f"}},
    };
    for (const Case& c : cases) {
        Rows rows;
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            rows.push_back({c.cells[i], std::to_string(i)});
        }
        GridTable table({"K", "I"}, rows);
        table.sort(0, c.ascending);
        EXPECT_EQ(column(table, 0), c.expected) << c.cells[0] << "," << c.cells[1];
        EXPECT_EQ(table.header, (Cells{"K", "I"}));
    }

    GridTable table({}, {{"b"}, {"a"}});
    // The table has one column, so 1 and -1 are both out of range and the rows keep their order.
    table.sort(1, true);
    table.sort(-1, true);
    EXPECT_EQ(table.rows, (Rows{{"b"}, {"a"}}));
}

TEST(GridTable, TextSortFollowsTheUserLocale) {
    // In Swedish "ö" sorts after "z"; in the root collation it sorts with "o".
    const icu::Locale saved = icu::Locale::getDefault();
    // ICU functions return at once if the incoming status already holds a failure, so it must
    // start as success.
    UErrorCode status = U_ZERO_ERROR;
    GridTable table({}, {{"\u00f6"}, {"z"}, {"o"}});
    icu::Locale::setDefault(icu::Locale("sv_SE"), status);
    // Each locale sorts its own copy of the unsorted table. sort() takes no locale argument, so it
    // has to run while the wanted locale is the default.
    GridTable swedish = table;
    swedish.sort(0, true);
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    GridTable english = table;
    english.sort(0, true);
    // The saved locale is back before the expectations run, so later tests in the process do not
    // inherit en_US.
    icu::Locale::setDefault(saved, status);
    EXPECT_EQ(column(swedish, 0), (Cells{"o", "z", "\u00f6"}));
    EXPECT_EQ(column(english, 0), (Cells{"o", "\u00f6", "z"}));
}

TEST(GridTable, Markdown) {
    const GridTable table({"Name", "Qty"}, {{"Apple", "3"}, {"a|b", ""}});
    // A bar inside a cell gets a backslash so that it does not start a new column, and an empty
    // cell leaves two spaces between its bars.
    EXPECT_EQ(table.markdown(), "| Name | Qty |\n| --- | --- |\n| Apple | 3 |\n| a\\|b |  |");
    EXPECT_EQ(GridTable({}, {{"x"}}).markdown(), "|  |\n| --- |\n| x |");
    // Line breaks in a cell are not escaped.
    EXPECT_EQ(GridTable({}, {{"a\nb", "c"}}).markdown(), "|  |  |\n| --- | --- |\n| a\nb | c |");
    EXPECT_EQ(stored({"H"}, {{"1", "2"}}).markdown(), "| H |  |\n| --- | --- |\n| 1 | 2 |");
}

TEST(GridTable, ExportsAsStyledAndTabSeparatedTables) {
    const GridTable table({"Name", "Qty"}, {{"Apple", "3"}});
    EXPECT_EQ(table.dataTable("Fruit"), DataTable::fromTexts("Fruit", {"Name", "Qty"}, {{"Apple", "3"}}));
    EXPECT_EQ(table.tsv(), "Name\tQty\nApple\t3");
    // Without a header the styled table has no header cells at all, whereas the Markdown form
    // writes a blank header line.
    EXPECT_TRUE(GridTable({}, {{"a"}}).dataTable("").headerCells.empty());
}

TEST(GridTable, EqualityAndHashCoverHeaderAndRows) {
    const GridTable a({"A"}, {{"1"}});
    const GridTable headerless({}, {{"A"}, {"1"}});
    EXPECT_NE(a, headerless);
    // The third table equals the first, so the set keeps two. The headerless table holds the same
    // texts but counts as different.
    std::unordered_set<GridTable> set{a, headerless, GridTable({"A"}, {{"1"}})};
    EXPECT_EQ(set.size(), 2u);
    // Cell boundaries must enter the hash: "ab" in one cell and "a", "b" in two hold the same
    // characters.
    EXPECT_NE(std::hash<GridTable>{}(stored({"ab"}, {})), std::hash<GridTable>{}(stored({"a", "b"}, {})));
}
