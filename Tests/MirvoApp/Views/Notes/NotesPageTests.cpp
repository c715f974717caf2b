
/*
 * Drives the notes page the way a user would, with clicks and keys sent to its widgets, then
 * checks the controller, the store and what the widgets show. A test fills the store first and
 * opens the page after that, either directly or through a PageHost when leaving and returning
 * matters. Time comes from the fixture's scheduler, so delayed saves and the end of a flash are
 * reached by advancing it, not by waiting. Calls to settle() stand between an action and the
 * checks that depend on its queued effects. The last test also renders the page in several states
 * as pictures.
 */
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/SymbolLine.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/Shell/PageHost.h"
#include "MirvoApp/Views/Notes/NoteColumn.h"
#include "MirvoApp/Views/Notes/NoteListPanel.h"
#include "MirvoApp/Views/Notes/NoteRows.h"
#include "MirvoApp/Views/Notes/NotesToolbar.h"
#include "MirvoApp/Views/Notes/NotesView.h"
#include "MirvoApp/Views/Notes/TrashParts.h"
#include "MirvoCore/Dates/CalendarKit.h"
#include "NotesPageFixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The initialiser runs during static initialisation, ahead of the test bodies. Nothing reads the
// constant; it exists for the call's side effect.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::click;
using PageTest::settle;

// Its open() and add() hide the fixture's functions of the same names, so a test that wants those
// has to qualify the call.
class NotesPage : public NotesTest::NotesPageFixture {
protected:
    // Unlike the fixture's open(), this one does not make the page the active window. Tests that
    // check where the keyboard focus goes need the other one.
    NotesView& open() { return openAt({1000, 800}); }
    // Takes the moment of the last change itself, where the fixture's add() takes an age in
    // seconds. The same instant serves as creation and change time.
    Note add(const std::string& text, Instant updated, bool pinned = false) {
        return *store->createNote(Note(0, {NoteBlock::text(text)}, updated, updated, pinned, std::nullopt));
    }
    // One hour into the day that lies `days` calendar days back, in the model's time zone.
    // Counting from the start of today keeps the note in the intended day at whatever hour the
    // clock stands: at 14:00 on the 10th, daysAgo(5) gives 01:00 on the 5th, if no clock change
    // falls between.
    Instant daysAgo(int days) const {
        const Calendar calendar = model->calendar();
        return *calendar.adding(Calendar::Unit::day, -days,
                                CalendarKit::startOfDay(scheduler->now(), calendar)) +
               3600;
    }
    NoteRows* rows() const { return view->list()->rows(); }
    /// A click on a note's row, with keys held.
    void clickRow(std::int64_t id, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        // The row must already be laid out, so the page has to be open. A failed ASSERT here
        // leaves only this helper, and the calling test goes on.
        const QRect row = rows()->rowRect(id);
        ASSERT_FALSE(row.isEmpty());
        QTest::mouseClick(rows(), Qt::LeftButton, keys, row.center());
        settle();
    }
    /// A note book with groups: pinned, today, yesterday, last week and an older month.
    void fillNotebook() {
        // Tests rely on these six notes: the pinned one comes first in the visible order, and only
        // the recipe contains "lentil". The next two are placed by hours, not days, so they count
        // as today only while the clock is at least two hours past midnight.
        add("Shopping list\nMilk, eggs", scheduler->now() - 600, true);
        add("Meeting notes\nBudget review at 10", scheduler->now() - 3600);
        add("ملاحظات الاجتماع\nمراجعة الميزانية", scheduler->now() - 7200);
        add("Trip ideas\nLisbon in spring", daysAgo(1));
        add("Quarterly sales\nSee table", daysAgo(5));
        add("Recipes\nLentil soup", daysAgo(45));
    }
};

TEST_F(NotesPage, TypedTextSurvivesLeavingThePageAndComingBack) {
    PageHost host(context());
    NotesView* page = openIn(host);
    ASSERT_NE(page, nullptr);
    click(page->toolbar()->newButton());
    std::vector<BlockTextView*> editors = page->column()->textEditors();
    ASSERT_EQ(editors.size(), 1u);
    editors[0]->setFocus();
    QTest::keyClicks(editors[0], QStringLiteral("Groceries"));
    settle();

    // Less than the save's delay later, the page is left.
    model->setSelection(Module::qr);
    // The scheduler is not advanced anywhere in this test, so the text has to reach the store
    // through leaving the page, not through the save's delay running out.
    settle();
    model->setSelection(Module::notes);
    settle();
    // Page and editors are fetched again, because pointers taken before the switch may belong to a
    // page that is gone.
    page = qobject_cast<NotesView*>(host.page());
    ASSERT_NE(page, nullptr);
    editors = page->column()->textEditors();
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_EQ(editors[0]->toPlainText(), "Groceries");
    EXPECT_EQ(store->notes("", 10).front().title(), "Groceries");
}

