/*
 * Turns text into tables. Line endings are unified, the text is cut into line views, and those are
 * offered to one delimiter after another; the first whose rows share a width and keep two columns
 * after edge trimming gives the table. Mixed text goes through RunFinder first, which names the
 * candidate runs, and the lines between accepted runs become prose. The views point into the input
 * or into a local unified copy, so that storage has to outlive them.
 */
#include "MirvoCore/Notes/TextTableDetection.h"

#include "MirvoCore/Notes/TextTableAlignment.h"
#include "MirvoCore/Notes/TextTableBareLine.h"
#include "MirvoCore/Notes/TextTableCells.h"
#include "MirvoCore/Notes/TextTableCharacters.h"
#include "MirvoCore/Notes/TextTableRunFinder.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Text/Unicode.h"

#include <algorithm>
#include <iterator>

// The steps live in files of their own, one idea each, in TextTable::detail: how text is read as
// characters (TextTableCharacters), a line without its list marker (TextTableBareLine), a line's cells
// under each delimiter's rule (TextTableCells), columns lined up with spaces (TextTableAlignment), and
// the runs of table lines in mixed text (TextTableRunFinder).

namespace TextTable {

using namespace detail;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Rows may differ in length here: detectLines checks the widths, while detail::split hands them
// out as they are.
std::optional<Rows> splitBare(const std::vector<BareLine>& lines, Delimiter delimiter) {
    Rows rows;
    if (delimiter == Delimiter::pipe) {
        for (const BareLine& line : lines) {
            // The byte search turns a line down before its characters are asked for; the second
            // test catches a pipe that is present as a byte but carries a combining mark.
            if (line.text().find('|') == std::string_view::npos || !line.characters().contains('|')) {
                return std::nullopt;
            }
        }
        // A heading, its separator row and one line below give two rows; a heading and its
        // separator row alone give one and are turned down. The dereference relies on the loop
        // above having found a pipe in every line.
        for (const BareLine& line : lines) {
            if (!isPipeSeparatorRow(line.text())) {
                rows.push_back(*lineCells(line, Delimiter::pipe));
            }
        }
        if (rows.size() < minimumRows) {
            return std::nullopt;
        }
        return rows;
    }
    rows.reserve(lines.size());
    for (const BareLine& line : lines) {
        auto cells = lineCells(line, delimiter);
        if (!cells) {
            return std::nullopt;
        }
        rows.push_back(std::move(*cells));
    }
    return rows;
}

/// The text with line endings unified: the text itself when it holds no carriage return (pasted
/// sheets can be large, and most need no copy), else `storage`.
std::string_view unifiedLines(std::string_view text, std::string& storage) {
    if (text.find('\r') == std::string_view::npos) {
        return text;
    }
    // The result now points into `storage`, so the caller's string must stay alive and unchanged
    // while views of its lines are in use.
    storage = Unicode::unifyLineEndings(text);
    return storage;
}

/// The text from the start of line `first` to the end of line `last - 1`: lines that lie one after
/// another in one text, joined by their own line feeds.
std::string_view span(const std::vector<std::string_view>& lines, std::size_t first, std::size_t last) {
    // Needs first < last, because line `last - 1` is read, and views into one buffer, because the
    // two pointers are subtracted.
    const char* begin = lines[first].data();
    const char* end = lines[last - 1].data() + lines[last - 1].size();
    return {begin, static_cast<std::size_t>(end - begin)};
}

std::optional<Detection> detectLines(const std::vector<std::string_view>& lines) {
    if (lines.size() < minimumRows) {
        return std::nullopt;
    }
    const std::vector<BareLine> bare = bareLines(lines);
    // The order of allDelimiters settles which rule wins when several fit. A failed check moves on
    // to the next delimiter instead of ending the search.
    for (Delimiter delimiter : allDelimiters) {
        // Alignment is one more condition on the spaces rule, and much cheaper than splitting.
        if (delimiter == Delimiter::spaces && !aligned(lines, &bare)) {
            continue;
        }
        std::optional<Rows> rows = splitBare(bare, delimiter);
        if (!rows || rows->size() < minimumRows) {
            continue;
        }
        const std::size_t width = rows->front().size();
        if (width < minimumColumns || std::any_of(rows->begin(), rows->end(),
                                                  [width](const auto& row) { return row.size() != width; })) {
            continue;
        }
        // Trimming comes before the header test because an empty cell in the first row rules a
        // header out. Rows {Name, Qty, ""} and {Tea, 3, ""} shrink to two columns and get a
        // header; {a, ""} and {b, ""} shrink to one, and the next delimiter is tried.
        Rows trimmed = trimmingEmptyEdgeColumns(std::move(*rows));
        if (trimmed.front().size() < minimumColumns) {
            continue;
        }
        std::vector<std::string> header;
        if (firstRowLooksLikeHeader(trimmed)) {
            header = std::move(trimmed.front());
            trimmed.erase(trimmed.begin());
        }
        // Has to be read before the header is moved into the table. A header that was taken has at
        // least two cells, so non-empty means taken.
        const bool usedHeader = !header.empty();
        return Detection{GridTable(std::move(header), std::move(trimmed)), delimiter, usedHeader};
    }
    return std::nullopt;
}

std::vector<std::string_view> nonBlankLines(std::string_view text) {
    std::vector<std::string_view> lines = Unicode::splitLines(text);
    lines.erase(std::remove_if(lines.begin(), lines.end(), isBlankText), lines.end());
    return lines;
}

/// Num::parse reads a number only where some digit is; a table of words would otherwise have every
/// cell segmented and parsed.
bool givesNumber(std::string_view cell) {
    bool digit = false;
    // Stops at the first digit. ASCII bytes are tested directly; anything else is decoded as a
    // whole scalar, with decodeNext moving `pos`, so that digits of other scripts count too.
    for (std::size_t pos = 0; pos < cell.size() && !digit;) {
        const auto byte = static_cast<unsigned char>(cell[pos]);
        if (byte < 0x80) {
            digit = byte >= '0' && byte <= '9';
            ++pos;
        } else {
            digit = Unicode::digitValue(Unicode::decodeNext(cell, pos)).has_value();
        }
    }
    return digit && Num::parse(cell).has_value();
}

} // namespace

