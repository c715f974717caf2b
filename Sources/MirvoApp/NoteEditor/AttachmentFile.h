#pragma once

// An attachment's bytes live in its note, so the desktop's application for it is handed a copy: a file
// only this user can read and write (0600), in a folder of its own (0700) inside the run's private
// folder, which goes when the program ends. The attachment's name is what the user saw when attaching;
// it names the copy but is never taken as a path.

#include "MirvoApp/NoteEditor/RichTextFormat.h"

#include <QString>

namespace AttachmentFile {

/// A file name for the attachment: its own name without folders, control characters or a leading
/// dot, at most 255 bytes (its extension kept); "Picture.png" (by its type) or "Attachment" when it
/// has none.
QString fileName(const RichTextFormat::Attachment& attachment);

/// Writes the attachment as a private copy and gives its path; empty when that failed, with the errno
/// in `error`.
QString privateCopy(const RichTextFormat::Attachment& attachment, int* error = nullptr);

} // namespace AttachmentFile
