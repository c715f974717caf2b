#pragma once

// Text blocks of a bounded size. Qt lays out a text block whole, and the editor must know the whole
// height of every block, so a block of megabytes (or a single line of hundreds of thousands of
// characters) would hold the window for minutes. A text longer than `largestBlock` is therefore kept as
// several blocks, each at most that long: cut at the line break before a paragraph that would not fit,
// and a paragraph longer than that on its own after its last blank that leaves the piece at least half
// full, else between two characters (never inside one). A cut at a line break takes that line break's
// place, a cut inside a line joins nothing; nothing of the text, its styling or its attachments is left
// out.

#include "MirvoApp/NoteEditor/RichTextFormat.h"
#include "MirvoCore/Notes/Note.h"

#include <cstddef>
#include <vector>

namespace LongText {

/// The most UTF-16 units one text block holds.
inline constexpr std::size_t largestBlock = 20'000;

/// The document in pieces of at most `largest` UTF-16 units each (its paragraphs joined by line feeds),
/// each piece with the attachments its runs show; the document itself when it fits.
std::vector<RichTextFormat::Document> split(const RichTextFormat::Document& document, std::size_t largest);

/// A block's text in pieces of at most `largest` UTF-16 units, styled bytes only on pieces that carry
/// styling; the value itself when it fits. Bytes that do not read split as the plain text they stand for.
std::vector<RichText> pieces(const RichText& value, std::size_t largest = largestBlock);

/// The blocks with each text block longer than `largest` replaced by its pieces: the first keeps the
/// block's identity, the others get identities derived from it and their place, the same each time the
/// same text is cut (so an edit of a piece that reaches the store after its note was left finds its
/// piece in the stored text cut again). `added` counts the blocks made.
std::vector<NoteBlock> bounded(std::vector<NoteBlock> blocks, std::size_t* added = nullptr,
                               std::size_t largest = largestBlock);

} // namespace LongText
