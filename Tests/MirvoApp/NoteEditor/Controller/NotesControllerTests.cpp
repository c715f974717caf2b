#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UnsavedNotes.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoCore/Dates/CalendarKit.h"
#include "Support/ExecuteSql.h"
#include "Support/SmallDisk.h"
#include "Support/WriteLock.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QMimeData>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using Purge = NotesController::Purge;

class NotesControllerTest : public PageTest::PageFixture {
protected:
    void SetUp() override { model->setTimeZoneIdentifier("Asia/Dubai"); }

    void sql(const char* statement) { MirvoTest::executeSql(path, statement); }
    /// Counts every UPDATE of a notes row from now on; read with `writes()`.
    void countWrites() {
        sql("CREATE TABLE writes (id INTEGER);"
            "CREATE TRIGGER counted AFTER UPDATE ON notes BEGIN INSERT INTO writes VALUES (NEW.id); END;");
    }
    int writes(std::optional<std::int64_t> id = std::nullopt) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const std::string query = id ? "SELECT COUNT(*) FROM writes WHERE id = " + std::to_string(*id) + ";"
                                     : std::string("SELECT COUNT(*) FROM writes;");
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr);
        int count = -1;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            count = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return count;
    }
    void refuseWrites() {
        sql("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON notes BEGIN SELECT RAISE(ABORT, 'refused'); END;"
            "CREATE TRIGGER refuseInsert BEFORE INSERT ON notes BEGIN SELECT RAISE(ABORT, 'refused'); END;"
            "CREATE TRIGGER refuseDelete BEFORE DELETE ON notes BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }
    void allowWrites() {
        sql("DROP TRIGGER refuseUpdate; DROP TRIGGER refuseInsert; DROP TRIGGER refuseDelete;");
    }

    Calendar calendar() const { return model->calendar(); }
    Instant today() const { return CalendarKit::startOfDay(scheduler->now(), calendar()); }
    Instant daysAgo(int days, double seconds = 3600) const {
        return *calendar().adding(Calendar::Unit::day, -days, today()) + seconds;
    }

    /// A stored live note whose text is `text`, changed at `updated`.
    Note add(const std::string& text, Instant updated, bool pinned = false) {
        return *store->createNote(Note(0, {NoteBlock::text(text)}, updated, updated, pinned, std::nullopt));
    }
    Note add(const std::string& text) { return add(text, scheduler->now() - 60); }

    static std::string titleOf(const Note& note) { return note.title(); }
    std::vector<std::string> listedTitles(const NotesController& notes) {
        std::vector<std::string> titles;
        for (const std::int64_t id : notes.list().visibleOrder()) {
            titles.push_back(notes.list().listed(id)->title());
        }
        return titles;
    }
    /// Types `text` as the open note's first block, as a block editor publishes it.
    static void type(NotesController& notes, const std::string& text) {
        const Note& draft = *notes.draft().note();
        notes.draft().updateBlock(draft.blocks.front().id, draft.id,
                                  NoteBlock(draft.blocks.front().id, RichText(text)));
    }
    /// A block operation: a step, then the change.
    static void addParagraph(NotesController& notes, const std::string& text) {
        notes.draft().recordStep();
        Note changed = *notes.draft().note();
        changed.blocks.push_back(NoteBlock::text(text));
        notes.draft().stamp(changed);
    }
    static std::string storedText(Store& store, std::int64_t id) {
        return store.note(id)->blocks.front().textValue();
    }
};

TEST_F(NotesControllerTest, EveryNoteFallsInItsDateGroupPinnedFirst) {
    const auto fields = *calendar().fields(scheduler->now());
    const Instant otherYear = *calendar().date(fields.year - 1, 2, 10, 12);
    const Instant otherYearSameMonth = *calendar().date(fields.year - 2, 2, 11, 12);
    const Instant thisYear = *calendar().date(fields.year, 1, 10, 12); // the clock stands in June
    struct Case {
        const char* text;
        Instant updated;
        bool pinned;
    };
    const std::vector<Case> cases = {
        {"future", scheduler->now() + 86400 * 3, false},
        {"now", scheduler->now() - 5, false},
        {"yesterday 00:01", daysAgo(1, 60), false},
        {"seven", daysAgo(7), false},
        {"eight", daysAgo(8), false},
        {"thirty", daysAgo(30), false},
        {"thirty-one", daysAgo(31), false},
        {"january", thisYear, false},
        {"last year", otherYear, false},
        {"two years ago", otherYearSameMonth, false},
        {"old but pinned", otherYear, true},
    };
    for (const Case& c : cases) {
        add(c.text, c.updated, c.pinned);
    }
    NotesController notes(*model, scheduler);
    notes.list().load(false);

    const QString thirtyOneMonth =
        toQString(CalendarKit::monthLong()[static_cast<std::size_t>(calendar().fields(daysAgo(31))->month)]);
    const QString february = toQString(CalendarKit::monthLong()[2]);
    const std::vector<std::pair<QString, std::vector<std::string>>> expected = {
        {"Pinned", {"old but pinned"}},
        {"Today", {"future", "now"}},
        {"Yesterday", {"yesterday 00:01"}},
        {"Previous 7 Days", {"seven"}},
        {"Previous 30 Days", {"eight", "thirty"}},
        {thirtyOneMonth, {"thirty-one"}},
        {toQString(CalendarKit::monthLong()[1]), {"january"}},
        {february + QStringLiteral(" %1").arg(fields.year - 1), {"last year"}},
        {february + QStringLiteral(" %1").arg(fields.year - 2), {"two years ago"}},
    };
    const auto groups = notes.list().groupedNotes();
    ASSERT_EQ(groups.size(), expected.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].title, expected[i].first) << i;
        std::vector<std::string> titles;
        for (const std::size_t index : groups[i].members) {
            titles.push_back(notes.list().notes()[index].title());
        }
        EXPECT_EQ(titles, expected[i].second) << i;
    }
    // Fixed titles are translated for display; month titles already are in the interface's names.
    EXPECT_EQ(groups[1].shownTitle(), Loc::t("Today"));
    EXPECT_FALSE(groups[7].translatable);
    EXPECT_EQ(groups[7].shownTitle(), groups[7].title);
}

