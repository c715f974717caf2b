#pragma once

// The styled bytes of a text block (RichText::rtf): our own versioned container, written and read
// here and nowhere else. The notes model only carries these bytes; the block text view turns them into
// its document and back (NoteText.h).
//
//     "MIRVORT1"                 8 bytes, the magic
//     version                    2 bytes, big-endian, 1
//     header length, header      4 bytes big-endian, then that many bytes of UTF-8 JSON
//     attachment count           4 bytes big-endian, the number of attachment entries of the header
//     per attachment             4 bytes big-endian length, then the attachment's own bytes
//
// The header holds the paragraphs (alignment, direction, head indent) with their runs (text, size,
// weight, italic, monospaced, underline, strikethrough, text and background colours, link, attachment
// index) and the attachments' MIME type, pixel size and display name. Keys are sorted and values equal
// to their defaults are left out, so the same content always gives the same bytes: nothing depends on
// the machine, its fonts, the time or a random name.
//
// Reading is strict: the magic, the version, every length and every field are checked, and the value
// read must write back to exactly the bytes given. Anything else reads as nothing, and the editor then
// shows the plain text. No Qt here, so the reader can be fuzzed on its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RichTextFormat {

inline constexpr std::string_view magic = "MIRVORT1";
inline constexpr std::uint16_t version = 1;

/// The object replacement character (U+FFFC) in UTF-8: the one character of an attachment's run.
inline constexpr std::string_view attachmentCharacter = "\xEF\xBF\xBC";

enum class Alignment : std::uint8_t { natural, left, right, center, justified };
enum class Direction : std::uint8_t { natural, leftToRight, rightToLeft };

/// A packed sRGB colour with alpha, 0xRRGGBBAA.
using Color = std::uint32_t;

struct Run {
    /// UTF-8, never empty, without paragraph breaks (U+000A, U+000D, U+2029): a paragraph
    /// ends where the next one starts. A line separator (U+2028) stays inside its paragraph.
    std::string text;
    /// Points, 1 to 999.
    int size = 15;
    /// 1 to 1000, 400 regular, 700 bold.
    int weight = 400;
    bool italic = false;
    bool mono = false;
    bool underline = false;
    bool strike = false;
    /// Absent: the label colour of the appearance.
    std::optional<Color> color;
    std::optional<Color> background;
    /// Empty: no link.
    std::string link;
    /// Index into Document::attachments; the run's text is then the one attachment character.
    std::optional<std::uint32_t> attachment;

    friend bool operator==(const Run&, const Run&) = default;
};

struct Paragraph {
    Alignment alignment = Alignment::natural;
    Direction direction = Direction::natural;
    /// Head indent in points, 0 to 999 (22 for a quote).
    int indent = 0;
    std::vector<Run> runs;

    friend bool operator==(const Paragraph&, const Paragraph&) = default;
};

struct Attachment {
    /// Empty for an attachment whose file could not be read.
    std::string mime;
    /// The picture's size in pixels; 0 × 0 for a file that is not a picture.
    int width = 0;
    int height = 0;
    /// The file's name as the user saw it; shown, never used as a path.
    std::string name;
    /// The file's content as it was read.
    std::string bytes;

    friend bool operator==(const Attachment&, const Attachment&) = default;
};

struct Document {
    /// At least one; the text is the paragraphs joined by line feeds.
    std::vector<Paragraph> paragraphs;
    std::vector<Attachment> attachments;

    friend bool operator==(const Document&, const Document&) = default;
};

/// The bytes of a document. Text that is not valid UTF-8 is written with U+FFFD in its place.
std::string write(const Document& document);
/// The document of bytes that `write` made, or nothing for anything else.
std::optional<Document> read(std::string_view bytes);

/// The paragraphs' texts joined by line feeds.
std::string plainText(const Document& document);
/// Whether any run or paragraph carries formatting beyond the body attributes: a size other than 15,
/// a weight other than 400, italic, monospaced, underline, strikethrough, a background colour, a link,
/// an attachment, or a head indent above 0. Text colours, alignment and direction do not count.
bool isStyled(const Document& document);

} // namespace RichTextFormat
