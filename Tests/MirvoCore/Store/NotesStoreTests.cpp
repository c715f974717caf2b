// Notes and the Trash against a real database file.

#include "MirvoCore/Notes/Note.h"
#include "MirvoCore/Notes/NoteSummary.h"
#include "MirvoCore/Store/Store.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <thread>

using StoreTest::RawDb;
using StoreTest::TempFolder;

namespace {

/// The caller's clock, as the notes page's scheduler hands it to the store.
constexpr Instant now = 1'750'000'000.25;

// The creation time is fixed at 500.25 and differs from the default change time, so a test can
// tell which of the two was stored. The id of 0 is a placeholder; the store gives the note its
// own.
Note textNote(std::string text, double updated = 1000.5, bool pinned = false) {
    return Note(0, {NoteBlock::text(std::move(text))}, 500.25, updated, pinned, std::nullopt);
}

// Gives each test a store on its own file. Notes are mostly made and changed through the store,
// and a RawDb on the same path sets up what the tests cannot reach that way, such as chosen trash
// times, damaged blocks or a dropped table.
class NotesStore : public ::testing::Test {
protected:
    TempFolder temp;
    std::filesystem::path url = temp / "mirvo.sqlite";
    Store store{url};

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. On failure the
    // id is 0.
    std::int64_t create(std::string text, double updated = 1000.5, bool pinned = false) {
        const auto note = store.createNote(textNote(std::move(text), updated, pinned));
        EXPECT_TRUE(note.has_value()) << store.lastError().value_or("");
        return note ? note->id : 0;
    }

    // Returns the whole text of each note's first block, later lines included: "shopping
    // list\nmilk" comes back complete. A note without blocks would throw here, so the tests using
    // it also rely on the store always giving at least one.
    static std::vector<std::string> firstLines(const std::vector<Note>& notes) {
        std::vector<std::string> lines;
        for (const auto& note : notes) {
            lines.push_back(note.blocks.at(0).textValue());
        }
        return lines;
    }
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(NotesStore, NewNoteFromTheTemplate) {
    // Given only a time, the store makes a blank live note: one unstyled text block, with creation
    // and change both set to that time.
    const auto created = store.createNote(now);
    ASSERT_TRUE(created.has_value());
    EXPECT_GT(created->id, 0);
    ASSERT_EQ(created->blocks.size(), 1u);
    EXPECT_FALSE(created->blocks[0].isTable());
    EXPECT_EQ(created->blocks[0].textValue(), "");
    EXPECT_FALSE(created->blocks[0].richValue()->isStyled());
    EXPECT_EQ(created->createdAt, now);
    EXPECT_EQ(created->updatedAt, created->createdAt);
    EXPECT_FALSE(created->pinned);
    EXPECT_EQ(created->deletedAt, std::nullopt);

    EXPECT_EQ(store.note(created->id), created);
    // The same time again still makes a separate note.
    EXPECT_NE(store.createNote(now)->id, created->id);
}

TEST_F(NotesStore, NoteComesBackWholeWithItsStoredFormAndSearchText) {
    // The length is passed because the styled bytes contain a null; built from the literal alone,
    // the string would stop after 12 characters. The 15 bytes include the null inside, the "x"
    // after it and the literal's closing null, and all must survive storage.
    const Note written(
        77,
        {NoteBlock::text(RichText("Groceries: حليب وخبز", std::string("{\\rtf1 bytes\0x", 15))),
         NoteBlock::table(GridTable({"Item", "Price"}, {{"Milk", "1.25"}, {"Bread", "2"}}))},
        1700000000.125, 1700000100.75, true, std::nullopt);
    const auto created = store.createNote(written);
    ASSERT_TRUE(created.has_value());
    EXPECT_NE(created->id, 77); // the row's own id
    Note expected = written;
    expected.id = created->id;
    EXPECT_EQ(*created, expected);
    EXPECT_EQ(store.note(created->id), expected);

    RawDb db(url);
    // Compares the raw row, since a note that reads back correctly does not show that the search
    // column was filled too.
    EXPECT_EQ(db.rows("SELECT blocks, search, pinned, deleted_at FROM notes;"),
              (std::vector<std::vector<std::string>>{
                  {written.encodedBlocks(), written.searchText(), "1", "NULL"}}));
}

TEST_F(NotesStore, CreatingATrashedNoteStoresItLive) {
    Note trashed = textNote("was in the trash");
    // A trash time on the note passed in is dropped, both from the returned note and from the
    // stored row.
    trashed.deletedAt = 123.0;
    const auto created = store.createNote(trashed);
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->deletedAt, std::nullopt);
    EXPECT_EQ(store.note(created->id)->deletedAt, std::nullopt);
    EXPECT_EQ(store.noteCount(), 1);
    EXPECT_EQ(store.trashCount(), 0);
}

TEST_F(NotesStore, UpdateRewritesContentButNotCreationOrTrash) {
    const auto id = create("first draft");
    Note edited = *store.note(id);
    edited.blocks = {NoteBlock::text("Second Draft")};
    edited.createdAt = 1.0; // not written
    edited.updatedAt = 2000.0;
    edited.pinned = true;
    edited.deletedAt = 5.0; // not written
    ASSERT_TRUE(store.updateNote(edited));

    const auto stored = store.note(id);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->blocks, edited.blocks);
    // Still the time given by textNote, not the 1.0 set on the edited copy.
    EXPECT_EQ(stored->createdAt, 500.25);
    EXPECT_EQ(stored->updatedAt, 2000.0);
    EXPECT_TRUE(stored->pinned);
    EXPECT_EQ(stored->deletedAt, std::nullopt);
    // The search text has to be rewritten with the blocks: the new words are found and the old
    // ones no longer are.
    EXPECT_EQ(firstLines(store.notes("second draft", 10)), (Lines{"Second Draft"}));
    EXPECT_TRUE(store.notes("first", 10).empty());