TEST_F(NotesPage, ATypistWhoNeverPausesIsNeverMoreThanTwoSecondsAheadOfTheStore) {
    PageHost host(context());
    NotesView* page = openIn(host);
    ASSERT_NE(page, nullptr);
    click(page->toolbar()->newButton());
    const std::vector<BlockTextView*> editors = page->column()->textEditors();
    ASSERT_EQ(editors.size(), 1u);
    editors[0]->setFocus();
    const std::int64_t id = *page->controller().list().selectedID();

    // 70 ms a key for ten and a half seconds, through the page's own editor and scheduler.
    std::vector<double> typedAt;
    // The longest time any typed character has been missing from the store. Each key adds one
    // single-byte letter, so the stored text's size equals the number of keys saved.
    double longestUnsaved = 0;
    for (int i = 0; i < 150; ++i) {
        QTest::keyClick(editors[0], char('a' + i % 26));
        typedAt.push_back(scheduler->now());
        scheduler->advance(0.07);
        const std::size_t stored = store->note(id)->blocks.front().textValue().size();
        ASSERT_LE(stored, typedAt.size());
        if (stored < typedAt.size()) {
            // With `stored` characters saved, index `stored` is the oldest key still missing: if 3
            // of 5 are saved, typedAt[3] is when the fourth was pressed. The age is taken after
            // the 0.07 s step, just before the next key.
            longestUnsaved = std::max(longestUnsaved, scheduler->now() - typedAt[stored]);
        }
    }
    std::printf("longest typing out of the store: %.2f s\n", longestUnsaved);
    EXPECT_LE(longestUnsaved, 2.0);
    // Once the typing stops, two seconds are enough for the remaining keys to be saved.
    scheduler->advance(2);
    EXPECT_EQ(store->note(id)->blocks.front().textValue().size(), typedAt.size());
}

TEST_F(NotesPage, SearchNarrowsTheListAndTheClearButtonWidensItAgain) {
    fillNotebook();
    open();
    NotesToolbar* toolbar = view->toolbar();
    EXPECT_EQ(view->controller().list().notes().size(), 6u);
    QTest::keyClicks(toolbar->searchField(), QStringLiteral("lentil"));
    settle();
    ASSERT_EQ(view->controller().list().notes().size(), 1u);
    // The word stands in the note's second line, in another case, so the match covers more than
    // titles. The open note follows the narrowed list.
    EXPECT_EQ(view->controller().draft().note()->title(), "Recipes");
    EXPECT_TRUE(toolbar->clearSearchButton()->isVisible());

    // Replaces the whole search text in one step. With no match the rows give way to the empty
    // title, and no note stays open in the column.
    toolbar->searchField()->setText(QStringLiteral("nothing like it"));
    settle();
    EXPECT_FALSE(rows()->isVisible());
    EXPECT_EQ(view->list()->emptyTitle()->text(), Loc::t("No matches"));
    EXPECT_EQ(view->column()->textEditors().size(), 0u);

    click(toolbar->clearSearchButton());
    EXPECT_EQ(view->controller().list().notes().size(), 6u);
    EXPECT_TRUE(rows()->isVisible());
}

