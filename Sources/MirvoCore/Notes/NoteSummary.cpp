// A note's row in the list, from the whole note or from the start of its stored form. Both go through
// one reading of the blocks' lines, which, given blocks that stop where the stored start was cut, tells
// when an answer depends on what comes after the cut; the note is then decoded whole instead.

#include "MirvoCore/Notes/NoteSummary.h"

#include "MirvoCore/Notes/Note.h"
#include "MirvoCore/Notes/NoteCoding.h"
#include "MirvoCore/Notes/NoteLines.h"
#include "MirvoCore/Text/Unicode.h"
#include "MirvoCore/Text/Uuid.h"

#include <vector>

namespace {

/// The texts of the blocks; with `cut`, what follows the last block (the rest of its text included) is
/// unknown, and an answer that would depend on it is absent.
std::optional<NoteSummary> summaryOf(const std::vector<NoteBlock>& blocks, bool cut) {
    using NoteLines::Found;
    NoteSummary summary;
    const NoteLines::LineFound title = NoteLines::title(blocks, cut, NoteSummary::lineLength);
    if (title.found == Found::unsettled) {
        return std::nullopt;
    }
    if (title.found == Found::line) {
        summary.title = std::string(title.line);
    } else {
        summary.title = std::string(NoteLines::newNote);
        summary.placeholderTitle = true;
    }
    NoteLines::Preview preview = NoteLines::preview(blocks, cut);
    if (preview.found == Found::unsettled) {
        return std::nullopt;
    }
    summary.preview = std::move(preview.text);
    summary.fixedPreview = preview.fixed;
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