    ASSERT_TRUE(store.moveNoteToTrash(id, now));
    // Editing works in the Trash too and does not bring the note back; the new text is then found
    // among the trashed notes.
    edited.blocks = {NoteBlock::text("edited in the trash")};
    ASSERT_TRUE(store.updateNote(edited));
    EXPECT_TRUE(store.note(id)->deletedAt.has_value());
    EXPECT_EQ(firstLines(store.trashedNotes("", 10)), (Lines{"edited in the trash"}));

    Note missing = edited;
    missing.id = 999;
    // An update that matches no row still succeeds, and it does not create the note.
    EXPECT_TRUE(store.updateNote(missing));
    EXPECT_EQ(store.note(999), std::nullopt);
}

TEST_F(NotesStore, TrashRestoreEmptyAndDelete) {
    const auto a = create("a");
    const auto b = create("b");
    const auto c = create("c");

    EXPECT_TRUE(store.moveNoteToTrash(a, now));
    const auto firstTime = store.note(a)->deletedAt;
    EXPECT_EQ(firstTime, now);
    EXPECT_FALSE(store.moveNoteToTrash(a, now + 60)); // already there: keeps its first time
    EXPECT_EQ(store.note(a)->deletedAt, firstTime);
    // Moving and restoring report whether a note actually changed place, so an unknown id gives
    // false. Deleting an unknown id below gives true, because there the result only says that the
    // statement ran.
    EXPECT_FALSE(store.moveNoteToTrash(4242, now));

    EXPECT_FALSE(store.restoreNote(b)); // live
    EXPECT_TRUE(store.restoreNote(a));
    EXPECT_EQ(store.note(a)->deletedAt, std::nullopt);
    EXPECT_FALSE(store.restoreNote(a));

    // The result is the number of notes removed, so an empty Trash gives 0.
    EXPECT_EQ(store.emptyTrash(), 0);
    EXPECT_TRUE(store.moveNoteToTrash(a, now));
    EXPECT_TRUE(store.moveNoteToTrash(b, now));
    EXPECT_EQ(store.noteCount(), 1);
    EXPECT_EQ(store.trashCount(), 2);
    // Only a and b go; c is live and stays.
    EXPECT_EQ(store.emptyTrash(), 2);
    EXPECT_EQ(store.note(a), std::nullopt);
    EXPECT_EQ(store.noteCount(), 1);
    EXPECT_EQ(store.trashCount(), 0);

    const auto d = create("d");
    ASSERT_TRUE(store.moveNoteToTrash(d, now));
    EXPECT_TRUE(store.deleteNote(d)); // trashed notes go for good too
    EXPECT_TRUE(store.deleteNote(c));
    EXPECT_TRUE(store.deleteNote(4242));
    EXPECT_EQ(store.noteCount() + store.trashCount(), 0);
}

