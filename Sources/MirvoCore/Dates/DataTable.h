#pragma once

// DataTable: the one form in which tables leave the program. A title, a header row and body rows of
// styled cells, rendered as an HTML table with inline styles (for rich pasteboards), as tab-separated
// text and as column-aligned plain text with a "─" rule under the header.
//
// Widths in the plain-text form count user-perceived characters (grapheme clusters): an emoji or a
// letter with a combining accent is one column, whatever its display width.
//
// Built by the calendar's export tables and by GridTable::dataTable(); drawn by the styled table view
// and put on the clipboard by the application. It sits with the calendar, below the notes, so that
// neither folder includes the other.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TableCell {
    /// Raw values are the case names ("normal", "header", ...), in this order.
    enum class Style { normal, header, title, muted, weekend, today, marked, holiday, total };
    static constexpr std::array<Style, 9> allStyles = {Style::normal, Style::header,  Style::title,
                                                       Style::muted,  Style::weekend, Style::today,
                                                       Style::marked, Style::holiday, Style::total};
    static std::string_view rawValue(Style style);
    /// Absent for any text that is not a style's raw value.
    static std::optional<Style> styleFromRaw(std::string_view raw);

    /// Shown by the HTML form and on screen.
    std::string text;
    /// Written by the tab-separated and plain-text forms.
    std::string plain;
    Style style = Style::normal;
    /// Columns covered, at least 1.
    int span = 1;

    /// Without `plain` the plain text is `text`; a span below 2 (zero and negative included) is 1.
    explicit TableCell(std::string text, std::optional<std::string> plain = std::nullopt,
                       Style style = Style::normal, int span = 1);

    friend bool operator==(const TableCell&, const TableCell&) = default;
};

struct DataTable {
    /// Caption; the empty text for none (a title of spaces is a title).
    std::string title;
    /// Empty for a table without a header row.
    std::vector<TableCell> headerCells;
    /// Top to bottom; rows may cover different numbers of columns.
    std::vector<std::vector<TableCell>> bodyRows;

    // Aggregate initialisation `DataTable{title, headerCells, bodyRows}` takes the three fields
    // unchanged.

    /// A table of plain texts (header cells styled `header`, body cells `normal`, every span 1). C++
    /// constructors cannot carry argument labels, so the labelled initialiser is this factory.
    static DataTable fromTexts(std::string title, const std::vector<std::string>& header,
                               const std::vector<std::vector<std::string>>& rows);

    /// The plain text of each header cell, spans not expanded.
    std::vector<std::string> header() const;
    /// Each body row expanded: a cell's plain text followed by span - 1 empty texts.
    std::vector<std::vector<std::string>> rows() const;
    /// The larger of the header's span sum and the largest body row's span sum; 0 for an empty table.
    std::size_t columnCount() const;

    /// Rows (header first) filled to the column count, cells joined by tabs, lines by line feeds. Cell
    /// texts are not escaped.
    std::string tsv() const;
    /// `<meta charset="utf-8">`, a line feed and a table with inline styles per cell style.
    std::string html() const;
    /// Title, an empty line, the header, a rule of "─" and the body, columns two spaces apart.
    std::string plainText() const;

    /// "&" first, then "<", ">" and the quotation mark become entities; the apostrophe stays. Shared
    /// with the note's HTML export, which escapes the same way.
    static std::string escapeHtml(std::string_view text);

    friend bool operator==(const DataTable&, const DataTable&) = default;
};
