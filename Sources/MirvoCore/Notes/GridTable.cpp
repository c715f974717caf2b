/*
 * Holds a table of text cells with an optional header and offers the edits, sorting and exports a
 * note needs. An empty header means that the table has none, and the methods keep to that meaning.
 * Rows may differ in length, so the width is that of the longest line; normalise() pads the
 * others, and code that reads cells still allows for short rows. Sorting compares numbers when the
 * whole column reads as numbers and ICU collation keys otherwise.
 */
#include "MirvoCore/Notes/GridTable.h"

#include "MirvoCore/Numbers/Numeric.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <numeric>

GridTable::GridTable(std::vector<std::string> header_, std::vector<std::vector<std::string>> rows_)
    : header(std::move(header_)), rows(std::move(rows_)) {
    normalise();
}

// Computed afresh at each call from the header and all rows; 0 means that there is not a single
// cell.
std::size_t GridTable::columnCount() const {
    std::size_t count = header.size();
    for (const auto& row : rows) {
        count = std::max(count, row.size());
    }
    return count;
}

// Only lengthens, never cuts: rows of 3 and 1 cells both end up with 3. An empty header is left
// empty, since padding it would give the table a header it does not have.
void GridTable::normalise() {
    const std::size_t n = columnCount();
    if (n == 0) {
        return;
    }
    if (!header.empty() && header.size() < n) {
        header.resize(n);
    }
    for (auto& row : rows) {
        if (row.size() < n) {
            row.resize(n);
        }
    }
}

// The row must exist, but the column may lie past the right edge: setting column 5 in a table 3
// wide widens all rows, and a header if there is one, to 6.
void GridTable::setCell(int row, int column, std::string text) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size() || column < 0) {
        return;
    }
    auto& cells = rows[static_cast<std::size_t>(row)];
    const auto c = static_cast<std::size_t>(column);
    if (cells.size() <= c) {
        cells.resize(c + 1);
    }
    cells[c] = std::move(text);
    normalise();
}

void GridTable::setHeader(int column, std::string text) {
    if (column < 0) {
        return;
    }
    // Naming one column of a table without a header creates the whole header, with the other names
    // blank.
    if (header.empty()) {
        header.resize(columnCount());
    }
    const auto c = static_cast<std::size_t>(column);
    if (header.size() <= c) {
        header.resize(c + 1);
    }
    header[c] = std::move(text);
}

// Without a position the row goes to the end. A position out of range is clamped, not refused: -3
// inserts at the top and 99 in a short table at the bottom.
void GridTable::addRow(std::optional<int> at) {
    // At least one cell, so that the first row of an empty table has something to edit.
    std::vector<std::string> row(std::max<std::size_t>(columnCount(), 1));
    if (!at) {
        rows.push_back(std::move(row));
        return;
    }
    const auto index =
        static_cast<std::size_t>(std::clamp<long long>(*at, 0, static_cast<long long>(rows.size())));
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
}

void GridTable::removeRow(int at) {
    if (at < 0 || static_cast<std::size_t>(at) >= rows.size()) {
        return;
    }
    rows.erase(rows.begin() + at);
}

namespace {

void insertAt(std::vector<std::string>& cells, std::size_t position) {
    // A row shorter than the position gets the new cell at its own end; an iterator past the end
    // would be undefined behaviour.
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(std::min(position, cells.size())),
                 std::string());
}

} // namespace

void GridTable::addColumn(std::optional<int> at) {
    const std::size_t count = columnCount();
    const std::size_t position =
        at ? static_cast<std::size_t>(std::clamp<long long>(*at, 0, static_cast<long long>(count))) : count;
    if (!header.empty()) {
        insertAt(header, position);
    }
    for (auto& row : rows) {
        insertAt(row, position);
    }
}

// The last remaining column cannot be removed. Unlike addColumn(), an index out of range is
// ignored and not clamped, so a wrong index deletes nothing.
void GridTable::removeColumn(int at) {
    const std::size_t count = columnCount();
    if (at < 0 || static_cast<std::size_t>(at) >= count || count <= 1) {
        return;
    }
    const auto c = static_cast<std::size_t>(at);
    if (c < header.size()) {
        header.erase(header.begin() + at);
    }
    for (auto& row : rows) {
        if (row.size() > c) {
            row.erase(row.begin() + at);
        }
    }
}

