/*
 * Builds tables of styled cells and writes them as HTML, tab-separated text or aligned plain text.
 * The HTML form takes each cell's `text` and `style` and leaves spans to the reader through
 * `colspan`; the two text forms take `plain` and work out the covered columns themselves. Both
 * text forms rely on `columnCount`, the widest span sum of the header and the body rows, to bring
 * uneven rows to one grid. The renderers change nothing in the table, so they can be called in
 * whatever order.
 */
#include "MirvoCore/Dates/DataTable.h"

#include "MirvoCore/Text/RawValues.h"
#include "MirvoCore/Text/Unicode.h"

#include <algorithm>
#include <cstdint>

namespace {

using Style = TableCell::Style;
// One list serves both directions, style to name and name to style. A new style needs an entry
// here, a case in `css` and a place in `allStyles`.
constexpr auto kStyleNames = rawValues<Style>({{Style::normal, "normal"},
                                               {Style::header, "header"},
                                               {Style::title, "title"},
                                               {Style::muted, "muted"},
                                               {Style::weekend, "weekend"},
                                               {Style::today, "today"},
                                               {Style::marked, "marked"},
                                               {Style::holiday, "holiday"},
                                               {Style::total, "total"}});

// The character set is declared ahead of the table so that a reader of the fragment decodes Arabic
// names and dashes as UTF-8. The table is left open here and closed by `html`.
constexpr std::string_view kHtmlStart =
    "<meta charset=\"utf-8\">\n"
    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"5\" style=\"border-collapse:collapse;"
    "border:1px solid #9a9a9a;background-color:#ffffff;color:#1a1a1a;"
    "font-family:-apple-system,'Helvetica Neue',Arial,sans-serif;font-size:11pt;\">";

constexpr std::string_view kCaptionStart =
    "<caption style=\"font-weight:bold;font-size:13pt;padding:6px;text-align:left;"
    "background-color:#ffffff;color:#1a1a1a;\">";

std::string_view css(TableCell::Style style) {
    using S = TableCell::Style;
    // There is no default label, so compilers that warn about unhandled enumerators can point out
    // a style without a case. A value outside the enumeration falls through to the empty text
    // below.
    switch (style) {
    case S::normal:
        return "border:1px solid #9a9a9a;padding:4px 7px;background-color:#ffffff;color:#1a1a1a;"
               "text-align:center;";
    case S::header:
        return "border:1px solid #9a9a9a;padding:4px 7px;background-color:#e9e9e9;color:#1a1a1a;"
               "font-weight:bold;text-align:center;";
    case S::title:
        return "border:1px solid #9a9a9a;padding:4px 7px;background-color:#f4eaec;color:#a83244;"
               "font-weight:bold;font-size:12pt;text-align:center;";
    case S::muted:
        return "border:1px solid #9a9a9a;padding:4px 7px;background-color:#ffffff;color:#b0b0b0;"
               "text-align:center;";
    case S::weekend:
        return "border:1px solid #9a9a9a;padding:4px 7px;background-color:#f1f1f1;color:#6b6b6b;"
               "text-align:center;";
    case S::today:
        return "border:1px solid #9a9a9a;padding:4px 7px;background-color:#d94055;color:#ffffff;"
               "font-weight:bold;text-align:center;";
    case S::marked:
        return "border:1px solid #9a9a9a;padding:4px 7px;background-color:#f6d8dd;color:#8c2436;"
               "font-weight:bold;text-align:center;";
    case S::holiday:
        return "border:1px solid #9a9a9a;padding:4px 7px;background-color:#fdf0dc;color:#a86400;"
               "font-weight:bold;text-align:center;";
    case S::total:
        // The one style without centring: totals take the table's default alignment.
        return "border:1px solid #9a9a9a;padding:4px 7px;background-color:#e9e9e9;color:#1a1a1a;"
               "font-weight:bold;";
    }
    return {};
}

// Counts columns, not cells: spans 1, 3 and 1 give 5. The cast needs spans of at least 1, which
// the constructor ensures; code that assigns the field directly has to keep to that, as a negative
// span would turn into a huge count.
std::size_t spanSum(const std::vector<TableCell>& cells) {
    std::size_t sum = 0;
    for (const TableCell& cell : cells) {
        sum += static_cast<std::size_t>(cell.span);
    }
    return sum;
}

void appendCell(std::string& out, const TableCell& cell, std::string_view tag) {
    out += '<';
    out += tag;
    // A span of 1 is the HTML default and is left out.
    if (cell.span >= 2) {
        out += " colspan=\"";
        out += std::to_string(cell.span);
        out += '"';
    }
    out += " style=\"";
    out += css(cell.style);
    out += "\">";
    // Cell text comes from the caller and is escaped; the tag and the style are constants of this
    // code and are written as they are.
    out += DataTable::escapeHtml(cell.text);
    out += "</";
    out += tag;
    out += '>';
}

// Line feeds go between lines only, so the result has none at the end, and an empty list gives the
// empty text.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            out += '\n';
        }
        out += lines[i];
    }
    return out;
}

} // namespace

