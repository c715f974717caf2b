// A note's row in the list, from the whole note or from the start of its stored form. Both go through
// one reading of the blocks' lines, which, given blocks that stop where the stored start was cut, tells
// when an answer depends on what comes after the cut; the note is then decoded whole instead.

#include "MirvoCore/Notes/NoteSummary.h"

#include "MirvoCore/Notes/Note.h"
#include "MirvoCore/Notes/NoteCoding.h"
#include "MirvoCore/Text/Unicode.h"
#include "MirvoCore/Text/Uuid.h"

#include <vector>

namespace {

constexpr std::string_view newNote = "New Note";
constexpr std::string_view noAdditionalText = "No additional text";

enum class Found { line, none, unsettled };

struct LineFound {
    Found found = Found::none;
    std::string_view line;
};

// The content line `index` of a text (0 the first), as Note::preview finds it: the non-blank lines,
// trimmed, where every line break cuts; the one asked for is cut after `lineLength` characters. `index`
// counts down the lines passed, so the next block goes on from where this one ended. Of a text that
// goes on past its end (`cut`), a line reaching the end is not known whole: the answer is unsettled.
LineFound contentLine(std::string_view text, std::size_t& index, bool cut) {
    std::size_t start = 0;
    std::size_t characters = 0; // from the line's first character that is not white space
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
        const bool longEnough = !lineEnds && index == 0 && characters > NoteSummary::lineLength;
        if (lineEnds || longEnough) {
            const std::string_view line = Unicode::trimBlanks(text.substr(start, at - start));
            if (!line.empty()) {
                if (index == 0) {
                    return {Found::line, line};
                }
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

/// The texts of the blocks; with `cut`, what follows the last block (the rest of its text included) is
/// unknown, and an answer that would depend on it is absent.
std::optional<NoteSummary> summaryOf(const std::vector<NoteBlock>& blocks, bool cut) {
    NoteSummary summary;
    // The title, as Note::title finds it.
    bool titled = false;
    for (std::size_t i = 0; i < blocks.size() && !titled; ++i) {
        if (const GridTable* table = blocks[i].tableValue()) {
            if (const auto cell = tableTitle(*table)) {
                summary.title = std::string(*cell);
                titled = true;
            }
            continue;
        }
        std::size_t index = 0;
        const LineFound first = contentLine(blocks[i].textValue(), index, cut && i + 1 == blocks.size());
        if (first.found == Found::unsettled) {
            return std::nullopt;
        }
        if (first.found == Found::line) {
            summary.title = std::string(first.line);
            titled = true;
        }
    }
    if (!titled) {
        if (cut) {
            return std::nullopt;
        }
        summary.title = std::string(newNote);
        summary.placeholderTitle = true;
    }
    // The line after it, as Note::preview finds it.
    std::size_t index = 1;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (const GridTable* table = blocks[i].tableValue()) {
            summary.preview = "Table · " + counted(table->rowCount(), "row") + " × " +
                              counted(table->columnCount(), "column");
            summary.fixedPreview = true;
            return summary;
        }
        const LineFound line = contentLine(blocks[i].textValue(), index, cut && i + 1 == blocks.size());
        if (line.found == Found::unsettled) {
            return std::nullopt;
        }
        if (line.found == Found::line) {
            summary.preview = std::string(line.line);
            return summary;
        }
    }
    if (cut) {
        return std::nullopt;
    }
    summary.preview = std::string(noAdditionalText);
    summary.fixedPreview = true;
    return summary;
}

/// Reads the start of a stored block list exactly as NoteCoding::encode writes it, and nothing else: any
/// other spelling (white space, members in another order, escapes it never writes) is left to the
/// decoder. What it accepts, NoteCoding::read accepts too and reads the same way: strings are checked
/// for well-formed UTF-8 and escapes, ids are UUIDs, styled bytes strict base64.
class StartReader {
public:
    StartReader(std::string_view text, bool whole) : text_(text), whole_(whole) {}

    /// The blocks read, the last text block as far as the start goes; absent when the start is not in
    /// the written form.
    std::optional<std::vector<NoteBlock>> read(bool& cut) {
        std::vector<NoteBlock> blocks;
        cut = false;
        const Step step = readBlocks(blocks);
        if (step == Step::bad) {
            return std::nullopt;
        }
        cut = step == Step::end;
        return blocks;
    }

private:
    /// `end`: the start ran out, which is only expected when it is not the whole value.
    enum class Step { ok, end, bad };

    Step ranOut() const { return whole_ ? Step::bad : Step::end; }

    Step literal(std::string_view expected) {
        const std::size_t available = std::min(expected.size(), text_.size() - at_);
        if (text_.compare(at_, available, expected, 0, available) != 0) {
            return Step::bad;
        }
        at_ += available;
        return available == expected.size() ? Step::ok : ranOut();
    }

    Step string(std::string& out) {
        if (Step step = literal("\""); step != Step::ok) {
            return step;
        }
        while (at_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                return Step::ok;
            }
            if (c == '\\') {
                if (at_ + 1 >= text_.size()) {
                    return ranOut();
                }
                const char escape = text_[at_ + 1];
                const std::string_view simple = "\"\\/bfnrt";
                const std::string_view meant = "\"\\/\b\f\n\r\t";
                if (const std::size_t which = simple.find(escape); which != std::string_view::npos) {
                    out += meant[which];
                    at_ += 2;
                    continue;
                }
                if (escape != 'u') {
                    return Step::bad;
                }
                if (at_ + 6 > text_.size()) {
                    return ranOut();
                }
                char32_t value = 0;
                for (std::size_t k = at_ + 2; k < at_ + 6; ++k) {
                    const char digit = text_[k];
                    const int nibble = digit >= '0' && digit <= '9'   ? digit - '0'
                                       : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                                       : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                                                                      : -1;
                    if (nibble < 0) {
                        return Step::bad;
                    }
                    value = value << 4 | static_cast<char32_t>(nibble);
                }
                if (value >= 0xD800 && value <= 0xDFFF) {
                    return Step::bad; // the writer never splits a character into surrogates
                }
                Unicode::appendUtf8(out, value);
                at_ += 6;
                continue;
            }
            if (c < 0x20) {
                return Step::bad;
            }
            if (c < 0x80) {
                // A run of characters written as they are goes over at once.
                std::size_t end = at_ + 1;
                while (end < text_.size()) {
                    const auto next = static_cast<unsigned char>(text_[end]);
                    if (next == '"' || next == '\\' || next < 0x20 || next >= 0x80) {
                        break;
                    }
                    ++end;
                }
                out.append(text_.substr(at_, end - at_));
                at_ = end;
                continue;
            }
            // A character of several bytes, whole and well formed, or the start ends before its end.
            const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            if (at_ + length > text_.size()) {
                return ranOut();
            }
            std::size_t next = at_;
            const char32_t scalar = Unicode::decodeNext(text_, next);
            const std::string_view bytes = text_.substr(at_, length);
            if (next != at_ + length || (scalar >= 0xD800 && scalar <= 0xDFFF) || scalar > 0x10FFFF ||
                (scalar == 0xFFFD && bytes != "\xEF\xBF\xBD")) {
                return Step::bad;
            }
            out.append(bytes);
            at_ = next;
        }
        return ranOut();
    }

    Step strings(std::vector<std::string>& out) {
        if (Step step = literal("["); step != Step::ok) {
            return step;
        }
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
            return Step::ok;
        }
        while (true) {
            out.emplace_back();
            if (Step step = string(out.back()); step != Step::ok) {
                return step;
            }
            if (at_ >= text_.size()) {
                return ranOut();
            }
            const char next = text_[at_++];
            if (next == ']') {
                return Step::ok;
            }
            if (next != ',') {
                return Step::bad;
            }
        }
    }

    Step table(GridTable& grid) {
        if (Step step = literal("{\"header\":"); step != Step::ok) {
            return step;
        }
        if (Step step = strings(grid.header); step != Step::ok) {
            return step;
        }
        if (Step step = literal(",\"rows\":["); step != Step::ok) {
            return step;
        }
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
        } else {
            while (true) {
                grid.rows.emplace_back();
                if (Step step = strings(grid.rows.back()); step != Step::ok) {
                    return step;
                }
                if (at_ >= text_.size()) {
                    return ranOut();
                }
                const char next = text_[at_++];
                if (next == ']') {
                    break;
                }
                if (next != ',') {
                    return Step::bad;
                }
            }
        }
        return literal("}");
    }

