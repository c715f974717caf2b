// The block operations of the notes page's editor column: adding, inserting, removing, splitting and
// converting blocks of the open note. The block editors and the paste menu never change the note
// themselves; they call these.
//
// Splitting a text block and converting a selection keep the prose around the tables as it was: its
// formatting and its attachments are cut out of the block's styled content, not retyped from its plain
// text. A table takes only text, so a table line that holds an attachment stops the conversion with a
// message rather than losing the attachment.

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/NoteEditor/LongText.h"
#include "MirvoApp/NoteEditor/NoteDocument.h"
#include "MirvoApp/NoteEditor/NoteDraft.h"
#include "MirvoApp/NoteEditor/NoteFlash.h"
#include "MirvoApp/NoteEditor/RichTextFormat.h"
#include "MirvoCore/Notes/TextTable.h"
#include "MirvoCore/Notes/TextTableDetection.h"

#include <algorithm>
#include <utility>

namespace {

constexpr char16_t objectReplacement = 0xFFFC;

const QString& attachmentRefusal() {
    static const QString text =
        QStringLiteral("Left as it is: a table there would lose an attachment or the formatting around it");
    return text;
}

bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

/// The part of a block's text between two UTF-16 positions, with the formatting and attachments it
/// carries there; plain text stays plain.
RichText slice(const RichText& source, const QString& text, int from, int to) {
    if (!source.isStyled()) {
        return RichText(toStdString(text.mid(from, to - from)));
    }
    NoteDocument document;
    document.load(source);
    const RichTextFormat::Document part = document.content(from, to);
    std::string plain = RichTextFormat::plainText(part);
    if (!RichTextFormat::isStyled(part)) {
        return RichText(std::move(plain));
    }
    return RichText(std::move(plain), RichTextFormat::write(part));
}

/// A range of the text with the line breaks at both of its ends left out.
std::pair<int, int> trimmedLines(const QString& text, int from, int to) {
    while (from < to && isLineEnd(text.at(from))) {
        ++from;
    }
    while (to > from && isLineEnd(text.at(to - 1))) {
        --to;
    }
    return {from, to};
}

bool holdsAttachment(const QString& text, int from, int to) {
    return QStringView(text).mid(from, to - from).contains(QChar(objectReplacement));
}

/// Where a prose passage of `segments` starts at or after `from`: at the start of a line, running to the
/// end of a line. -1 when it is not there.
int findPassage(const QString& text, const QString& passage, int from) {
    for (int at = from; at >= 0 && at + passage.size() <= text.size();) {
        const bool lineStart = at == 0 || isLineEnd(text.at(at - 1));
        const int end = at + int(passage.size());
        const bool lineEnd = end == text.size() || isLineEnd(text.at(end));
        if (lineStart && lineEnd && QStringView(text).mid(at, passage.size()) == passage) {
            return at;
        }
        at = int(text.indexOf(passage, at + 1));
    }
    return -1;
}

QString tableSize(std::size_t rows, std::size_t columns) {
    return QString::number(rows) + QChar(0x00D7) + QString::number(columns);
}

} // namespace

NoteBlock NoteDraft::newParagraph() {
    return NoteBlock::text(std::string());
}

NoteBlock NoteDraft::newTable() {
    return NoteBlock::table(
        GridTable({toStdString(Loc::t("Column 1")), toStdString(Loc::t("Column 2"))}, {{"", ""}, {"", ""}}));
}

std::optional<std::size_t> NoteDraft::lastTextIndex() const {
    if (!draft_) {
        return std::nullopt;
    }
    for (std::size_t i = draft_->blocks.size(); i-- > 0;) {
        if (!draft_->blocks[i].isTable()) {
            return i;
        }
    }
    return std::nullopt;
}

void NoteDraft::appendBlock(NoteBlock block) {
    if (!draft_) {
        return;
    }
    recordStep();
    Note changed = *draft_;
    changed.blocks.push_back(std::move(block));
    stamp(std::move(changed));
}

void NoteDraft::appendBlocks(std::vector<NoteBlock> blocks) {
    if (!draft_ || draft_->deletedAt || blocks.empty()) {
        return;
    }
    blocks = LongText::bounded(std::move(blocks));
    recordStep();
    Note changed = *draft_;
    if (!changed.blocks.empty() && !changed.blocks.back().isTable() && changed.blocks.back().isEmpty()) {
        changed.blocks.pop_back();
    }
    for (NoteBlock& block : blocks) {
        changed.blocks.push_back(std::move(block));
    }
    stamp(std::move(changed));
}

void NoteDraft::insertBlocks(std::vector<NoteBlock> blocks, std::size_t after) {
    if (!draft_ || draft_->deletedAt || after >= draft_->blocks.size() || blocks.empty()) {
        return;
    }
    std::size_t added = 0;
    blocks = LongText::bounded(std::move(blocks), &added);
    QString message = added > 0 ? longPasteMessage(blocks.size()) : QStringLiteral("Pasted");
    if (blocks.size() == 1) {
        if (const GridTable* table = blocks.front().tableValue()) {
            message = QStringLiteral("Pasted a ") + tableSize(table->rowCount(), table->columnCount()) +
                      QStringLiteral(" table");
        }
    }
    recordStep();
    Note changed = *draft_;
    const auto at = changed.blocks.begin() + static_cast<std::ptrdiff_t>(after) + 1;
    changed.blocks.insert(at, std::make_move_iterator(blocks.begin()), std::make_move_iterator(blocks.end()));
    stamp(std::move(changed));
    flash_.show(message);
}

