#pragma once

// The notes page's paste menu: the clipboard's text into the open note in one of five ways. The text
// goes to the caret of the focused text block when there is one (through its own paste and insert
// commands), else it becomes new blocks at the end of the note (through the block operations). Each
// paste is reported as a flash message, except where the focused block's own paste speaks for it.

#include "MirvoCore/Notes/NotePaste.h"

class BlockTextView;
class NotesController;
class RichTextController;

namespace NotePasting {

enum class Kind { standard, plainText, cleanUp, asTable, asList };

struct PasteKind {
    Kind kind = Kind::standard;
    /// The list's form, for `asList` only.
    NotePaste::ListShape shape = NotePaste::ListShape::bulleted;
};

/// The focused, editable text view of the page that is on screen, or null. A view also counts as
/// focused while its window's focus rests in it (a menu of the page is open over it).
BlockTextView* target(const RichTextController& format);

/// Pastes the clipboard's plain text into the open note; nothing for no note or a trashed one.
void paste(NotesController& notes, const RichTextController& format, PasteKind kind);

} // namespace NotePasting
