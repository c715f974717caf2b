#include "MirvoApp/NoteEditor/LongText.h"

#include "MirvoCore/Text/Unicode.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace LongText {

namespace {

using RichTextFormat::Document;
using RichTextFormat::Paragraph;
using RichTextFormat::Run;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

/// UTF-16 units of UTF-8 text: one per scalar, two for a scalar of four bytes.
std::size_t units(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        count += isContinuation(byte) ? 0 : (byte >= 0xF0 ? 2 : 1);
    }
    return count;
}

std::size_t units(const Paragraph& paragraph) {
    std::size_t count = 0;
    for (const Run& run : paragraph.runs) {
        count += units(run.text);
    }
    return count;
}

/// The byte offset, from `start`, after which no more than `largest` UTF-16 units lie, at a scalar's start.
std::size_t limitFrom(std::string_view text, std::size_t start, std::size_t largest) {
    std::size_t count = 0;
    std::size_t at = start;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t width = byte >= 0xF0 ? 2 : 1;
        if (count + width > largest) {
            break;
        }
        count += width;
        ++at;
        while (at < text.size() && isContinuation(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
    }
    return at;
}

/// The last boundary between two characters (grapheme clusters) at or before `at` and after `start`;
/// `at` itself when none is found near it. Only a short stretch before `at` is looked at.
std::size_t characterBoundary(std::string_view text, std::size_t start, std::size_t at) {
    if (at >= text.size()) {
        return text.size();
    }
    std::size_t from = at > start + 128 ? at - 128 : start;
    while (from > start && isContinuation(static_cast<unsigned char>(text[from]))) {
        --from;
    }
    std::size_t to = std::min(text.size(), at + 64);
    while (to < text.size() && isContinuation(static_cast<unsigned char>(text[to]))) {
        ++to;
    }
    // A cluster cut by the window's own start is never taken as a boundary, unless it is the piece's start.
    std::size_t best = at;
    std::size_t position = from;
    bool found = false;
    for (const std::string_view cluster : Unicode::graphemes(text.substr(from, to - from))) {
        position += cluster.size();
        if (position > at) {
            break;
        }
        if (position > start) {
            best = position;
            found = true;
        }
    }
    return found ? best : at;
}

/// Where a paragraph's text is cut into pieces of at most `largest` UTF-16 units (byte offsets, the end
/// not included).
std::vector<std::size_t> cutsOf(std::string_view text, std::size_t largest) {
    std::vector<std::size_t> cuts;
    std::size_t start = 0;
    // Counted once and then taken down piece by piece: counting the rest again at each cut made a text
    // of megabytes take seconds.
    std::size_t remaining = units(text);
    while (remaining > largest) {
        const std::size_t limit = limitFrom(text, start, largest);
        std::size_t cut = 0;
        // After the last blank that leaves the piece at least half full.
        const std::size_t half = limitFrom(text, start, largest / 2);
        for (std::size_t at = limit; at > half; --at) {
            if (text[at - 1] == ' ' || text[at - 1] == '\t') {
                cut = at;
                break;
            }
        }
        if (cut == 0) {
            cut = characterBoundary(text, start, limit);
        }
        if (cut <= start) {
            cut = limit > start ? limit : limitFrom(text, start, largest + 1);
        }
        cuts.push_back(cut);
        remaining -= units(text.substr(start, cut - start));
        start = cut;
    }
    return cuts;
}

/// A paragraph longer than `largest` in parts that fit, each with the paragraph's look.
std::vector<Paragraph> partsOf(const Paragraph& paragraph, std::size_t largest) {
    std::string text;
    for (const Run& run : paragraph.runs) {
        text += run.text;
    }
    std::vector<std::size_t> ends = cutsOf(text, largest);
    ends.push_back(text.size());
    std::vector<Paragraph> parts;
    std::size_t runIndex = 0;
    std::size_t runStart = 0; // the byte offset of runs[runIndex] in `text`
    std::size_t from = 0;
    // The paragraph's and each run's look without their text, copied once rather than once a part.
    Paragraph look = paragraph;
    look.runs.clear();
    Run runLook;
    std::size_t runLookIndex = paragraph.runs.size();
    for (const std::size_t end : ends) {
        Paragraph part = look;
        while (runIndex < paragraph.runs.size() && from < end) {
            const Run& run = paragraph.runs[runIndex];
            const std::size_t runEnd = runStart + run.text.size();
            if (runLookIndex != runIndex) {
                runLook = run;
                runLook.text.clear();
                runLookIndex = runIndex;
            }
            Run piece = runLook;
            piece.text = run.text.substr(from - runStart, std::min(end, runEnd) - from);
            if (!piece.text.empty()) {
                part.runs.push_back(std::move(piece));
            }
            from = std::min(end, runEnd);
            if (from == runEnd) {
                ++runIndex;
                runStart = runEnd;
            }
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

/// A piece with the attachments its runs show, counted afresh from 0.
Document withOwnAttachments(std::vector<Paragraph> paragraphs, const Document& whole) {
    Document piece;
    std::map<std::uint32_t, std::uint32_t> renumbered;
    for (Paragraph& paragraph : paragraphs) {
        for (Run& run : paragraph.runs) {
            if (!run.attachment || *run.attachment >= whole.attachments.size()) {
                continue;
            }
            const auto [found, added] =
                renumbered.try_emplace(*run.attachment, std::uint32_t(piece.attachments.size()));
            if (added) {
                piece.attachments.push_back(whole.attachments[*run.attachment]);
            }
            run.attachment = found->second;
        }
    }
    piece.paragraphs = std::move(paragraphs);
    return piece;
}

std::uint64_t mixed(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

/// The identity of the piece at `index` (1 and up) of a block: derived from the block's own, so that
/// cutting the same text again gives the same identities.
Uuid pieceID(const Uuid& block, std::size_t index) {
    Uuid piece = block;
    for (std::size_t half = 0; half < 2; ++half) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            value = (value << 8) | block.bytes[half * 8 + i];
        }
        value = mixed(value ^ mixed(std::uint64_t(index) * 2 + half));
        for (std::size_t i = 8; i-- > 0;) {
            piece.bytes[half * 8 + i] = std::uint8_t(value & 0xFF);
            value >>= 8;
        }
    }
    // Version 4, RFC 4122 variant, as every block identity.
    piece.bytes[6] = std::uint8_t((piece.bytes[6] & 0x0F) | 0x40);
    piece.bytes[8] = std::uint8_t((piece.bytes[8] & 0x3F) | 0x80);
    return piece;
}

} // namespace

std::vector<Document> split(const Document& document, std::size_t largest) {
    largest = std::max<std::size_t>(largest, 2);
    std::vector<Document> pieces;
    std::vector<Paragraph> current;
    std::size_t length = 0;
    auto flush = [&] {
        if (!current.empty()) {
            pieces.push_back(withOwnAttachments(std::move(current), document));
            current.clear();
            length = 0;
        }
    };
    for (const Paragraph& paragraph : document.paragraphs) {
        const std::size_t size = units(paragraph);
        // The line feed that joins it to the paragraph before counts too.
        if (!current.empty() && length + 1 + size > largest) {
            flush();
        }
        if (size <= largest) {
            length += (current.empty() ? 0 : 1) + size;
            current.push_back(paragraph);
            continue;
        }
        std::vector<Paragraph> parts = partsOf(paragraph, largest);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            flush();
            length = units(parts[i]);
            current.push_back(std::move(parts[i]));
        }
    }
    flush();
    if (pieces.empty()) {
        pieces.push_back(document);
    }
    return pieces;
}

std::vector<RichText> pieces(const RichText& value, std::size_t largest) {
    if (units(value.plain) <= largest) {
        return {value};
    }
    std::optional<Document> document;
    if (value.rtf) {
        document = RichTextFormat::read(*value.rtf);
    }
    if (!document) {
        // Plain text: each line a paragraph of one run (a line's text is kept byte for byte).
        document.emplace();
        std::size_t start = 0;
        while (true) {
            const std::size_t end = value.plain.find('\n', start);
            Paragraph paragraph;
            const std::string_view line =
                std::string_view(value.plain)
                    .substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!line.empty()) {
                Run run;
                run.text = std::string(line);
                paragraph.runs.push_back(std::move(run));
            }
            document->paragraphs.push_back(std::move(paragraph));
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }
    std::vector<RichText> made;
    for (const Document& piece : split(*document, largest)) {
        std::string plain = RichTextFormat::plainText(piece);
        if (value.rtf && RichTextFormat::isStyled(piece)) {
            made.emplace_back(std::move(plain), RichTextFormat::write(piece));
        } else {
            made.emplace_back(std::move(plain));
        }
    }
    return made;
}

std::vector<NoteBlock> bounded(std::vector<NoteBlock> blocks, std::size_t* added, std::size_t largest) {
    if (added) {
        *added = 0;
    }
    const bool anyLong = std::any_of(blocks.begin(), blocks.end(), [&](const NoteBlock& block) {
        const RichText* text = block.richValue();
        return text && units(text->plain) > largest;
    });
    if (!anyLong) {
        return blocks;
    }
    std::vector<NoteBlock> result;
    for (NoteBlock& block : blocks) {
        const RichText* text = block.richValue();
        if (!text || units(text->plain) <= largest) {
            result.push_back(std::move(block));
            continue;
        }
        std::vector<RichText> parts = pieces(*text, largest);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            result.emplace_back(i == 0 ? block.id : pieceID(block.id, i), std::move(parts[i]));
        }
        if (added) {
            *added += parts.size() - 1;
        }
    }
    return result;
}

} // namespace LongText
