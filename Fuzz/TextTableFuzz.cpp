// Any text a person can paste: table detection and segmentation never crash, agree with each other,
// and give tables of the shape they promise.

#include "MirvoCore/Notes/TextTable.h"
#include "MirvoCore/Notes/TextTableDetection.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Detection normalises its table: every row as wide as the table, and a header only when used.
void checkShape(const TextTable::Detection& found) {
    check(found.columnCount() >= TextTable::minimumColumns);
    check(found.rowCount() >= 1);
    check(found.usedHeader == found.table.hasHeader());
    check(found.rowCount() + (found.usedHeader ? 1 : 0) >= TextTable::minimumRows);
    for (const auto& row : found.table.rows) {
        check(row.size() == found.columnCount());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto found = TextTable::detect(text);
    check(TextTable::looksLikeTable(text) == found.has_value());
    if (found) {
        checkShape(*found);
        // Written back out with its own delimiter, a table is still text that can be read again.
        (void)TextTable::detect(TextTable::text(found->table, found->delimiter));
        (void)found->table.dataTable("t").plainText();
    }

    const auto segments = TextTable::segments(text);
    std::size_t tables = 0;
    bool lastWasText = false;
    for (const auto& segment : segments) {
        if (const GridTable* table = segment.grid()) {
            ++tables;
            check(table->columnCount() >= TextTable::minimumColumns);
            lastWasText = false;
        } else {
            // Prose passages never sit side by side, and are never empty.
            check(!lastWasText);
            check(!segment.prose()->empty());
            lastWasText = true;
        }
    }
    check(TextTable::tableCount(text) == tables);

    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        (void)TextTable::stripListMarker(line);
        (void)TextTable::spacedDashCount(line);
        (void)TextTable::parseSeparated(line, U',');
        if (start > 4096) {
            break; // the lines of a large input are covered by detection already
        }
    }
    return 0;
}
