/*
 * Walks a note's blocks in order to find its title line and the line shown under it. Both walks
 * rest on contentLine, which scans one text for its next non-blank line. The title search starts
 * afresh in each text block, while the preview carries one index through the blocks so that the
 * title's line is passed over once. A cut touches the last block alone, so `cut` is handed on for
 * that block only. The lines found are views into the blocks, which must outlive them; the preview
 * copies its text.
 */
#include "MirvoCore/Notes/NoteLines.h"

#include "MirvoCore/Text/Unicode.h"

#include <optional>

namespace NoteLines {

namespace {

std::optional<std::string_view> tableTitle(const GridTable& table) {
    for (const std::string& cell : table.header) {
        if (!cell.empty()) {
            return cell;
        }
    }
    if (!table.rows.empty()) {
        for (const std::string& cell : table.rows.front()) {
            if (!cell.empty()) {
                return cell;
            }
        }
    }
    return std::nullopt;
}

std::string counted(std::size_t count, std::string_view noun) {
    std::string out = std::to_string(count);
    out += ' ';
    out += noun;
    if (count != 1) {
        out += 's';
    }
    return out;
}

} // namespace

LineFound contentLine(std::string_view text, std::size_t& index, bool cut, std::size_t longest) {
    std::size_t start = 0;
    std::size_t characters = 0; // from the line's first character that is not white space
    // The extra pass at the text's end closes a last line that has no line break. That pass does
    // not advance `pos`, so the break below is what ends the loop.
    for (std::size_t pos = 0; pos <= text.size();) {
        const std::size_t at = pos;
        const bool atEnd = pos == text.size();
        if (atEnd && cut) {
            return {Found::unsettled, {}};
        }
        bool lineEnds = atEnd;
        bool blank = false;
        if (!atEnd) {
            // Most text is ASCII, whose line breaks and blanks are known without decoding.
            if (const auto byte = static_cast<unsigned char>(text[pos]); byte < 0x80) {
                ++pos;
                lineEnds = byte >= 0x0A && byte <= 0x0D;
                blank = byte == ' ' || byte == '\t';
            } else {
                const char32_t scalar = Unicode::decodeNext(text, pos);
                lineEnds = Unicode::isNewline(scalar);
                blank = Unicode::isBlank(scalar);
            }
        }
        if (!lineEnds && (characters > 0 || !blank)) {
            ++characters;
        }
        // The character just read is the first one too many and `at` is its start, so it stays
        // out: with `longest` 3, "  abcdef" gives "abc". Lines still to be passed over are read to
        // their end, since the next one starts there.
        const bool longEnough = !lineEnds && index == 0 && characters > longest;
        if (lineEnds || longEnough) {
            const std::string_view line = Unicode::trimBlanks(text.substr(start, at - start));
            if (!line.empty()) {
                if (index == 0) {
                    return {Found::line, line};
                }
                // Blank lines do not count: in "a\r\n\nb", index 1 is "b".
                --index;
            }
            if (atEnd) {
                break;
            }
            start = pos;
            characters = 0;
        }
    }
    return {Found::none, {}};
}

LineFound title(const std::vector<NoteBlock>& blocks, bool cut, std::size_t longest) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (const GridTable* table = blocks[i].tableValue()) {
            if (const auto cell = tableTitle(*table)) {
                return {Found::line, *cell};
            }
            continue;
        }
        std::size_t index = 0;
        const LineFound first =
            contentLine(blocks[i].textValue(), index, cut && i + 1 == blocks.size(), longest);
        if (first.found != Found::none) {
            return first;
        }
    }
    // After a cut, a block not yet read could still hold the title.
    return {cut ? Found::unsettled : Found::none, {}};
}

Preview preview(const std::vector<NoteBlock>& blocks, bool cut) {
    // One line is skipped, the title's: "Shopping" followed by a block "Milk\nEggs" gives "Milk".
    std::size_t index = 1;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (const GridTable* table = blocks[i].tableValue()) {
            return {Found::line,
                    "Table · " + counted(table->rowCount(), "row") + " × " +
                        counted(table->columnCount(), "column"),
                    true};
        }
        const LineFound line = contentLine(blocks[i].textValue(), index, cut && i + 1 == blocks.size());
        if (line.found == Found::unsettled) {
            return {Found::unsettled, {}, false};
        }
        if (line.found == Found::line) {
            return {Found::line, std::string(line.line), false};
        }
    }
    if (cut) {
        return {Found::unsettled, {}, false};
    }
    return {Found::line, std::string(noAdditionalText), true};
}

} // namespace NoteLines