    /// A text block's plain text, into `plain` as far as the start goes.
    Step text(std::string& plain) {
        if (at_ < text_.size() && text_[at_] == '"') {
            return string(plain);
        }
        if (Step step = literal("{\"plain\":"); step != Step::ok) {
            return step;
        }
        if (Step step = string(plain); step != Step::ok) {
            return step;
        }
        if (Step step = literal(",\"rtf\":"); step != Step::ok) {
            return step;
        }
        std::string rtf;
        if (Step step = string(rtf); step != Step::ok) {
            return step;
        }
        if (!NoteCoding::fromBase64(rtf)) {
            return Step::bad;
        }
        return literal("}");
    }

    Step block(std::vector<NoteBlock>& blocks) {
        if (Step step = literal("{\"t"); step != Step::ok) {
            return step;
        }
        const bool isTable = at_ < text_.size() && text_[at_] == 'a';
        if (Step step = literal(isTable ? "able\":{\"id\":" : "ext\":{\"id\":"); step != Step::ok) {
            return step;
        }
        std::string id;
        if (Step step = string(id); step != Step::ok) {
            return step;
        }
        const std::optional<Uuid> uuid = Uuid::parse(id);
        if (!uuid) {
            return Step::bad;
        }
        if (Step step = literal(",\"_1\":"); step != Step::ok) {
            return step;
        }
        if (isTable) {
            // A table is shown by its size: one cut short is not read at all.
            GridTable grid;
            if (Step step = table(grid); step != Step::ok) {
                return step;
            }
            blocks.emplace_back(*uuid, std::move(grid));
        } else {
            std::string plain;
            const Step step = text(plain);
            if (step == Step::bad) {
                return step;
            }
            blocks.emplace_back(*uuid, RichText(std::move(plain)));
            if (step == Step::end) {
                return step;
            }
        }
        return literal("}}");
    }