std::optional<Detection> detect(std::string_view text) {
    std::string storage;
    return detectLines(nonBlankLines(unifiedLines(text, storage)));
}

bool looksLikeTable(std::string_view text) {
    return detect(text).has_value();
}

std::string stripListMarker(std::string_view line) {
    return std::string(BareLine(line).text());
}

std::vector<std::string> parseSeparated(std::string_view line, char32_t separator) {
    std::vector<std::string> cells;
    // The visitor hands over views; copying them lets the cells outlive `line`.
    auto sink = [&cells](std::string_view cell) { cells.emplace_back(cell); };
    visitSeparatedCells(line, Characters(line), Unicode::utf8(separator), sink);
    return cells;
}

std::vector<std::vector<std::string>> trimmingEmptyEdgeColumns(std::vector<std::vector<std::string>> rows) {
    if (rows.empty() || rows.front().empty()) {
        return rows;
    }
    // The first row sets the width. A column that a shorter row lacks counts as blank in that row.
    const std::size_t w = rows.front().size();
    auto filled = [&](std::size_t c) {
        return std::any_of(rows.begin(), rows.end(),
                           [c](const auto& row) { return c < row.size() && !isBlankText(row[c]); });
    };
    // Falls back to the last column, so rows that are blank throughout keep one: with w = 3,
    // `first` and `last` both end at 2. For a single row {"", "a", ""} both end at 1 and just "a"
    // stays.
    std::size_t first = w - 1;
    for (std::size_t c = 0; c + 1 < w; ++c) {
        if (filled(c)) {
            first = c;
            break;
        }
    }
    std::size_t last = first;
    for (std::size_t c = w - 1; c > first; --c) {
        if (filled(c)) {
            last = c;
            break;
        }
    }
    if (first == 0 && last == w - 1) {
        return rows;
    }
    for (auto& row : rows) {
        // Rows are meant to share one length; a shorter one keeps what it has of the kept columns.
        const std::size_t end = std::min(last + 1, row.size());
        // Keeps both iterators inside a short row: with first = 1 and last = 2, a row of one cell
        // gets end = 1 and begin = 1 and becomes empty.
        const std::size_t begin = std::min(first, end);
        row = std::vector<std::string>(
            std::make_move_iterator(row.begin() + static_cast<std::ptrdiff_t>(begin)),
            std::make_move_iterator(row.begin() + static_cast<std::ptrdiff_t>(end)));
    }
    return rows;
}

