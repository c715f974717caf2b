#pragma once

// The cells of one line under each delimiter's rule: tabs, pipes, semicolons or commas with
// double-quote quoting, one spaced dash, or runs of two or more blanks. Internal to
// TextTableDetection.

#include "MirvoCore/Notes/TextTable.h"
#include "MirvoCore/Notes/TextTableBareLine.h"
#include "MirvoCore/Notes/TextTableCharacters.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TextTable::detail {

/// The cell without one pair of enclosing double quotes.
inline std::string_view unquoted(std::string_view cell) {
    if (cell.size() < 2 || cell.front() != '"' || cell.back() != '"') {
        return cell;
    }
    const Characters ch(cell);
    const std::size_t n = ch.size();
    if (n > 1 && ch.is(0, '"') && ch.is(n - 1, '"')) {
        return cell.substr(ch.offset(1), ch.offset(n - 1) - ch.offset(1));
    }
    return cell;
}
/// The trimmed, unquoted cell.
inline std::string_view cellView(std::string_view piece) {
    return unquoted(Unicode::trimBlanks(piece));
}

/// A Markdown separator row: only "-", ":", "=", spaces and pipes, and at least one of the first three.
bool isPipeSeparatorRow(std::string_view line);
/// Dash characters with a space on both sides.
std::size_t spacedDashes(const Characters& ch);
/// Whether the bytes of a spaced dash occur at all: lines without them need no segmentation.
bool mayHaveSpacedDash(std::string_view line);
/// The byte that a line must hold to fit the delimiter's rule, when there is one.
inline char requiredByte(Delimiter delimiter) {
    switch (delimiter) {
    case Delimiter::tab:
        return '\t';
    case Delimiter::pipe:
        return '|';
    case Delimiter::semicolon:
        return ';';
    case Delimiter::comma:
        return ',';
    case Delimiter::dash:
    case Delimiter::spaces:
        break;
    }
    return 0;
}
/// The cells of a line under a delimiter's rule, or absent when the line does not fit it.
std::optional<std::vector<std::string>> lineCells(const BareLine& line, Delimiter delimiter);

// The visit functions below hand each cell of a line to a sink as a view that lasts for the call, so
// that measuring a line (as the run search does for every delimiter) allocates nothing.

// A tab is a character of its own in every text (grapheme clusters break around controls), so the
// bytes can be split directly.
template <typename Sink> void visitTabCells(std::string_view line, Sink& sink) {
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
        sink(cellView(line.substr(start, tab - start)));
        start = tab + 1;
    }
    sink(cellView(line.substr(start)));
}

template <typename Sink> void visitPipeCells(const BareLine& line, Sink& sink) {
    const std::string_view t = line.text();
    const Characters& ch = line.characters();
    std::size_t begin = 0;
    std::size_t end = ch.size();
    if (end > begin && ch.is(begin, '|')) {
        ++begin;
    }
    if (end > begin && ch.is(end - 1, '|')) {
        --end;
    }
    std::size_t start = ch.offset(begin);
    for (std::size_t i = begin; i < end; ++i) {
        if (ch.is(i, '|')) {
            sink(cellView(t.substr(start, ch.offset(i) - start)));
            start = ch.offset(i + 1);
        }
    }
    sink(cellView(t.substr(start, ch.offset(end) - start)));
}

template <typename Sink>
void visitSeparatedCells(std::string_view line, const Characters& ch, std::string_view separator,
                         Sink& sink) {
    // A cell without quotes is handed over as a view of the line; the first quote moves the cell
    // into `buffer`, where quotes can be dropped and doubled ones merged.
    std::string buffer;
    bool buffered = false;
    std::size_t cellStart = 0;
    bool inQuotes = false;
    auto finish = [&](std::size_t end) {
        sink(cellView(buffered ? std::string_view(buffer) : line.substr(cellStart, end - cellStart)));
        buffer.clear();
        buffered = false;
    };
    for (std::size_t i = 0; i < ch.size(); ++i) {
        if (ch.is(i, '"')) {
            if (!buffered) {
                buffer.assign(line.substr(cellStart, ch.offset(i) - cellStart));
                buffered = true;
            }
            if (inQuotes && i + 1 < ch.size() && ch.is(i + 1, '"')) {
                buffer += '"';
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
        } else if (!inQuotes && ch[i] == separator) {
            finish(ch.offset(i));
            cellStart = ch.offset(i + 1);
        } else if (buffered) {
            buffer += ch[i];
        }
    }
    finish(line.size());
}

template <typename Sink> void visitDashCells(std::string_view line, Sink& sink) {
    auto add = [&](std::string_view piece) {
        piece = Unicode::trimBlanks(piece);
        if (!piece.empty()) {
            sink(piece);
        }
    };
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t at = pos;
        if (isDashScalar(Unicode::decodeNext(line, pos))) {
            add(line.substr(start, at - start));
            start = pos;
        }
    }
    add(line.substr(start));
}

// Runs of two or more blanks separate cells; a single blank stays inside a cell as one space.
template <typename Sink> void visitSpacedCells(const BareLine& line, Sink& sink) {
    const std::string_view t = line.text();
    const Characters& ch = line.characters();
    std::string group;
    // An empty word (between two neighbouring blanks) ends the group of words before it.
    auto word = [&](std::string_view w) {
        if (!w.empty()) {
            if (!group.empty()) {
                group += ' ';
            }
            group += w;
        } else if (!group.empty()) {
            sink(std::string_view(group));
            group.clear();
        }
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < ch.size(); ++i) {
        if (isBlankCharacter(ch[i])) {
            word(t.substr(start, ch.offset(i) - start));
            start = ch.offset(i + 1);
        }
    }
    word(t.substr(start));
    word({});
}

/// Hands the cells of one line under a delimiter's rule to `sink`; false, with no cell handed over,
/// when the line does not fit the rule. A pipe separator row fits the pipe rule; dropping it is the
/// caller's part. The bytes settle most refusals before any segmentation.
template <typename Sink> bool visitCells(const BareLine& line, Delimiter delimiter, Sink& sink) {
    const std::string_view text = line.text();
    if (const char required = requiredByte(delimiter);
        required && text.find(required) == std::string_view::npos) {
        return false;
    }
    switch (delimiter) {
    case Delimiter::tab:
        visitTabCells(text, sink);
        return true;
    case Delimiter::pipe:
        if (!line.characters().contains('|')) {
            return false;
        }
        visitPipeCells(line, sink);
        return true;
    case Delimiter::semicolon:
    case Delimiter::comma: {
        const char separator = requiredByte(delimiter);
        if (!line.characters().contains(separator)) {
            return false;
        }
        visitSeparatedCells(text, line.characters(), std::string_view(&separator, 1), sink);
        return true;
    }
    case Delimiter::dash: {
        if (!mayHaveSpacedDash(text)) {
            return false;
        }
        const Characters& ch = line.characters();
        if (ch.size() < 3 || spacedDashes(ch) != 1) {
            return false;
        }
        visitDashCells(text, sink);
        return true;
    }
    case Delimiter::spaces:
        if (text.find("  ") == std::string_view::npos || !line.characters().containsTwoSpaces()) {
            return false;
        }
        visitSpacedCells(line, sink);
        return true;
    }
    return false;
}

} // namespace TextTable::detail
