#include "MirvoCore/Notes/Note.h"

#include "MirvoCore/Dates/DataTable.h"
#include "MirvoCore/Notes/NoteLines.h"
#include "MirvoCore/Text/RawValues.h"
#include "MirvoCore/Text/Unicode.h"

#include <unicode/uchar.h>

// ---- RichText

namespace {

bool isBlankText(std::string_view text) {
    return Unicode::trimWhitespaceAndNewlines(text).empty();
}

} // namespace

bool RichText::isEmpty() const {
    return isBlankText(plain);
}

bool operator==(const RichText& a, const RichText& b) {
    if (a.rtf != b.rtf) {
        return false;
    }
    if (a.plain == b.plain) {
        return true;
    }
    // ASCII texts are their own normal form.
    if (Unicode::isAscii(a.plain) && Unicode::isAscii(b.plain)) {
        return false;
    }
    return Unicode::nfc(a.plain) == Unicode::nfc(b.plain);
}

// ---- TextDirection

namespace {

constexpr auto directionNames = rawValues<TextDirection>(
    {{TextDirection::leftToRight, "leftToRight"}, {TextDirection::rightToLeft, "rightToLeft"}});

} // namespace

std::string_view rawValue(TextDirection direction) {
    return directionNames.raw(direction);
}

std::optional<TextDirection> textDirectionFromRaw(std::string_view raw) {
    return directionNames.find(raw);
}

TextDirection textDirectionOf(std::string_view text) {
    std::size_t rightToLeft = 0;
    std::size_t leftToRight = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = Unicode::decodeNext(text, pos);
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) {
            ++rightToLeft;
        } else if ((c >= 0x00C0 && c <= 0x024F) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            ++leftToRight;
        }
    }
    return rightToLeft > leftToRight ? TextDirection::rightToLeft : TextDirection::leftToRight;
}

// ---- NoteBlock

NoteBlock NoteBlock::text(std::string plain) {
    return NoteBlock(Uuid::random(), RichText(std::move(plain)));
}

NoteBlock NoteBlock::text(RichText rich) {
    return NoteBlock(Uuid::random(), std::move(rich));
}

NoteBlock NoteBlock::table(GridTable table) {
    return NoteBlock(Uuid::random(), std::move(table));
}

const std::string& NoteBlock::textValue() const {
    static const std::string none;
    const RichText* rich = richValue();
    return rich ? rich->plain : none;
}

std::string NoteBlock::plainText() const {
    if (const RichText* rich = richValue()) {
        return rich->plain;
    }
    return tableValue()->tsv();
}

bool NoteBlock::isEmpty() const {
    if (const RichText* rich = richValue()) {
        return rich->isEmpty();
    }
    return tableValue()->isEmpty();
}

// ---- Note

Note::Note(std::int64_t noteId, std::vector<NoteBlock> noteBlocks, Instant created, Instant updated,
           bool isPinned, std::optional<Instant> deleted)
    : id(noteId), blocks(std::move(noteBlocks)), createdAt(created), updatedAt(updated), pinned(isPinned),
      deletedAt(deleted) {
    if (blocks.empty()) {
        blocks.push_back(NoteBlock::text(std::string()));
    }
}

namespace {

std::string joined(const std::vector<NoteBlock>& blocks, std::string_view separator,
                   const std::function<std::string(const NoteBlock&)>& piece) {
    std::string out;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += piece(blocks[i]);
    }
    return out;
}

} // namespace

std::string Note::title() const {
    // The whole line, where the list cuts it: the title goes into the search text whole.
    const NoteLines::LineFound found = NoteLines::title(blocks, false, std::string_view::npos);
    return std::string(found.found == NoteLines::Found::line ? found.line : NoteLines::newNote);
}

std::string Note::preview() const {
    return NoteLines::preview(blocks, false).text;
}

std::size_t Note::tableCount() const {
    std::size_t count = 0;
    for (const NoteBlock& block : blocks) {
        count += block.isTable() ? 1 : 0;
    }
    return count;
}

std::size_t Note::wordCount() const {
    const std::string text = joined(blocks, " ", [](const NoteBlock& block) { return block.plainText(); });
    std::size_t count = 0;
    bool inWord = false;
    // A character is white space when its first code point is: a space carrying a combining mark still
    // separates words. The characters are visited one by one: a note of megabytes is counted as it
    // opens, and a list of every character would cost more than the text itself.
    Unicode::forEachGrapheme(text, [&](std::string_view character) {
        const auto lead = static_cast<unsigned char>(character.front());
        bool white = false;
        if (lead < 0x80) {
            white = lead == ' ' || (lead >= '\t' && lead <= '\r');
        } else {
            std::size_t pos = 0;
            const char32_t first = Unicode::decodeNext(character, pos);
            white = u_hasBinaryProperty(static_cast<UChar32>(first), UCHAR_WHITE_SPACE);
        }
        if (!white && !inWord) {
            ++count;
        }
        inWord = !white;
    });
    return count;
}

std::string Note::searchText() const {
    std::string text = title();
    text += '\n';
    text += joined(blocks, "\n", [](const NoteBlock& block) { return block.plainText(); });
    return Unicode::lowercased(text);
}

