/*
 * Writes generated rows straight into the history, events and notes tables with SQL. Each fill
 * function opens a `Writer`, prepares one insert, then binds and steps it for every row; the rows
 * are committed when the `Writer` goes out of scope. Content is computed from the row number
 * rather than drawn at random, so equal arguments give equal rows and runs can be compared. The
 * tables must exist beforehand, since nothing here creates them.
 */
#include "Pages/FilledStore.h"

#include "MirvoCore/Notes/Note.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using FilledStore::kModules;
using FilledStore::word;

/// One connection, one transaction; a failure ends the run, since every figure after it would be wrong.
class Writer {
public:
    explicit Writer(const std::filesystem::path& file) {
        // Without the create flag a missing file is an error, not a new empty database.
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            fail("open");
        }
        // Another connection may hold the lock; SQLite then retries for up to five seconds before
        // a statement fails as busy.
        sqlite3_busy_timeout(db_, 5000);
        exec("BEGIN;");
    }
    // The commit happens here, so other connections see none of the rows until the fill function
    // returns. The functions finalize their statement first, which lets the close release the
    // connection at once.
    ~Writer() {
        exec("COMMIT;");
        sqlite3_close_v2(db_);
    }

    // The caller owns the statement and must finalize it.
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
            fail(sql);
        }
        return statement;
    }
    void step(sqlite3_stmt* statement) {
        if (sqlite3_step(statement) != SQLITE_DONE) {
            fail("insert");
        }
        // A statement must be reset before it can be bound again. The reset keeps the old
        // bindings, so each loop binds every parameter anew.
        sqlite3_reset(statement);
    }

private:
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail(sql);
        }
    }
    [[noreturn]] void fail(const char* what) {
        std::fprintf(stderr, "mirvo-bench: filling the store failed at %s: %s\n", what, sqlite3_errmsg(db_));
        std::abort();
    }

    sqlite3* db_ = nullptr;
};

} // namespace

namespace FilledStore {

void addHistory(const std::filesystem::path& file, int count) {
    Writer writer(file);
    sqlite3_stmt* insert =
        writer.prepare("INSERT INTO history (created_at, module, title, summary, detail, pinned) "
                       "VALUES (?, ?, ?, ?, ?, ?);");
    // `count` must not be negative: the cast would turn it into billions of rows.
    for (unsigned n = 0; n < unsigned(count); ++n) {
        // Seven shares no factor with the twelve words, so the titles go through all of them: row
        // 7 gives 49 % 12 = 1, "Monthly salary 7".
        const std::string title = "Monthly " + word(n * 7) + " " + std::to_string(n);
        const std::string summary = "Result: " + std::to_string(n * 37 % 100000) + ".25";
        const std::string detail = "Amount: " + std::to_string(n) + "\nRate: 4.5%\nNote: " + word(n) + " " +
                                   word(n / 3) + (n % 97 == 0 ? " Zakat" : "") +
                                   "\nTotal: " + std::to_string(n * 13 % 7919) + ".50";
        sqlite3_bind_double(insert, 1, 1.7e9 + n * 60.0);
        // Module names are literals that outlive the statement, so SQLite may keep the pointer.
        // The strings built in the loop are bound as transient and copied, because they die with
        // each round while the statement lives on.
        sqlite3_bind_text(insert, 2, kModules[n % kModules.size()], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, summary.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, detail.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 6, n % 500 == 0 ? 1 : 0);
        writer.step(insert);
    }
    sqlite3_finalize(insert);
}

void addEvents(const std::filesystem::path& file, int count, int year, int month, int day) {
    Writer writer(file);
    // Replacing lets a fill run over days that already have an event, where a plain insert could
    // stop the run on a duplicate key.
    sqlite3_stmt* insert = writer.prepare("INSERT OR REPLACE INTO events (key, text) VALUES (?, ?);");
    // Day keys are "yyyy-MM-dd"; a plain day count per month keeps this free of any calendar code.
    constexpr std::array<int, 12> monthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `m` must be 1–12 as it indexes the table. February gets its 29th day by the Gregorian rule:
    // 2024 and 2000 have one, 1900 does not.
    const auto daysIn = [&monthDays](int y, int m) {
        const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
        return monthDays[std::size_t(m - 1)] + (m == 2 && leap ? 1 : 0);
    };
    // Written from the last day back, so the last one falls on the day asked for whatever the count.
    for (int n = count - 1; n >= 0; --n) {
        char key[32];
        std::snprintf(key, sizeof key, "%04d-%02d-%02d", year, month, day);
        const std::string text = "Event " + std::to_string(n) + ": " + word(unsigned(n));
        sqlite3_bind_text(insert, 1, key, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, text.c_str(), -1, SQLITE_TRANSIENT);
        writer.step(insert);
        // The step back comes after the row is written. From 2025-03-01 the day falls to 0, the
        // month to 2, and the day becomes 28; from 2025-01-01 it goes to 2024-12-31. Fifty events
        // ending on 2025-07-19 thus begin on 2025-05-31.
        if (--day < 1) {
            if (--month < 1) {
                month = 12;
                --year;
            }
            day = daysIn(year, month);
        }
    }
    sqlite3_finalize(insert);
}

void addNotes(const std::filesystem::path& file, int count, double now) {
    Writer writer(file);
    sqlite3_stmt* insert = writer.prepare(
        "INSERT INTO notes (created_at, updated_at, pinned, blocks, search) VALUES (?, ?, ?, ?, ?);");
    for (unsigned n = 0; n < unsigned(count); ++n) {
        std::vector<NoteBlock> blocks = {NoteBlock::text("Note " + std::to_string(n) + " about " + word(n) +
                                                         "\nSecond line with " + word(n * 3) +
                                                         " and more words to show")};
        if (n % 4 == 0) {
            blocks.push_back(
                NoteBlock::table(GridTable({"Item", "Amount"}, {{"Tea", "3"}, {"Bread", "2.50"}})));
        }
        // Spreads the notes evenly: with 100 of them each is 0.9 days older than the one before,
        // from `now` itself to 89.1 days back. A count of zero never reaches the division.
        const double changed = now - (n * 90.0 * 86400.0 / count);
        // The note is built only to get its stored blocks and search text from `Note` itself, so
        // the two columns agree with each other. Its id of 0 is not written, as the insert names
        // no id column.
        const Note note(0, std::move(blocks), changed, changed, n % 50 == 0, std::nullopt);
        const std::string stored = note.encodedBlocks();
        const std::string search = note.searchText();
        sqlite3_bind_double(insert, 1, changed);
        sqlite3_bind_double(insert, 2, changed);
        sqlite3_bind_int(insert, 3, note.pinned ? 1 : 0);
        sqlite3_bind_text(insert, 4, stored.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, search.c_str(), -1, SQLITE_TRANSIENT);
        writer.step(insert);
    }
    sqlite3_finalize(insert);
}

} // namespace FilledStore
