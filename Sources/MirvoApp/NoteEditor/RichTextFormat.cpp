/*
 * Turns a rich-text document into one byte string and back, with a plain-text copy and a styling
 * test besides. The bytes are a magic mark, a two-byte version, a JSON header behind its four-byte
 * length, an attachment count, and each attachment's content behind its own length. The header
 * describes paragraphs, runs and attachments, leaving out what equals a default, while runs point
 * at attachments by index. Reading walks the same layout with a cursor, gives nothing at the first
 * mismatch, and accepts the result only if writing it again yields the very same bytes.
 */
#include "MirvoApp/NoteEditor/RichTextFormat.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>

namespace RichTextFormat {

namespace {

using Json = nlohmann::json;

// The position of a name is the enum's numeric value, in both directions: `paragraphJson` indexes
// by the enum and `paragraphFrom` casts the index back. With "center" at index 3, reordering
// either the names or the enum would change the meaning of stored notes.
constexpr std::array<std::string_view, 5> alignmentNames = {"natural", "left", "right", "center",
                                                            "justified"};
constexpr std::array<std::string_view, 3> directionNames = {"natural", "ltr", "rtl"};

// These limits are checked on reading only. Code that builds a document has to stay within them,
// or what it writes will not read back.
constexpr int largestSize = 999;
constexpr int largestWeight = 1000;
constexpr int largestIndent = 999;
/// Far beyond any picture the editor shows; keeps width × height and scaling arithmetic small.
constexpr int largestPixels = 1'000'000;

void putU16(std::string& out, std::uint16_t value) {
    out += char((value >> 8) & 0xFF);
    out += char(value & 0xFF);
}

// Most significant byte first, as `Cursor::u32` expects: 258 becomes the bytes 00 00 01 02.
void putU32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += char((value >> shift) & 0xFF);
    }
}

// Eight lower-case hex digits from the highest four bits down, leading zeros kept, so 0x00102030
// becomes "#00102030". `colorFrom` relies on that fixed length of nine characters.
std::string colorText(Color color) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text = "#";
    for (int shift = 28; shift >= 0; shift -= 4) {
        text += hex[(color >> shift) & 0xF];
    }
    return text;
}

std::optional<Color> colorFrom(const Json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() != 9 || text[0] != '#') {
        return std::nullopt;
    }
    Color color = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            // Upper-case digits are refused, since `colorText` writes lower case only and the text
            // has to come back unchanged.
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        // Each digit moves the earlier ones up by four bits, so eight digits fill exactly 32 bits
        // and none is pushed out.
        color = (color << 4) | Color(digit);
    }
    return color;
}

// A missing key reads back as the value a fresh `Run` holds, so the 15 and 400 tested here must
// stay equal to the defaults of `Run`. If they drifted apart, an omitted size or weight would
// return as a different one.
Json runJson(const Run& run) {
    Json json = Json::object();
    json["text"] = run.text;
    if (run.size != 15) {
        json["size"] = run.size;
    }
    if (run.weight != 400) {
        json["weight"] = run.weight;
    }
    if (run.italic) {
        json["italic"] = true;
    }
    if (run.mono) {
        json["mono"] = true;
    }
    if (run.underline) {
        json["underline"] = true;
    }
    if (run.strike) {
        json["strike"] = true;
    }
    if (run.color) {
        json["color"] = colorText(*run.color);
    }
    if (run.background) {
        json["background"] = colorText(*run.background);
    }
    if (!run.link.empty()) {
        json["link"] = run.link;
    }
    if (run.attachment) {
        json["attachment"] = *run.attachment;
    }
    return json;
}

Json paragraphJson(const Paragraph& paragraph) {
    // Starting from an object matters for a blank paragraph: with nothing to add it is written as
    // {}, whereas an untouched JSON value would be written as null, which `paragraphFrom` refuses.
    Json json = Json::object();
    if (paragraph.alignment != Alignment::natural) {
        json["align"] = std::string(alignmentNames[std::size_t(paragraph.alignment)]);
    }
    if (paragraph.direction != Direction::natural) {
        json["dir"] = std::string(directionNames[std::size_t(paragraph.direction)]);
    }
    if (paragraph.indent != 0) {
        json["indent"] = paragraph.indent;
    }
    if (!paragraph.runs.empty()) {
        Json runs = Json::array();
        for (const Run& run : paragraph.runs) {
            runs.push_back(runJson(run));
        }
        json["runs"] = std::move(runs);
    }
    return json;
}

