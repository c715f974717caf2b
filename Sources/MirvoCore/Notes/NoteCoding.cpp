/*
 * Turns a note's blocks into one line of JSON and back. Writing appends text directly, block by
 * block, while reading parses the whole column with the JSON library and then checks its shape.
 * The readers return nothing at the first mismatch and their callers pass that on, so one bad cell
 * or id rejects the entire list. decode() is where that failure ends: it wraps the stored text in
 * a single block. Styled bytes travel as Base64, because a JSON string can hold only valid Unicode
 * text.
 */
#include "MirvoCore/Notes/NoteCoding.h"

#include "MirvoCore/Text/Unicode.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>

namespace NoteCoding {

namespace {

using Json = nlohmann::json;

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a character to its 6-bit value, or -1 outside the alphabet. '=' is -1 too, which is how
// padding in the middle of a text gets rejected.
constexpr std::array<std::int8_t, 256> base64Values() {
    std::array<std::int8_t, 256> values{};
    for (auto& value : values) {
        value = -1;
    }
    for (int i = 0; i < 64; ++i) {
        values[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<std::int8_t>(i);
    }
    return values;
}

constexpr std::array<std::int8_t, 256> kBase64Values = base64Values();

void appendStringArray(std::string& out, const std::vector<std::string>& texts) {
    out += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += jsonString(texts[i]);
    }
    out += ']';
}

// Plain text "Hi" gives {"text":{"id":"...","_1":"Hi"}}; styled text puts an object with plain and
// rtf under "_1", and a table one with header and rows. readBlock() expects these same names, so
// both sides must change together. The id is appended without escaping and so must hold nothing
// that JSON would escape.
void appendBlock(std::string& out, const NoteBlock& block) {
    out += block.isTable() ? "{\"table\":{\"id\":\"" : "{\"text\":{\"id\":\"";
    out += block.id.string();
    out += "\",\"_1\":";
    if (const RichText* rich = block.richValue()) {
        // Tests presence, not length: empty styled bytes are written as "rtf":"" and read back as
        // styled.
        if (!rich->rtf) {
            out += jsonString(rich->plain);
        } else {
            out += "{\"plain\":";
            out += jsonString(rich->plain);
            out += ",\"rtf\":";
            out += jsonString(base64(*rich->rtf));
            out += '}';
        }
    } else {
        const GridTable& table = *block.tableValue();
        out += "{\"header\":";
        appendStringArray(out, table.header);
        out += ",\"rows\":[";
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            if (r > 0) {
                out += ',';
            }
            appendStringArray(out, table.rows[r]);
        }
        out += "]}";
    }
    out += "}}";
}

// Members are looked up by name; a missing member is null here.
const Json* member(const Json& object, std::string_view name) {
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// A missing member arrives as null and fails like one of the wrong type. An empty array is valid
// and gives an empty list, which is how a table without a header reads.
std::optional<std::vector<std::string>> readStrings(const Json* value) {
    if (!value || !value->is_array()) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    texts.reserve(value->size());
    for (const Json& element : *value) {
        if (!element.is_string()) {
            return std::nullopt;
        }
        texts.push_back(element.get_ref<const std::string&>());
    }
    return texts;
}

// Accepts both forms appendBlock() writes: a bare string for unstyled text, or an object.
std::optional<RichText> readRichText(const Json& value) {
    if (value.is_string()) {
        return RichText(value.get_ref<const std::string&>());
    }
    if (!value.is_object()) {
        return std::nullopt;
    }
    const Json* plain = member(value, "plain");
    if (!plain || !plain->is_string()) {
        return std::nullopt;
    }
    const Json* rtf = member(value, "rtf");
    // A missing or null rtf means unstyled text. One that is present but unreadable fails the
    // block instead, so styling is not dropped silently.
    if (!rtf || rtf->is_null()) {
        return RichText(plain->get_ref<const std::string&>());
    }
    if (!rtf->is_string()) {
        return std::nullopt;
    }
    std::optional<std::string> bytes = fromBase64(rtf->get_ref<const std::string&>());
    if (!bytes) {
        return std::nullopt;
    }
    return RichText(plain->get_ref<const std::string&>(), std::move(bytes));
}

std::optional<GridTable> readTable(const Json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> header = readStrings(member(value, "header"));
    const Json* rows = member(value, "rows");
    // The header must be there even when the table has none; it is then an empty array.
    if (!header || !rows || !rows->is_array()) {
        return std::nullopt;
    }
    // Held exactly as stored: no padding of ragged rows.
    GridTable table;
    table.header = std::move(*header);
    table.rows.reserve(rows->size());
    for (const Json& row : *rows) {
        std::optional<std::vector<std::string>> cells = readStrings(&row);
        if (!cells) {
            return std::nullopt;
        }
        table.rows.push_back(std::move(*cells));
    }
    return table;
}

std::optional<NoteBlock> readBlock(const Json& element) {
    if (!element.is_object()) {
        return std::nullopt;
    }
    const Json* text = member(element, "text");
    const Json* table = member(element, "table");
    // True when both names are present or both are absent. Exactly one must be there to tell the
    // block's type; further members are ignored.
    if ((text != nullptr) == (table != nullptr)) {
        return std::nullopt;
    }
    const Json& payload = text ? *text : *table;
    if (!payload.is_object()) {
        return std::nullopt;
    }
    const Json* id = member(payload, "id");
    const Json* content = member(payload, "_1");
    if (!id || !id->is_string() || !content) {
        return std::nullopt;
    }
    // The stored id is kept, so a block has the same identity after being saved and loaded.
    const std::optional<Uuid> uuid = Uuid::parse(id->get_ref<const std::string&>());
    if (!uuid) {
        return std::nullopt;
    }
    if (text) {
        std::optional<RichText> rich = readRichText(*content);
        return rich ? std::optional<NoteBlock>(NoteBlock(*uuid, std::move(*rich))) : std::nullopt;
    }
    std::optional<GridTable> grid = readTable(*content);
    return grid ? std::optional<NoteBlock>(NoteBlock(*uuid, std::move(*grid))) : std::nullopt;
}

} // namespace

std::string encode(const std::vector<NoteBlock>& blocks) {
    std::string out = "[";
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        appendBlock(out, blocks[i]);
    }
    out += ']';
    return out;
}