TEST_F(NotesPage, ClicksWithCtrlAndShiftSelectRowsAndTheMenuCountsThem) {
    fillNotebook();
    open();
    NotesController& notes = view->controller();
    const std::vector<std::int64_t> order = notes.list().visibleOrder();
    // The plain click sets the anchor: Shift on order[3] then takes rows 1 to 3, and Ctrl adds
    // order[5] as the fourth and makes it the current note.
    clickRow(order[1]);
    clickRow(order[3], Qt::ShiftModifier);
    EXPECT_EQ(notes.list().selectedIDs(), (std::set<std::int64_t>{order[1], order[2], order[3]}));
    clickRow(order[5], Qt::ControlModifier);
    EXPECT_EQ(notes.list().selectedIDs().size(), 4u);
    EXPECT_EQ(notes.list().selectedID(), order[5]);

    // order[2] is inside the selection, so the entries speak for all four notes. The caller owns
    // the menu; deleting it before its parent view also takes it off the parent's list of
    // children.
    std::unique_ptr<QMenu> menu(rows()->contextMenu(order[2], view.get()));
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    EXPECT_EQ(texts, (QStringList{Loc::t("Move 4 notes to Trash"), Loc::t("Pin 4 notes"),
                                  Loc::t("Unpin 4 notes"), Loc::t("Copy 4 notes")}));
    // A row outside the selection gets the one-note menu; its pin entry follows the note.
    menu.reset(rows()->contextMenu(order[4], view.get()));
    EXPECT_EQ(menu->actions().first()->text(), Loc::t("Duplicate"));
    // order[0] is the pinned note from fillNotebook().
    menu.reset(rows()->contextMenu(order[0], view.get()));
    EXPECT_EQ(menu->actions()[1]->text(), Loc::t("Unpin"));

    // A click without modifiers drops the other rows from the selection.
    clickRow(order[0]);
    EXPECT_EQ(notes.list().selectedIDs(), std::set<std::int64_t>{order[0]});
}

TEST_F(NotesPage, TabFromThePageShowsTheRingOnNewNoteButAClickShowsNone) {
    add("Shopping list\nMilk", scheduler->now() - 600);
    // The fixture's version is named because it activates the window, which the focus checks below
    // depend on.
    NotesTest::NotesPageFixture::open();
    auto* newNote = view->findChild<QPushButton*>(QStringLiteral("newNote"));
    ASSERT_NE(newNote, nullptr);
    // The reference picture, taken before the button gets the focus; the later drawings are
    // compared with it pixel by pixel.
    const QImage unfocused = AppTest::drawn(newNote);

    // The page's scroll area comes first (the keys scroll the page from it), then the filled button.
    newNote->previousInFocusChain()->setFocus(Qt::OtherFocusReason);
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    ASSERT_TRUE(newNote->hasFocus()) << "Tab skips New note";
    EXPECT_TRUE(Theme::showsFocusRing(newNote));
    // More pixels than the button is high must differ, so a few stray ones do not pass for a ring.
    EXPECT_GT(AppTest::differingPixels(unfocused, AppTest::drawn(newNote)), newNote->height())
        << "New note looks as it does without the focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(view->findChild<QLineEdit*>(QStringLiteral("searchField")), QApplication::focusWidget());
    EXPECT_EQ(AppTest::differingPixels(unfocused, AppTest::drawn(newNote)), 0) << "the ring stays behind";

    // A click makes a note and leaves no ring on the button.
    const size_t before = notes().list().notes().size();
    click(newNote);
    settle();
    EXPECT_EQ(notes().list().notes().size(), before + 1);
    EXPECT_FALSE(Theme::showsFocusRing(newNote));
    EXPECT_EQ(AppTest::differingPixels(unfocused, AppTest::drawn(newNote)), 0) << "a click shows a ring";
}

TEST_F(NotesPage, TheToolbarFollowsTheOpenNoteAndDeleteOffersUndo) {
    fillNotebook();
    open();
    NotesToolbar* toolbar = view->toolbar();
    click(toolbar->newButton());
    EXPECT_FALSE(toolbar->undoButton()->isEnabled());
    EXPECT_EQ(toolbar->undoButton()->toolTip(), Loc::t("Nothing to undo"));
    EXPECT_EQ(toolbar->redoButton()->toolTip(), Loc::t("Nothing to redo"));
    EXPECT_EQ(toolbar->pinButton()->text(), Loc::t("Pin"));
    click(toolbar->pinButton());
    EXPECT_EQ(toolbar->pinButton()->text(), Loc::t("Pinned"));

    // Kept before the delete, since the selection no longer has to name this note afterwards.
    const std::int64_t fresh = *view->controller().list().selectedID();
    click(toolbar->deleteButton());
    EXPECT_TRUE(store->note(fresh)->deletedAt.has_value());
    EXPECT_TRUE(toolbar->flashView()->isVisible());
    EXPECT_EQ(toolbar->flashLabel()->text(), Loc::t("Moved to Trash"));
    EXPECT_TRUE(toolbar->flashUndoButton()->isVisible());
    // fillNotebook() trashes nothing, so this note is the only one counted.
    EXPECT_EQ(view->list()->trashEntry()->countLabel()->text(), "1");

    click(toolbar->flashUndoButton());
    EXPECT_FALSE(store->note(fresh)->deletedAt.has_value());
    EXPECT_EQ(toolbar->flashLabel()->text(), Loc::t("Note restored"));
    EXPECT_FALSE(toolbar->flashUndoButton()->isVisible());
    EXPECT_EQ(view->list()->trashEntry()->countLabel()->text(), Loc::t("Empty"));
    // The flash for the restored note has a life of its own, over within 1.5 seconds.
    scheduler->advance(1.5);
    EXPECT_FALSE(toolbar->flashView()->isVisible());
}