// Moves the line between the two places without changing its cells, so toggling a table with a
// header twice restores it.
void GridTable::toggleHeader() {
    if (!header.empty()) {
        rows.insert(rows.begin(), std::move(header));
        // An empty header is what marks its absence, so it is cleared explicitly instead of
        // relying on what the move left behind.
        header.clear();
    } else if (!rows.empty()) {
        header = std::move(rows.front());
        rows.erase(rows.begin());
    }
}

// Inserts a new first column at each call, so a caller that wants only one asks isNumbered()
// first. The numbers are plain text and do not follow later sorting or removal of rows.
void GridTable::numberRows(const std::string& columnHeader) {
    if (!header.empty()) {
        header.insert(header.begin(), columnHeader);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].insert(rows[i].begin(), std::to_string(i + 1));
    }
    normalise();
}

// Judged from the cells alone: the first column must read exactly "1", "2", "3" and so on, so "01"
// does not match. A table with a single column is never numbered, because that column is its
// content.
bool GridTable::isNumbered() const {
    if (columnCount() < 2 || rows.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].empty() || rows[i].front() != std::to_string(i + 1)) {
            return false;
        }
    }
    return true;
}

// The header becomes the first column and the result has no header: header a, b over rows 1, 2 and
// 3, 4 turns into rows a, 1, 3 and b, 2, 4.
void GridTable::transpose() {
    // Pointers into the header and the rows, so neither may change until the flipped copy is
    // complete.
    std::vector<const std::vector<std::string>*> lines;
    if (!header.empty()) {
        lines.push_back(&header);
    }
    for (const auto& row : rows) {
        lines.push_back(&row);
    }
    if (lines.empty()) {
        return;
    }
    // The longest line sets the width, so a row longer than the first loses nothing.
    const std::size_t width = columnCount();
    if (width == 0) {
        return;
    }
    // Created full of empty cells, so the places a short line does not reach are already right.
    std::vector<std::vector<std::string>> flipped(width, std::vector<std::string>(lines.size()));
    for (std::size_t j = 0; j < lines.size(); ++j) {
        for (std::size_t i = 0; i < lines[j]->size(); ++i) {
            flipped[i][j] = (*lines[j])[i];
        }
    }
    header.clear();
    rows = std::move(flipped);
}

namespace {

// The user's locale as ICU reads it from the environment. The C/POSIX locale states no preference,
// and ICU's collation for it orders every capital before every small letter, which would break the
// case-insensitive order; the root collation stands in for it.
icu::Locale collationLocale() {
    const icu::Locale& locale = icu::Locale::getDefault();
    const std::string_view name = locale.getName();
    if (name.empty() || name == "en_US_POSIX" || name == "c" || name == "posix") {
        return icu::Locale::getRoot();
    }
    return locale;
}

// Sort keys compare as bytes; equal keys mean the texts are equal at secondary strength (letters and
// accents, not case), so equal rows keep their order under the stable sort.
std::vector<std::string> collationKeys(const std::vector<std::string>& texts) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(collationLocale(), status));
    if (U_FAILURE(status) || !collator) {
        // ICU functions return at once when handed a failed status, so it must be reset before the
        // second attempt.
        status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    std::vector<std::string> keys;
    keys.reserve(texts.size());
    if (!collator) {
        return texts; // no collation data at all: fall back to the texts' own order
    }
    collator->setStrength(icu::Collator::SECONDARY);
    std::vector<uint8_t> buffer(64);
    for (const std::string& text : texts) {
        const icu::UnicodeString u =
            icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
        // getSortKey() returns the length it needs even when the buffer is too small. A key of 100
        // bytes therefore makes the 64-byte buffer grow and is fetched again; the larger buffer
        // serves the texts that follow.
        int32_t length = collator->getSortKey(u, buffer.data(), static_cast<int32_t>(buffer.size()));
        if (length > static_cast<int32_t>(buffer.size())) {
            buffer.resize(static_cast<std::size_t>(length));
            length = collator->getSortKey(u, buffer.data(), length);
        }
        // The key ends with a zero byte, which is left out so that keys compare as plain strings.
        keys.emplace_back(reinterpret_cast<const char*>(buffer.data()),
                          static_cast<std::size_t>(std::max(length - 1, 0)));
    }
    return keys;
}

