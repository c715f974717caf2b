#pragma once

// The rules of a note's title and of the line under it in the note list, in one place for the whole
// note (Note::title, Note::preview) and for the start of its stored form (NoteSummary). Read from a
// start that was cut, blocks end where the start ended: an answer that depends on what follows the
// cut is `unsettled`, and the note must be decoded whole.

#include "MirvoCore/Notes/Note.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace NoteLines {

inline constexpr std::string_view newNote = "New Note";
inline constexpr std::string_view noAdditionalText = "No additional text";
/// Of the preview's line (and of the list's title) this many characters are kept from its first that
/// is not white space: no window is wide enough to show more of them on one row, and a stored note
/// may be one line of megabytes.
inline constexpr std::size_t lineLength = 400;

enum class Found { line, none, unsettled };

struct LineFound {
    Found found = Found::none;
    std::string_view line;
};

/// The content line `index` of a text (0 the first): its non-blank lines, trimmed of blanks, where every
/// line break cuts (so a carriage return and line feed pair needs no special case); the one asked for
/// is cut after `longest` characters without reading further. `index` counts down the lines passed,
/// so the next block goes on from where this one ended. Of a text that goes on past its end (`cut`), a
/// line reaching the end is not known whole: the answer is unsettled.
LineFound contentLine(std::string_view text, std::size_t& index, bool cut, std::size_t longest = lineLength);

/// The title's line: the first content line of the first block that has one, a table giving its first
/// non-empty header cell, else the first non-empty cell of its first row; none when no block offers
/// one (the title is then "New Note"). The line is cut after `longest` characters.
LineFound title(const std::vector<NoteBlock>& blocks, bool cut, std::size_t longest);

struct Preview {
    Found found = Found::none;
    std::string text;
    /// The text is the model's own ("Table · 3 rows × 2 columns", "No additional text").
    bool fixed = false;
};

/// The line under the title: the next content line over the blocks in order, "Table · 3 rows ×
/// 2 columns" when a table comes first, or "No additional text". Never `none`.
Preview preview(const std::vector<NoteBlock>& blocks, bool cut);

} // namespace NoteLines
