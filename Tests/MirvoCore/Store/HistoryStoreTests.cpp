// History entries, calendar events and settings against a real database file.

#include "MirvoCore/Dates/Holiday.h"
#include "MirvoCore/Store/Store.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using StoreTest::RawDb;
using StoreTest::TempFolder;

namespace {

// Runs each test on a store over its own temporary database file. Tests write entries through add,
// read them back through titles or idOf, and open a RawDb on the same path when they need to see
// or change the stored rows over a second connection. Expected lists are compared in order, so
// they check the store's sorting as well as its filtering.
class HistoryStore : public ::testing::Test {
protected:
    // Members are built in declaration order and destroyed in reverse: url needs temp, store needs
    // url, and the store is gone before the folder object is.
    TempFolder temp;
    std::filesystem::path url = temp / "mirvo.sqlite";
    Store store{url};

    // A failed ASSERT in here leaves only this helper, while the calling test runs on. The default
    // summary "s" and detail "d" are searched too, so a test that looks for those letters would
    // match every default entry.
    void add(std::string module, std::string title, double at, bool pinned = false, std::string summary = "s",
             std::string detail = "d") {
        ASSERT_TRUE(store.addHistory(HistoryEntry{0, at, std::move(module), std::move(title),
                                                  std::move(summary), std::move(detail), pinned}));
    }

    // Keeps the order the store returned. A module of nullopt means entries of every module.
    std::vector<std::string> titles(std::optional<std::string_view> module, std::string_view search,
                                    int limit = 100) {
        std::vector<std::string> result;
        for (const auto& entry : store.history(module, search, limit)) {
            result.push_back(entry.title);
        }
        return result;
    }

    // Takes the first entry with this title in list order, pinned ones first, so a title has to be
    // unique for the answer to be certain. A missing title records a failure and gives 0 but does
    // not end the test.
    std::int64_t idOf(const std::string& title) {
        for (const auto& entry : store.history(std::nullopt, "", 100000)) {
            if (entry.title == title) {
                return entry.id;
            }
        }
        ADD_FAILURE() << "no entry " << title;
        return 0;
    }
};

using Titles = std::vector<std::string>;

} // namespace

TEST_F(HistoryStore, EntryComesBackWhole) {
    // The fraction .25 has an exact binary form, so the time can be compared with plain equality
    // after its trip through the file.
    const HistoryEntry written{99,        1774051200.25,        "translate", "English → العربية",
                               "مرحبا 👋", "line one\nline two", true};
    ASSERT_TRUE(store.addHistory(written));

    const auto entries = store.history(std::nullopt, "", 10);
    ASSERT_EQ(entries.size(), 1u);
    HistoryEntry expected = written;
    expected.id = entries[0].id; // the row's own id, never the one passed in
    EXPECT_NE(entries[0].id, 99);
    EXPECT_GT(entries[0].id, 0);
    EXPECT_EQ(entries[0], expected);
    // Equal entries must hash alike, or unordered containers would hold the same entry twice.
    EXPECT_EQ(std::hash<HistoryEntry>{}(entries[0]), std::hash<HistoryEntry>{}(expected));
    EXPECT_EQ(store.historyCount(), 1);

    RawDb db(url);
    // Reads the column types directly: the time is stored as a floating-point value, so its
    // fraction survives, and the flag as 1.
    EXPECT_EQ(db.value("SELECT typeof(created_at) || ' ' || pinned FROM history;"), "real 1");
}

TEST_F(HistoryStore, PinnedFirstThenNewestFirst) {
    add("percent", "old", 100);
    add("loan", "pinned old", 50, true);
    add("percent", "new", 300);
    add("loan", "pinned new", 200, true);
    add("words", "middle", 150);

    // Pinning outranks time: "pinned old" at 50 is the oldest entry of all, yet it stands ahead of
    // "new" at 300. Within each group the later time comes first.
    EXPECT_EQ(titles(std::nullopt, ""), (Titles{"pinned new", "pinned old", "new", "middle", "old"}));
    // An empty module name filters nothing, just like nullopt.
    EXPECT_EQ(titles("", ""), titles(std::nullopt, ""));
    EXPECT_EQ(titles("loan", ""), (Titles{"pinned new", "pinned old"}));
    EXPECT_EQ(titles("percent", ""), (Titles{"new", "old"}));
    EXPECT_EQ(titles("charity", ""), Titles{});

    EXPECT_EQ(titles(std::nullopt, "", 2), (Titles{"pinned new", "pinned old"}));
    // A limit below one counts as one, so 0 and -7 both give a single entry rather than none or
    // all.
    EXPECT_EQ(titles(std::nullopt, "", 0), (Titles{"pinned new"}));
    EXPECT_EQ(titles(std::nullopt, "", -7), (Titles{"pinned new"}));
}