TEST_F(NotesControllerTest, WithoutPinnedNotesThereIsNoPinnedGroupAndTheTrashHasOneGroup) {
    add("a");
    const Note b = add("b");
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    ASSERT_EQ(notes.list().groupedNotes().size(), 1u);
    EXPECT_EQ(notes.list().groupedNotes()[0].title, "Today");

    store->moveNoteToTrash(b.id, scheduler->now());
    notes.enterTrash();
    ASSERT_EQ(notes.list().groupedNotes().size(), 1u);
    EXPECT_EQ(notes.list().groupedNotes()[0].title, "Recently deleted");
    store->restoreNote(b.id);
    notes.list().load(false);
    EXPECT_TRUE(notes.list().groupedNotes().empty());
    EXPECT_EQ(notes.list().emptyTitle(), "The Trash is empty");
}

TEST_F(NotesControllerTest, CtrlAndShiftClicksFollowTheAnchor) {
    // Listed newest first: e d c b a.
    std::vector<std::int64_t> id;
    for (const char* text : {"a", "b", "c", "d", "e"}) {
        id.push_back(add(text, scheduler->now() - 100 + static_cast<double>(id.size())).id);
    }
    const std::int64_t a = id[0], b = id[1], c = id[2], d = id[3], e = id[4];
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    ASSERT_EQ(notes.list().selectedID(), e);
    EXPECT_TRUE(notes.list().selectedIDs().empty());
    EXPECT_EQ(notes.list().selection().size(), 1u); // the open note alone

    using Set = std::set<std::int64_t>;
    notes.list().select(d);
    notes.list().extendSelectionThrough(b);
    EXPECT_EQ(notes.list().selectedIDs(), (Set{d, c, b}));
    EXPECT_EQ(notes.list().selectedID(), b);
    notes.list().extendSelectionThrough(e); // pivots on the same anchor
    EXPECT_EQ(notes.list().selectedIDs(), (Set{e, d}));
    EXPECT_EQ(notes.list().anchorID(), d);

    notes.list().extendSelectionToggling(a);
    EXPECT_EQ(notes.list().selectedIDs(), (Set{e, d, a}));
    EXPECT_EQ(notes.list().selectedID(), a);
    notes.list().extendSelectionToggling(a); // the open note leaves: the first remaining in list order opens
    EXPECT_EQ(notes.list().selectedIDs(), (Set{e, d}));
    EXPECT_EQ(notes.list().selectedID(), e);
    EXPECT_EQ(notes.list().anchorID(), a);
    std::vector<std::int64_t> order;
    for (const Note& note : notes.list().selection()) {
        order.push_back(note.id);
    }
    EXPECT_EQ(order, (std::vector<std::int64_t>{e, d}));

    notes.list().select(c);
    notes.list().extendSelectionToggling(c); // the last selected note stays
    EXPECT_EQ(notes.list().selectedIDs(), (Set{c}));
    EXPECT_TRUE(notes.list().isHighlighted(c));
    EXPECT_FALSE(notes.list().isInMultipleSelection(c));
}

TEST_F(NotesControllerTest, ShiftClickWithoutAnAnchorStartsAtTheOpenNote) {
    const Note a = add("a", scheduler->now() - 30);
    const Note b = add("b", scheduler->now() - 20);
    const Note c = add("c", scheduler->now() - 10);
    NotesController notes(*model, scheduler);
    notes.list().load(false); // c is open, nothing is anchored
    ASSERT_FALSE(notes.list().anchorID());
    notes.list().extendSelectionThrough(a.id);
    EXPECT_EQ(notes.list().selectedIDs(), (std::set<std::int64_t>{a.id, b.id, c.id}));
    EXPECT_EQ(notes.list().selectedID(), a.id);
    EXPECT_FALSE(notes.list().anchorID());
}

