/*
 * Pastes the clipboard's text into the open draft in one of five ways. paste() checks the draft
 * and the clipboard, then asks target() where the text belongs: at the caret of a text block, or,
 * when that gives null, in new blocks appended to the note. Both routes take the same converted
 * text for the clean-up, table and list kinds.
 */
#include "MirvoApp/Notes/NotePasting.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Notes/BlockTextView.h"
#include "MirvoApp/Notes/NotesController.h"
#include "MirvoApp/Notes/RichTextControl.h"
#include "MirvoCore/Notes/TextTableDetection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace NotePasting {

BlockTextView* target(const RichTextController& format) {
    BlockTextView* view = format.textView();
    // A view that is hidden, read-only or outside a window cannot take the text, so the caller
    // appends blocks instead.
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
    // With no draft, or a deleted one, nothing happens and no message is shown.
    if (!notes.draft() || notes.draft()->deletedAt) {
        return;
    }
    auto flash = [&notes](const char* text) {
        notes.showFlash(QString::fromUtf8(text), NotesController::flashDuration, false);
    };
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    // Each kind of paste works from text, so a clipboard holding only a picture ends here too.
    const QString text = clip && clip->hasText() ? clip->text() : QString();
    if (text.isEmpty()) {
        flash("Nothing on the clipboard");
        return;
    }
    const std::string utf8 = toStdString(text);
    std::vector<NoteBlock> tableBlocks;
    // Built before anything is inserted, so text that gives no table leaves the note untouched and
    // the case below can rely on having blocks.
    if (kind.kind == Kind::asTable) {
        tableBlocks = NotePaste::tableBlocks(utf8);
        if (tableBlocks.empty()) {
            flash("Nothing there to make a table from");
            return;
        }
    }
    BlockTextView* view = target(format);
    switch (kind.kind) {
    case Kind::standard:
        if (view) {
            // The view reads the clipboard itself, and no message is shown from here.
            view->pasteFromClipboard();
        } else if (const std::optional<TextTable::Detection> found = TextTable::detect(utf8)) {
            // A table is looked for before rich text; one of three rows and two columns is
            // announced as "Pasted a 3×2 table".
            notes.appendBlocks({NoteBlock::table(found->table)});
            notes.showFlash(
                QStringLiteral("Pasted a %1\u00D7%2 table").arg(found->rowCount()).arg(found->columnCount()),
                NotesController::flashDuration, false);
        } else {
            // The clipboard's formatting is kept when it can be read as rich text; otherwise the
            // plain text becomes the block.
            std::optional<RichText> rich = BlockTextView::pasteboardRichText();
            notes.appendBlocks({NoteBlock::text(rich ? std::move(*rich) : RichText(utf8))});
            flash("Pasted");
        }
        return;
    case Kind::plainText:
        if (view) {
            view->insertPlainText(text, false);
        } else {
            notes.appendBlocks({NoteBlock::text(NotePaste::plain(utf8))});
        }
        flash("Pasted as plain text");
        return;
    case Kind::cleanUp:
        if (view) {
            view->insertPlainText(toQString(NotePaste::cleanedUp(utf8)), false);
        } else {
            notes.appendBlocks({NoteBlock::text(NotePaste::cleanedUp(utf8))});
        }
        flash("Pasted and cleaned up");
        return;
    case Kind::asTable:
        if (view) {
            if (view->onInsertBlocks) {
                view->onInsertBlocks(std::move(tableBlocks));
            }
        } else {
            // The blocks are moved away in just one of the two branches, and only this one shows a
            // message here.
            notes.appendBlocks(std::move(tableBlocks));
            flash("Pasted as a table");
        }
        return;
    case Kind::asList: {
        // Made once, with the digits the format controller gives, so the caret and the appended
        // block receive the same list.
        const std::string list = NotePaste::list(utf8, kind.shape, format.digits());
        if (view) {
            view->insertPlainText(toQString(list), true);
        } else {
            notes.appendBlocks({NoteBlock::text(list)});
        }
        flash("Pasted as a list");
        return;
    }
    }
}

} // namespace NotePasting
