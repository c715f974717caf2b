// The notes list: its date groups, choosing with the mouse and the keyboard's modifiers, the search,
// and the titles it shows.

#include "NotesControllerFixture.h"

namespace {

// Fills a store with notes of chosen ages, loads them through the controller and compares the
// resulting groups, selection and titles. The list keeps three linked pieces of state: the open
// note (selectedID), the set of chosen notes (selectedIDs), which may be empty while a note is
// open, and the anchor from which Shift ranges are measured. The list is read from the store by a
// load, so a test that changes the store directly has to load or enter the Trash before it looks.
// Opening a different note also empties the draft's undo history, which the search case uses to
// tell a kept note from a reopened one.
class NoteListTest : public NotesControllerTest {};

TEST_F(NoteListTest, EveryNoteFallsInItsDateGroupPinnedFirst) {
    const auto fields = *calendar().fields(scheduler->now());
    const Instant otherYear = *calendar().date(fields.year - 1, 2, 10, 12);
    const Instant otherYearSameMonth = *calendar().date(fields.year - 2, 2, 11, 12);
    // January is more than 30 days before June, so this note gets a month group without a year,
    // and one separate from the May group of the note 31 days old.
    const Instant thisYear = *calendar().date(fields.year, 1, 10, 12); // the clock stands in June
    struct Case {
        const char* text;
        Instant updated;
        bool pinned;
    };
    // The ages sit on both sides of each limit: 7 and 8 days, 30 and 31 days. The pinned note has
    // the same date as "last year", so it would show up in February as well if pinned notes were
    // not kept out of the date groups.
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

    // Month numbers index the name table directly: 1 is January and 2 is February, as the dates
    // made above use them.
    const QString thirtyOneMonth =
        toQString(CalendarKit::monthLong()[static_cast<std::size_t>(calendar().fields(daysAgo(31))->month)]);
    const QString february = toQString(CalendarKit::monthLong()[2]);
    // The two Februaries differ by their year, so they form two groups although the month is the
    // same. A date in the future counts as Today.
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
    // Stops the case on a wrong count, since the loop and the checks of groups 1 and 7 below index
    // into both lists.
    ASSERT_EQ(groups.size(), expected.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].title, expected[i].first) << i;
        std::vector<std::string> titles;
        // A group holds positions in notes(), not ids, so the members are valid for the list they
        // were grouped from.
        for (const std::size_t index : groups[i].members) {
            titles.push_back(notes.list().notes()[index].title);
        }
        EXPECT_EQ(titles, expected[i].second) << i;
    }
    // Fixed titles are translated for display; month titles already are in the interface's names.
    EXPECT_EQ(groups[1].shownTitle(), Loc::t("Today"));
    EXPECT_FALSE(groups[7].translatable);
    EXPECT_EQ(groups[7].shownTitle(), groups[7].title);
}

TEST_F(NoteListTest, WithoutPinnedNotesThereIsNoPinnedGroupAndTheTrashHasOneGroup) {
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
    // The restore went straight to the store, so the list has to be read again. Loading keeps the
    // Trash in view, hence no groups and the Trash's own empty title rather than the live note.
    notes.list().load(false);
    EXPECT_TRUE(notes.list().groupedNotes().empty());
    EXPECT_EQ(notes.list().emptyTitle(), "The Trash is empty");
}

TEST_F(NoteListTest, CtrlAndShiftClicksFollowTheAnchor) {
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
    // With nothing in the set, selection() falls back to the open note, so commands on the
    // selection still have a note to act on.
    EXPECT_EQ(notes.list().selection().size(), 1u); // the open note alone

    using Set = std::set<std::int64_t>;
    notes.list().select(d);
    notes.list().extendSelectionThrough(b);
    EXPECT_EQ(notes.list().selectedIDs(), (Set{d, c, b}));
    EXPECT_EQ(notes.list().selectedID(), b);
    // The range replaces the earlier one instead of adding to it: from d through b gave d, c, b,
    // and from d through e gives e, d, so c and b drop out.
    notes.list().extendSelectionThrough(e); // pivots on the same anchor
    EXPECT_EQ(notes.list().selectedIDs(), (Set{e, d}));
    EXPECT_EQ(notes.list().anchorID(), d);

    notes.list().extendSelectionToggling(a);
    EXPECT_EQ(notes.list().selectedIDs(), (Set{e, d, a}));
    EXPECT_EQ(notes.list().selectedID(), a);
    notes.list().extendSelectionToggling(a); // the open note leaves: the first remaining in list order opens
    EXPECT_EQ(notes.list().selectedIDs(), (Set{e, d}));
    EXPECT_EQ(notes.list().selectedID(), e);
    // A toggle moves the anchor to the clicked note even when that click takes the note out of the
    // set.
    EXPECT_EQ(notes.list().anchorID(), a);
    std::vector<std::int64_t> order;
    for (const NoteSummary& note : notes.list().selection()) {
        order.push_back(note.id);
    }
    // selection() follows the order of the list, not the order of the clicks or of the ids, which
    // would put d before e.
    EXPECT_EQ(order, (std::vector<std::int64_t>{e, d}));

    notes.list().select(c);
    notes.list().extendSelectionToggling(c); // the last selected note stays
    EXPECT_EQ(notes.list().selectedIDs(), (Set{c}));
    EXPECT_TRUE(notes.list().isHighlighted(c));
    EXPECT_FALSE(notes.list().isInMultipleSelection(c));
}

