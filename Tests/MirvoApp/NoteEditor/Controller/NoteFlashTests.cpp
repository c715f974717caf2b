// The messages under the toolbar: a newer one is never cleared by an older one's timer, and the offer to
// undo a move to the Trash.

#include "NotesControllerFixture.h"

namespace {

class NoteFlashTest : public NotesControllerTest {};

TEST_F(NoteFlashTest, AFlashNeverClearsANewerOne) {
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

TEST_F(NoteFlashTest, MovingThreeNotesOffersUndoForEightSecondsAndUndoBringsThemBack) {
    std::vector<std::int64_t> id;
    for (const char* text : {"a", "b", "c", "d"}) {
        // The size is read before the push, so the times run from now - 100 for a to now - 97 for
        // d, and the newest, d, is listed first.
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
    // Three notes come back, but the selection is just the first of the trashed ids, d.
    EXPECT_EQ(notes.list().selectedID(), id[3]);
    EXPECT_EQ(notes.list().selectedIDs(), std::set<std::int64_t>{id[3]});
    EXPECT_EQ(notes.list().notes().size(), 4u);
    // The restore message has the ordinary lifetime, not the eight seconds of the offer it
    // replaced.
    scheduler->advance(1.41);
    EXPECT_FALSE(notes.flash().text());
}

TEST_F(NoteFlashTest, AnotherMessageTakesTheUndoAwayAndTheOfferEndsAfterEightSeconds) {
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
    // The copy message emptied the trashed ids, so this call finds none and the Trash count stays
    // at 1.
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

} // namespace
