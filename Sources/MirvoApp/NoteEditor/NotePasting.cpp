/*
 * Takes text from the clipboard into the open note in the form the user picked. paste first rules
 * out a clipboard that does not answer, a note that cannot take text and an empty clipboard, and
 * builds a table before anything is inserted, so a failure leaves the note as it was. target then
 * decides the way: into the block with the caret, or, when there is none, appended to the note
 * through the draft. Flash messages report the result, except where the block handles the paste
 * itself.
 */
#include "MirvoApp/NoteEditor/NotePasting.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/LongText.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/NoteEditor/RichTextController.h"
#include "MirvoCore/Notes/TextTableDetection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace NotePasting {

BlockTextView* target(const RichTextController& format) {
    BlockTextView* view = format.textView();
    // A hidden or read-only block, or one without a window, counts as no target, and the paste is
    // appended instead.
    if (!view || !view->window() || !view->isVisible() || !view->isEditable()) {
        return nullptr;
    }
    // The paste menu holds the keyboard focus while it is open, and a platform may hand the window's
    // activation to it; the caret's block is then still where the window's focus rests.
    if (!format.hasFocus() && view->window()->focusWidget() != view) {
        return nullptr;
    }
    return view;
}

void paste(NotesController& notes, const RichTextController& format, PasteKind kind) {
    // Asked before the clipboard is read below, so that silence is not reported as an empty
    // clipboard.
    if (!Clipboard::answers()) {
        notes.flash().fail(QString::fromLatin1(Clipboard::silentText));
        return;
    }
    // A note in the Trash takes no paste, and nothing is said about it.
    if (!notes.draft().note() || notes.draft().note()->deletedAt) {
        return;
    }
    auto flash = [&notes](const char* text) { notes.flash().show(QString::fromUtf8(text)); };
    // A text longer than a block may be is cut into several blocks, and the flash says so instead (at the
    // caret, the block's own paste puts it after the block, and the page says so).
    auto append = [&notes, &flash](const RichText& value, const char* text) {
        std::size_t added = 0;
        std::vector<NoteBlock> blocks = LongText::bounded({NoteBlock::text(value)}, &added);
        // Counted before the move, after which the size of blocks can no longer be relied on.
        const std::size_t count = blocks.size();
        notes.draft().appendBlocks(std::move(blocks));
        if (added > 0) {
            notes.flash().show(NoteDraft::longPasteMessage(count));
        } else {
            flash(text);
        }
    };
    auto insert = [&flash](BlockTextView* view, const QString& inserted, bool onOwnLines, const char* text) {
        view->insertPlainText(inserted, onOwnLines);
        // Holds the flash back only when the block has a handler for extra blocks and the text is
        // over the limit. The size is counted in UTF-16 units, as QString stores it.
        if (!(view->onInsertBlocks && std::size_t(inserted.size()) > LongText::largestBlock)) {
            flash(text);
        }
    };
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    // The clipboard may hand out no data at all. That, and data without text such as a lone
    // picture, ends as an empty text whichever kind was asked for.
    const QString text = clip && clip->hasText() ? clip->text() : QString();
    if (text.isEmpty()) {
        notes.flash().fail(QStringLiteral("Nothing on the clipboard"));
        return;
    }
    const std::string utf8 = toStdString(text);
    std::vector<NoteBlock> tableBlocks;
    if (kind.kind == Kind::asTable) {
        tableBlocks = NotePaste::tableBlocks(utf8);
        if (tableBlocks.empty()) {
            notes.flash().fail(QStringLiteral("Nothing there to make a table from"));
            return;
        }
    }
    BlockTextView* view = target(format);
    switch (kind.kind) {
    case Kind::standard:
        if (view) {
            // The block reads the clipboard itself, so the text fetched above is not used here.
            view->pasteFromClipboard();
        } else if (const std::optional<TextTable::Detection> found = TextTable::detect(utf8)) {
            notes.draft().appendBlocks({NoteBlock::table(found->table)});
            notes.flash().show(
                QStringLiteral("Pasted a %1\u00D7%2 table").arg(found->rowCount()).arg(found->columnCount()));
        } else {
            QString leftOut;
            std::optional<RichText> rich = BlockTextView::pasteboardRichText(&leftOut);
            // Falls back to the plain text when the clipboard has no styled form.
            append(rich ? std::move(*rich) : RichText(utf8), "Pasted");
            // Shown after append, so that the note about what was left out takes the place of
            // "Pasted".
            if (!leftOut.isEmpty()) {
                notes.flash().show(leftOut);
            }
        }
        return;
    case Kind::plainText:
        if (view) {
            insert(view, text, false, "Pasted as plain text");
        } else {
            append(RichText(NotePaste::plain(utf8)), "Pasted as plain text");
        }
        return;
    case Kind::cleanUp:
        if (view) {
            insert(view, toQString(NotePaste::cleanedUp(utf8)), false, "Pasted and cleaned up");
        } else {
            append(RichText(NotePaste::cleanedUp(utf8)), "Pasted and cleaned up");
        }
        return;
    case Kind::asTable:
        if (view) {
            if (view->onInsertBlocks) {
                view->onInsertBlocks(std::move(tableBlocks));
            }
        } else {
            notes.draft().appendBlocks(std::move(tableBlocks));
            flash("Pasted as a table");
        }
        return;
    case Kind::asList: {
        // Made once for both ways, with the digits set in the format controller. At the caret the
        // list is asked to stand on its own lines, unlike plain and cleaned text, which go in
        // where the caret is.
        const std::string list = NotePaste::list(utf8, kind.shape, format.digits());
        if (view) {
            insert(view, toQString(list), true, "Pasted as a list");
        } else {
            append(RichText(list), "Pasted as a list");
        }
        return;
    }
    }
}

} // namespace NotePasting