TEST_F(HistoryStore, SearchMatchesTitleSummaryOrDetailAsALikePattern) {
    // Times rise from 1 to 5, so a search that finds everything lists these entries in reverse.
    add("percent", "Rent Increase", 1, false, "New rent: 1,100", "Old: 1,000");
    add("loan", "Car loan", 2, false, "Monthly payment: 512.30", "Rate 4.5%");
    add("words", "مبلغ", 3, false, "ألف ومائة", "one thousand");
    add("percent", "a_b", 4, false, "x", "y");
    // The quote in this title would end a string literal if the text were pasted into SQL. It has
    // to be stored, searched for and found as ordinary text, and the table must still hold five
    // entries at the end.
    add("percent", "'; DROP TABLE history; --", 5, false, "x", "y");

    struct Case {
        std::string search;
        Titles expected;
    };
    // Blank searches match everything. In "4.5%" the trailing wildcard also matches nothing at
    // all, so the detail "Rate 4.5%" is found although the pattern does not treat the sign
    // literally.
    const std::vector<Case> cases = {
        {"", {"'; DROP TABLE history; --", "a_b", "مبلغ", "Car loan", "Rent Increase"}},
        {" \n\t ", {"'; DROP TABLE history; --", "a_b", "مبلغ", "Car loan", "Rent Increase"}},
        {"rent", {"Rent Increase"}},     // ASCII letters ignore case
        {"  RENT\n", {"Rent Increase"}}, // trimmed
        {"monthly", {"Car loan"}},       // summary
        {"4.5%", {"Car loan"}},          // detail
        {"ألف", {"مبلغ"}},
        {"THOUSAND", {"مبلغ"}},
        {"1%00", {"Rent Increase"}}, // "%" is a wildcard: "1,100" and "1,000"
        {"a_b", {"a_b"}},
        {"r_nt", {"Rent Increase"}}, // so is "_"
        {"DROP TABLE", {"'; DROP TABLE history; --"}},
        {"no such thing", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(titles(std::nullopt, c.search), c.expected) << "search \"" << c.search << '"';
    }
    EXPECT_EQ(titles("percent", "rent"), (Titles{"Rent Increase"}));
    // Module and search must both hold: the only entry with "rent" belongs to "percent".
    EXPECT_EQ(titles("loan", "rent"), Titles{});
    EXPECT_EQ(store.historyCount(), 5);
}

TEST_F(HistoryStore, SearchIgnoresCaseOnlyForAsciiLetters) {
    add("words", "ÉCOLE", 1);
    add("words", "Straße", 2);
    // É and é count as different letters here, so one accented capital is enough to miss the
    // entry.
    EXPECT_EQ(titles(std::nullopt, "école"), Titles{});
    EXPECT_EQ(titles(std::nullopt, "ÉCOLE"), (Titles{"ÉCOLE"}));
    // The ß is the same in both spellings and the other letters are ASCII, so this differs only in
    // ways the search ignores.
    EXPECT_EQ(titles(std::nullopt, "STRAßE"), (Titles{"Straße"}));
}

// Searches with a piece of three or more letters are looked up in a trigram index; it must find exactly
// what the LIKE pattern over the whole table finds, whatever the case, script or wildcards, and stay
// in step with every change of the history.
TEST_F(HistoryStore, IndexedSearchFindsExactlyWhatTheLikePatternFinds) {
    const std::vector<std::string> titlesStored = {"Rent Increase", "ÉCOLE fees", "école fees", "Straße",
                                                   "مبلغ الإيجار",  "say \"hi\"", "a%b",        "Car loan"};
    for (std::size_t n = 0; n < titlesStored.size(); ++n) {
        // Odd positions go to "loan", "Straße" at 3 is pinned, and "Car loan" at 7 holds "rent"
        // only in its detail. A search for "rent" therefore finds one entry in each module.
        add(n % 2 ? "loan" : "percent", titlesStored[n], double(n), n == 3, "Summary " + std::to_string(n),
            n == 7 ? "Rate 4.5% of rent" : "Detail");
    }
    // Enough entries holding "filler" that its search takes the plain scan.
    for (int n = 0; n < 2100; ++n) {
        // Times from 100 upwards are all distinct and later than the first eight, so the expected
        // order has no ties.
        add("words", "filler " + std::to_string(n), 100.0 + n);
    }
    // The yardstick: a plain LIKE over the three columns, on its own connection and with the same
    // ordering. Its limit of 3000 equals the one passed to titles below and exceeds the 2108
    // entries, so neither side is cut short. It does not trim, so the searches must have no blanks
    // at their ends.
    const auto reference = [&](std::optional<std::string> module, const std::string& search) {
        RawDb db(url);
        // The numbered parameter ?1 appears three times but is bound once.
        std::string sql =
            "SELECT title FROM history WHERE (title LIKE '%' || ?1 || '%' OR summary LIKE '%' || "
            "?1 || '%' OR detail LIKE '%' || ?1 || '%')";
        if (module) {
            sql += " AND module = ?2";
        }
        sql += " ORDER BY pinned DESC, created_at DESC LIMIT 3000;";
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, search.c_str(), -1, SQLITE_TRANSIENT);
        // ?2 is in the SQL only when a module was given; binding a parameter the statement does
        // not have is an error in SQLite.
        if (module) {
            sqlite3_bind_text(statement, 2, module->c_str(), -1, SQLITE_TRANSIENT);
        }
        Titles found;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            found.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
        return found;
    };
    // The wildcards split "a%b" and "r_nt" into pieces shorter than three letters. "rent%4" has a
    // piece long enough to look up, but must find nothing: in "Rate 4.5% of rent" the 4 stands
    // before "rent", and the pattern asks for it after.
    const std::vector<std::string> searches = {
        "rent",   "RENT", "École", "école", "ÉCOLE", "STRAßE", "الإيجار", "\"hi\"",    "say \"",       "a%b",
        "rent%4", "r_nt", "nt In", "fees",  "4.5%",  "%ees",   "filler",  "filler 20", "no such thing"};
    for (const std::string& search : searches) {
        EXPECT_EQ(titles(std::nullopt, search, 3000), reference(std::nullopt, search)) << search;
        EXPECT_EQ(titles("loan", search, 3000), reference("loan", search)) << search;
    }
    // Two entries hold "fees", at times 1 and 2; the limit has to keep the newer one.
    EXPECT_EQ(titles(std::nullopt, "fees", 1), (Titles{"école fees"}));

    // In step after a delete, a changed pin, a clear and new entries.
    EXPECT_TRUE(store.deleteHistory(idOf("Rent Increase")));
    // "Car loan" still matches through its detail.
    EXPECT_EQ(titles(std::nullopt, "rent"), (Titles{"Car loan"}));
    EXPECT_TRUE(store.setPinned(idOf("Car loan"), true));
    EXPECT_EQ(titles(std::nullopt, "ENT"), (Titles{"Car loan"}));
    // Clearing with true spares pinned entries, here "Straße" and "Car loan".
    EXPECT_TRUE(store.clearHistory(true));
    EXPECT_EQ(titles(std::nullopt, "filler"), Titles{});
    EXPECT_EQ(titles(std::nullopt, "loan"), (Titles{"Car loan"}));
    add("loan", "New rent", 5000);
    // The pinned entry leads although "New rent" is far later.
    EXPECT_EQ(titles(std::nullopt, "rent"), (Titles{"Car loan", "New rent"}));
    EXPECT_TRUE(store.clearHistory(false));
    EXPECT_EQ(titles(std::nullopt, "rent"), Titles{});
    add("loan", "Rent again", 6000);
    EXPECT_EQ(titles(std::nullopt, "rent"), (Titles{"Rent again"}));
    RawDb db(url);
    // This insert is an FTS5 command and adds no row. It verifies the index, and with rank 1 it
    // also compares it with the table the text comes from; a mismatch is an error.
    db.exec("INSERT INTO history_search (history_search, rank) VALUES ('integrity-check', 1);");
}

