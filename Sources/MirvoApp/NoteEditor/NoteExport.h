#pragma once

// How a note's attachments travel when the note is copied to another program. The note's texts
// (Note::plainText, markdown, html) hold one object replacement character for each attachment, which
// means nothing outside the editor; here each one becomes what a person would want in its place: the
// attachment's name in brackets ("[doc.pdf]") in the plain and Markdown forms, and in the rich form a
// picture as the picture itself (an image element with a data: address) and any other file as its
// bracketed name.

#include "MirvoApp/NoteEditor/RichTextFormat.h"
#include "MirvoCore/Notes/Note.h"

#include <QString>

namespace NoteExport {

/// "[doc.pdf]"; a picture without a name (one pasted in) is "[Picture]" in the interface's language.
QString label(const RichTextFormat::Attachment& attachment);
/// What stands for one attachment: its label, and for a picture an image element showing it at the
/// size the note shows it (PNG, JPEG and GIF as they are, any other picture drawn again as PNG).
Note::Attached attached(const RichTextFormat::Attachment& attachment);
/// The attachments of a text block, one for each of its attachment characters, read from its styled
/// bytes; for the Note texts that go to other programs.
Note::AttachmentsOf attachments();

} // namespace NoteExport
