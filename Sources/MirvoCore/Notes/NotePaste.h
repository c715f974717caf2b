#pragma once

// NotePaste: what the notes editor's paste menu makes of clipboard text. Pasting as plain text unifies
// line endings; "Paste and Clean Up" also removes invisible formatting characters, trailing spaces and
// repeated blank lines; "Paste as List" writes the text's lines as a bulleted, numbered or checkbox
// list; "Paste as Table" makes note blocks holding the tables found in the text.
//
// Blank characters are U+0009 and the space separators (Zs); line endings are unified ("\r\n", then a
// lone "\r", become "\n") before any line-based work. Pure functions; nothing here fails.

#include "MirvoCore/Notes/ListMarker.h"
#include "MirvoCore/Notes/Note.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NotePaste {

/// The forms of "Paste as List"; raw values are the case names.
enum class ListShape { bulleted, numbered, checklist };
inline constexpr std::array<ListShape, 3> allShapes = {ListShape::bulleted, ListShape::numbered,
                                                       ListShape::checklist};
std::string_view rawValue(ListShape shape);
/// Absent for any text that is not a shape's raw value.
std::optional<ListShape> listShapeFromRaw(std::string_view raw);

/// The text with line endings unified; nothing else changes.
std::string plain(std::string_view text);
/// Without zero-width spaces and joiners, bidirectional embeddings, overrides and isolates, and
/// byte-order marks (the left-to-right and right-to-left marks stay); no-break spaces become spaces;
/// lines lose their trailing spaces (not tabs) and every run of blank lines becomes one empty line.
std::string cleanedUp(std::string_view text);
/// The lines that are not empty once trimmed and stripped of a checkbox and a list marker, in order.
std::vector<std::string> items(std::string_view text);
/// The items as "• item", "1. item" (in the digit style) or "☐ item" lines joined by "\n"; the empty
/// text when there are none.
std::string list(std::string_view text, ListShape shape, ListMarker::Digits digits);
/// Blocks for "Paste as Table", each with a new identity: the table the whole text is; else the prose
/// and tables of mixed text when it holds a table; else one single-column table of the items; else
/// nothing (the editor then says there is nothing to make a table from).
std::vector<NoteBlock> tableBlocks(std::string_view text);

namespace detail {
/// The trimmed line without a leading checkbox ("☐" or "☑" and one space) and then a list marker
/// (ListMarker::marker: a number counts only when its punctuation has a space after it, so "1.5 kg"
/// keeps its number), trimmed again.
std::string strippingMarker(std::string_view line);
} // namespace detail

} // namespace NotePaste
