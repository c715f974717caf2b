/*
 * Turns clipboard text into plain text, a marked list or note blocks. Lists and the single-column
 * table share one path: items unifies the line endings, splits the text and passes each line
 * through strippingMarker, so markers already present are not doubled. Table pasting falls back to
 * that path only when no table is found in the text. The functions keep no state between calls.
 */
#include "MirvoCore/Notes/NotePaste.h"

#include "MirvoCore/Notes/Checklist.h"
#include "MirvoCore/Notes/TextTableDetection.h"
#include "MirvoCore/Text/RawValues.h"
#include "MirvoCore/Text/Unicode.h"

#include <algorithm>

namespace NotePaste {

namespace {

// One table serves both directions of the conversion. A new shape needs an entry here, in
// allShapes and in the switch in list.
constexpr auto shapeNames = rawValues<ListShape>({{ListShape::bulleted, "bulleted"},
                                                  {ListShape::numbered, "numbered"},
                                                  {ListShape::checklist, "checklist"}});

} // namespace

std::string_view rawValue(ListShape shape) {
    return shapeNames.raw(shape);
}

std::optional<ListShape> listShapeFromRaw(std::string_view raw) {
    return shapeNames.find(raw);
}

namespace {

bool isInvisibleFormatting(char32_t c) {
    return (c >= 0x200B && c <= 0x200D) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0xFEFF;
}

bool isBlankLine(std::string_view line) {
    return Unicode::trimBlanks(line).empty();
}

// Drops `count` scalars from the front. Used for markers, whose UTF-16 units are never surrogates, so
// one unit is one scalar.
std::string_view droppingScalars(std::string_view text, std::ptrdiff_t count) {
    std::size_t pos = 0;
    for (std::ptrdiff_t i = 0; i < count && pos < text.size(); ++i) {
        Unicode::decodeNext(text, pos);
    }
    return text.substr(pos);
}

} // namespace

std::string plain(std::string_view text) {
    return Unicode::unifyLineEndings(text);
}

std::string cleanedUp(std::string_view text) {
    std::string visible;
    visible.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = Unicode::decodeNext(text, pos);
        if (isInvisibleFormatting(c)) {
            continue;
        }
        // Replaced before the lines are trimmed, so a no-break space at a line's end is removed
        // like an ordinary one.
        if (c == 0x00A0 || c == 0x202F) {
            visible += ' ';
        } else {
            // The bytes as they came, so even a malformed sequence passes unchanged.
            visible.append(text.substr(start, pos - start));
        }
    }
    // Done after the invisible characters are gone: a carriage return and line feed with a
    // zero-width space between them become adjacent and count as one line break.
    const std::string unified = Unicode::unifyLineEndings(visible);

    std::string out;
    bool previousBlank = false;
    bool first = true;
    for (std::string_view line : Unicode::splitLines(unified)) {
        // For a line of spaces only, find_last_not_of gives npos, and adding 1 wraps to 0, which
        // leaves an empty line.
        line = line.substr(0, line.find_last_not_of(' ') + 1);
        const bool blank = isBlankLine(line);
        if (blank && previousBlank) {
            continue;
        }
        // A flag rather than a test for empty output: a leading blank line writes nothing, yet the
        // line after it still needs its separator, so "\n\na" becomes "\na".
        if (!first) {
            out += '\n';
        }
        if (!blank) {
            out.append(line);
        }
        previousBlank = blank;
        first = false;
    }
    return out;
}

namespace detail {

// The checkbox goes before the list marker is looked for, so "☐ 1. Milk" gives "Milk", while in
// "1. ☐ Milk" only the number goes and the box stays. At most one of each is removed.
std::string strippingMarker(std::string_view line) {
    std::string_view t = Unicode::trimBlanks(line);
    const std::string box[] = {Unicode::utf8(Checklist::unchecked), Unicode::utf8(Checklist::checked)};
    for (const std::string& b : box) {
        if (t.substr(0, b.size()) == b) {
            t.remove_prefix(b.size());
            if (!t.empty() && t.front() == ' ') {
                t.remove_prefix(1);
            }
            t = Unicode::trimBlanks(t);
            break;
        }
    }
    // The marker is matched on a UTF-16 copy, so its length counts UTF-16 units and cannot be used
    // as a byte offset into `t`.
    if (const std::optional<ListMarker::Match> found = ListMarker::marker(Unicode::toUtf16(t), 0)) {
        t = droppingScalars(t, found->length);
    }
    return std::string(Unicode::trimBlanks(t));
}

} // namespace detail

std::vector<std::string> items(std::string_view text) {
    const std::string unified = Unicode::unifyLineEndings(text);
    std::vector<std::string> out;
    for (std::string_view line : Unicode::splitLines(unified)) {
        std::string item = detail::strippingMarker(line);
        // A line holding nothing but a checkbox is dropped here, as blank lines are.
        if (!item.empty()) {
            out.push_back(std::move(item));
        }
    }
    return out;
}

std::string list(std::string_view text, ListShape shape, ListMarker::Digits digits) {
    const std::vector<std::string> lines = items(text);
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) {
            out += '\n';
        }
        switch (shape) {
        case ListShape::bulleted:
            out += "\u2022 ";
            break;
        case ListShape::numbered:
            // Numbers follow the kept items, not the source lines: "3. Milk", a blank line and "7.
            // Eggs" become 1 and 2.
            out += ListMarker::figures(static_cast<std::int64_t>(k + 1), digits);
            out += ". ";
            break;
        case ListShape::checklist:
            Unicode::appendUtf8(out, Checklist::unchecked);
            out += ' ';
            break;
        }
        out += lines[k];
    }
    return out;
}

std::vector<NoteBlock> tableBlocks(std::string_view text) {
    if (std::optional<TextTable::Detection> found = TextTable::detect(text)) {
        return {NoteBlock::table(std::move(found->table))};
    }
    std::vector<TextTable::Segment> segments = TextTable::segments(text);
    const bool holdsTable = std::any_of(segments.begin(), segments.end(),
                                        [](const TextTable::Segment& s) { return s.isTable(); });
    // Without this test, text holding no table would come back as text blocks and never reach the
    // single-column fallback.
    if (holdsTable) {
        std::vector<NoteBlock> blocks;
        blocks.reserve(segments.size());
        for (TextTable::Segment& segment : segments) {
            if (GridTable* table = std::get_if<GridTable>(&segment.content)) {
                blocks.push_back(NoteBlock::table(std::move(*table)));
            } else {
                // A segment that is not a table must hold a string, since std::get throws for
                // anything else.
                blocks.push_back(NoteBlock::text(std::move(std::get<std::string>(segment.content))));
            }
        }
        return blocks;
    }
    // Each item becomes a row of one cell under an empty header: "Milk\nEggs" gives two rows.
    std::vector<std::vector<std::string>> rows;
    for (std::string& item : items(text)) {
        rows.push_back({std::move(item)});
    }
    if (rows.empty()) {
        return {};
    }
    return {NoteBlock::table(GridTable({}, std::move(rows)))};
}

} // namespace NotePaste