TEST_F(NotesControllerTest, SteadyTypingIsWrittenEverySecondAndTheLastChangeAfterThePause) {
    const Note note = add("start");
    countWrites();
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    // Ten seconds of edits 0.1 s apart: never a pause of 0.6 s, yet the store is never more than the
    // longest wait behind.
    std::string text = "start";
    std::vector<std::string> typed{text};
    for (int i = 0; i < 100; ++i) {
        text += "x";
        type(notes, text);
        typed.push_back(text);
        scheduler->advance(0.1);
        const std::string stored = storedText(*store, note.id);
        const auto written = std::find(typed.begin(), typed.end(), stored);
        ASSERT_NE(written, typed.end()) << i;
        const auto behind = typed.end() - written - 1;
        EXPECT_LE(double(behind) * 0.1, NoteDraft::longestSaveDelay + 1e-9) << i;
    }
    EXPECT_GE(writes(), 9);
    EXPECT_LE(writes(), 11);
    const int during = writes();
    scheduler->advance(0.61);
    EXPECT_EQ(storedText(*store, note.id), text);
    EXPECT_EQ(notes.list().listed(note.id)->title(), text); // the row shows the change
    EXPECT_LE(writes(), during + 1);
    const int after = writes();
    scheduler->advance(5);
    EXPECT_EQ(writes(), after);
}

TEST_F(NotesControllerTest, ASingleChangeIsStillWrittenOnlyAfterThePause) {
    const Note note = add("start");
    countWrites();
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    type(notes, "start, and one edit");
    scheduler->advance(0.59);
    EXPECT_EQ(writes(), 0);
    scheduler->advance(0.02);
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(storedText(*store, note.id), "start, and one edit");
}

TEST_F(NotesControllerTest, OpeningAnotherNoteWritesTheFirstAtOnceAndAnUnchangedEditIsNoChange) {
    const Note first = add("first", scheduler->now() - 10);
    const Note second = add("second", scheduler->now() - 20);
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    type(notes, "first, edited");
    scheduler->advance(0.2);
    notes.list().select(second.id);
    EXPECT_EQ(storedText(*store, first.id), "first, edited");
    EXPECT_EQ(notes.list().listed(first.id)->title(), "first, edited");

    // Publishing the block as it is changes nothing and schedules nothing.
    const Instant before = notes.draft().note()->updatedAt;
    type(notes, "second");
    EXPECT_FALSE(notes.draft().hasPendingSave());
    EXPECT_EQ(notes.draft().note()->updatedAt, before);
}

TEST_F(NotesControllerTest, ALateEditOfANoteNoLongerOpenGoesStraightToTheStore) {
    const Note first = add("first", scheduler->now() - 10);
    const Note second = add("second", scheduler->now() - 20);
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    const Uuid block = notes.draft().note()->blocks.front().id;
    notes.list().select(second.id);
    notes.draft().updateBlock(block, first.id, NoteBlock(block, RichText("first, late")));
    EXPECT_EQ(storedText(*store, first.id), "first, late");
    EXPECT_EQ(notes.list().listed(first.id)->title(), "first, late");
    EXPECT_EQ(notes.draft().note()->id, second.id);
}

TEST_F(NotesControllerTest, UndoAndRedoMoveWholeNoteSnapshotsAndKeepThePin) {
    const Note note = add("note");
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    notes.draft().undo(); // nothing to undo: no message
    notes.draft().redo();
    EXPECT_FALSE(notes.flash().text());

    for (int i = 1; i <= 61; ++i) {
        addParagraph(notes, "p" + std::to_string(i));
    }
    EXPECT_EQ(notes.draft().past().size(), 60u);
    for (int i = 0; i < 60; ++i) {
        notes.draft().undo();
    }
    // The 61st step dropped the oldest: the first paragraph stays.
    EXPECT_EQ(notes.draft().note()->blocks.size(), 2u);
    EXPECT_EQ(notes.flash().text(), "Undone");
    EXPECT_EQ(store->note(note.id)->blocks.size(), 2u); // written at once
    notes.draft().undo();
    EXPECT_EQ(notes.draft().note()->blocks.size(), 2u);

    notes.draft().redo();
    EXPECT_EQ(notes.draft().note()->blocks.size(), 3u);
    EXPECT_EQ(notes.flash().text(), "Redone");

    // Pinning after an edit survives undoing the edit.
    notes.togglePin(note.id);
    EXPECT_TRUE(notes.draft().note()->pinned);
    notes.draft().undo();
    EXPECT_TRUE(notes.draft().note()->pinned);
    EXPECT_TRUE(store->note(note.id)->pinned);
    EXPECT_EQ(notes.draft().note()->blocks.size(), 2u);

    // A new step after an undo leaves nothing to redo.
    ASSERT_FALSE(notes.draft().future().empty());
    addParagraph(notes, "new");
    EXPECT_TRUE(notes.draft().future().empty());
}

