/*
 * Recognises separator rows and spaced dashes, and collects a line's cells as strings of their
 * own. lineCells() leaves the splitting, and the decision whether the line fits, to visitCells().
 */
#include "MirvoCore/Notes/TextTableCells.h"

#include <algorithm>

namespace TextTable::detail {

bool isPipeSeparatorRow(std::string_view line) {
    bool any = false;
    for (char c : line) {
        if (c == ' ' || c == '|') {
            continue;
        }
        if (c != '-' && c != ':' && c != '=') {
            return false;
        }
        any = true;
    }
    // A line of only spaces and pipes, such as "| |", is not a separator row.
    return any;
}

std::size_t spacedDashes(const Characters& ch) {
    const std::size_t n = ch.size();
    std::size_t count = 0;
    // The first and last characters lack a neighbour and are left out. "a - b - c" counts 2, which
    // the dash rule in visitCells() refuses.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (isDash(ch[i]) && ch.is(i - 1, ' ') && ch.is(i + 1, ' ')) {
            ++count;
        }
    }
    return count;
}

bool mayHaveSpacedDash(std::string_view line) {
    return line.find(" - ") != std::string_view::npos || line.find(" \u2013 ") != std::string_view::npos ||
           line.find(" \u2014 ") != std::string_view::npos;
}

std::optional<std::vector<std::string>> lineCells(const BareLine& line, Delimiter delimiter) {
    std::vector<std::string> cells;
    if (const char required = requiredByte(delimiter)) {
        // Quoted separators make this an upper bound; one allocation per row is the point.
        const std::string_view text = line.text();
        const auto count = static_cast<std::size_t>(std::count(text.begin(), text.end(), required));
        if (count == 0) {
            return std::nullopt;
        }
        cells.reserve(count + 1);
    }
    // The views last only for the call, so each cell is copied.
    auto sink = [&cells](std::string_view cell) { cells.emplace_back(cell); };
    if (!visitCells(line, delimiter, sink)) {
        return std::nullopt;
    }
    return cells;
}

} // namespace TextTable::detail
