#pragma once

// TextTable detection: finds tables in pasted or typed text.
//
// detect() decides whether a whole text is a table: tab-separated sheets, Markdown pipe tables,
// semicolon- and comma-separated values with double-quote quoting, lines of two parts joined by a
// spaced dash, and columns lined up with spaces. segments() cuts mixed text into prose passages and
// the tables between them.
//
// Text rules shared by every function here:
// - Blank characters are U+0009 and the Unicode space separators (general category Zs); trimming
//   removes them from both ends; line breaks are not blank.
// - Line endings are unified ("\r\n", then a lone "\r", become "\n") before any line-based work.
// - Counts and positions are in user-perceived characters (extended grapheme clusters), so a
//   separator with a combining mark on it is not a separator.
// Nothing here fails: text that is not a table simply gives no detection.

#include "MirvoCore/Notes/GridTable.h"
#include "MirvoCore/Notes/TextTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace TextTable {

/// A table needs at least two lines (and two rows after splitting) and two columns.
inline constexpr std::size_t minimumRows = 2;
inline constexpr std::size_t minimumColumns = 2;

struct Detection {
    GridTable table;
    Delimiter delimiter = Delimiter::tab;
    /// The first row became the table's header.
    bool usedHeader = false;

    std::size_t columnCount() const { return table.columnCount(); }
    std::size_t rowCount() const { return table.rowCount(); }

    friend bool operator==(const Detection&, const Detection&) = default;
};

/// The table that the whole text is, or absent. Blank lines are dropped first; the first delimiter
/// whose rule fits every line wins, and the first row becomes the header when it is all words over
/// rows that hold a number.
std::optional<Detection> detect(std::string_view text);
bool looksLikeTable(std::string_view text);

/// The trimmed line without a leading bullet ("•", "·", "*", "▪", "-", "–" or "—" and a space) or
/// number marker (digits, then ".", ")", "-", "،" or ":", then a blank). A number needs the blank so
/// that dates, times and decimals such as "2024-01-05", "10:30" and "1.5" stay whole.
std::string stripListMarker(std::string_view line);
/// The cells of one line split at `separator` outside double quotes ("" inside quotes is one quote);
/// each cell trimmed and stripped of one pair of enclosing quotes. An empty line gives one empty cell.
std::vector<std::string> parseSeparated(std::string_view line, char32_t separator);
/// Drops the leading and trailing columns that are blank in every row; at least one column remains
/// and blank columns between others stay. The rows are expected to have equal lengths.
std::vector<std::vector<std::string>> trimmingEmptyEdgeColumns(std::vector<std::vector<std::string>> rows);
/// At least two rows, every cell of the first one a non-empty text that is not a number, and some
/// later cell a number (by Num::parse).
bool firstRowLooksLikeHeader(const std::vector<std::vector<std::string>>& rows);
/// Dash characters ("-", "–", "—") with a space on both sides.
std::size_t spacedDashCount(std::string_view line);

/// One passage of mixed text: prose or a table.
struct Segment {
    std::variant<std::string, GridTable> content;

    static Segment text(std::string passage) { return Segment{std::move(passage)}; }
    static Segment table(GridTable found) { return Segment{std::move(found)}; }

    bool isTable() const { return content.index() == 1; }
    /// Null for a table segment.
    const std::string* prose() const { return std::get_if<std::string>(&content); }
    /// Null for a text segment.
    const GridTable* grid() const { return std::get_if<GridTable>(&content); }

    friend bool operator==(const Segment&, const Segment&) = default;
};

/// Prose and tables in text order. A table is a run of at least two consecutive non-blank lines of
/// equal width under one delimiter that detect() accepts; of the runs starting at a line the longest
/// wins (the earlier delimiter on a tie). Prose keeps its inner blank lines and loses the line breaks
/// at its ends.
std::vector<Segment> segments(std::string_view text);
/// The number of table segments of segments(text).
std::size_t tableCount(std::string_view text);
// The steps of detection, open to tests.
namespace detail {
/// The rows of the lines under one delimiter's rule (after list markers are stripped), or absent when
/// a line does not fit the rule.
std::optional<std::vector<std::vector<std::string>>> split(const std::vector<std::string_view>& lines,
                                                           Delimiter delimiter);
/// Every line has a gap of two or more spaces beginning at one common character position.
bool looksAligned(const std::vector<std::string_view>& lines);
} // namespace detail

} // namespace TextTable