bool firstRowLooksLikeHeader(const std::vector<std::vector<std::string>>& rows) {
    if (rows.size() < 2) {
        return false;
    }
    for (const std::string& cell : rows.front()) {
        // Expects cells that are trimmed already, since a cell of blanks is not empty.
        if (cell.empty() || givesNumber(cell)) {
            return false;
        }
    }
    // A number below is what tells headings from data: {Name, Qty} over {Tea, 3} is a header,
    // {Name, Kind} over {Tea, Drink} is not.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        for (const std::string& cell : rows[r]) {
            if (givesNumber(cell)) {
                return true;
            }
        }
    }
    return false;
}

std::size_t spacedDashCount(std::string_view line) {
    return spacedDashes(Characters(line));
}

std::vector<Segment> segments(std::string_view text) {
    std::string storage;
    const std::vector<std::string_view> lines = Unicode::splitLines(unifiedLines(text, storage));
    // The finder keeps a reference to `lines`, so that vector must stay alive and unchanged as
    // long as the finder is used.
    const RunFinder finder(lines);

    std::vector<Segment> result;
    std::size_t proseStart = 0;
    // Emits the lines from `proseStart` up to `end` as one passage; a stretch of nothing but line
    // breaks gives no segment.
    auto flushProse = [&](std::size_t end) {
        if (proseStart < end) {
            const std::string_view prose = Unicode::trimNewlines(span(lines, proseStart, end));
            if (!prose.empty()) {
                result.push_back(Segment::text(std::string(prose)));
            }
        }
    };
    std::size_t i = 0;
    while (i < lines.size()) {
        if (const auto end = finder.longestRunEnd(i)) {
            // The finder gives only where the run ends, so the run is detected again here to get
            // its cells.
            std::optional<Detection> found =
                detectLines(std::vector<std::string_view>(lines.begin() + static_cast<std::ptrdiff_t>(i),
                                                          lines.begin() + static_cast<std::ptrdiff_t>(*end)));
            if (found) {
                flushProse(i);
                result.push_back(Segment::table(std::move(found->table)));
                i = *end;
                proseStart = i;
                continue;
            }
        }
        // `proseStart` stays put, so the line joins the pending prose.
        ++i;
    }
    flushProse(lines.size());
    return result;
}

std::size_t tableCount(std::string_view text) {
    std::string storage;
    const std::vector<std::string_view> lines = Unicode::splitLines(unifiedLines(text, storage));
    const RunFinder finder(lines);
    std::size_t count = 0;
    for (std::size_t i = 0; i < lines.size();) {
        // Trusts the finder's verdict without splitting cells, so the count matches segments()
        // only while RunFinder and detectLines accept the same runs.
        if (const auto end = finder.longestRunEnd(i)) {
            ++count;
            i = *end;
        } else {
            ++i;
        }
    }
    return count;
}

namespace detail {

std::optional<std::vector<std::vector<std::string>>> split(const std::vector<std::string_view>& lines,
                                                           Delimiter delimiter) {
    return splitBare(bareLines(lines), delimiter);
}

bool looksAligned(const std::vector<std::string_view>& lines) {
    return aligned(lines, nullptr);
}

} // namespace detail

} // namespace TextTable