TEST_F(NotesStore, ListsInTheirOrders) {
    const auto old = create("old", 100);
    const auto pinnedOld = create("pinned old", 50, true);
    create("new", 300);
    create("pinned new", 200, true);
    const auto trashedFirst = create("trashed first", 400);
    const auto trashedLaterOlder = create("trashed later, older", 10);
    const auto trashedLaterNewer = create("trashed later, newer", 20);

    // Pinned notes come first, at 200 and 50, then the others by change time: 400, 300, 100, 20,
    // 10.
    EXPECT_EQ(firstLines(store.notes("", 100)),
              (Lines{"pinned new", "pinned old", "trashed first", "new", "old", "trashed later, newer",
                     "trashed later, older"}));
    for (const auto id : {trashedFirst, trashedLaterOlder, trashedLaterNewer}) {
        ASSERT_TRUE(store.moveNoteToTrash(id, now));
    }
    // All three were trashed at the same moment, so their times are set directly to make the order
    // of the Trash visible.
    RawDb db(url);
    db.exec("UPDATE notes SET deleted_at = 7000 WHERE id = " + std::to_string(trashedFirst) + ";");
    db.exec("UPDATE notes SET deleted_at = 9000 WHERE id IN (" + std::to_string(trashedLaterOlder) + ", " +
            std::to_string(trashedLaterNewer) + ");");

    EXPECT_EQ(firstLines(store.notes("", 100)), (Lines{"pinned new", "pinned old", "new", "old"}));
    // The latest trash time comes first, and equal times fall back to the change time: 20 before
    // 10 within the 9000 pair. "trashed first" comes last despite its change time of 400, because
    // it was trashed at 7000.
    EXPECT_EQ(firstLines(store.trashedNotes("", 100)),
              (Lines{"trashed later, newer", "trashed later, older", "trashed first"}));
    EXPECT_EQ(firstLines(store.notes("", 2)), (Lines{"pinned new", "pinned old"}));
    // As in the history, a limit of zero or less still gives one note.
    EXPECT_EQ(firstLines(store.notes("", 0)), (Lines{"pinned new"}));
    EXPECT_EQ(firstLines(store.trashedNotes("", -3)), (Lines{"trashed later, newer"}));
    EXPECT_EQ(store.note(trashedFirst)->deletedAt, 7000.0); // found in the Trash too
    EXPECT_EQ(store.note(old)->pinned, false);
    EXPECT_EQ(store.note(pinnedOld)->pinned, true);
    EXPECT_EQ(store.noteCount(), 4);
    EXPECT_EQ(store.trashCount(), 3);
}