std::string_view TableCell::rawValue(Style style) {
    return kStyleNames.raw(style);
}

std::optional<TableCell::Style> TableCell::styleFromRaw(std::string_view raw) {
    return kStyleNames.find(raw);
}

// The order of the fields matters: `text` is declared before `plain` and so initialised first,
// which lets `plain` copy the member after the parameter has been moved from. Swapping the two
// declarations would make it read an uninitialised string.
TableCell::TableCell(std::string text_, std::optional<std::string> plain_, Style style_, int span_)
    : text(std::move(text_)), plain(plain_ ? std::move(*plain_) : text), style(style_),
      span(span_ < 2 ? 1 : span_) {}

DataTable DataTable::fromTexts(std::string title, const std::vector<std::string>& header,
                               const std::vector<std::vector<std::string>>& rows) {
    DataTable table{std::move(title), {}, {}};
    table.headerCells.reserve(header.size());
    for (const std::string& text : header) {
        // The absent plain text makes both forms of the cell the same.
        table.headerCells.emplace_back(text, std::nullopt, TableCell::Style::header);
    }
    table.bodyRows.reserve(rows.size());
    for (const auto& row : rows) {
        std::vector<TableCell> cells;
        cells.reserve(row.size());
        for (const std::string& text : row) {
            cells.emplace_back(text);
        }
        table.bodyRows.push_back(std::move(cells));
    }
    return table;
}

std::vector<std::string> DataTable::header() const {
    std::vector<std::string> out;
    out.reserve(headerCells.size());
    for (const TableCell& cell : headerCells) {
        out.push_back(cell.plain);
    }
    return out;
}

namespace {

std::vector<std::string> expanded(const std::vector<TableCell>& cells) {
    std::vector<std::string> out;
    for (const TableCell& cell : cells) {
        out.push_back(cell.plain);
        // Adds the empty texts for the other covered columns: "Q1" with span 3 becomes "Q1", "",
        // "". A span of 1 adds nothing.
        out.resize(out.size() + static_cast<std::size_t>(cell.span - 1));
    }
    return out;
}

} // namespace

std::vector<std::vector<std::string>> DataTable::rows() const {
    std::vector<std::vector<std::string>> out;
    out.reserve(bodyRows.size());
    for (const auto& row : bodyRows) {
        // Rows keep their own lengths here; filling them to a common width is left to `tsv`.
        out.push_back(expanded(row));
    }
    return out;
}

std::size_t DataTable::columnCount() const {
    std::size_t count = spanSum(headerCells);
    for (const auto& row : bodyRows) {
        count = std::max(count, spanSum(row));
    }
    return count;
}

// The title is not part of this form, and a table without a header starts directly with its body.
std::string DataTable::tsv() const {
    const std::size_t columns = columnCount();
    std::vector<std::string> lines;
    auto addLine = [&](const std::vector<TableCell>& cells) {
        std::vector<std::string> texts = expanded(cells);
        // Fills short rows with empty texts so that each line has the same number of tabs: in a
        // table of three columns the row "a", "b" becomes "a", tab, "b", tab.
        texts.resize(std::max(texts.size(), columns));
        std::string line;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i > 0) {
                line += '\t';
            }
            line += texts[i];
        }
        lines.push_back(std::move(line));
    };
    if (!headerCells.empty()) {
        addLine(headerCells);
    }
    for (const auto& row : bodyRows) {
        addLine(row);
    }
    return joined(lines);
}