std::optional<std::vector<NoteBlock>> read(std::string_view stored) {
    // Never throws: a parse error gives the discarded value, and every member is type-checked before
    // it is read.
    const Json value = Json::parse(stored.begin(), stored.end(), nullptr, /*allow_exceptions=*/false);
    // Valid JSON of another kind, such as a bare number or an object, is refused just like a parse
    // error.
    if (value.is_discarded() || !value.is_array()) {
        return std::nullopt;
    }
    std::vector<NoteBlock> blocks;
    blocks.reserve(value.size());
    for (const Json& element : value) {
        std::optional<NoteBlock> block = readBlock(element);
        // Giving up on the whole list, rather than skipping this block, lets decode() keep the
        // full stored text.
        if (!block) {
            return std::nullopt;
        }
        blocks.push_back(std::move(*block));
    }
    return blocks;
}

std::vector<NoteBlock> decode(std::string_view stored) {
    std::optional<std::vector<NoteBlock>> blocks = read(stored);
    if (!blocks) {
        // Damaged or foreign text is shown to the user as it is rather than lost.
        return {NoteBlock::text(std::string(stored))};
    }
    // "[]" reads without error but holds no block, and callers are promised at least one.
    if (blocks->empty()) {
        blocks->push_back(NoteBlock::text(std::string()));
    }
    return std::move(*blocks);
}

std::string base64(std::string_view bytes) {
    std::string out;
    // Four characters for each three bytes begun: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // The cast through unsigned char matters where char is signed: a byte from 0x80 up would
    // otherwise be sign-extended and its high bits would overwrite its neighbours in the group.
    auto at = [&bytes](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k]));
    };
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes make 24 bits, cut into four 6-bit indexes from the top: "Man" is 0x4D616E,
        // giving 19, 22, 5, 46 and so "TWFu".
        const std::uint32_t group = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        out += kBase64Alphabet[(group >> 18) & 63];
        out += kBase64Alphabet[(group >> 12) & 63];
        out += kBase64Alphabet[(group >> 6) & 63];
        out += kBase64Alphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The absent bytes count as zero bits, and the second byte is read only when it exists.
        // "M" becomes "TQ==" and "Ma" becomes "TWE=".
        const std::uint32_t group = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
        out += kBase64Alphabet[(group >> 18) & 63];
        out += kBase64Alphabet[(group >> 12) & 63];
        out += rest == 2 ? kBase64Alphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Strict reading: full groups of four with padding, and no line breaks or spaces. The empty text
// gives empty bytes, not a failure.
std::optional<std::string> fromBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // A non-empty text has at least four characters here, after the length test, so looking
        // two back stays inside it.
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Only the last group may be short. An '=' in an earlier group counts as a digit and fails
        // the table lookup.
        const std::size_t digits = last ? 4 - padding : 4;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::int8_t value = 0;
            if (k < digits) {
                value = kBase64Values[static_cast<unsigned char>(text[i + k])];
                if (value < 0) {
                    return std::nullopt;
                }
            }
            // Padding places shift in zeros, so the real bits still end up in their usual
            // positions. "TWE=" has three digits and gives 0x4D6100, of which the first two bytes
            // are kept.
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        bytes += static_cast<char>((group >> 16) & 0xFF);
        // Two digits carry one byte, three carry two and four carry three.
        if (digits > 2) {
            bytes += static_cast<char>((group >> 8) & 0xFF);
        }
        if (digits > 3) {
            bytes += static_cast<char>(group & 0xFF);
        }
    }
    return bytes;
}

// Returns the text with its quotes, ready to be placed in the output. Input bytes are taken one at
// a time below 0x80 and as whole UTF-8 sequences above.
std::string jsonString(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t pos = 0; pos < text.size();) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c >= 0x80) {
            // Copied as they are when well formed; a malformed sequence becomes U+FFFD.
            const std::size_t start = pos;
            const char32_t scalar = Unicode::decodeNext(text, pos);
            // U+FFFD can be the decoder's answer to a malformed sequence or a character really in
            // the text, so the bytes read tell the two apart.
            if (scalar == 0xFFFD && text.substr(start, pos - start) != "\xEF\xBF\xBD") {
                out += "\xEF\xBF\xBD";
            } else {
                out.append(text.substr(start, pos - start));
            }
            continue;
        }
        // Only the ASCII path steps here; decodeNext() has already moved past a longer sequence.
        ++pos;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            // JSON allows a slash with or without the backslash, and the parser returns a plain
            // "/" for both.
            out += "\\/";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0x0F];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

} // namespace NoteCoding

std::string Note::encodedBlocks() const {
    return NoteCoding::encode(blocks);
}

// Not an exact inverse of encodedBlocks() for an empty list, which comes back as one empty text
// block with a new id.
std::vector<NoteBlock> Note::decodeBlocks(std::string_view stored) {
    return NoteCoding::decode(stored);
}