TEST_F(NotesControllerTest, OpeningAnotherNoteEmptiesTheHistoryButOpeningTheSameDoesNot) {
    const Note a = add("a", scheduler->now() - 10);
    const Note b = add("b", scheduler->now() - 20);
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    addParagraph(notes, "x");
    notes.list().select(a.id);
    EXPECT_EQ(notes.draft().past().size(), 1u);
    notes.list().select(b.id);
    EXPECT_TRUE(notes.draft().past().empty());
    notes.draft().undo();
    EXPECT_FALSE(notes.flash().text());
}

// A note read from the Trash while steps of its live days are still on the history (the same note
// opened again keeps them): neither direction changes it, in the page or in the store.
TEST_F(NotesControllerTest, UndoAndRedoChangeNothingInANoteInTheTrash) {
    const struct {
        const char* name;
        void (NoteDraft::*travel)();
    } directions[] = {{"undo", &NoteDraft::undo}, {"redo", &NoteDraft::redo}};
    for (const auto& direction : directions) {
        SCOPED_TRACE(direction.name);
        const Note live = add("note");
        NotesController notes(*model, scheduler);
        notes.list().load(false);
        ASSERT_EQ(notes.draft().note()->id, live.id);
        addParagraph(notes, "one");
        addParagraph(notes, "two");
        notes.draft().undo();   // a step each way
        scheduler->advance(10); // the flash of that undo is gone
        ASSERT_FALSE(notes.draft().past().empty());
        ASSERT_FALSE(notes.draft().future().empty());

        ASSERT_TRUE(store->moveNoteToTrash(live.id, scheduler->now()));
        const Note trashed = *store->note(live.id);
        notes.draft().open(trashed);
        ASSERT_FALSE(notes.draft().liveNoteOpen());
        (notes.draft().*direction.travel)();
        EXPECT_EQ(*notes.draft().note(), trashed);
        EXPECT_EQ(*store->note(live.id), trashed);
        EXPECT_FALSE(notes.flash().text());
        ASSERT_TRUE(store->deleteNote(live.id));
    }
}

TEST_F(NotesControllerTest, AFlashNeverClearsANewerOne) {
    NotesController notes(*model, scheduler);
    notes.flash().show("first");
    scheduler->advance(1.0);
    notes.flash().show("second");
    scheduler->advance(1.0); // the first one's time is up
    EXPECT_EQ(notes.flash().text(), "second");
    scheduler->advance(0.39);
    EXPECT_EQ(notes.flash().text(), "second");
    scheduler->advance(0.02);
    EXPECT_FALSE(notes.flash().text());
}

TEST_F(NotesControllerTest, MovingThreeNotesOffersUndoForEightSecondsAndUndoBringsThemBack) {
    std::vector<std::int64_t> id;
    for (const char* text : {"a", "b", "c", "d"}) {
        id.push_back(add(text, scheduler->now() - 100 + static_cast<double>(id.size())).id);
    }
    NotesController notes(*model, scheduler);
    notes.list().load(false); // d c b a
    notes.list().select(id[3]);
    notes.list().extendSelectionThrough(id[1]);
    notes.moveSelectionToTrash();
    EXPECT_EQ(notes.flash().text(), "Moved 3 notes to Trash");
    EXPECT_EQ(notes.flash().trashed(), (std::vector<std::int64_t>{id[3], id[2], id[1]}));
    EXPECT_EQ(notes.list().trashCount(), 3);
    EXPECT_EQ(notes.list().selectedID(), id[0]);
    EXPECT_TRUE(notes.list().selectedIDs().empty());
    EXPECT_TRUE(notes.draft().past().empty());
    scheduler->advance(7.9);
    EXPECT_EQ(notes.flash().text(), "Moved 3 notes to Trash");
    EXPECT_FALSE(notes.flash().trashed().empty());

    notes.undoTrash();
    EXPECT_EQ(notes.flash().text(), "3 notes restored");
    EXPECT_TRUE(notes.flash().trashed().empty());
    EXPECT_EQ(notes.list().trashCount(), 0);
    EXPECT_EQ(notes.list().selectedID(), id[3]);
    EXPECT_EQ(notes.list().selectedIDs(), std::set<std::int64_t>{id[3]});
    EXPECT_EQ(notes.list().notes().size(), 4u);
    scheduler->advance(1.41);
    EXPECT_FALSE(notes.flash().text());
}

TEST_F(NotesControllerTest, AnotherMessageTakesTheUndoAwayAndTheOfferEndsAfterEightSeconds) {
    const Note a = add("a", scheduler->now() - 10);
    add("b", scheduler->now() - 20);
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    notes.moveSelectionToTrash();
    EXPECT_EQ(notes.flash().text(), "Moved to Trash");
    scheduler->advance(2);
    notes.copyOpenNote(NotesController::CopyFormat::rich);
    EXPECT_EQ(notes.flash().text(), "Note copied");
    EXPECT_TRUE(notes.flash().trashed().empty());
    notes.undoTrash(); // nothing left to undo
    EXPECT_EQ(notes.list().trashCount(), 1);
    scheduler->advance(1.41);
    EXPECT_FALSE(notes.flash().text());

    notes.enterTrash();
    notes.restoreSelected();
    notes.list().select(a.id);
    notes.moveSelectionToTrash();
    scheduler->advance(8.01);
    EXPECT_FALSE(notes.flash().text());
    EXPECT_TRUE(notes.flash().trashed().empty());
}