void NoteDraft::removeBlock(std::size_t index) {
    if (!draft_ || index >= draft_->blocks.size()) {
        return;
    }
    recordStep();
    // The step may have published edits; the block is still where it was.
    Note changed = *draft_;
    changed.blocks.erase(changed.blocks.begin() + static_cast<std::ptrdiff_t>(index));
    if (changed.blocks.empty()) {
        changed.blocks.push_back(newParagraph());
    }
    stamp(std::move(changed));
}

void NoteDraft::splitIntoSegments(std::size_t index, const RichText& text) {
    if (!draft_ || index >= draft_->blocks.size()) {
        return;
    }
    const std::vector<TextTable::Segment> segments = TextTable::segments(text.plain);
    const auto tables = static_cast<std::size_t>(std::count_if(
        segments.begin(), segments.end(), [](const TextTable::Segment& s) { return s.isTable(); }));
    if (tables == 0) {
        flash_.fail(QStringLiteral("No table found in that text"));
        return;
    }
    std::vector<NoteBlock> blocks;
    const QString whole = toQString(text.plain);
    if (!text.isStyled()) {
        for (const TextTable::Segment& segment : segments) {
            blocks.push_back(segment.isTable() ? NoteBlock::table(*segment.grid())
                                               : NoteBlock::text(*segment.prose()));
        }
    } else {
        // Each prose passage is found where it stands in the text; the lines between two of them must
        // give exactly the tables found there, and hold no attachment.
        int from = 0;
        std::vector<TextTable::Segment> between;
        auto takeTables = [&](int to) {
            if (between.empty()) {
                return true;
            }
            const auto [start, end] = trimmedLines(whole, from, to);
            if (holdsAttachment(whole, start, end) ||
                TextTable::segments(toStdString(whole.mid(start, end - start))) != between) {
                return false;
            }
            for (const TextTable::Segment& table : between) {
                blocks.push_back(NoteBlock::table(*table.grid()));
            }
            between.clear();
            return true;
        };
        for (const TextTable::Segment& segment : segments) {
            if (segment.isTable()) {
                between.push_back(segment);
                continue;
            }
            const QString passage = toQString(*segment.prose());
            const int at = findPassage(whole, passage, from);
            if (at < 0 || !takeTables(at)) {
                flash_.fail(attachmentRefusal());
                return;
            }
            blocks.push_back(NoteBlock::text(slice(text, whole, at, at + int(passage.size()))));
            from = at + int(passage.size());
        }
        if (!takeTables(int(whole.size()))) {
            flash_.fail(attachmentRefusal());
            return;
        }
    }
    recordStep();
    Note changed = *draft_;
    if (index >= changed.blocks.size()) {
        return;
    }
    const auto at = changed.blocks.erase(changed.blocks.begin() + static_cast<std::ptrdiff_t>(index));
    changed.blocks.insert(at, std::make_move_iterator(blocks.begin()), std::make_move_iterator(blocks.end()));
    stamp(std::move(changed));
    flash_.show(tables == 1
                    ? QStringLiteral("Converted 1 table")
                    : QStringLiteral("Converted ") + QString::number(tables) + QStringLiteral(" tables"));
}

void NoteDraft::convertSelection(std::size_t index, const RichText& text, int location, int length) {
    if (!draft_ || index >= draft_->blocks.size()) {
        return;
    }
    const QString whole = toQString(text.plain);
    if (location < 0 || length < 1 || qsizetype(location) + length > whole.size()) {
        flash_.fail(QStringLiteral("Select the lines you want first"));
        return;
    }
    const std::optional<TextTable::Detection> found =
        TextTable::detect(toStdString(whole.mid(location, length)));
    if (!found) {
        flash_.fail(QStringLiteral("That selection is not a table"));
        return;
    }
    if (text.isStyled() && holdsAttachment(whole, location, location + length)) {
        flash_.fail(attachmentRefusal());
        return;
    }
    recordStep();
    std::vector<NoteBlock> blocks;
    if (const auto [from, to] = trimmedLines(whole, 0, location); to > from) {
        blocks.push_back(NoteBlock::text(slice(text, whole, from, to)));
    }
    blocks.push_back(NoteBlock::table(found->table));
    if (const auto [from, to] = trimmedLines(whole, location + length, int(whole.size())); to > from) {
        blocks.push_back(NoteBlock::text(slice(text, whole, from, to)));
    }
    Note changed = *draft_;
    const auto at = changed.blocks.erase(changed.blocks.begin() + static_cast<std::ptrdiff_t>(index));
    changed.blocks.insert(at, std::make_move_iterator(blocks.begin()), std::make_move_iterator(blocks.end()));
    stamp(std::move(changed));
    flash_.show(QStringLiteral("Selection became a ") + tableSize(found->rowCount(), found->columnCount()) +
                QStringLiteral(" table"));
}

void NoteDraft::convertToText(std::size_t index) {
    if (!draft_ || index >= draft_->blocks.size() || !draft_->blocks[index].isTable()) {
        return;
    }
    recordStep();
    Note changed = *draft_;
    NoteBlock& block = changed.blocks[index];
    block = NoteBlock::text(TextTable::text(*block.tableValue(), TextTable::Delimiter::tab));
    stamp(std::move(changed));
    flash_.show(QStringLiteral("Table turned back into text"));
}