// Only the description goes into the header; the content follows it as raw bytes, in the same
// order as these entries.
Json attachmentJson(const Attachment& attachment) {
    Json json = Json::object();
    if (!attachment.mime.empty()) {
        json["mime"] = attachment.mime;
    }
    if (attachment.width != 0) {
        json["width"] = attachment.width;
    }
    if (attachment.height != 0) {
        json["height"] = attachment.height;
    }
    if (!attachment.name.empty()) {
        json["name"] = attachment.name;
    }
    return json;
}

/// A whole number from 0 to `largest` (JSON writes non-negative integers as unsigned).
std::optional<int> numberFrom(const Json& value, int largest) {
    // A negative number is held as signed and 15.0 as floating point, so both fail here.
    if (!value.is_number_unsigned()) {
        return std::nullopt;
    }
    const auto number = value.get<std::uint64_t>();
    // Compared at 64 bits before narrowing: 4294967311 would otherwise shrink to 15 and pass.
    if (number > std::uint64_t(largest)) {
        return std::nullopt;
    }
    return int(number);
}

// Paragraphs are separate entries in the header, so a run must not hold a break of its own. The
// three bytes in the last test are the UTF-8 form of the paragraph separator U+2029.
bool hasLineBreak(std::string_view text) {
    return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos ||
           text.find("\xE2\x80\xA9") != std::string_view::npos;
}

/// Reads the fields a run may hold; unknown keys are left for the final comparison to refuse.
std::optional<Run> runFrom(const Json& json, std::size_t attachmentCount) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    Run run;
    // The text is read ahead of the loop because the attachment branch compares it, and sorted
    // keys bring "attachment" before "text". Empty text is refused too; a blank line is a
    // paragraph without runs.
    const auto text = json.find("text");
    if (text == json.end() || !text->is_string() || text->get_ref<const std::string&>().empty() ||
        hasLineBreak(text->get_ref<const std::string&>())) {
        return std::nullopt;
    }
    run.text = text->get<std::string>();
    for (const auto& [key, value] : json.items()) {
        if (key == "text") {
            continue;
        }
        if (key == "size" || key == "weight") {
            const auto number = numberFrom(value, key == "size" ? largestSize : largestWeight);
            // Size and weight start at 1, unlike an indent, for which `numberFrom` alone decides
            // and zero passes.
            if (!number || *number < 1) {
                return std::nullopt;
            }
            (key == "size" ? run.size : run.weight) = *number;
        } else if (key == "italic" || key == "mono" || key == "underline" || key == "strike") {
            if (!value.is_boolean()) {
                return std::nullopt;
            }
            // A spelled-out false is accepted at this point, but `runJson` would leave it out, so
            // the comparison at the end of `read` refuses it.
            const bool flag = value.get<bool>();
            if (key == "italic") {
                run.italic = flag;
            } else if (key == "mono") {
                run.mono = flag;
            } else if (key == "underline") {
                run.underline = flag;
            } else {
                run.strike = flag;
            }
        } else if (key == "color" || key == "background") {
            const auto color = colorFrom(value);
            if (!color) {
                return std::nullopt;
            }
            (key == "color" ? run.color : run.background) = color;
        } else if (key == "link") {
            if (!value.is_string()) {
                return std::nullopt;
            }
            run.link = value.get<std::string>();
        } else if (key == "attachment") {
            // The index counts from zero and is checked before it is narrowed to 32 bits; with two
            // attachments only 0 and 1 pass. The run must consist of the attachment character
            // alone.
            if (!value.is_number_unsigned() || value.get<std::uint64_t>() >= attachmentCount ||
                run.text != attachmentCharacter) {
                return std::nullopt;
            }
            run.attachment = std::uint32_t(value.get<std::uint64_t>());
        } else {
            return std::nullopt;
        }
    }
    return run;
}

