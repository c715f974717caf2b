#pragma once

// The notes model: a Note is an ordered list of blocks, each a piece of (possibly styled) text or a
// table. The store keeps notes through the stored form of their blocks (NoteCoding.h) and their search
// text; the notes editor shows, edits, copies and pastes them.
//
// Every type here is a plain value: copying a note copies its blocks, nothing refers to shared state,
// and any thread may use its own values. Text is UTF-8; the styled bytes of a text block belong to the
// notes editor and are only carried here, never interpreted.

#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Notes/GridTable.h"
#include "MirvoCore/Text/Uuid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// The text of a text block: plain Unicode text and, when the text carries styling, the editor's
/// styled form of the same text as opaque bytes.
struct RichText {
    std::string plain;
    /// Bytes (not text); an empty byte string still counts as styled.
    std::optional<std::string> rtf;

    RichText() = default;
    explicit RichText(std::string plainText, std::optional<std::string> styled = std::nullopt)
        : plain(std::move(plainText)), rtf(std::move(styled)) {}

    bool isStyled() const { return rtf.has_value(); }
    /// The plain text is blank (white space and line breaks only, or empty); the bytes do not count.
    bool isEmpty() const;

    /// Plain texts compare under canonical equivalence (é precomposed equals e + combining acute), so
    /// a text that went through normalisation on the clipboard is still the same text; the stored text
    /// itself is never normalised. Styled bytes compare exactly.
    friend bool operator==(const RichText& a, const RichText& b);
};

/// The writing direction the editor gives a text or a table from the letters in it. Raw values are the
/// case names.
enum class TextDirection { leftToRight, rightToLeft };
std::string_view rawValue(TextDirection direction);
/// Absent for any text that is not a raw value.
std::optional<TextDirection> textDirectionFromRaw(std::string_view raw);
/// `rightToLeft` when the text holds more Hebrew and Arabic letters (U+0590..U+08FF, U+FB1D..U+FDFF,
/// U+FE70..U+FEFF) than Latin ones (ASCII letters, U+00C0..U+024F); `leftToRight` otherwise, ties and
/// texts without letters included.
TextDirection textDirectionOf(std::string_view text);

/// One block of a note: text or a table, with an identity that stays with it for its whole life.
struct NoteBlock {
    Uuid id;
    std::variant<RichText, GridTable> content;

    /// A block with a known identity, as the stored form reads it back.
    NoteBlock(Uuid blockId, RichText rich) : id(blockId), content(std::move(rich)) {}
    NoteBlock(Uuid blockId, GridTable table) : id(blockId), content(std::move(table)) {}

    // New blocks, each with a fresh random identity.
    /// A text block without styled bytes.
    static NoteBlock text(std::string plain);
    static NoteBlock text(RichText rich);
    static NoteBlock table(GridTable table);

    bool isTable() const { return content.index() == 1; }
    /// The plain text of a text block; the empty text for a table.
    const std::string& textValue() const;
    /// Null for a table block.
    const RichText* richValue() const { return std::get_if<RichText>(&content); }
    /// Null for a text block.
    const GridTable* tableValue() const { return std::get_if<GridTable>(&content); }
    /// A text block's plain text; a table's tab-separated text (header first, rows filled to the width).
    std::string plainText() const;
    /// A blank text (styled bytes not looked at), or a table with no header cells and no rows.
    bool isEmpty() const;

    friend bool operator==(const NoteBlock&, const NoteBlock&) = default;
};

/// A note as the store keeps it. Holds at least one block: the constructor puts one new empty text
/// block in place of an empty list (the fields stay open, so whoever replaces `blocks` keeps that).
struct Note {
    /// The store's row id; 0 until the store has written the note.
    std::int64_t id = 0;
    std::vector<NoteBlock> blocks;
    Instant createdAt = 0;
    Instant updatedAt = 0;
    bool pinned = false;
    /// When the note went to the Trash; absent for a live note.
    std::optional<Instant> deletedAt;

    Note(std::int64_t noteId, std::vector<NoteBlock> noteBlocks, Instant created, Instant updated,
         bool isPinned, std::optional<Instant> deleted);

    // Texts derived from the blocks (Note.cpp). Styled bytes play no part in them.

    /// The first non-blank line of the first block that has one (a table gives its first non-empty
    /// header cell, else the first non-empty cell of its first row, untrimmed); "New Note" when none.
    std::string title() const;
    /// The line under the title in the note list: the next content line, "Table · 3 rows × 2 columns"
    /// when a table comes first, or "No additional text".
    std::string preview() const;
    std::size_t tableCount() const;
    /// Pieces between White_Space characters over all blocks (tables as tab-separated text).
    std::size_t wordCount() const;
    /// The title, a line feed and the block texts joined by line feeds, lower-cased by the default
    /// (locale-independent) full mapping. The store writes it beside the blocks and matches searches
    /// against it; a search must be lower-cased the same way (Unicode::lowercased).
    std::string searchText() const;
    /// What stands for one attachment of a text block in the texts handed to other programs: a text for
    /// the plain and Markdown forms, an HTML fragment for the rich one.
    struct Attached {
        std::string plain;
        std::string html;
    };
    /// The attachments of a text block, one for each attachment character (U+FFFC) of its text in order,
    /// as the notes editor reads them from the block's styled bytes.
    using AttachmentsOf = std::function<std::vector<Attached>(const RichText&)>;

    /// Text blocks as they are, tables column-aligned; one empty line between blocks. Given
    /// `attachments`, each attachment character of a text block becomes its attachment's text, and one
    /// the block has no attachment for is left out: the text goes to other programs, where the
    /// character would stand for nothing.
    std::string plainText(const AttachmentsOf& attachments = {}) const;
    /// Text blocks unescaped, tables as pipe tables; one empty line between blocks. Attachments as in
    /// plainText.
    std::string markdown(const AttachmentsOf& attachments = {}) const;
    /// An HTML fragment with inline styles: one paragraph per line of text, tables as styled tables.
    /// Given `attachments`, each attachment character becomes its attachment's HTML, or nothing.
    std::string html(const AttachmentsOf& attachments = {}) const;

    // The stored form of the blocks (NoteCoding.cpp).

    /// One line of JSON holding every block. Never fails: a malformed UTF-8 sequence in a text (only
    /// outside input can hold one) is written as U+FFFD, as the editor would show it.
    std::string encodedBlocks() const;
    /// The blocks of a stored column (the empty text for NULL). Never fails and never empty: text that
    /// does not read as a block list becomes one new text block holding that text unchanged.
    static std::vector<NoteBlock> decodeBlocks(std::string_view stored);

    friend bool operator==(const Note&, const Note&) = default;
};

template <> struct std::hash<RichText> { std::size_t operator()(const RichText& text) const noexcept; };
template <> struct std::hash<NoteBlock> { std::size_t operator()(const NoteBlock& block) const noexcept; };
template <> struct std::hash<Note> { std::size_t operator()(const Note& note) const noexcept; };