TEST_F(NotesPage, AFlashShowingAndGoingMovesNothingOnThePage) {
    fillNotebook();
    // A wide page, one whose toolbar row has no room left for a flash after its buttons, and one whose
    // buttons take two lines.
    for (const int width : {1200, 900, 640}) {
        openAt({width, 800});
        NotesToolbar* toolbar = view->toolbar();
        click(toolbar->newButton());
        // The top edges of the list and the note column in the page's coordinates. A flash that
        // took up space in the layout would push them down.
        const auto tops = [&] {
            return std::pair{view->list()->mapTo(view.get(), QPoint(0, 0)).y(),
                             view->column()->mapTo(view.get(), QPoint(0, 0)).y()};
        };
        const auto before = tops();
        click(toolbar->deleteButton());
        ASSERT_TRUE(toolbar->flashView()->isVisible()) << width;
        EXPECT_EQ(tops(), before) << "Moved to Trash, at " << width;
        click(toolbar->flashUndoButton());
        EXPECT_EQ(tops(), before) << "Note restored, at " << width;
        scheduler->advance(1.5);
        settle();
        EXPECT_FALSE(toolbar->flashView()->isVisible());
        EXPECT_EQ(tops(), before) << "no flash, at " << width;
        // The page is closed before the next width, but the store stays, so each round's restored
        // note is still listed in the next. Positions are compared only within one round.
        view.reset();
    }
}

TEST_F(NotesPage, TheTrashShowsItsHeaderAndBannerAndAsksBeforeEmptying) {
    const AppTest::ExpectedDialogs answered;
    fillNotebook();
    open();
    // Trashes the open note, which leaves five of the six in the notebook for the count at the
    // end.
    click(view->toolbar()->deleteButton());
    click(view->list()->trashEntry()->button());
    NotesController& notes = view->controller();
    ASSERT_TRUE(notes.list().showingTrash());
    TrashHeader* header = view->list()->trashHeader();
    EXPECT_TRUE(header->isVisible());
    EXPECT_FALSE(view->list()->trashEntry()->isVisible());
    EXPECT_EQ(header->countLabel()->text(), Loc::t("1 note, kept until you empty the Trash"));
    ASSERT_NE(view->column()->banner(), nullptr);
    EXPECT_TRUE(view->column()->banner()->isVisible());
    EXPECT_FALSE(view->toolbar()->deleteButton()->isVisible());
    EXPECT_TRUE(view->toolbar()->copyButton()->isVisible());
    for (QTextEdit* editor : view->column()->textEditors()) {
        EXPECT_TRUE(editor->isReadOnly());
    }

    click(header->emptyButton());
    // The question does not block: click() returns with the box still open, and the page hands it
    // out here.
    QMessageBox* box = view->confirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), Loc::t("Permanently delete 1 note?"));
    // The title bar names the action, short enough to stand whole beside a title bar's buttons (about
    // 100 pixels of them); the question itself would not.
    EXPECT_EQ(box->windowTitle(), Loc::t("Empty Trash"));
    EXPECT_LT(QFontMetrics(QApplication::font()).horizontalAdvance(box->windowTitle()) + 100, box->width());
    auto* confirm = box->findChild<QPushButton*>(QStringLiteral("confirm"));
    EXPECT_EQ(confirm->text(), Loc::t("Empty Trash"));
    click(confirm);
    settle();
    EXPECT_EQ(store->trashCount(), 0);
    EXPECT_EQ(view->toolbar()->flashLabel()->text(),
              Loc::t(QStringLiteral("Trash emptied \u2014 1 note deleted")));
    EXPECT_EQ(view->list()->emptyTitle()->text(), Loc::t("The Trash is empty"));
    EXPECT_FALSE(header->emptyButton()->isEnabled());

    click(header->backButton());
    EXPECT_FALSE(notes.list().showingTrash());
    EXPECT_EQ(notes.list().notes().size(), 5u);
}