// Gives the position of an exact, case-sensitive match, which the caller casts to its enum.
template <std::size_t N>
std::optional<std::size_t> nameIndex(const Json& value, const std::array<std::string_view, N>& names) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (value.get_ref<const std::string&>() == names[i]) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<Paragraph> paragraphFrom(const Json& json, std::size_t attachmentCount) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    Paragraph paragraph;
    for (const auto& [key, value] : json.items()) {
        if (key == "align") {
            const auto index = nameIndex(value, alignmentNames);
            if (!index) {
                return std::nullopt;
            }
            paragraph.alignment = Alignment(*index);
        } else if (key == "dir") {
            const auto index = nameIndex(value, directionNames);
            if (!index) {
                return std::nullopt;
            }
            paragraph.direction = Direction(*index);
        } else if (key == "indent") {
            const auto number = numberFrom(value, largestIndent);
            if (!number) {
                return std::nullopt;
            }
            paragraph.indent = *number;
        } else if (key == "runs") {
            if (!value.is_array()) {
                return std::nullopt;
            }
            for (const Json& item : value) {
                auto run = runFrom(item, attachmentCount);
                if (!run) {
                    return std::nullopt;
                }
                paragraph.runs.push_back(std::move(*run));
            }
        } else {
            return std::nullopt;
        }
    }
    return paragraph;
}

// The content stays empty here; `read` fills it in once the header has been gone through.
std::optional<Attachment> attachmentFrom(const Json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    Attachment attachment;
    for (const auto& [key, value] : json.items()) {
        if (key == "mime" || key == "name") {
            if (!value.is_string()) {
                return std::nullopt;
            }
            (key == "mime" ? attachment.mime : attachment.name) = value.get<std::string>();
        } else if (key == "width" || key == "height") {
            const auto number = numberFrom(value, largestPixels);
            if (!number) {
                return std::nullopt;
            }
            (key == "width" ? attachment.width : attachment.height) = *number;
        } else {
            return std::nullopt;
        }
    }
    return attachment;
}

/// Reads big-endian numbers and byte strings, refusing to run past the end.
struct Cursor {
    std::string_view bytes;
    // Never passes the end of `bytes`, which keeps the subtraction in `left()` from wrapping
    // round. A refused read leaves it where it was.
    std::size_t at = 0;

    std::size_t left() const { return bytes.size() - at; }
    std::optional<std::uint32_t> u32() {
        if (left() < 4) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            // Without the cast, a byte of 0x80 or more could be negative where char is signed, and
            // would overwrite the higher bits with ones.
            value = (value << 8) | std::uint8_t(bytes[at++]);
        }
        return value;
    }
    // The piece is a view into the input, not a copy, so it lasts only as long as those bytes do.
    std::optional<std::string_view> take(std::size_t length) {
        if (left() < length) {
            return std::nullopt;
        }
        const auto piece = bytes.substr(at, length);
        at += length;
        return piece;
    }
};

} // namespace

// A document of one blank paragraph has the 19-byte header {"paragraphs":[{}]}, stored behind the
// length 00 00 00 13 and followed by an attachment count of zero.
std::string write(const Document& document) {
    Json header = Json::object();
    Json paragraphs = Json::array();
    for (const Paragraph& paragraph : document.paragraphs) {
        paragraphs.push_back(paragraphJson(paragraph));
    }
    header["paragraphs"] = std::move(paragraphs);
    if (!document.attachments.empty()) {
        Json attachments = Json::array();
        for (const Attachment& attachment : document.attachments) {
            attachments.push_back(attachmentJson(attachment));
        }
        header["attachments"] = std::move(attachments);
    }
    // Compact output with UTF-8 left unescaped. Invalid UTF-8 becomes the replacement character
    // instead of raising an exception, so such text comes back altered.
    const std::string text = header.dump(-1, ' ', false, Json::error_handler_t::replace);

    std::string out(magic);
    putU16(out, version);
    putU32(out, std::uint32_t(text.size()));
    out += text;
    putU32(out, std::uint32_t(document.attachments.size()));
    for (const Attachment& attachment : document.attachments) {
        putU32(out, std::uint32_t(attachment.bytes.size()));
        out += attachment.bytes;
    }
    return out;
}