TEST_F(NotesStore, SearchIgnoresCaseForEveryLetter) {
    create("shopping list\nmilk");
    create("MEETING NOTES");
    create("ÉCOLE DU SOIR");
    create("Straße 5");
    create("ملاحظة عن الإيجار");
    create("50% off");
    const auto trashed = create("meeting in the trash");
    ASSERT_TRUE(store.moveNoteToTrash(trashed, now));

    struct Case {
        std::string search;
        Lines expected; // in creation order, as they all share one change time
    };
    // Unlike the history search, this one treats É and é as the same letter. The trashed meeting
    // note must not appear under "meeting", since only live notes are searched here.
    const std::vector<Case> cases = {
        {"MILK", {"shopping list\nmilk"}},
        {"meeting", {"MEETING NOTES"}},
        {"  Notes \n", {"MEETING NOTES"}},
        {"école", {"ÉCOLE DU SOIR"}},
        {"ÉCOLE", {"ÉCOLE DU SOIR"}},
        {"STRAßE", {"Straße 5"}},
        {"STRASSE", {}}, // lower-casing does not fold ß into ss
        {"straße", {"Straße 5"}},
        {"الإيجار", {"ملاحظة عن الإيجار"}},
        {"0%f", {"50% off"}}, // "%" is a wildcard
        {"m_lk", {"shopping list\nmilk"}},
        {"nothing like it", {}},
    };
    for (const auto& c : cases) {
        auto found = firstLines(store.notes(c.search, 100));
        // The notes share one change time, so their order is a tie; sorting both sides compares
        // only which notes were found.
        std::sort(found.begin(), found.end());
        auto expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << "search \"" << c.search << '"';
    }
    EXPECT_EQ(firstLines(store.trashedNotes("MEETING", 100)), (Lines{"meeting in the trash"}));
    EXPECT_TRUE(store.trashedNotes("milk", 100).empty());
}

