// What the notes controller does with the selection: the Trash and its restores and deletions, copies,
// pins, new and duplicated notes.

#include "NotesControllerFixture.h"

namespace {

// The one environment of the controller's suites (NoteListTests.cpp, NoteDraftTests.cpp, NoteFlashTests.cpp).
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

TEST_F(NotesControllerTest, RestoringTheLastTrashedNoteLeavesTheTrash) {
    const Note live = add("live", scheduler->now() - 50);
    std::vector<std::int64_t> trashed;
    for (const char* text : {"t1", "t2", "t3"}) {
        trashed.push_back(add(text).id);
        // The size is read after the push, so the three notes go to the Trash at 9, 8 and 7
        // seconds before now. Distinct times keep ties out of the order.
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
    // Taken before the restore, because restoring the last two notes swaps the listed notes from
    // the Trash to the live ones. The selection must stay on this restored note and not jump to
    // the live one.
    const std::int64_t first = notes.list().selection().front().id;
    notes.restoreSelected();
    EXPECT_EQ(notes.flash().text(), "2 notes restored to Notes");
    EXPECT_FALSE(notes.list().showingTrash());
    EXPECT_EQ(notes.list().selectedID(), first);
    // The live note, the one restored first and the two restored together.
    EXPECT_EQ(notes.list().notes().size(), 4u);
    EXPECT_NE(notes.list().selectedID(), live.id);
}

TEST_F(NotesControllerTest, PermanentDeletionAsksFirstAndCountsWhatWent) {
    // A purge of everything takes its number from the third field, a purge of a selection from its
    // list of ids. So {7, 9} with a count of 0 still asks about 2 notes.
    const std::vector<std::pair<Purge, QString>> titles = {
        {Purge{Purge::Kind::everything, {}, 1}, "Permanently delete 1 note?"},
        {Purge{Purge::Kind::everything, {}, 4}, "Permanently delete 4 notes?"},
        {Purge{Purge::Kind::selection, {7}, 0}, "Delete this note permanently?"},
        {Purge{Purge::Kind::selection, {7, 9}, 0}, "Permanently delete 2 notes?"},
    };
    for (const auto& [purge, title] : titles) {
        EXPECT_EQ(purge.title(), title);
    }
    // The id is built from the kind and its contents: the listed ids for a selection, the count
    // for the whole Trash. Two different selections therefore get different ids.
    EXPECT_EQ((Purge{Purge::Kind::selection, {4, 7}, 0}.id()), "some-[4, 7]");
    EXPECT_EQ((Purge{Purge::Kind::everything, {}, 3}.id()), "all-3");
    EXPECT_EQ((Purge{Purge::Kind::everything, {}, 3}.confirmLabel()), "Empty Trash");

    std::vector<std::int64_t> id;
    for (const char* text : {"a", "b", "c"}) {
        // Here the size is read before the push, giving change times of 100, 99 and 98 seconds
        // ago. On the next line the push has already happened, so the deletion times are 9, 8 and
        // 7 seconds ago.
        id.push_back(add(text, scheduler->now() - 100 + static_cast<double>(id.size())).id);
        store->moveNoteToTrash(id.back(), scheduler->now() - 10 + static_cast<double>(id.size()));
    }
    NotesController notes(*model, scheduler);
    notes.enterTrash();
    notes.list().select(notes.list().notes()[0].id);
    notes.list().extendSelectionThrough(notes.list().notes()[1].id);
    // Asking only stores a pending purge for the confirmation to show. Nothing is deleted until
    // carryOut, and cancelPurge drops the pending one.
    notes.askToPurgeSelection();
    ASSERT_TRUE(notes.purge());
    EXPECT_EQ(notes.purge()->title(), "Permanently delete 2 notes?");
    notes.cancelPurge();
    EXPECT_FALSE(notes.purge());

    notes.askToPurgeSelection();
    store->restoreNote(notes.purge()->ids[1]); // no longer in the Trash: skipped, not counted
    notes.carryOut(*notes.purge());
    // Two ids were asked for but one note had left the Trash, so the message is the one for a
    // single note.
    EXPECT_EQ(notes.flash().text(), "Deleted permanently");
    EXPECT_FALSE(notes.purge());
    EXPECT_TRUE(notes.list().showingTrash());
    // Three were trashed, one was restored behind the controller's back and one was deleted.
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
    // Both flavours join the notes in the same order. HTML puts a rule between them, plain text a
    // line of three dashes with an empty line on either side.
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
        // Exactly one format may be offered, for Markdown as well. With an HTML flavour beside it,
        // a receiving program could pick that one instead of the text asked for.
        EXPECT_EQ(copied->formats(), QStringList{QStringLiteral("text/plain")}) << c.flash;
        EXPECT_EQ(copied->text(), toQString(c.text));
        EXPECT_EQ(notes.flash().text(), c.flash);
    }
}

TEST_F(NotesControllerTest, PinningASelectionCountsEveryNoteButWritesOnlyThoseThatChange) {
    const Note pinned = add("pinned", scheduler->now() - 10, true);
    const Note loose = add("loose", scheduler->now() - 20);
    // Installed before the controller exists, so an update caused by loading or selecting the
    // notes would be counted too, not just those from pinning.
    countWrites();
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    notes.list().select(pinned.id);
    notes.list().extendSelectionToggling(loose.id);
    notes.setPinned(true);
    EXPECT_EQ(notes.flash().text(), "Pinned 2");
    // The message speaks of the whole selection, 2, while the row that was already pinned is not
    // updated at all.
    EXPECT_EQ(writes(pinned.id), 0);
    EXPECT_EQ(writes(loose.id), 1);
    EXPECT_TRUE(notes.draft().note()->pinned);
    // With both notes pinned no date group is left, so a single group remains.
    EXPECT_EQ(notes.list().groupedNotes().size(), 1u);

    // Pinning keeps the change time, so unpinning returns the note to its date group.
    const Instant before = store->note(loose.id)->updatedAt;
    notes.setPinned(false);
    EXPECT_EQ(notes.flash().text(), "Unpinned 2");
    EXPECT_EQ(store->note(loose.id)->updatedAt, before);
    // Both notes were changed within the last twenty seconds, so the first group is a date group
    // again once neither is pinned.
    EXPECT_EQ(notes.list().groupedNotes()[0].title, "Today");
}

TEST_F(NotesControllerTest, NewNoteAndDuplicateOpenAFreshNoteWithoutHistory) {
    const Note old = add("old", scheduler->now() - 10, true);
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    // Gives the open note an undo step. Without it the check for an empty past below would pass
    // even if the history were carried over to the new note.
    addParagraph(notes, "more");
    // A note titled "New Note" does not match this search, so creating one has to clear it for the
    // note to appear in the list.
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

    // Moves the clock on, so a change time copied from the original would differ from the time of
    // duplication checked below.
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

TEST_F(NotesControllerTest, TheTrashReportsRefusedRestoresAndDeletions) {
    const Note a = add("a");
    store->moveNoteToTrash(a.id, scheduler->now());
    NotesController notes(*model, scheduler);
    notes.enterTrash();
    // Called only after the note is in the Trash, since moving it there is itself an update that
    // the triggers would abort.
    refuseWrites();
    notes.restoreSelected();
    EXPECT_EQ(notes.flash().text(), "Could not restore from the Trash");
    // The note was the last one in the Trash, and a successful restore would have left it. A
    // refused one must keep the Trash showing.
    EXPECT_TRUE(notes.list().showingTrash());
    notes.askToPurgeSelection();
    notes.carryOut(*notes.purge());
    EXPECT_EQ(notes.flash().text(), "Could not delete the note permanently");
    notes.askToEmptyTrash();
    notes.carryOut(*notes.purge());
    EXPECT_EQ(notes.flash().text(), "Could not empty the Trash");
    EXPECT_EQ(notes.list().trashCount(), 1);
}

} // namespace
