#pragma once

// A note as its row in the note list shows it: its times, its pin, its title and the line under it.
// The list reads a thousand of them each time it is shown or searched, so a summary is made from the
// start of a note's stored form (NoteCoding.h) alone when that start settles both texts: a note of
// megabytes is not decoded, nor even read whole, to show a title and a few words.

#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Notes/NoteLines.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct Note;

struct NoteSummary {
    /// Of the title's line, as of the preview's, the list keeps this many characters from its first
    /// that is not white space: no window is wide enough to show more of them on one row.
    static constexpr std::size_t lineLength = NoteLines::lineLength;

    std::int64_t id = 0;
    Instant createdAt = 0;
    Instant updatedAt = 0;
    bool pinned = false;
    std::optional<Instant> deletedAt;
    /// Note::title, its line cut after `lineLength` characters.
    std::string title;
    /// Note::preview.
    std::string preview;
    /// The title is the placeholder "New Note": no block offers a line or a cell.
    bool placeholderTitle = false;
    /// The preview is the model's own text (a table's size, or "No additional text"), not the user's.
    bool fixedPreview = false;

    /// The summary of a whole note.
    static NoteSummary of(const Note& note);

    /// The texts of a note from the start of its stored form, `whole` when that is all of it, as the
    /// program writes the form: absent when the start does not settle them (the title's or the
    /// preview's line goes on past it, a table is cut), or is not in that form, for which the whole
    /// note must be decoded. The id, times and pin are left for the caller.
    static std::optional<NoteSummary> ofStoredStart(std::string_view start, bool whole);

    friend bool operator==(const NoteSummary&, const NoteSummary&) = default;
};
