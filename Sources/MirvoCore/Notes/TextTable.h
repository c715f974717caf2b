#pragma once

// TextTable: the column delimiters that tables are found by and written with, and a table written
// back out as text. Finding tables in text is TextTableDetection.h.

#include "MirvoCore/Notes/GridTable.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace TextTable {

/// Column delimiters in the order they are tried; raw values are the case names.
enum class Delimiter { tab, pipe, semicolon, comma, dash, spaces };
inline constexpr std::array<Delimiter, 6> allDelimiters = {Delimiter::tab,       Delimiter::pipe,
                                                           Delimiter::semicolon, Delimiter::comma,
                                                           Delimiter::dash,      Delimiter::spaces};
std::string_view rawValue(Delimiter delimiter);
/// Absent for any text that is not a delimiter's raw value.
std::optional<Delimiter> delimiterFromRaw(std::string_view raw);

/// The table as text: Markdown for `pipe`; otherwise the header (when present) and the rows, cells
/// joined by "\t", "; ", ", ", " – " or two spaces, unquoted and unescaped.
std::string text(const GridTable& table, Delimiter delimiter);

} // namespace TextTable