TEST_F(NotesControllerTest, RestoringTheLastTrashedNoteLeavesTheTrash) {
    const Note live = add("live", scheduler->now() - 50);
    std::vector<std::int64_t> trashed;
    for (const char* text : {"t1", "t2", "t3"}) {
        trashed.push_back(add(text).id);
        store->moveNoteToTrash(trashed.back(), scheduler->now() - 10 + static_cast<double>(trashed.size()));
    }
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    notes.enterTrash();
    EXPECT_TRUE(notes.list().showingTrash());
    EXPECT_EQ(notes.list().notes().size(), 3u);
    EXPECT_FALSE(notes.draft().liveNoteOpen());

    notes.restoreSelected(); // the open one of three
    EXPECT_EQ(notes.flash().text(), "Restored to Notes");
    EXPECT_TRUE(notes.list().showingTrash());
    EXPECT_EQ(notes.list().notes().size(), 2u);

    notes.list().select(notes.list().notes()[0].id);
    notes.list().extendSelectionToggling(notes.list().notes()[1].id);
    const std::int64_t first = notes.list().selection().front().id;
    notes.restoreSelected();
    EXPECT_EQ(notes.flash().text(), "2 notes restored to Notes");
    EXPECT_FALSE(notes.list().showingTrash());
    EXPECT_EQ(notes.list().selectedID(), first);
    EXPECT_EQ(notes.list().notes().size(), 4u);
    EXPECT_NE(notes.list().selectedID(), live.id);
}

TEST_F(NotesControllerTest, PermanentDeletionAsksFirstAndCountsWhatWent) {
    const std::vector<std::pair<Purge, QString>> titles = {
        {Purge{Purge::Kind::everything, {}, 1}, "Permanently delete 1 note?"},
        {Purge{Purge::Kind::everything, {}, 4}, "Permanently delete 4 notes?"},
        {Purge{Purge::Kind::selection, {7}, 0}, "Delete this note permanently?"},
        {Purge{Purge::Kind::selection, {7, 9}, 0}, "Permanently delete 2 notes?"},
    };
    for (const auto& [purge, title] : titles) {
        EXPECT_EQ(purge.title(), title);
    }
    EXPECT_EQ((Purge{Purge::Kind::selection, {4, 7}, 0}.id()), "some-[4, 7]");
    EXPECT_EQ((Purge{Purge::Kind::everything, {}, 3}.id()), "all-3");
    EXPECT_EQ((Purge{Purge::Kind::everything, {}, 3}.confirmLabel()), "Empty Trash");

    std::vector<std::int64_t> id;
    for (const char* text : {"a", "b", "c"}) {
        id.push_back(add(text, scheduler->now() - 100 + static_cast<double>(id.size())).id);
        store->moveNoteToTrash(id.back(), scheduler->now() - 10 + static_cast<double>(id.size()));
    }
    NotesController notes(*model, scheduler);
    notes.enterTrash();
    notes.list().select(notes.list().notes()[0].id);
    notes.list().extendSelectionThrough(notes.list().notes()[1].id);
    notes.askToPurgeSelection();
    ASSERT_TRUE(notes.purge());
    EXPECT_EQ(notes.purge()->title(), "Permanently delete 2 notes?");
    notes.cancelPurge();
    EXPECT_FALSE(notes.purge());

    notes.askToPurgeSelection();
    store->restoreNote(notes.purge()->ids[1]); // no longer in the Trash: skipped, not counted
    notes.carryOut(*notes.purge());
    EXPECT_EQ(notes.flash().text(), "Deleted permanently");
    EXPECT_FALSE(notes.purge());
    EXPECT_TRUE(notes.list().showingTrash());
    EXPECT_EQ(notes.list().trashCount(), 1);

    notes.askToEmptyTrash();
    EXPECT_EQ(notes.purge()->title(), "Permanently delete 1 note?");
    notes.carryOut(*notes.purge());
    EXPECT_EQ(notes.flash().text(), QStringLiteral("Trash emptied \u2014 1 note deleted"));
    EXPECT_EQ(notes.list().trashCount(), 0);
    notes.askToEmptyTrash(); // nothing to empty
    EXPECT_FALSE(notes.purge());
}

