#pragma once

// A note on the notes page with a PDF and a picture attached the way a user attaches them (the format
// bar's command, into the paragraph the caret is in), behind "Receipt".

#include "../NotesPageFixture.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/NoteAttaching.h"
#include "MirvoApp/Views/Notes/NoteColumn.h"
#include "Support/FileContents.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>

namespace NotesTest {

class AttachmentsFixture : public NotesPageFixture {
protected:
    QTemporaryDir files;
    const QByteArray pdfBytes = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\n%%EOF\n";
    QByteArray pngBytes;

    /// Where the text has its attachments: "Receipt", the PDF, a line break, the picture, a line break.
    static constexpr int pdfAt = 7;
    static constexpr int pictureAt = 9;

    /// The page open on the note, its first text block holding both attachments (published).
    BlockTextView* attached() {
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QBuffer buffer(&pngBytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        const QString pdf = files.filePath(QStringLiteral("doc.pdf"));
        const QString png = files.filePath(QStringLiteral("dot.png"));
        FileContents::put(pdf, pdfBytes);
        FileContents::put(png, pngBytes);

        add({NoteBlock::text("Receipt")});
        open();
        BlockTextView* text = column()->textEditors().front();
        text->setFocus();
        QTextCursor caret(text->document());
        caret.movePosition(QTextCursor::End);
        text->setTextCursor(caret);
        AppTest::settle();
        view->attaching()->attachFiles({pdf, png});
        published();
        return column()->textEditors().front();
    }

    /// The middle of the attachment drawn at `position`, in the view's viewport.
    static QPoint chipAt(BlockTextView* text, int position) {
        QTextCursor cursor(text->document());
        cursor.setPosition(position);
        const QRect before = text->cursorRect(cursor);
        cursor.setPosition(position + 1);
        const QRect after = text->cursorRect(cursor);
        return {(before.x() + after.x()) / 2, before.center().y()};
    }
};

} // namespace NotesTest