// The searches the index cannot serve read every entry; the page runs those on another thread, where a
// newer search stops them.
TEST_F(HistoryStore, SearchesTooShortForTheIndexScanAndAStoppedOneLeavesNoTrace) {
    // After trimming, a search scans when its longest piece between "%" and "_" has fewer than
    // three letters; a blank one does not. Letters count, not bytes: "éc" takes three bytes in
    // UTF-8 but is two letters, so it scans. "a_bc" splits into one and two letters and scans,
    // while "ab%cde" has a piece of three and does not.
    const struct {
        const char* search;
        bool scans;
    } cases[] = {
        {"", false},    {"  \n", false},   {"z", true},  {"za", true},   {" za ", true},
        {"zak", false}, {"é", true},       {"éc", true}, {"éco", false}, {"a%b", true},
        {"a_bc", true}, {"ab%cde", false}, {"مب", true}, {"مبل", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store.historySearchScans(c.search), c.scans) << c.search;
    }

    for (int n = 0; n < 3000; ++n) {
        // Multiples of 700 below 3000 are 0, 700, 1400, 2100 and 2800, so five titles contain "z".
        // All five are even and fall under "percent", which leaves "loan" without a match. No
        // entry contains "q".
        add(n % 2 ? "loan" : "percent", (n % 700 == 0 ? "Zakat " : "Entry ") + std::to_string(n), n);
    }
    const std::atomic<bool> running{false};
    for (const char* search : {"z", "za", "q", "Za"}) {
        for (const std::optional<std::string_view> module : {std::optional<std::string_view>(), {"loan"}}) {
            const auto found = store.historyUnlessStopped(module, search, 100, running);
            // An empty optional means the search was stopped; a search without matches gives an
            // empty list inside a filled optional.
            ASSERT_TRUE(found) << search;
            EXPECT_EQ(*found, store.history(module, search, 100)) << search;
        }
    }
    EXPECT_EQ(store.historyUnlessStopped(std::nullopt, "z", 100, running)->size(), 5U);

    const std::atomic<bool> stopped{true};
    // A flag already set before the call gives no answer either.
    EXPECT_FALSE(store.historyUnlessStopped(std::nullopt, "q", 100, stopped));
    // Stopped while it reads, whenever that comes: the whole answer or nothing, never an error.
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    // Nothing matches "q", so the search cannot end early by reaching its limit and has to read
    // all 3000 entries. The loop ends when a call comes back without an answer.
    std::thread searcher([&] {
        while (const auto found = store.historyUnlessStopped(std::nullopt, "q", 100, stop)) {
            EXPECT_TRUE(found->empty());
            ++answered;
        }
    });
    // Waits for three complete answers, so the stop reaches a thread that is known to be
    // searching.
    while (answered.load() < 3) {
        std::this_thread::yield();
    }
    stop = true;
    // The thread uses the locals and the store by reference, so it must end before they are read
    // or destroyed.
    searcher.join();
    EXPECT_FALSE(store.lastError().has_value());
    // The connection still serves another scanning search after the stopped one.
    EXPECT_EQ(titles(std::nullopt, "za").size(), 5U);
}