TEST_F(NotesPage, TheTrashMenuOfARowActsOnThatRow) {
    const Note first = add("first", scheduler->now() - 10);
    const Note second = add("second", scheduler->now() - 20);
    // Trashed a second apart, the second one last.
    store->moveNoteToTrash(first.id, scheduler->now() - 1);
    // By change time `first` is the newer note, by deletion time `second` is, so the two orders
    // are opposite.
    store->moveNoteToTrash(second.id, scheduler->now());
    open();
    click(view->list()->trashEntry()->button());
    NotesController& notes = view->controller();
    // The lowest row, checked to be outside the selection. Were it the selected one, the test
    // could not tell a menu that acts on its row from one that acts on the selection.
    const std::int64_t other = notes.list().visibleOrder().back();
    ASSERT_NE(notes.list().selectedID(), other);
    std::unique_ptr<QMenu> menu(rows()->contextMenu(other, view.get()));
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(texts, (QStringList{Loc::t("Restore"), "-", Loc::t("Delete Permanently\u2026")}));
    menu->actions().first()->trigger();
    settle();
    EXPECT_FALSE(store->note(other)->deletedAt.has_value());
    // Restoring one note does not leave the Trash, where the other one still lies.
    EXPECT_TRUE(notes.list().showingTrash());
    EXPECT_EQ(view->toolbar()->flashLabel()->text(), Loc::t("Restored to Notes"));
}

TEST_F(NotesPage, Pictures) {
    fillNotebook();
    const Note gone = add("Old draft\nNo longer needed", scheduler->now() - 9000);
    store->moveNoteToTrash(gone.id, scheduler->now());
    open();
    NotesController& notes = view->controller();
    const std::vector<std::int64_t> order = notes.list().visibleOrder();
    notes.list().select(order[1]);
    notes.list().extendSelectionToggling(order[2]);
    settle();
    const QStringList headings = rows()->headings();
    // Six notes under five headings: the two changed one and two hours ago share one. The trashed
    // draft adds none.
    EXPECT_EQ(headings.size(), 5);
    EXPECT_EQ(headings.first(), Loc::t("Pinned").toUpper());
    PageTest::shoot(view.get(), 1180, QStringLiteral("notes-list"));

    // The flash on the line kept for it, after a move to the Trash.
    notes.list().select(order[1]);
    settle();
    click(view->toolbar()->deleteButton());
    ASSERT_TRUE(view->toolbar()->flashView()->isVisible());
    PageTest::shoot(view.get(), 1180, QStringLiteral("notes-flash"));
    click(view->toolbar()->flashUndoButton());
    scheduler->advance(1.5); // the flash that says the note is back goes
    settle();

    notes.enterTrash();
    settle();
    PageTest::shoot(view.get(), 1180, QStringLiteral("notes-trash"));

    // Search results, one of them found by words far past what its row shows.
    notes.leaveTrash();
    // The 400 sentences come to nearly 26,000 characters, which puts the word searched for far
    // behind the title and preview.
    std::string far = "Long reading list\n";
    for (int i = 0; i < 400; ++i) {
        far += "A chapter of notes on the budget and the plans for the year " + std::to_string(i) + ". ";
    }
    far += "\nThe last line mentions lentils";
    add(far, scheduler->now() - 60);
    // The note went straight into the store, so the open page's list is loaded again to include
    // it.
    notes.list().load(false);
    settle();
    PageTest::shoot(view.get(), 1180, QStringLiteral("notes-long"));
    view->toolbar()->searchField()->setFocus();
    QTest::keyClicks(view->toolbar()->searchField(), QStringLiteral("lentil"));
    settle();
    // The recipe and the long note, whose "lentils" contains the typed word.
    ASSERT_EQ(notes.list().notes().size(), 2u);
    PageTest::shoot(view.get(), 1180, QStringLiteral("notes-search"));
}

} // namespace
