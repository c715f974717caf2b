#include "MirvoCore/Notes/TextTable.h"

#include <cstddef>
#include <vector>

namespace TextTable {

namespace {

constexpr std::array<std::string_view, 6> kDelimiterNames = {"tab",   "pipe", "semicolon",
                                                             "comma", "dash", "spaces"};

std::size_t indexOf(Delimiter delimiter) {
    return static_cast<std::size_t>(delimiter);
}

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
    return kDelimiterNames[indexOf(delimiter)];
}

std::optional<Delimiter> delimiterFromRaw(std::string_view raw) {
    for (Delimiter delimiter : allDelimiters) {
        if (rawValue(delimiter) == raw) {
            return delimiter;
        }
    }
    return std::nullopt;
}

std::string text(const GridTable& table, Delimiter delimiter) {
    if (delimiter == Delimiter::pipe) {
        return table.markdown();
    }
    const std::string_view separator = separatorText(delimiter);
    std::string out;
    bool firstLine = true;
    auto addLine = [&](const std::vector<std::string>& cells) {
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
