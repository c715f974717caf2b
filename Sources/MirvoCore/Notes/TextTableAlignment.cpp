/*
 * Decides whether lines share a column gap by intersecting the positions where their runs of
 * spaces begin. aligned() takes the first line's gaps as candidates and narrows them line by line,
 * stopping early once none is left.
 */
#include "MirvoCore/Notes/TextTableAlignment.h"

#include <optional>

namespace TextTable::detail {

std::vector<std::size_t> gapStarts(std::string_view line, const BareLine* bare) {
    std::vector<std::size_t> starts;
    if (line.find("  ") == std::string_view::npos) {
        return starts;
    }
    std::optional<Characters> own;
    // Positions count from the start of `line`, so the bare form's characters serve only if
    // trimming took nothing off; equal address and length show that.
    const bool same = bare && bare->text().data() == line.data() && bare->text().size() == line.size();
    const Characters& ch = same ? bare->characters() : own.emplace(line);
    const std::size_t n = ch.size();
    // "ab  cd   ef" gives 2 and 6.
    for (std::size_t i = 0; i + 1 < n;) {
        if (ch.is(i, ' ') && ch.is(i + 1, ' ')) {
            starts.push_back(i);
            i += 2;
            while (i < n && ch.is(i, ' ')) {
                ++i;
            }
        } else {
            ++i;
        }
    }
    return starts;
}

void intersect(std::vector<std::size_t>& common, const std::vector<std::size_t>& other) {
    std::size_t kept = 0;
    std::size_t j = 0;
    for (const std::size_t position : common) {
        while (j < other.size() && other[j] < position) {
            ++j;
        }
        // `kept` never passes the entry being read, so writing in place overwrites nothing unread.
        if (j < other.size() && other[j] == position) {
            common[kept++] = position;
        }
    }
    common.resize(kept);
}

bool aligned(const std::vector<std::string_view>& lines, const std::vector<BareLine>* bare) {
    if (lines.empty()) {
        return false;
    }
    std::vector<std::size_t> common = gapStarts(lines.front(), bare ? &bare->front() : nullptr);
    for (std::size_t k = 1; k < lines.size() && !common.empty(); ++k) {
        intersect(common, gapStarts(lines[k], bare ? &(*bare)[k] : nullptr));
    }
    return !common.empty();
}

} // namespace TextTable::detail