namespace {

/// The object replacement character (U+FFFC) in UTF-8: what an attachment is in a block's text.
constexpr std::string_view kAttachmentCharacter = "\xEF\xBF\xBC";

/// A text block's text with each attachment character replaced by what `replacement(k)` gives for the
/// k-th one; with no attachments asked for, the text as it is.
template <class Replacement>
std::string withAttachments(std::string_view text, bool asked, Replacement replacement) {
    if (!asked || text.find(kAttachmentCharacter) == std::string_view::npos) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    std::size_t index = 0;
    std::size_t start = 0;
    for (std::size_t at = text.find(kAttachmentCharacter); at != std::string_view::npos;
         at = text.find(kAttachmentCharacter, start)) {
        out += text.substr(start, at - start);
        out += replacement(index++);
        start = at + kAttachmentCharacter.size();
    }
    out += text.substr(start);
    return out;
}

/// The k-th attachment's text of one form, or nothing past the end.
std::string_view attachedText(const std::vector<Note::Attached>& attached, std::size_t index,
                              std::string Note::Attached::*form) {
    return index < attached.size() ? std::string_view(attached[index].*form) : std::string_view();
}

std::vector<Note::Attached> attachmentsOf(const NoteBlock& block, const Note::AttachmentsOf& attachments) {
    const RichText* rich = block.richValue();
    if (!attachments || !rich || rich->plain.find(kAttachmentCharacter) == std::string::npos) {
        return {};
    }
    return attachments(*rich);
}

/// A text block's text with its attachments in one form.
std::string blockText(const NoteBlock& block, const Note::AttachmentsOf& attachments,
                      std::string Note::Attached::*form) {
    const std::vector<Note::Attached> attached = attachmentsOf(block, attachments);
    return withAttachments(block.textValue(), bool(attachments),
                           [&](std::size_t index) { return attachedText(attached, index, form); });
}

} // namespace

std::string Note::plainText(const AttachmentsOf& attachments) const {
    return joined(blocks, "\n\n", [&](const NoteBlock& block) {
        const GridTable* table = block.tableValue();
        return table ? table->dataTable("").plainText() : blockText(block, attachments, &Attached::plain);
    });
}

std::string Note::markdown(const AttachmentsOf& attachments) const {
    return joined(blocks, "\n\n", [&](const NoteBlock& block) {
        const GridTable* table = block.tableValue();
        return table ? table->markdown() : blockText(block, attachments, &Attached::plain);
    });
}

namespace {

constexpr std::string_view kHtmlStart =
    "<meta charset=\"utf-8\"><div style=\"font-family:-apple-system,'Helvetica Neue',Arial,sans-serif;"
    "font-size:12pt;color:#1a1a1a;\">";
constexpr std::string_view kParagraphOpen = "<p style=\"margin:0 0 8px 0;\">";
constexpr std::string_view kParagraphClose = "</p>";
constexpr std::string_view kLineBreak = "<br>";
constexpr std::string_view kSpacer = "<p style=\"margin:0 0 8px 0;\"><br></p>";
constexpr std::string_view kHtmlEnd = "</div>";

} // namespace

std::string Note::html(const AttachmentsOf& attachments) const {
    std::string out(kHtmlStart);
    for (const NoteBlock& block : blocks) {
        if (const GridTable* table = block.tableValue()) {
            out += table->dataTable("").html();
            out += kSpacer;
            continue;
        }
        // Only line feeds make paragraphs here: a carriage return stays inside its piece.
        const std::string_view text = block.textValue();
        const std::vector<Attached> attached = attachmentsOf(block, attachments);
        // Attachments are counted over the whole block, across its paragraphs.
        std::size_t seen = 0;
        std::size_t start = 0;
        while (true) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string_view piece = text.substr(start, end - start);
            out += kParagraphOpen;
            // Escaped first, so the attachment's own HTML is put in as it is (escaping leaves the
            // character alone); a line left empty, by an attachment that gives nothing, is a line break.
            const std::string shown =
                withAttachments(DataTable::escapeHtml(piece), bool(attachments),
                                [&](std::size_t) { return attachedText(attached, seen++, &Attached::html); });
            out += shown.empty() ? kLineBreak : std::string_view(shown);
            out += kParagraphClose;
            if (end == text.size()) {
                break;
            }
            start = end + 1;
        }
    }
    out += kHtmlEnd;
    return out;
}

// ---- Hashing

namespace {

void mix(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

std::size_t std::hash<RichText>::operator()(const RichText& text) const noexcept {
    const std::hash<std::string> hashText;
    // Canonically equivalent texts are equal, so they must hash alike.
    std::size_t seed = hashText(Unicode::isAscii(text.plain) ? text.plain : Unicode::nfc(text.plain));
    mix(seed, text.rtf ? 1 : 0);
    if (text.rtf) {
        mix(seed, hashText(*text.rtf));
    }
    return seed;
}

std::size_t std::hash<NoteBlock>::operator()(const NoteBlock& block) const noexcept {
    std::size_t seed = std::hash<Uuid>()(block.id);
    mix(seed, block.content.index());
    if (const RichText* rich = block.richValue()) {
        mix(seed, std::hash<RichText>()(*rich));
    } else {
        mix(seed, std::hash<GridTable>()(*block.tableValue()));
    }
    return seed;
}

std::size_t std::hash<Note>::operator()(const Note& note) const noexcept {
    std::size_t seed = std::hash<std::int64_t>()(note.id);
    for (const NoteBlock& block : note.blocks) {
        mix(seed, std::hash<NoteBlock>()(block));
    }
    mix(seed, note.blocks.size());
    mix(seed, std::hash<double>()(note.createdAt));
    mix(seed, std::hash<double>()(note.updatedAt));
    mix(seed, note.pinned ? 1 : 0);
    mix(seed, note.deletedAt ? std::hash<double>()(*note.deletedAt) : 0x5bd1e995);
    mix(seed, note.deletedAt.has_value() ? 1 : 0);
    return seed;
}