TEST_F(NotesControllerTest, CopiesPutTheRightFlavoursOnTheClipboard) {
    Note table(0, {NoteBlock::text("Sums"), NoteBlock::table(GridTable({"Item", "Price"}, {{"Tea", "3"}}))},
               scheduler->now() - 10, scheduler->now() - 10, false, std::nullopt);
    const Note first = *store->createNote(table);
    const Note second = add("second\nline", scheduler->now() - 20);
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    notes.list().select(first.id);
    notes.list().extendSelectionToggling(second.id);
    notes.copySelected();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    EXPECT_EQ(data->html(), toQString(first.html() + "<hr>" + second.html()));
    EXPECT_EQ(data->text(), toQString(first.plainText() + "\n\n\u2014\u2014\u2014\n\n" + second.plainText()));
    EXPECT_EQ(notes.flash().text(), "2 notes copied");

    struct Case {
        NotesController::CopyFormat format;
        std::string text;
        const char* flash;
    };
    const Note& open = *notes.draft().note(); // the second note, opened by the Ctrl-click
    for (const Case& c : {Case{NotesController::CopyFormat::markdown, open.markdown(), "Markdown copied"},
                          Case{NotesController::CopyFormat::plain, open.plainText(), "Text copied"}}) {
        notes.copyOpenNote(c.format);
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        EXPECT_EQ(copied->formats(), QStringList{QStringLiteral("text/plain")}) << c.flash;
        EXPECT_EQ(copied->text(), toQString(c.text));
        EXPECT_EQ(notes.flash().text(), c.flash);
    }
}

TEST_F(NotesControllerTest, PinningASelectionCountsEveryNoteButWritesOnlyThoseThatChange) {
    const Note pinned = add("pinned", scheduler->now() - 10, true);
    const Note loose = add("loose", scheduler->now() - 20);
    countWrites();
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    notes.list().select(pinned.id);
    notes.list().extendSelectionToggling(loose.id);
    notes.setPinned(true);
    EXPECT_EQ(notes.flash().text(), "Pinned 2");
    EXPECT_EQ(writes(pinned.id), 0);
    EXPECT_EQ(writes(loose.id), 1);
    EXPECT_TRUE(notes.draft().note()->pinned);
    EXPECT_EQ(notes.list().groupedNotes().size(), 1u);

    // Pinning keeps the change time, so unpinning returns the note to its date group.
    const Instant before = store->note(loose.id)->updatedAt;
    notes.setPinned(false);
    EXPECT_EQ(notes.flash().text(), "Unpinned 2");
    EXPECT_EQ(store->note(loose.id)->updatedAt, before);
    EXPECT_EQ(notes.list().groupedNotes()[0].title, "Today");
}

TEST_F(NotesControllerTest, NewNoteAndDuplicateOpenAFreshNoteWithoutHistory) {
    const Note old = add("old", scheduler->now() - 10, true);
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    addParagraph(notes, "more");
    notes.list().setSearch("old");
    notes.newNote();
    EXPECT_TRUE(notes.list().search().isEmpty()); // the new note is listed
    ASSERT_TRUE(notes.draft().note());
    EXPECT_EQ(notes.draft().note()->title(), "New Note");
    EXPECT_DOUBLE_EQ(notes.draft().note()->createdAt, scheduler->now());
    EXPECT_TRUE(notes.draft().past().empty());
    const std::int64_t fresh = *notes.list().selectedID();
    notes.moveSelectionToTrash(); // Delete acts on the new note
    EXPECT_TRUE(store->note(fresh)->deletedAt.has_value());
    EXPECT_FALSE(store->note(old.id)->deletedAt);

    scheduler->advance(30);
    notes.duplicate(old.id);
    EXPECT_EQ(notes.flash().text(), "Duplicated");
    EXPECT_NE(notes.list().selectedID(), old.id);
    EXPECT_FALSE(notes.draft().note()->pinned);
    EXPECT_DOUBLE_EQ(notes.draft().note()->updatedAt, scheduler->now());
    EXPECT_EQ(notes.draft().note()->blocks, store->note(old.id)->blocks);

    // New note from the Trash leaves it.
    notes.enterTrash();
    notes.newNote();
    EXPECT_FALSE(notes.list().showingTrash());
    EXPECT_EQ(notes.draft().note()->title(), "New Note");
}

TEST_F(NotesControllerTest, SearchNarrowsTheListAndKeepsTheOpenNoteWhileItMatches) {
    const Note apple = add("apple", scheduler->now() - 10);
    const Note pear = add("pear", scheduler->now() - 20);
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    notes.list().select(pear.id);
    addParagraph(notes, "crumble");
    notes.list().setSearch("PEA");
    EXPECT_EQ(notes.list().notes().size(), 1u);
    EXPECT_EQ(notes.list().selectedID(), pear.id);
    EXPECT_EQ(notes.draft().past().size(), 1u);
    notes.list().setSearch("app");
    EXPECT_EQ(notes.list().selectedID(), apple.id);
    EXPECT_TRUE(notes.draft().past().empty());
    notes.list().setSearch("zzz");
    EXPECT_FALSE(notes.draft().note());
    EXPECT_EQ(notes.list().emptyTitle(), "No matches");
    notes.list().setSearch("  ");
    EXPECT_EQ(notes.list().notes().size(), 2u);
}