TEST_F(NoteListTest, ShiftClickWithoutAnAnchorStartsAtTheOpenNote) {
    const Note a = add("a", scheduler->now() - 30);
    const Note b = add("b", scheduler->now() - 20);
    const Note c = add("c", scheduler->now() - 10);
    NotesController notes(*model, scheduler);
    notes.list().load(false); // c is open, nothing is anchored
    ASSERT_FALSE(notes.list().anchorID());
    // The range runs from c, the open note, down to a, which then becomes the open one. The anchor
    // stays unset afterwards.
    notes.list().extendSelectionThrough(a.id);
    EXPECT_EQ(notes.list().selectedIDs(), (std::set<std::int64_t>{a.id, b.id, c.id}));
    EXPECT_EQ(notes.list().selectedID(), a.id);
    EXPECT_FALSE(notes.list().anchorID());
}

TEST_F(NoteListTest, SearchNarrowsTheListAndKeepsTheOpenNoteWhileItMatches) {
    const Note apple = add("apple", scheduler->now() - 10);
    const Note pear = add("pear", scheduler->now() - 20);
    NotesController notes(*model, scheduler);
    notes.list().load(false);
    notes.list().select(pear.id);
    addParagraph(notes, "crumble");
    // The search ignores case. Pear still matches and stays open, so its one undo step survives
    // the narrowing.
    notes.list().setSearch("PEA");
    EXPECT_EQ(notes.list().notes().size(), 1u);
    EXPECT_EQ(notes.list().selectedID(), pear.id);
    EXPECT_EQ(notes.draft().past().size(), 1u);
    // Pear no longer matches, so apple is opened in its place and the history of pear goes.
    notes.list().setSearch("app");
    EXPECT_EQ(notes.list().selectedID(), apple.id);
    EXPECT_TRUE(notes.draft().past().empty());
    notes.list().setSearch("zzz");
    EXPECT_FALSE(notes.draft().note());
    EXPECT_EQ(notes.list().emptyTitle(), "No matches");
    // A search of spaces alone counts as no search and brings both notes back.
    notes.list().setSearch("  ");
    EXPECT_EQ(notes.list().notes().size(), 2u);
}

TEST_F(NoteListTest, TitlesAndPreviewsAreTheUsersTextOnlyThePlaceholdersAreTranslated) {
    const Note empty = add("");
    // The text equals two group titles that are translated elsewhere; as a note's own title and
    // preview it has to come out unchanged.
    const Note today = add("Today\nYesterday");
    const Note single = add("Pinned");
    // Built in memory and not stored, which is enough because a summary is made from the note
    // alone. Its preview is wording of the program, not text from the cells, so it is translated.
    Note tabled(0, {NoteBlock::table(GridTable({"A", "B"}, {{"1", "2"}}))}, 0, 0, false, std::nullopt);
    EXPECT_EQ(NoteList::shownTitle(NoteSummary::of(empty)), Loc::t("New Note"));
    EXPECT_EQ(NoteList::shownPreview(NoteSummary::of(empty)), Loc::t("No additional text"));
    EXPECT_EQ(NoteList::shownTitle(NoteSummary::of(today)), "Today");
    EXPECT_EQ(NoteList::shownPreview(NoteSummary::of(today)), "Yesterday");
    EXPECT_EQ(NoteList::shownPreview(NoteSummary::of(single)), Loc::t("No additional text"));
    EXPECT_EQ(NoteList::shownPreview(NoteSummary::of(tabled)), Loc::t(toQString(tabled.preview())));
    // In English a translation equals its source, so the checks above could not tell whether one
    // took place; the Arabic run can.
    if (Loc::arabic()) {
        EXPECT_NE(NoteList::shownTitle(NoteSummary::of(empty)), "New Note");
        EXPECT_NE(NoteList::shownPreview(NoteSummary::of(tabled)), toQString(tabled.preview()));
    }
}

} // namespace
