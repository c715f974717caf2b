// The open note: when its changes are written, undo and redo of whole notes, and a store that refuses,
// fills up or is held by another program, with nothing typed lost.

#include "NotesControllerFixture.h"

namespace {

class NoteDraftTest : public NotesControllerTest {};

TEST_F(NoteDraftTest, SteadyTypingIsWrittenEverySecondAndTheLastChangeAfterThePause) {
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
    EXPECT_EQ(notes.list().listed(note.id)->title, text); // the row shows the change
    EXPECT_LE(writes(), during + 1);
    const int after = writes();
    scheduler->advance(5);
    EXPECT_EQ(writes(), after);
}

TEST_F(NoteDraftTest, ASingleChangeIsStillWrittenOnlyAfterThePause) {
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

TEST_F(NoteDraftTest, OpeningAnotherNoteWritesTheFirstAtOnceAndAnUnchangedEditIsNoChange) {
    const Note first = add("first", scheduler->now() - 10);
    const Note second = add("second", scheduler->now() - 20);
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    type(notes, "first, edited");
    scheduler->advance(0.2);
    notes.list().select(second.id);
    EXPECT_EQ(storedText(*store, first.id), "first, edited");
    EXPECT_EQ(notes.list().listed(first.id)->title, "first, edited");

    // Publishing the block as it is changes nothing and schedules nothing.
    const Instant before = notes.draft().note()->updatedAt;
    type(notes, "second");
    EXPECT_FALSE(notes.draft().hasPendingSave());
    EXPECT_EQ(notes.draft().note()->updatedAt, before);
}

TEST_F(NoteDraftTest, ALateEditOfANoteNoLongerOpenGoesStraightToTheStore) {
    const Note first = add("first", scheduler->now() - 10);
    const Note second = add("second", scheduler->now() - 20);
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    const Uuid block = notes.draft().note()->blocks.front().id;
    notes.list().select(second.id);
    notes.draft().updateBlock(block, first.id, NoteBlock(block, RichText("first, late")));
    EXPECT_EQ(storedText(*store, first.id), "first, late");
    EXPECT_EQ(notes.list().listed(first.id)->title, "first, late");
    EXPECT_EQ(notes.draft().note()->id, second.id);
}

TEST_F(NoteDraftTest, UndoAndRedoMoveWholeNoteSnapshotsAndKeepThePin) {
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

TEST_F(NoteDraftTest, OpeningAnotherNoteEmptiesTheHistoryButOpeningTheSameDoesNot) {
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
TEST_F(NoteDraftTest, UndoAndRedoChangeNothingInANoteInTheTrash) {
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

TEST_F(NoteDraftTest, AStoreThatRefusesWritesSaysSoAndLosesNothing) {
    const Note a = add("a", scheduler->now() - 10);
    const Note b = add("b", scheduler->now() - 20);
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    refuseWrites();

    type(notes, "a, edited");
    scheduler->advance(0.61);
    EXPECT_EQ(notes.flash().text(), "Could not save the note");
    EXPECT_TRUE(notes.flash().failed());
    EXPECT_TRUE(notes.list().listed(a.id)->title == "a, edited");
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

TEST_F(NoteDraftTest, AFullDiskKeepsTheChangeAndWritesItAsSoonAsThereIsRoomAgain) {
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
TEST_F(NoteDraftTest, ANoteSavedWhileAnotherProgramHoldsTheDatabaseIsKeptAndWrittenOnceItLetsGo) {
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

TEST_F(NoteDraftTest, TheRecoveryFileHoldsEveryRefusedNoteAndIsTheUsersAlone) {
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

TEST_F(NoteDraftTest, LeavingThePageWritesAPendingChange) {
    const Note a = add("a");
    {
        NotesController notes(*model, scheduler);
        notes.list().load(false);
        type(notes, "a, typed just before leaving");
    }
    EXPECT_EQ(storedText(*store, a.id), "a, typed just before leaving");
    EXPECT_EQ(scheduler->pendingCount(), 0u);
}

} // namespace