    Step readBlocks(std::vector<NoteBlock>& blocks) {
        if (Step step = literal("["); step != Step::ok) {
            return step;
        }
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
            return at_ == text_.size() ? Step::ok : Step::bad;
        }
        while (true) {
            if (Step step = block(blocks); step != Step::ok) {
                return step;
            }
            if (at_ >= text_.size()) {
                return ranOut();
            }
            const char next = text_[at_++];
            if (next == ']') {
                return at_ == text_.size() ? Step::ok : Step::bad;
            }
            if (next != ',') {
                return Step::bad;
            }
        }
    }

    std::string_view text_;
    bool whole_;
    std::size_t at_ = 0;
};

} // namespace

NoteSummary NoteSummary::of(const Note& note) {
    // A whole note always settles its texts.
    NoteSummary summary = *summaryOf(note.blocks, false);
    summary.id = note.id;
    summary.createdAt = note.createdAt;
    summary.updatedAt = note.updatedAt;
    summary.pinned = note.pinned;
    summary.deletedAt = note.deletedAt;
    return summary;
}

std::optional<NoteSummary> NoteSummary::ofStoredStart(std::string_view start, bool whole) {
    bool cut = false;
    std::optional<std::vector<NoteBlock>> blocks = StartReader(start, whole).read(cut);
    if (!blocks) {
        return std::nullopt;
    }
    return summaryOf(*blocks, cut);
}
