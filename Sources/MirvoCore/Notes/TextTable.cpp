/*
 * Turns delimiters into their raw names and back, and writes a table out as text. Both name
 * lookups read one constant table, so they cannot disagree; text() leaves the pipe form to
 * GridTable and joins the cells of the other forms with separatorText().
 */
#include "MirvoCore/Notes/TextTable.h"
#include "MirvoCore/Text/RawValues.h"

#include <cstddef>
#include <vector>

namespace TextTable {

namespace {

constexpr auto kDelimiterNames = rawValues<Delimiter>({{Delimiter::tab, "tab"},
                                                       {Delimiter::pipe, "pipe"},
                                                       {Delimiter::semicolon, "semicolon"},
                                                       {Delimiter::comma, "comma"},
                                                       {Delimiter::dash, "dash"},
                                                       {Delimiter::spaces, "spaces"}});

// The views are of string literals, so they stay valid after the call. Pipe gives an empty view,
// which text() does not use because it returns before asking for a separator.
std::string_view separatorText(Delimiter delimiter) {
    switch (delimiter) {
    case Delimiter::tab:
        return "\t";
    case Delimiter::semicolon:
        return "; ";
    case Delimiter::comma:
        return ", ";
    case Delimiter::dash:
        return " \u2013 ";
    case Delimiter::spaces:
        return "  ";
    case Delimiter::pipe:
        break;
    }
    return {};
}

} // namespace

std::string_view rawValue(Delimiter delimiter) {
    return kDelimiterNames.raw(delimiter);
}

std::optional<Delimiter> delimiterFromRaw(std::string_view raw) {
    return kDelimiterNames.find(raw);
}

std::string text(const GridTable& table, Delimiter delimiter) {
    if (delimiter == Delimiter::pipe) {
        return table.markdown();
    }
    const std::string_view separator = separatorText(delimiter);
    std::string out;
    bool firstLine = true;
    auto addLine = [&](const std::vector<std::string>& cells) {
        // The break goes before each line but the first, so the text does not end in one: header
        // A, B and row 1, 2 under comma give "A, B\n1, 2".
        if (!firstLine) {
            out += '\n';
        }
        firstLine = false;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c > 0) {
                out += separator;
            }
            out += cells[c];
        }
    };
    if (!table.header.empty()) {
        addLine(table.header);
    }
    for (const auto& row : table.rows) {
        addLine(row);
    }
    return out;
}

} // namespace TextTable
