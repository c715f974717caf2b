// The format bar in its place on the notes page: over the blocks of a live note, gone over a trashed
// one, and attaching through the text block editor the user clicked into.

#include "../NotesPageFixture.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/NoteEditor/RichTextController.h"
#include "MirvoApp/NoteEditor/RichTextFormat.h"
#include "MirvoApp/Views/Notes/FormatBar.h"
#include "MirvoApp/Views/Notes/NoteColumn.h"
#include "MirvoApp/Views/Notes/NotesView.h"
#include "MirvoApp/Views/Notes/TextBlockEditor.h"
#include "Support/FileContents.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <memory>
#include <string>

namespace {

using PageTest::settle;

// Each helper goes through the view to the draft's current note at every call, so what it returns
// fits the note as it stands then. The tests fill the store before calling open().
class BarOnThePage : public NotesTest::NotesPageFixture {
protected:
    // Keyboard focus needs an active window, so the view is activated and the events are run
    // before a test clicks into a block.
    void open() {
        openAt({1100, 800});
        view->activateWindow();
        settle();
    }
    NotesController& notes() const { return view->controller(); }
    // Null when the block's editor is not a text block editor. There has to be an open note, and
    // an index past its last block throws from at().
    BlockTextView* textOf(std::size_t index) const {
        auto* editor = qobject_cast<TextBlockEditor*>(
            view->column()->editor(notes().draft().note()->blocks.at(index).id));
        return editor ? editor->textView() : nullptr;
    }
    // Titles are compared after translation, so the English title finds its item in the Arabic run
    // as well. An unknown title gives null, and the caller triggers the result unchecked.
    QAction* attachItem(const char* english) const {
        for (QAction* action : view->formatBar()->attachButton()->menu()->actions()) {
            if (action->text() == Loc::t(english)) {
                return action;
            }
        }
        return nullptr;
    }
};

TEST_F(BarOnThePage, SitsOverALiveNoteAndAttachesThroughTheClickedBlock) {
    store->createNote(Note(0, {NoteBlock::text("Shopping\nMilk"), NoteBlock::text("Later")},
                           scheduler->now() - 60, scheduler->now() - 60, false, std::nullopt));
    open();
    FormatBar* bar = view->formatBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(view->column()->isAncestorOf(bar));
    EXPECT_FALSE(view->format()->hasFocus());

    // Click into the first block, after "Shopping": the bar is opaque and the file goes there.
    BlockTextView* first = textOf(0);
    ASSERT_NE(first, nullptr);
    first->setFocus();
    QTextCursor caret(first->document());
    // "Shopping" has 8 characters, so position 8 lies between its last letter and the line break
    // before "Milk".
    caret.setPosition(8);
    first->setTextCursor(caret);
    settle();
    EXPECT_TRUE(view->format()->hasFocus());
    EXPECT_NE(bar->toolTip(), Loc::t("Click in a paragraph first"));

    // The paste menu pastes at that caret: the bar stays opaque while it is open, as with its own.
    QMenu* pasting = view->column()->pasteMenu();
    // popup() returns at once, where exec() would hold the test until the menu closed.
    pasting->popup(view->column()->pasteButton()->mapToGlobal(QPoint(0, 0)));
    settle();
    EXPECT_DOUBLE_EQ(bar->opacity(), 1.0);
    pasting->hide();
    first->setFocus();
    settle();

    QTemporaryDir files;
    const QString receipt = files.filePath(QStringLiteral("receipt.txt"));
    ASSERT_NO_FATAL_FAILURE(FileContents::put(receipt, "12.50"));
    // A copy, since the draft's own note changes with the attachment and the undo is measured
    // against this one.
    const Note before = *notes().draft().note();
    // Takes the place of the file dialog, which would otherwise wait for a user.
    bar->chooseFiles = [&](NoteAttaching::Kind) { return QStringList{receipt}; };
    attachItem("Attach File\u2026")->trigger();
    settle();
    EXPECT_EQ(notes().flash().text(), QStringLiteral("Attached"));
    // The test's clock moves only when told to, so work that the page puts off for up to 0.35
    // seconds comes due here, before the draft is read.
    scheduler->advance(0.35);
    settle();
    const NoteBlock& block = notes().draft().note()->blocks.front();
    // An attachment is U+FFFC and a line break of its own. Put in at 8, it stands before the
    // original break, which leaves an empty line above "Milk".
    EXPECT_EQ(block.textValue(), "Shopping\uFFFC\n\nMilk");
    ASSERT_TRUE(block.richValue()->rtf.has_value());
    const auto document = RichTextFormat::read(*block.richValue()->rtf);
    ASSERT_TRUE(document.has_value());
    ASSERT_EQ(document->attachments.size(), 1U);
    EXPECT_EQ(document->attachments.front().name, "receipt.txt");
    EXPECT_EQ(notes().draft().note()->blocks.at(1).textValue(), "Later");

    notes().draft().undo();
    settle();
    EXPECT_EQ(notes().draft().note()->blocks, before.blocks);
    EXPECT_EQ(textOf(0)->string(), QStringLiteral("Shopping\nMilk"));

    // A trashed note shows the Trash banner in the bar's place.
    notes().moveSelectionToTrash();
    notes().enterTrash();
    settle();
    // The bar could also be hidden because no note is open, so the test first makes sure that one
    // is shown and that it is a trashed one.
    ASSERT_TRUE(notes().draft().note().has_value());
    ASSERT_TRUE(notes().draft().note()->deletedAt.has_value());
    EXPECT_FALSE(bar->isVisible());
}

// Draws the page for the eye and expects nothing of the result. Position 14 is just after the M of
// "1. Milk", as "Groceries" and its break take 10, so the bar shows a numbered paragraph; the
// second block reads from right to left.
TEST_F(BarOnThePage, Pictures) {
    store->createNote(Note(0,
                           {NoteBlock::text("Groceries\n1. Milk\n2. Bread\n3. Olive oil"),
                            NoteBlock::text("قائمة المشتريات\n• حليب\n• خبز")},
                           scheduler->now() - 60, scheduler->now() - 60, false, std::nullopt));
    open();
    BlockTextView* first = textOf(0);
    ASSERT_NE(first, nullptr);
    first->setFocus();
    QTextCursor caret(first->document());
    caret.setPosition(14);
    first->setTextCursor(caret);
    settle();
    PageTest::shoot(view.get(), 1100, QStringLiteral("notes-page-format-bar"));
}

} // namespace