// Needs one key per row, in row order. It sorts positions and not the rows themselves, so keys and
// rows stay matched: ascending keys 3, 1, 2 give the order 1, 2, 0.
template <typename Key>
void stableSortRows(std::vector<std::vector<std::string>>& rows, const std::vector<Key>& keys,
                    bool ascending) {
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Descending swaps the operands instead of negating the result. Negation would call equal
        // keys smaller than each other, which std::stable_sort does not allow, and equal rows
        // would lose their order.
        return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
    });
    std::vector<std::vector<std::string>> sorted;
    sorted.reserve(rows.size());
    for (std::size_t i : order) {
        // Each position occurs once in the order, so no row is moved from twice.
        sorted.push_back(std::move(rows[i]));
    }
    rows = std::move(sorted);
}

} // namespace

// The header stays in place. Rows with equal keys keep their order, so sorting by one column and
// then another leaves the first as the tie-breaker.
void GridTable::sort(int column, bool ascending) {
    if (column < 0 || static_cast<std::size_t>(column) >= columnCount()) {
        return;
    }
    const auto c = static_cast<std::size_t>(column);
    std::vector<std::string> cells;
    cells.reserve(rows.size());
    for (const auto& row : rows) {
        cells.push_back(c < row.size() ? row[c] : std::string());
    }

    std::vector<Decimal> numbers;
    numbers.reserve(cells.size());
    bool numeric = true;
    for (const std::string& cell : cells) {
        // An empty cell counts as 0 and does not turn a numeric column into text; ascending, it
        // stands between the negative and the positive numbers.
        std::optional<Decimal> value = cell.empty() ? std::optional<Decimal>(Decimal(0)) : Num::parse(cell);
        if (!value) {
            // A single cell that is no number makes the whole column sort as text, where "10"
            // normally comes before "9". The partly filled list of numbers is then left unused.
            numeric = false;
            break;
        }
        numbers.push_back(*value);
    }
    if (numeric) {
        stableSortRows(rows, numbers, ascending);
    } else {
        stableSortRows(rows, collationKeys(cells), ascending);
    }
}

namespace {

// A pipe inside a cell is escaped so that it does not start a new column: a|b is written a\|b.
// Lines shorter than n get blank cells, keeping the column count equal throughout.
void appendMarkdownLine(std::string& out, const std::vector<std::string>& cells, std::size_t n) {
    out += "| ";
    for (std::size_t i = 0; i < std::max(n, cells.size()); ++i) {
        if (i > 0) {
            out += " | ";
        }
        if (i < cells.size()) {
            for (char ch : cells[i]) {
                if (ch == '|') {
                    out += "\\|";
                } else {
                    out += ch;
                }
            }
        }
    }
    out += " |";
}

} // namespace

std::string GridTable::markdown() const {
    const std::size_t n = columnCount();
    if (n < 1) {
        return {};
    }
    std::string out;
    // Markdown tables need a header line, so a table without one gets a blank line of n cells.
    appendMarkdownLine(out, header.empty() ? std::vector<std::string>(n) : header, n);
    out += "\n|";
    for (std::size_t i = 0; i < n; ++i) {
        out += " --- |";
    }
    for (const auto& row : rows) {
        out += '\n';
        appendMarkdownLine(out, row, n);
    }
    return out;
}

std::string GridTable::tsv() const {
    return dataTable("").tsv();
}

DataTable GridTable::dataTable(const std::string& title) const {
    return DataTable::fromTexts(title, header, rows);
}

// The length of each line is mixed in after its cells, so the rows {a}, {b} and the single row {a,
// b} feed different sequences into the hash. It builds on std::hash, whose values are only
// guaranteed within one run of the program, so the result should not be stored.
std::size_t std::hash<GridTable>::operator()(const GridTable& table) const noexcept {
    std::size_t seed = 0;
    // Depends on the seed so far, so the same cells in another order generally give another hash.
    auto mix = [&seed](std::size_t value) {
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    const std::hash<std::string> hashText;
    for (const std::string& cell : table.header) {
        mix(hashText(cell));
    }
    mix(table.header.size());
    for (const auto& row : table.rows) {
        for (const std::string& cell : row) {
            mix(hashText(cell));
        }
        mix(row.size());
    }
    mix(table.rows.size());
    return seed;
}