// A file from before the index (its entries written without it) gets it, filled, when opened.
TEST(HistorySearchIndex, IsMadeForTheEntriesOfAnOlderFile) {
    TempFolder temp;
    const auto url = temp / "mirvo.sqlite";
    { Store create(url); }
    {
        RawDb db(url);
        // Removing the triggers along with the table means the rows inserted next reach only
        // history, as in a file that never had an index.
        db.exec("DROP TRIGGER history_search_insert; DROP TRIGGER history_search_delete; "
                "DROP TRIGGER history_search_update; DROP TABLE history_search;");
        db.exec("INSERT INTO history (created_at, module, title, summary, detail, pinned) "
                "VALUES (1, 'loan', 'Old rent', 's', 'd', 0), (2, 'loan', 'Old salary', 's', 'd', 0);");
    }
    Store store(url);
    std::vector<std::string> found;
    for (const auto& entry : store.history(std::nullopt, "salary", 10)) {
        found.push_back(entry.title);
    }
    EXPECT_EQ(found, (std::vector<std::string>{"Old salary"}));
    RawDb db(url);
    // Asks the index itself, because store.history could find the text by other means and hide an
    // empty index. Row 1 is "Old rent", which shows that index rows carry the history ids.
    EXPECT_EQ(db.rows("SELECT rowid FROM history_search WHERE history_search MATCH '\"rent\"';"),
              (std::vector<std::vector<std::string>>{{"1"}}));
    db.exec("INSERT INTO history_search (history_search, rank) VALUES ('integrity-check', 1);");
}

