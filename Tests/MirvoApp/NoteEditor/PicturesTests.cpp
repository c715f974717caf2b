/*
 * Fills a block text view with one of each kind of content and hands its window to
 * PageTest::shoot, once for mostly left-to-right text and once for right-to-left. The text is
 * loaded as plain lines, then styled through the controller at the caret or selection. The tests
 * themselves assert only that the files to attach could be opened.
 */
#include "NotesTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "Support/PageFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

using NotesTest::Editor;
using Style = RichTextController::Style;

/// A block with one of each: styles, a list, a checklist, a quote, a highlight, a link, a picture, a
/// file and an Arabic paragraph.
TEST(Pictures, BlockTextView) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Quarterly report.pdf"));
    {
        // The inner scope closes the file, so its bytes are on disk before it is attached.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("%PDF-1.7");
    }
    const QString photo = folder.filePath(QStringLiteral("photo.png"));
    {
        QFile out(photo);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const std::string bytes = NotesTest::png(900, 300);
        out.write(bytes.data(), qint64(bytes.size()));
    }
    Editor editor;
    editor.load(QStringLiteral("Trip plan\nPacking\n• passport\n• charger\n☑ book hotel\n☐ buy tickets\n"
                               "Quoted advice from a friend\nHighlighted and underlined words\n"
                               "رحلة إلى الجبال في الربيع\ncode sample\n"));
    // Lines count from 0. The position is looked up at each call, so it stays right when an
    // earlier step changed the length of the text before it.
    const auto line = [&](int index) {
        return int(editor.view->document()->findBlockByNumber(index).position());
    };
    editor.caret(1);
    editor.controller.apply(Style::title);
    editor.caret(line(1));
    editor.controller.apply(Style::heading);
    editor.caret(line(6));
    editor.controller.toggleQuote();
    // The first 11 characters are "Highlighted"; 16 to 26 below is "underlined".
    editor.select(line(7), line(7) + 11);
    editor.controller.highlight(RichTextController::highlights()[0].color);
    editor.select(line(7) + 16, line(7) + 26);
    editor.controller.toggleUnderline();
    editor.caret(line(9));
    editor.controller.apply(Style::monostyled);
    editor.caret(line(10));
    editor.controller.attach(photo);
    editor.controller.attach(file);
    PageTest::shoot(&editor.window, 480, QStringLiteral("notes-block-text"));
}

/// A right-to-left block: its lines, boxes, numbers and quote start on the right.
TEST(Pictures, BlockTextViewRightToLeft) {
    Editor editor;
    editor.load(QStringLiteral("قائمة المشتريات\n١. خبز\n٢. حليب\n☐ قهوة\n☑ شاي\nاقتباس من كتاب\nنص عادي"));
    editor.caret(1);
    editor.controller.apply(Style::heading);
    editor.caret(int(editor.view->document()->findBlockByNumber(5).position()));
    editor.controller.toggleQuote();
    PageTest::shoot(&editor.window, 480, QStringLiteral("notes-block-text-rtl"));
}

} // namespace