TEST_F(NotesControllerTest, AStoreThatRefusesWritesSaysSoAndLosesNothing) {
    const Note a = add("a", scheduler->now() - 10);
    const Note b = add("b", scheduler->now() - 20);
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    refuseWrites();

    type(notes, "a, edited");
    scheduler->advance(0.61);
    EXPECT_EQ(notes.flash().text(), "Could not save the note");
    EXPECT_TRUE(notes.flash().failed());
    EXPECT_TRUE(notes.list().listed(a.id)->title() == "a, edited");
    scheduler->advance(1.41);
    type(notes, "a, edited again");
    scheduler->advance(0.61);
    EXPECT_FALSE(notes.flash().text()); // said once while the store keeps refusing

    struct Case {
        const char* name;
        std::function<void()> command;
        QString flash;
    };
    const std::vector<Case> cases = {
        {"pin", [&] { notes.togglePin(b.id); }, "Could not change the pin"},
        {"pin several", [&] { notes.setPinned(true); }, "Could not change the pin"},
        {"new", [&] { notes.newNote(); }, "Could not make a new note"},
        {"duplicate", [&] { notes.duplicate(b.id); }, "Could not duplicate the note"},
        {"trash", [&] { notes.moveSelectionToTrash(); }, "Could not move the note to the Trash"},
    };
    for (const Case& c : cases) {
        notes.flash().show("before", 1);
        c.command();
        EXPECT_EQ(notes.flash().text(), c.flash) << c.name;
        EXPECT_TRUE(notes.flash().failed()) << c.name;
        EXPECT_TRUE(notes.flash().trashed().empty()) << c.name;
    }
    EXPECT_EQ(store->noteCount(), 2);
    EXPECT_FALSE(store->note(b.id)->pinned);

    // The edit waited; once the store takes writes again the next save writes it.
    allowWrites();
    notes.list().select(b.id);
    EXPECT_EQ(storedText(*store, a.id), "a, edited again");
}

TEST_F(NotesControllerTest, AFullDiskKeepsTheChangeAndWritesItAsSoonAsThereIsRoomAgain) {
    QTemporaryDir mountPoint;
    MirvoTest::SmallDisk disk(mountPoint.path(), 4096);
    if (!disk.mounted()) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    auto small = std::make_shared<Store>(std::filesystem::path(QFile::encodeName(disk.path()).toStdString()) /
                                         "mirvo.sqlite");
    ASSERT_TRUE(small->isPersistent());
    AppModel onSmallDisk(small, scheduler);
    const Note note = *small->createNote(
        Note(0, {NoteBlock::text("before")}, scheduler->now(), scheduler->now(), false, std::nullopt));
    std::string typed;
    while (typed.size() < 100'000) {
        typed += "A line typed while the disk was full. ";
    }
    {
        NotesController notes(onSmallDisk, scheduler);
        notes.list().load(false);
        disk.fill();
        type(notes, typed);
        scheduler->advance(NoteDraft::saveDelay + 0.01);
        EXPECT_EQ(notes.flash().text(), "Could not save the note");
        EXPECT_EQ(storedText(*small, note.id), "before");
        EXPECT_THAT(onSmallDisk.unsavedNotes().reason().toStdString(), testing::HasSubstr("full"));
        scheduler->advance(5 * UnsavedNotes::retryInterval);
        EXPECT_EQ(storedText(*small, note.id), "before");
    }
    // The page went away meanwhile; the change did not.
    ASSERT_FALSE(onSmallDisk.unsavedNotes().isEmpty());
    disk.makeRoom();
    scheduler->advance(UnsavedNotes::retryInterval);
    EXPECT_TRUE(storedText(*small, note.id) == typed) << onSmallDisk.unsavedNotes().reason().toStdString();
    EXPECT_TRUE(onSmallDisk.unsavedNotes().isEmpty());
    EXPECT_EQ(scheduler->pendingCount(), 0u);
}