TEST_F(HistoryStore, PinDeleteAndClear) {
    add("percent", "a", 1);
    add("percent", "b", 2);
    add("percent", "c", 3);

    EXPECT_TRUE(store.setPinned(idOf("a"), true));
    EXPECT_EQ(titles(std::nullopt, ""), (Titles{"a", "c", "b"}));
    EXPECT_TRUE(store.setPinned(424242, true)); // no such row: still ran
    EXPECT_TRUE(store.deleteHistory(424242));
    EXPECT_EQ(store.historyCount(), 3);

    EXPECT_TRUE(store.deleteHistory(idOf("c")));
    EXPECT_EQ(titles(std::nullopt, ""), (Titles{"a", "b"}));

    EXPECT_TRUE(store.clearHistory(true));
    EXPECT_EQ(titles(std::nullopt, ""), (Titles{"a"}));
    EXPECT_TRUE(store.setPinned(idOf("a"), false));
    EXPECT_EQ(store.history(std::nullopt, "", 10).at(0).pinned, false);

    add("percent", "d", 4, true);
    // Clearing with false removes pinned entries too, here "d", along with "a", which was unpinned
    // above.
    EXPECT_TRUE(store.clearHistory(false));
    EXPECT_EQ(store.historyCount(), 0);
}

TEST_F(HistoryStore, HolidaysKeepOneNamePerDayInDateOrder) {
    EXPECT_TRUE(store.holidays().empty());
    // Added out of date order; year-month-day text sorts the same way as the dates themselves.
    EXPECT_TRUE(store.addHoliday(Holiday("2026-12-02", "National Day")));
    EXPECT_TRUE(store.addHoliday(Holiday("2026-03-20", "عيد الفطر")));
    EXPECT_TRUE(store.addHoliday(Holiday("2025-12-31", "Year end")));
    EXPECT_EQ(store.holidays(),
              (std::vector<Holiday>{Holiday("2025-12-31", "Year end"), Holiday("2026-03-20", "عيد الفطر"),
                                    Holiday("2026-12-02", "National Day")}));

    EXPECT_TRUE(store.addHoliday(Holiday("2026-03-20", "Eid al-Fitr"))); // the same day: renamed
    EXPECT_TRUE(store.deleteHoliday("2025-12-31"));
    EXPECT_TRUE(store.deleteHoliday("1999-01-01")); // not there: still ran
    EXPECT_EQ(store.holidays(), (std::vector<Holiday>{Holiday("2026-03-20", "Eid al-Fitr"),
                                                      Holiday("2026-12-02", "National Day")}));
    // Three days added, one renamed in place and one deleted leave two rows.
    EXPECT_EQ(RawDb(url).value("SELECT COUNT(*) FROM holidays;"), "2");
}

TEST_F(HistoryStore, EventsKeepOneTrimmedTextPerDay) {
    EXPECT_TRUE(store.setEvent("2026-03-05", "  Dentist \n"));
    EXPECT_TRUE(store.setEvent("2026-03-06", "Trip"));
    EXPECT_EQ(store.events(),
              (std::map<std::string, std::string>{{"2026-03-05", "Dentist"}, {"2026-03-06", "Trip"}}));

    EXPECT_TRUE(store.setEvent("2026-03-06", "Trip to Muscat"));
    // Text that trims to nothing deletes the day's event instead of storing a blank one; the row
    // count below confirms it.
    EXPECT_TRUE(store.setEvent("2026-03-05", " \n\t "));
    EXPECT_TRUE(store.setEvent("2026-12-31", "")); // nothing to delete: still ran
    EXPECT_EQ(store.events(), (std::map<std::string, std::string>{{"2026-03-06", "Trip to Muscat"}}));
    EXPECT_EQ(RawDb(url).value("SELECT COUNT(*) FROM events;"), "1");
}

