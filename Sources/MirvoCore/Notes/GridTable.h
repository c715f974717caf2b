#pragma once

// GridTable: the content of a note's table block, an optional header row and body rows of texts.
// Every table in the notes starts as one: detected in pasted text, pasted as a table, or made by the
// editor's new-table command, and the table editor changes it through the operations below.
//
// A plain value. Operations never fail: an index outside the table is ignored and leaves the value
// unchanged. Rows may differ in length: the stored form is read back field by field, as stored, by
// assigning `header` and `rows` directly (no normalise), and setHeader() lengthens only the header.
// The operations that can widen the table (construction, setCell, numberRows) pad the header (when
// present) and every row to the column count with empty texts.

#include "MirvoCore/Dates/DataTable.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct GridTable {
    /// Empty: the table has no header row.
    std::vector<std::string> header;
    /// Top to bottom, each from the first column.
    std::vector<std::vector<std::string>> rows;

    GridTable() = default;
    /// Holds them, then normalise().
    GridTable(std::vector<std::string> header, std::vector<std::vector<std::string>> rows);

    /// The longest of the header and the rows; 0 when both are empty.
    std::size_t columnCount() const;
    /// Body rows only.
    std::size_t rowCount() const { return rows.size(); }
    bool hasHeader() const { return !header.empty(); }
    bool isEmpty() const { return header.empty() && rows.empty(); }

    /// Pads the header (when present) and every row to columnCount() with empty texts.
    void normalise();

    /// Sets one body cell, widening the table when the column lies beyond it.
    void setCell(int row, int column, std::string text);
    /// Sets one header cell, creating or lengthening the header; the rows are not widened.
    void setHeader(int column, std::string text);
    /// Inserts a row of max(columnCount, 1) empty texts; absent or too large: at the end; negative: at
    /// the top.
    void addRow(std::optional<int> at = std::nullopt);
    void removeRow(int at);
    /// Inserts an empty column at the index clamped to 0 ... columnCount (absent: at the end).
    void addColumn(std::optional<int> at = std::nullopt);
    /// Removes one column, never the only one.
    void removeColumn(int at);
    /// Moves the header into the body, or the first row into the header.
    void toggleHeader();
    /// Prepends a column numbering the rows 1, 2, 3 ...; the header (when present) gets `header`.
    void numberRows(const std::string& columnHeader);
    /// The first column numbers the rows 1, 2, 3 ... (and there are at least two columns).
    bool isNumbered() const;
    /// Swaps rows and columns ("Flip"): the header (when present) becomes the first column and the
    /// result has no header. The width is the longest line, so no cell is ever dropped.
    void transpose();
    /// Stable sort of the body rows by one column: numerically when every cell there is empty or a
    /// number, otherwise case-insensitively in the collation of the user's locale.
    void sort(int column, bool ascending);

    /// A Markdown pipe table ("|" in cells escaped as "\|"); the empty text without columns.
    std::string markdown() const;
    /// The tab-separated form of dataTable("").
    std::string tsv() const;
    /// Header cells styled `header`, body cells `normal`; rows as they stand, not filled up.
    DataTable dataTable(const std::string& title) const;

    friend bool operator==(const GridTable&, const GridTable&) = default;
};

template <> struct std::hash<GridTable> { std::size_t operator()(const GridTable& table) const noexcept; };
