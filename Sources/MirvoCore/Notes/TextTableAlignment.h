#pragma once

// Columns lined up with spaces: where each line's gaps of two or more spaces begin, and whether all
// lines share one. Internal to TextTableDetection.

#include "MirvoCore/Notes/TextTableBareLine.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace TextTable::detail {

/// Positions (in characters) where a run of two or more spaces begins. The characters of `bare`, the
/// line's bare form, serve when it is the line itself.
std::vector<std::size_t> gapStarts(std::string_view line, const BareLine* bare = nullptr);
/// Keeps the positions of `common` that `other` holds too; both are sorted.
void intersect(std::vector<std::size_t>& common, const std::vector<std::size_t>& other);
/// looksAligned(), with the lines' bare forms when the caller has them.
bool aligned(const std::vector<std::string_view>& lines, const std::vector<BareLine>* bare);

} // namespace TextTable::detail