TEST_F(HistoryStore, SettingsAsTextsAndFlags) {
    EXPECT_EQ(store.setting("timezone"), std::nullopt);
    EXPECT_TRUE(store.setSetting("timezone", "Asia/Riyadh"));
    EXPECT_TRUE(store.setSetting("timezone", std::string("Asia/Dubai")));
    EXPECT_EQ(store.setting("timezone"), "Asia/Dubai");
    // An empty value is distinct from a missing one, which gives nullopt. C++ converts a literal
    // to bool more readily than to a string class, so this also shows that it is kept as text:
    // taken as a flag it would read back "1".
    EXPECT_TRUE(store.setSetting("empty", ""));
    EXPECT_EQ(store.setting("empty"), "");

    EXPECT_TRUE(store.setSetting("clock24", true));
    EXPECT_TRUE(store.setSetting("autosave", false));
    RawDb db(url);
    EXPECT_EQ(db.value("SELECT value FROM settings WHERE key = 'clock24';"), "1");
    EXPECT_EQ(db.value("SELECT value FROM settings WHERE key = 'autosave';"), "0");
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM settings WHERE key = 'timezone';"), "1");

    struct Case {
        std::optional<std::string> stored;
        bool defaultValue;
        bool expected;
    };
    // The default applies only when nothing is stored. "1" and "true" in any case mean true, and
    // any other text means false even when the default is true. Values are not trimmed, so " 1" is
    // false.
    const std::vector<Case> cases = {
        {std::nullopt, true, true}, {std::nullopt, false, false}, {"1", false, true},  {"true", false, true},
        {"TRUE", false, true},      {"tRuE", false, true},        {"0", true, false},  {"yes", true, false},
        {"", true, false},          {"2", true, false},           {" 1", true, false}, {"false", true, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case has its own key, so the cases without a stored value find none left by an
        // earlier case.
        const std::string key = "flag" + std::to_string(n++);
        if (c.stored) {
            ASSERT_TRUE(store.setSetting(key, *c.stored));
        }
        EXPECT_EQ(store.setting(key, c.defaultValue), c.expected)
            << "stored " << c.stored.value_or("(none)") << ", default " << c.defaultValue;
    }
}

TEST_F(HistoryStore, KeepsEverythingAcrossAReopen) {
    add("loan", "kept", 7, true);
    ASSERT_TRUE(store.setEvent("2026-01-01", "New year"));
    ASSERT_TRUE(store.setSetting("module", "loan"));

    // The first store is still open, so this one sees only what has already reached the file.
    Store reopened(url);
    EXPECT_EQ(reopened.history(std::nullopt, "", 5).at(0).title, "kept");
    EXPECT_EQ(reopened.events().at("2026-01-01"), "New year");
    EXPECT_EQ(reopened.setting("module"), "loan");
}

TEST_F(HistoryStore, FailedStatementKeepsSqlitesMessage) {
    RawDb(url).exec("DROP TABLE history;");
    EXPECT_FALSE(store.addHistory(HistoryEntry{0, 1, "m", "t", "s", "d", false}));
    // SQLite notices the other connection's change while stepping, so its message comes unprefixed.
    EXPECT_EQ(store.lastError(), "no such table: history");
    // A failed read looks the same as an empty history; only lastError tells them apart.
    EXPECT_TRUE(store.history(std::nullopt, "", 10).empty());
    EXPECT_EQ(store.historyCount(), 0);
    EXPECT_TRUE(store.setSetting("still", "works"));
}

TEST_F(HistoryStore, ThreadsShareTheOneConnection) {
    // The rate service writes from background threads while the pages use the store.
    constexpr int kThreads = 4;
    constexpr int kEach = 150;
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes t while earlier threads
        // run; the rest is shared by reference.
        writers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const std::string key = "thread" + std::to_string(t) + "." + std::to_string(i);
                // The flag is read back with a default of false, so a lost write counts as a
                // failure instead of being hidden by the default.
                if (!store.addHistory(HistoryEntry{0, double(i), "percent", key, "s", "d", false}) ||
                    !store.setSetting(key, true) || !store.setting(key, false)) {
                    ++failures;
                }
            }
        });
    }
    // These reads only compete with the writers. What they return depends on timing, so it is not
    // checked.
    for (int i = 0; i < 50; ++i) {
        store.history(std::nullopt, "thread", 20);
        store.historyCount();
    }
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(failures.load(), 0) << store.lastError().value_or("");
    // 4 threads with 150 entries each must leave 600, which holds only once every writer has been
    // joined.
    EXPECT_EQ(store.historyCount(), kThreads * kEach);
}