// The list reads each note only as far as its row needs; what it shows is the whole note's, in the same
// order, for long notes, damaged ones and notes found by words far past their rows.
TEST_F(NotesStore, SummariesAreTheListedNotesRows) {
    // One line of 9000 letters, to be cut for the title while the line after it still has to be
    // found for the preview.
    std::string longLine(9000, 'w');
    std::string farWords = "Reading list\nChapter one\n";
    // 2000 repeats of 11 characters put "kumquat" more than 22000 characters into the note, far
    // beyond the lines a row shows.
    for (int i = 0; i < 2000; ++i) {
        farWords += "more pages ";
    }
    farWords += "\nthe kumquat at the end";
    create("Shopping\nMilk", 100);
    create(longLine + "\nafter the long line", 200, true);
    create(farWords, 300);
    const auto damaged = create("to be damaged", 400);
    // The blocks are no longer a stored list, so the note falls back to showing the raw text,
    // whose first line becomes the title.
    RawDb(url).exec("UPDATE notes SET blocks = 'not a list\nat all' WHERE id = " + std::to_string(damaged) +
                    ";");
    const auto trashed = create("Trashed\nGone", 50);
    ASSERT_TRUE(store.moveNoteToTrash(trashed, now));

    struct Case {
        const char* name;
        std::vector<Note> notes;
        std::vector<NoteSummary> summaries;
    };
    const Case cases[] = {
        {"all", store.notes("", 100), store.noteSummaries("", 100)},
        {"limited", store.notes("", 2), store.noteSummaries("", 2)},
        {"found past the row", store.notes("kumquat", 100), store.noteSummaries("kumquat", 100)},
        {"trash", store.trashedNotes("", 100), store.trashedNoteSummaries("", 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two empty lists would agree without testing anything, so each case must have notes, and
        // equal sizes are required before indexing.
        ASSERT_FALSE(c.notes.empty());
        ASSERT_EQ(c.summaries.size(), c.notes.size());
        for (std::size_t i = 0; i < c.notes.size(); ++i) {
            // The whole note, read in full and then summarised, is the reference for the row read
            // by the shorter route.
            EXPECT_EQ(c.summaries[i], NoteSummary::of(c.notes[i])) << "row " << i;
        }
    }
    // The pinned long note is first, then the damaged one at 400, the far-words note at 300 and
    // the shopping note at 100.
    const std::vector<NoteSummary> all = store.noteSummaries("", 100);
    EXPECT_EQ(all[0].title, std::string(NoteSummary::lineLength, 'w'));
    EXPECT_EQ(all[0].preview, "after the long line");
    EXPECT_EQ(all[1].title, "not a list");
    EXPECT_EQ(all[2].preview, "Chapter one");
    EXPECT_EQ(store.noteSummaries("kumquat", 100).size(), 1u);
}

// The list as the page opens it is kept between openings; every change to the notes, made through the
// store or by another connection to the file, shows in the next list.
TEST_F(NotesStore, KeptListFollowsEveryChange) {
    const auto first = create("First\nline", 100);
    const auto second = create("Second", 200);
    const auto third = create("Third", 300);
    ASSERT_TRUE(store.moveNoteToTrash(third, now));
    // Builds the expected rows from the full notes, then checks both the live list and the Trash,
    // so a change that moves a note is seen on both sides.
    const auto expectLists = [&](const char* after, int limit = 100) {
        SCOPED_TRACE(after);
        for (const bool trashed : {false, true}) {
            const std::vector<Note> notes = trashed ? store.trashedNotes("", limit) : store.notes("", limit);
            std::vector<NoteSummary> expected;
            for (const Note& note : notes) {
                expected.push_back(NoteSummary::of(note));
            }
            // Reads twice, because a list that is right when built could still be wrong when
            // handed out again.
            for (int read = 0; read < 2; ++read) {
                EXPECT_EQ(trashed ? store.trashedNoteSummaries("", limit) : store.noteSummaries("", limit),
                          expected)
                    << (trashed ? "trash" : "live") << ", limit " << limit << ", read " << read;
            }
        }
    };
    expectLists("made");

    struct Change {
        const char* name;
        std::function<void()> make;
    };
    // Starts from the stored note, so the id must still exist, and replaces its text, time and pin
    // together.
    const auto rewritten = [&](std::int64_t id, std::string text, double updated, bool pinned) {
        Note note = *store.note(id);
        note.blocks = {NoteBlock::text(std::move(text))};
        note.updatedAt = updated;
        note.pinned = pinned;
        ASSERT_TRUE(store.updateNote(note));
    };
    // The changes run in this order and build on each other; third, for example, must be restored
    // before the Trash is emptied or it would be lost. "text changed" leaves the change time at
    // 100, so neither time nor position reveals that the row differs.
    const Change changes[] = {
        {"new note", [&] { create("Fourth", 400); }},
        {"text changed", [&] { rewritten(first, "First, rewritten\nnew line", 100, false); }},
        {"pinned", [&] { rewritten(first, "First, rewritten\nnew line", 100, true); }},
        {"to the Trash", [&] { ASSERT_TRUE(store.moveNoteToTrash(second, now)); }},
        {"restored", [&] { ASSERT_TRUE(store.restoreNote(third)); }},
        {"emptied Trash", [&] { store.emptyTrash(); }},
        {"deleted", [&] { ASSERT_TRUE(store.deleteNote(first)); }},
        {"written by another connection",
         [&] {
             // The store has no part in this write, so its kept list has to notice that the file
             // itself changed.
             RawDb(url).exec(
                 "UPDATE notes SET blocks = '[]', updated_at = 50 WHERE id = " + std::to_string(third) + ";");
         }},
        {"made by another connection",
         [&] {
             RawDb(url).exec("INSERT INTO notes (created_at, updated_at, pinned, blocks, search) "
                             "VALUES (1, 60, 1, '[]', '');");
         }},
        {"trashed by another connection", [&] { RawDb(url).exec("UPDATE notes SET deleted_at = 70;"); }},
    };
    for (const Change& change : changes) {
        change.make();
        expectLists(change.name);
    }
    // A list kept for 100 rows must not be handed out whole when only one is asked for.
    expectLists("a shorter list", 1);
    EXPECT_EQ(store.noteCount(), 0);
    // Third, Fourth and the note inserted by the other connection; the last change put all three
    // in the Trash.
    EXPECT_EQ(store.trashedNoteSummaries("", 100).size(), 3u);
}

TEST_F(NotesStore, DamagedStoredBlocksStillGiveANoteWithABlock) {
    const auto id = create("fine");
    // Valid JSON, but an object where a list of blocks is expected. The raw text becomes a single
    // text block, so the content stays visible.
    RawDb(url).exec("UPDATE notes SET blocks = '{\"not\": \"a list\"}' WHERE id = " + std::to_string(id) +
                    ";");
    const auto damaged = store.note(id);
    ASSERT_TRUE(damaged.has_value());
    ASSERT_EQ(damaged->blocks.size(), 1u);
    EXPECT_EQ(damaged->blocks[0].textValue(), "{\"not\": \"a list\"}");

    // Empty stored text also gives one block, with empty text, so code that reads the first block
    // keeps working.
    RawDb(url).exec("UPDATE notes SET blocks = '' WHERE id = " + std::to_string(id) + ";");
    const auto listed = store.notes("", 10);
    ASSERT_EQ(listed.size(), 1u);
    ASSERT_EQ(listed[0].blocks.size(), 1u);
    EXPECT_EQ(listed[0].blocks[0].textValue(), "");
}

TEST_F(NotesStore, EveryNewNoteGetsItsOwnRowIdWhileOthersWrite) {
    constexpr int kThreads = 4;
    constexpr int kEach = 60;
    // Sized before the threads start. Each thread appends only to its own inner vector and the
    // outer one never grows, so no lock is needed here.
    std::vector<std::vector<Note>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                if (auto note =
                        store.createNote(textNote("t" + std::to_string(t) + " n" + std::to_string(i)))) {
                    made[t].push_back(*note);
                }
                // SQLite keeps the last inserted row id per connection, and the threads share one.
                // If createNote read it after another thread's insert, the note would carry the
                // wrong id; these history rows make such mix-ups more likely to show.
                store.addHistory(HistoryEntry{0, 1, "notes", "other insert", "s", "d", false});
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // A set drops repeats, so 4 threads with 60 notes each must leave 240 different ids.
    std::set<std::int64_t> ids;
    for (const auto& notes : made) {
        ASSERT_EQ(notes.size(), static_cast<std::size_t>(kEach));
        for (const auto& note : notes) {
            ids.insert(note.id);
            const auto stored = store.note(note.id);
            ASSERT_TRUE(stored.has_value());
            // An id taken from another insert would lead to a different text or to no note at all.
            EXPECT_EQ(stored->blocks, note.blocks);
        }
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kThreads * kEach));
}

TEST_F(NotesStore, FailedStatementsGiveTheirFailureValues) {
    const auto id = create("x");
    RawDb(url).exec("DROP TABLE notes;");
    EXPECT_EQ(store.createNote(now), std::nullopt);
    // False here means that the statement failed; an update that merely finds no such note gives
    // true.
    EXPECT_FALSE(store.updateNote(textNote("y")));
    EXPECT_FALSE(store.moveNoteToTrash(id, now));
    EXPECT_FALSE(store.restoreNote(id));
    EXPECT_FALSE(store.deleteNote(id));
    // A failure gives the same 0 as an empty Trash, so lastError is what tells them apart.
    EXPECT_EQ(store.emptyTrash(), 0);
    EXPECT_TRUE(store.notes("", 10).empty());
    EXPECT_TRUE(store.trashedNotes("x", 10).empty());
    EXPECT_EQ(store.note(id), std::nullopt);
    EXPECT_EQ(store.noteCount(), 0);
    EXPECT_EQ(store.trashCount(), 0);
    ASSERT_TRUE(store.lastError().has_value());
    // Looks for SQLite's message anywhere in the error, so text around it does not matter.
    EXPECT_NE(store.lastError()->find("no such table: notes"), std::string::npos) << *store.lastError();
}