std::optional<Document> read(std::string_view bytes) {
    Cursor cursor{bytes};
    // Input too short for the mark gives an empty optional, which is unequal to any value, so this
    // one test covers both cases.
    if (cursor.take(magic.size()) != magic) {
        return std::nullopt;
    }
    const auto versionBytes = cursor.take(2);
    if (!versionBytes || std::uint16_t((std::uint8_t((*versionBytes)[0]) << 8) |
                                       std::uint8_t((*versionBytes)[1])) != version) {
        return std::nullopt;
    }
    const auto headerLength = cursor.u32();
    if (!headerLength) {
        return std::nullopt;
    }
    const auto headerText = cursor.take(*headerLength);
    if (!headerText) {
        return std::nullopt;
    }
    // With exceptions turned off, malformed JSON gives a discarded value, which is not an object
    // and is refused just below.
    const Json header = Json::parse(*headerText, nullptr, false);
    if (!header.is_object()) {
        return std::nullopt;
    }

    Document document;
    std::size_t attachmentCount = 0;
    // Attachments come before paragraphs because runs are checked against their count. Other
    // top-level keys are not looked at here; the final comparison refuses them, as `write` would
    // not put them back.
    const auto attachments = header.find("attachments");
    if (attachments != header.end()) {
        if (!attachments->is_array()) {
            return std::nullopt;
        }
        attachmentCount = attachments->size();
        for (const Json& item : *attachments) {
            auto attachment = attachmentFrom(item);
            if (!attachment) {
                return std::nullopt;
            }
            document.attachments.push_back(std::move(*attachment));
        }
    }
    const auto paragraphs = header.find("paragraphs");
    // At least one paragraph is required, so even a blank note holds one.
    if (paragraphs == header.end() || !paragraphs->is_array() || paragraphs->empty()) {
        return std::nullopt;
    }
    for (const Json& item : *paragraphs) {
        auto paragraph = paragraphFrom(item, attachmentCount);
        if (!paragraph) {
            return std::nullopt;
        }
        document.paragraphs.push_back(std::move(*paragraph));
    }

    // The count repeats the length of the header's list, and the two must agree because the loop
    // below takes one block per header entry. It is present, as zero, even without attachments.
    const auto count = cursor.u32();
    if (!count || *count != attachmentCount) {
        return std::nullopt;
    }
    for (Attachment& attachment : document.attachments) {
        const auto length = cursor.u32();
        if (!length) {
            return std::nullopt;
        }
        const auto content = cursor.take(*length);
        if (!content) {
            return std::nullopt;
        }
        // Copied so that the document owns its content and can outlive the input.
        attachment.bytes = std::string(*content);
    }
    if (cursor.left() != 0) {
        return std::nullopt;
    }
    // Only the one way of writing a document is accepted: a second writer's spacing, key order or
    // spelled-out defaults read as nothing, so reading and writing never drift apart.
    if (write(document) != bytes) {
        return std::nullopt;
    }
    return document;
}

// Line feeds stand between paragraphs, with none after the last. An attachment run adds its
// placeholder character like any other text.
std::string plainText(const Document& document) {
    std::string text;
    // A flag is needed because the text may still be empty after a blank first paragraph: a blank
    // one followed by "a" gives "\na".
    bool first = true;
    for (const Paragraph& paragraph : document.paragraphs) {
        if (!first) {
            text += '\n';
        }
        first = false;
        for (const Run& run : paragraph.runs) {
            text += run.text;
        }
    }
    return text;
}

// True once a paragraph is indented or a run departs from the plain body form. Text colour,
// alignment and direction do not count, so a note that is merely centred gives false, as does a
// document without paragraphs.
bool isStyled(const Document& document) {
    for (const Paragraph& paragraph : document.paragraphs) {
        if (paragraph.indent > 0) {
            return true;
        }
        for (const Run& run : paragraph.runs) {
            if (run.size != 15 || run.weight != 400 || run.italic || run.mono || run.underline ||
                run.strike || run.background || !run.link.empty() || run.attachment) {
                return true;
            }
        }
    }
    return false;
}

} // namespace RichTextFormat