// Another program holds the database's write lock (the sqlite3 shell in a transaction of its own): the
// save finds the file busy after a moment's wait, and the change is kept and tried again every second
// without a word, since such a lock is usually let go soon. Only when it lasts is the failure said; once
// the lock goes, the next try writes the change and the page says so.
TEST_F(NotesControllerTest, ANoteSavedWhileAnotherProgramHoldsTheDatabaseIsKeptAndWrittenOnceItLetsGo) {
    const Note note = add("before");
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    MirvoTest::WriteLock lock(path);
    if (!lock.held()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    type(notes, "typed while it was locked");
    scheduler->advance(NoteDraft::saveDelay + 0.01);
    EXPECT_FALSE(notes.flash().text());
    EXPECT_FALSE(model->unsavedNotes().isEmpty());
    EXPECT_THAT(model->unsavedNotes().reason().toStdString(), testing::HasSubstr("locked"));
    EXPECT_EQ(storedText(*store, note.id), "before"); // still read while the other program writes

    // Half a second between the tries, so no try falls on the moment the clock is moved to.
    scheduler->advance((UnsavedNotes::quietRetries - 1) * UnsavedNotes::retryInterval + 0.5);
    EXPECT_FALSE(notes.flash().text());
    scheduler->advance(UnsavedNotes::retryInterval);
    EXPECT_EQ(notes.flash().text(), "Could not save the note");
    EXPECT_TRUE(notes.flash().failed());

    lock.release();
    scheduler->advance(UnsavedNotes::retryInterval);
    EXPECT_EQ(storedText(*store, note.id), "typed while it was locked");
    EXPECT_TRUE(model->unsavedNotes().isEmpty());
    EXPECT_EQ(notes.flash().text(), "Saved");
}

TEST_F(NotesControllerTest, TheRecoveryFileHoldsEveryRefusedNoteAndIsTheUsersAlone) {
    const Note a = add("Groceries");
    const Note b = add("Budget");
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    refuseWrites();
    Note changedA = a;
    changedA.blocks = {NoteBlock::text("Groceries\nmilk, eggs"),
                       NoteBlock::table(GridTable({"Item", "Price"}, {{"Tea", "3"}}))};
    EXPECT_FALSE(model->unsavedNotes().write(changedA));
    Note changedB = b;
    changedB.blocks = {NoteBlock::text("Budget\nrent 900")};
    EXPECT_FALSE(model->unsavedNotes().write(changedB));
    EXPECT_EQ(scheduler->pendingCount(), 1u); // one retry for both

    const UnsavedNotes::Recovery recovery =
        model->unsavedNotes().writeRecovery(folder.path(), "mirvo.sqlite");
    ASSERT_TRUE(recovery.path) << recovery.error.toStdString();
    EXPECT_EQ(QFileInfo(*recovery.path).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    // Named after the moment the scheduler gives, in the system's zone.
    EXPECT_EQ(
        QFileInfo(*recovery.path).fileName(),
        QStringLiteral("Mirvo Oskel recovered notes %1.txt")
            .arg(QDateTime::fromSecsSinceEpoch(qint64(scheduler->now())).toString("yyyy-MM-dd HH.mm.ss")));
    QFile file(*recovery.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("=== Groceries ===\n\nGroceries\nmilk, eggs\n\nItem\tPrice\nTea\t3\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("=== Budget ===\n\nBudget\nrent 900\n")) << text.toStdString();
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    // A folder that cannot take the file says why.
    const UnsavedNotes::Recovery nowhere =
        model->unsavedNotes().writeRecovery(folder.filePath("missing/folder"), "mirvo.sqlite");
    EXPECT_FALSE(nowhere.path);
    EXPECT_FALSE(nowhere.error.isEmpty());

    allowWrites();
    scheduler->advance(UnsavedNotes::retryInterval);
    EXPECT_TRUE(model->unsavedNotes().isEmpty());
    EXPECT_EQ(store->note(b.id)->blocks.front().textValue(), "Budget\nrent 900");
}

TEST_F(NotesControllerTest, TheTrashReportsRefusedRestoresAndDeletions) {
    const Note a = add("a");
    store->moveNoteToTrash(a.id, scheduler->now());
    NotesController notes(*model, scheduler);
    notes.enterTrash();
    refuseWrites();
    notes.restoreSelected();
    EXPECT_EQ(notes.flash().text(), "Could not restore from the Trash");
    EXPECT_TRUE(notes.list().showingTrash());
    notes.askToPurgeSelection();
    notes.carryOut(*notes.purge());
    EXPECT_EQ(notes.flash().text(), "Could not delete the note permanently");
    notes.askToEmptyTrash();
    notes.carryOut(*notes.purge());
    EXPECT_EQ(notes.flash().text(), "Could not empty the Trash");
    EXPECT_EQ(notes.list().trashCount(), 1);
}

TEST_F(NotesControllerTest, LeavingThePageWritesAPendingChange) {
    const Note a = add("a");
    {
        NotesController notes(*model, scheduler);
        notes.list().load(false);
        type(notes, "a, typed just before leaving");
    }
    EXPECT_EQ(storedText(*store, a.id), "a, typed just before leaving");
    EXPECT_EQ(scheduler->pendingCount(), 0u);
}

TEST_F(NotesControllerTest, TitlesAndPreviewsAreTheUsersTextOnlyThePlaceholdersAreTranslated) {
    const Note empty = add("");
    const Note today = add("Today\nYesterday");
    const Note single = add("Pinned");
    Note tabled(0, {NoteBlock::table(GridTable({"A", "B"}, {{"1", "2"}}))}, 0, 0, false, std::nullopt);
    EXPECT_EQ(NoteList::shownTitle(empty), Loc::t("New Note"));
    EXPECT_EQ(NoteList::shownPreview(empty), Loc::t("No additional text"));
    EXPECT_EQ(NoteList::shownTitle(today), "Today");
    EXPECT_EQ(NoteList::shownPreview(today), "Yesterday");
    EXPECT_EQ(NoteList::shownPreview(single), Loc::t("No additional text"));
    EXPECT_EQ(NoteList::shownPreview(tabled), Loc::t(toQString(tabled.preview())));
    if (Loc::arabic()) {
        EXPECT_NE(NoteList::shownTitle(empty), "New Note");
        EXPECT_NE(NoteList::shownPreview(tabled), toQString(tabled.preview()));
    }
}

} // namespace