std::string DataTable::html() const {
    std::string out(kHtmlStart);
    if (!title.empty()) {
        out += kCaptionStart;
        out += escapeHtml(title);
        out += "</caption>";
    }
    if (!headerCells.empty()) {
        out += "<thead><tr>";
        for (const TableCell& cell : headerCells) {
            appendCell(out, cell, "th");
        }
        out += "</tr></thead>";
    }
    out += "<tbody>";
    // Rows are not filled up here: one that covers fewer columns simply has fewer cells.
    for (const auto& row : bodyRows) {
        out += "<tr>";
        for (const TableCell& cell : row) {
            appendCell(out, cell, "td");
        }
        out += "</tr>";
    }
    out += "</tbody></table>";
    return out;
}

// Works in two passes: the first measures the cells and settles the column widths, the second pads
// each row to them. Both must visit the rows in the same order, header first, because the measured
// lengths are matched by position.
std::string DataTable::plainText() const {
    // Holds pointers to the table's own rows, which avoids copying them and holds as long as the
    // table is not changed meanwhile.
    std::vector<const std::vector<TableCell>*> layout;
    if (!headerCells.empty()) {
        layout.push_back(&headerCells);
    }
    for (const auto& row : bodyRows) {
        layout.push_back(&row);
    }
    // With no rows at all the title stands alone, without the empty line that otherwise follows
    // it.
    if (layout.empty()) {
        return title;
    }

    const std::size_t columns = columnCount();
    // Lengths are measured once per cell; grapheme segmentation is the costly step.
    std::vector<std::vector<std::size_t>> lengths;
    lengths.reserve(layout.size());
    // Starting at 1 keeps a column visible in the rule even if its cells are empty or it is
    // covered by spanning cells alone.
    std::vector<std::size_t> widths(columns, 1);
    for (const auto* row : layout) {
        std::vector<std::size_t> rowLengths;
        rowLengths.reserve(row->size());
        std::size_t position = 0;
        for (const TableCell& cell : *row) {
            rowLengths.push_back(Unicode::graphemeCount(cell.plain));
            // Spanning cells never widen a column: their text may overflow its field instead.
            if (cell.span == 1 && position < columns) {
                widths[position] = std::max(widths[position], rowLengths.back());
            }
            position += static_cast<std::size_t>(cell.span);
        }
        lengths.push_back(std::move(rowLengths));
    }

    auto render = [&](const std::vector<TableCell>& cells, const std::vector<std::size_t>& cellLengths) {
        std::string line;
        std::size_t position = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const TableCell& cell = cells[i];
            const auto span = static_cast<std::size_t>(cell.span);
            // A spanning cell also takes over the gaps between its columns. Over widths 2, 4 and 3
            // the field is 2 + 4 + 3 plus two gaps of 2, which makes 13, the same length the rule
            // has there.
            std::size_t field = 2 * (span - 1);
            for (std::size_t c = position; c < std::min(position + span, columns); ++c) {
                field += widths[c];
            }
            line += cell.plain;
            // A text longer than its field is written whole and pushes the rest of its line to the
            // right. The comparison also keeps the unsigned subtraction from wrapping.
            if (cellLengths[i] < field) {
                line.append(field - cellLengths[i], ' ');
            }
            position += span;
            if (position < columns) {
                line += "  ";
            }
        }
        // Removes the padding after the last visible text. On a line of spaces the search returns
        // `npos`, and adding 1 wraps it to 0, so the whole line is emptied.
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    };

    std::vector<std::string> lines;
    if (!title.empty()) {
        lines.push_back(title);
        lines.emplace_back();
    }
    // Walks through `lengths` in the order it was filled: the header takes the first entry if
    // there is one, and the body rows follow.
    std::size_t next = 0;
    if (!headerCells.empty()) {
        lines.push_back(render(headerCells, lengths[next++]));
        std::string rule;
        for (std::size_t c = 0; c < columns; ++c) {
            if (c > 0) {
                rule += "  ";
            }
            for (std::size_t k = 0; k < widths[c]; ++k) {
                // The rule character takes several bytes in UTF-8 but one column, so it is
                // appended as a string, once per column of width.
                rule += "\u2500";
            }
        }
        lines.push_back(std::move(rule));
    }
    for (const auto& row : bodyRows) {
        lines.push_back(render(row, lengths[next++]));
    }
    return joined(lines);
}

// Looks at each input character once, so the ampersands of the entities it writes are not escaped
// again: "a<b & c" becomes "a&lt;b &amp; c". The bytes of multi-byte UTF-8 characters never equal
// these ASCII signs and pass through unchanged.
std::string DataTable::escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}
