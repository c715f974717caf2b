// Getting an attachment out of a note on the page: a double click on it, Enter while it alone is
// selected, or its context menu opens it with the desktop's application (here a stand-in xdg-open that
// notes what it was given) from a private copy, and Save As… writes it where the user says. Every way
// that fails says so in the flash.

#include "AttachmentsFixture.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "Support/StandInOpener.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using AppTest::StandInOpener;
using PageTest::settle;

int modeOf(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

class Opening : public NotesTest::AttachmentsFixture {
protected:
    /// Shows the text's context menu as the event `reason` brings it at `point`, and hands the menu to
    /// `use` while it is open; the menu is closed after.
    void withMenu(BlockTextView* text, QContextMenuEvent::Reason reason, QPoint point,
                  const std::function<void(QMenu&)>& use) {
        bool shown = false;
        QTimer::singleShot(0, text, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            shown = true;
            use(*menu);
            menu->close();
        });
        QContextMenuEvent event(reason, point, text->viewport()->mapToGlobal(point));
        QApplication::sendEvent(text->viewport(), &event);
        EXPECT_TRUE(shown);
    }
    static QAction* item(QMenu& menu, const char* name) {
        return menu.findChild<QAction*>(QString::fromLatin1(name));
    }
    /// Lets the flash of a command end, so the next command's message is its own.
    void clearFlash() {
        scheduler->advance(5);
        settle();
    }
};

TEST_F(Opening, ADoubleClickOrEnterOpensAPrivateCopyWithTheDesktopsApplication) {
    StandInOpener opener;
    BlockTextView* text = attached();
    const QString before = text->string();
    ASSERT_EQ(before, QStringLiteral("Receipt\uFFFC\n\uFFFC\n"));

    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, chipAt(text, pdfAt));
    ASSERT_TRUE(opener.waitForOpened(1));

    // Enter on the picture while it alone is selected opens it instead of replacing it.
    QTextCursor picture(text->document());
    picture.setPosition(pictureAt);
    picture.setPosition(pictureAt + 1, QTextCursor::KeepAnchor);
    text->setTextCursor(picture);
    QTest::keyClick(text, Qt::Key_Return);
    ASSERT_TRUE(opener.waitForOpened(2));

    const QStringList opened = opener.opened();
    struct Expected {
        QString name;
        QByteArray bytes;
    };
    const Expected expected[] = {{QStringLiteral("doc.pdf"), pdfBytes},
                                 {QStringLiteral("dot.png"), pngBytes}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        const QFileInfo copy(opened[i]);
        EXPECT_TRUE(copy.isAbsolute());
        EXPECT_EQ(copy.fileName(), expected[i].name);
        EXPECT_EQ(FileContents::contents(copy.filePath()), expected[i].bytes);
        // Only this user may read the copy, in a folder of its own inside the run's private folder.
        EXPECT_EQ(modeOf(copy.filePath()), 0600);
        EXPECT_EQ(modeOf(copy.path()), 0700);
        EXPECT_EQ(modeOf(QFileInfo(copy.path()).path()), 0700);
    }
    EXPECT_NE(QFileInfo(opened[0]).path(), QFileInfo(opened[1]).path());
    EXPECT_EQ(text->string(), before);
    EXPECT_EQ(note().blocks.front().textValue(), before.toStdString());
    EXPECT_FALSE(notes().flash().failed());
}

TEST_F(Opening, TheContextMenuOffersOpenAndSaveAs) {
    StandInOpener opener;
    BlockTextView* text = attached();
    QString proposed;
    const QString target = files.filePath(QStringLiteral("kept.pdf"));
    view->attaching()->chooseSavePath = [&](const QString& offered) {
        proposed = offered;
        return target;
    };

    // A right click on the PDF: Open and Save As… come first.
    withMenu(text, QContextMenuEvent::Mouse, chipAt(text, pdfAt), [&](QMenu& menu) {
        ASSERT_GE(menu.actions().size(), 3);
        EXPECT_EQ(menu.actions()[0], item(menu, "attachment-open"));
        EXPECT_EQ(menu.actions()[0]->text(), Loc::t("Open"));
        EXPECT_EQ(menu.actions()[1], item(menu, "attachment-save"));
        EXPECT_EQ(menu.actions()[1]->text(), Loc::t("Save As\u2026"));
        EXPECT_TRUE(menu.actions()[2]->isSeparator());
        item(menu, "attachment-save")->trigger();
    });
    EXPECT_EQ(proposed, QDir::home().filePath(QStringLiteral("doc.pdf")));
    EXPECT_EQ(FileContents::contents(target), pdfBytes);
    EXPECT_EQ(flash(), QStringLiteral("Saved"));

    // From the keyboard the menu is about the selected picture.
    QTextCursor picture(text->document());
    picture.setPosition(pictureAt);
    picture.setPosition(pictureAt + 1, QTextCursor::KeepAnchor);
    text->setTextCursor(picture);
    withMenu(text, QContextMenuEvent::Keyboard, text->cursorRect().center(),
             [&](QMenu& menu) { item(menu, "attachment-open")->trigger(); });
    ASSERT_TRUE(opener.waitForOpened(1));
    EXPECT_EQ(QFileInfo(opener.opened().front()).fileName(), QStringLiteral("dot.png"));

    // Over the text there is nothing to open.
    withMenu(text, QContextMenuEvent::Mouse, chipAt(text, 2), [&](QMenu& menu) {
        EXPECT_EQ(item(menu, "attachment-open"), nullptr);
        EXPECT_EQ(item(menu, "attachment-save"), nullptr);
    });
}

TEST_F(Opening, WhatCouldNotBeOpenedOrSavedSaysSo) {
    BlockTextView* text = attached();
    struct Case {
        const char* name;
        int status;
        bool present;
    };
    // xdg-open finding no application for the file ends with 3; without it Qt's own route has nothing.
    for (const Case& c : {Case{"no application for it", 3, true}, Case{"no opener at all", 0, false}}) {
        SCOPED_TRACE(c.name);
        clearFlash();
        StandInOpener opener(c.status, c.present);
        QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, chipAt(text, pdfAt));
        EXPECT_TRUE(AppTest::waitUntil([&] { return notes().flash().text().has_value(); }));
        EXPECT_EQ(flash(), QStringLiteral("Could not open the attachment"));
        EXPECT_TRUE(notes().flash().failed());
    }

    struct Save {
        const char* name;
        QString path;
        QString flash;
    };
    const Save saves[] = {
        {"into a folder that is not there", files.filePath(QStringLiteral("gone/doc.pdf")),
         QStringLiteral("Could not save the attachment: The folder does not exist.")},
        {"onto a folder", files.path(),
         QStringLiteral("Could not save the attachment: A folder has that name.")},
        {"cancelled", QString(), QString()},
    };
    for (const Save& save : saves) {
        SCOPED_TRACE(save.name);
        clearFlash();
        view->attaching()->chooseSavePath = [&](const QString&) { return save.path; };
        withMenu(text, QContextMenuEvent::Mouse, chipAt(text, pictureAt),
                 [&](QMenu& menu) { item(menu, "attachment-save")->trigger(); });
        EXPECT_EQ(flash(), save.flash);
        EXPECT_EQ(notes().flash().failed(), !save.flash.isEmpty());
    }
}

} // namespace
