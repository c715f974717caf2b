// The store's frequent reads on a full database (100,000 history entries, 10,000 notes), each beside the same
// SQL run straight through the SQLite C API on the same file in the same run: the ratio is what the store's
// own layer (lock, statement helpers, row building) costs.

#include "MirvoCore/Notes/Note.h"
#include "MirvoCore/Store/Store.h"
#include "MirvoCore/Text/Unicode.h"

#include "Pages/FilledStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kHistoryEntries = 100'000;
constexpr int kNotes = 10'000;
// Both sides of a history pair get this same limit; a different one on either side would make
// their times incomparable.
constexpr int kLimit = 500;
constexpr int kNoteLimit = 1000;
using FilledStore::kModules;
using FilledStore::word;

// Fills a fresh file once, in one transaction, before any measurement.
class Fixture {
public:
    // The order matters: a short-lived Store creates the file and its tables, the raw connection
    // fills them and commits, the log is emptied, and only then is the measured Store opened.
    Fixture() {
        // mkdtemp writes the chosen name over the X's in place, so the pattern must be a writable
        // string, and it holds the real folder name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "mirvo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        folder_ = pattern;
        url_ = folder_ / "mirvo.sqlite";
        { Store create(url_); }

        // Without the CREATE flag this opens only a file that already exists, which is why the
        // Store in the block above has to come first.
        sqlite3_open_v2(url_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
        sqlite3_exec(db_, "BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db_,
                           "INSERT INTO history (created_at, module, title, summary, detail, pinned) "
                           "VALUES (?, ?, ?, ?, ?, ?);",
                           -1, &insert, nullptr);
        for (unsigned n = 0; n < kHistoryEntries; ++n) {
            const std::string title = "Monthly " + word(n * 7) + " " + std::to_string(n);
            // The remainder keeps the figure under 100,000: entry 3 gives "Result: 111.25", and
            // entry 2703 (100,011 before the remainder) gives "Result: 11.25".
            const std::string summary = "Result: " + std::to_string(n * 37 % 100000) + ".25";
            // One entry in 97 mentions "Zakat", so the search finds about a thousand.
            const std::string detail = "Amount: " + std::to_string(n) + "\nRate: 4.5%\nNote: " + word(n) +
                                       " " + word(n / 3) + (n % 97 == 0 ? " Zakat" : "") + "\n" +
                                       std::string(120, 'x');
            sqlite3_bind_double(insert, 1, 1.7e9 + n * 61.5);
            // SQLITE_STATIC makes no copy, so the module names must stay in place while the
            // statement uses them. The texts below are locals of one pass and are bound as
            // TRANSIENT, which copies them.
            sqlite3_bind_text(insert, 2, kModules[n % kModules.size()], -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, title.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, summary.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 5, detail.c_str(), -1, SQLITE_TRANSIENT);
            // Entries 0, 500, 1000 and so on are pinned, 200 in all. They sort ahead of newer
            // entries in the history queries.
            sqlite3_bind_int(insert, 6, n % 500 == 0 ? 1 : 0);
            sqlite3_step(insert);
            // A reset makes the statement ready to run again but keeps its bound values, so each
            // pass must bind all six.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);

        sqlite3_prepare_v2(
            db_, "INSERT INTO notes (created_at, updated_at, pinned, blocks, search) VALUES (?, ?, ?, ?, ?);",
            -1, &insert, nullptr);
        for (unsigned n = 0; n < kNotes; ++n) {
            // One note in 13 gets the word "Invoice", 770 of the 10,000. That is below kNoteLimit,
            // so the limit does not cut these matches short.
            std::vector<NoteBlock> blocks = {
                NoteBlock::text("Note " + std::to_string(n) + ": " + word(n) + " and " + word(n * 5) + "\n" +
                                std::string(200, 'n') + (n % 13 == 0 ? " Invoice to check" : ""))};
            if (n % 4 == 0) {
                blocks.push_back(NoteBlock::table(
                    GridTable({"Item", "Amount"}, {{word(n), std::to_string(n)}, {word(n + 1), "12.50"}})));
            }
            // The update time runs three times as fast as the creation time, so it is never the
            // earlier one: note 10 is created at 1.7e9 + 10 and updated at 1.7e9 + 30. The 0 is
            // not stored, as the insert names no id column.
            const Note note(0, std::move(blocks), 1.7e9 + n, 1.7e9 + n * 3.0, n % 50 == 0, std::nullopt);
            // The stored blocks and search text come from the Note itself, so directNotes can read
            // the rows back with Note::decodeBlocks.
            const std::string stored = note.encodedBlocks();
            const std::string search = note.searchText();
            sqlite3_bind_double(insert, 1, note.createdAt);
            sqlite3_bind_double(insert, 2, note.updatedAt);
            sqlite3_bind_int(insert, 3, note.pinned ? 1 : 0);
            sqlite3_bind_text(insert, 4, stored.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 5, search.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
        // Both readers start from the file as a closed program leaves it, not from a huge write-ahead log.
        sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
        store_ = std::make_unique<Store>(url_);
    }
    // Both connections are closed before the folder goes. The error_code form of remove_all
    // reports a failed removal without throwing out of the destructor.
    ~Fixture() {
        store_.reset();
        sqlite3_close_v2(db_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    Store& store() { return *store_; }
    sqlite3* db() { return db_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path url_;
    sqlite3* db_ = nullptr;
    // A pointer, because the Store can be opened only at the end of the constructor, once the file
    // is filled.
    std::unique_ptr<Store> store_;
};

// The database is built on the first call and shared by all the benchmarks here. Each of them
// calls this before its timed loop, so the filling is not measured.
Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// Whether the store's trigram index serves a plain word: when at most 2,000 entries hold it.
bool indexServes(sqlite3* db, const std::string& match) {
    sqlite3_stmt* count = nullptr;
    // The inner LIMIT stops the count at 2,001, enough to know the answer: 1,031 hits give true,
    // while 50,000 are counted as 2,001 and give false. A step that yields no row also gives
    // false, which sends the caller to the plain scan.
    sqlite3_prepare_v2(db,
                       "SELECT count(*) FROM (SELECT rowid FROM history_search WHERE history_search MATCH ? "
                       "LIMIT 2001);",
                       -1, &count, nullptr);
    sqlite3_bind_text(count, 1, match.c_str(), -1, SQLITE_TRANSIENT);
    const bool serves = sqlite3_step(count) == SQLITE_ROW && sqlite3_column_int64(count, 0) <= 2000;
    sqlite3_finalize(count);
    return serves;
}

// The store's history query, run by hand: prepare, bind, step, read every column into an entry. A search
// for a word goes through the trigram index as the store's does when the index serves it.
std::vector<HistoryEntry> directHistory(sqlite3* db, const char* module, const char* search) {
    // A null module means every module and a null search means no text filter. The quotes make the
    // word one phrase for MATCH, so zakat is sent as "zakat" with its quotes.
    const std::string match = search ? std::string("\"") + search + "\"" : std::string();
    const bool indexed = search && indexServes(db, match);
    std::string sql;
    if (indexed) {
        // The inner query sorts and limits using ids, pin marks and times alone; the outer one
        // then fetches the full texts of the rows kept, at most 500. CROSS JOIN holds SQLite to
        // the written join order, so the index is read first. The outer ORDER BY is needed because
        // a join does not promise to keep a subquery's order.
        sql = "SELECT h.id, h.created_at, h.module, h.title, h.summary, h.detail, h.pinned FROM ("
              "SELECT m.id AS id, m.pinned AS pinned, m.created_at AS created_at "
              "FROM history_search s CROSS JOIN history m ON m.id = s.rowid "
              "WHERE history_search MATCH ? AND (m.title LIKE ? OR m.summary LIKE ? OR m.detail LIKE ?)";
        if (module) {
            sql += " AND m.module = ?";
        }
        sql +=
            " ORDER BY m.pinned DESC, m.created_at DESC LIMIT ?) kept CROSS JOIN history h ON h.id = kept.id "
            "ORDER BY kept.pinned DESC, kept.created_at DESC;";
    } else {
        // The always-true condition lets each optional filter start with AND, whichever of them
        // are present.
        sql = "SELECT id, created_at, module, title, summary, detail, pinned FROM history WHERE 1 = 1";
        if (search) {
            sql += " AND (title LIKE ? OR summary LIKE ? OR detail LIKE ?)";
        }
        if (module) {
            sql += " AND module = ?";
        }
        sql += " ORDER BY pinned DESC, created_at DESC LIMIT ?;";
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    // Values must be bound in the order of the question marks above. An indexed search with a
    // module uses 1 for the match, 2 to 4 for the patterns, 5 for the module and 6 for the limit;
    // a module alone uses 1 and 2.
    int position = 1;
    if (indexed) {
        sqlite3_bind_text(statement, position++, match.c_str(), -1, SQLITE_TRANSIENT);
    }
    if (search) {
        const std::string pattern = std::string("%") + search + "%";
        for (int i = 0; i < 3; ++i) {
            sqlite3_bind_text(statement, position++, pattern.c_str(), -1, SQLITE_TRANSIENT);
        }
    }
    if (module) {
        sqlite3_bind_text(statement, position++, module, -1, SQLITE_TRANSIENT);
    }
    sqlite3_bind_int64(statement, position, kLimit);
    // Copies a column out, since SQLite's pointer lasts only until the next step. The length is
    // asked for after the text, so it counts the bytes of that same UTF-8 form, and a NULL column
    // becomes an empty string.
    const auto text = [statement](int column) {
        const auto* bytes = sqlite3_column_text(statement, column);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                                   static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                     : std::string();
    };
    std::vector<HistoryEntry> entries;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        entries.push_back(HistoryEntry{sqlite3_column_int64(statement, 0),
                                       sqlite3_column_double(statement, 1), text(2), text(3), text(4),
                                       text(5), sqlite3_column_int64(statement, 6) != 0});
    }
    sqlite3_finalize(statement);
    return entries;
}

void BM_HistorySearch_Store(benchmark::State& state) {
    Store& store = fixture().store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.history(std::nullopt, "zakat", kLimit));
    }
    // The query runs once more outside the timing to report its row count, which can be compared
    // with the direct side's to see that both did the same work.
    state.counters["rows"] = static_cast<double>(store.history(std::nullopt, "zakat", kLimit).size());
}
BENCHMARK(BM_HistorySearch_Store)->Unit(benchmark::kMillisecond);

void BM_HistorySearch_DirectSql(benchmark::State& state) {
    sqlite3* db = fixture().db();
    for (auto _ : state) {
        benchmark::DoNotOptimize(directHistory(db, nullptr, "zakat"));
    }
    // At least 1,031 entries hold the word, so the limit cuts this result to 500 rows.
    state.counters["rows"] = static_cast<double>(directHistory(db, nullptr, "zakat").size());
}
BENCHMARK(BM_HistorySearch_DirectSql)->Unit(benchmark::kMillisecond);

void BM_HistoryByModule_Store(benchmark::State& state) {
    Store& store = fixture().store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.history("loan", "", kLimit));
    }
}
BENCHMARK(BM_HistoryByModule_Store)->Unit(benchmark::kMillisecond);

void BM_HistoryByModule_DirectSql(benchmark::State& state) {
    sqlite3* db = fixture().db();
    for (auto _ : state) {
        // The null search leaves out both the index check and the LIKE filters, so only the module
        // filter, the sort and the limit remain.
        benchmark::DoNotOptimize(directHistory(db, "loan", nullptr));
    }
}
BENCHMARK(BM_HistoryByModule_DirectSql)->Unit(benchmark::kMillisecond);

// The store's live-notes search, run by hand, each row turned into a note the same way.
std::vector<Note> directNotes(sqlite3* db, std::string_view search) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT id, created_at, updated_at, pinned, blocks, deleted_at FROM notes "
        "WHERE deleted_at IS NULL AND search LIKE ? ORDER BY pinned DESC, updated_at DESC LIMIT ?;",
        -1, &statement, nullptr);
    // The search is lowercased before it is wrapped, so "INVOICE" becomes "%invoice%".
    std::string pattern = "%";
    pattern.append(Unicode::lowercased(search)).append("%");
    sqlite3_bind_text(statement, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement, 2, kNoteLimit);
    std::vector<Note> notes;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // The text is fetched in a statement of its own because the order in which call arguments
        // are evaluated is not fixed, and the byte count below must be asked for after it. The
        // view points into SQLite's memory and is good only until the next step.
        const auto* blocks = reinterpret_cast<const char*>(sqlite3_column_text(statement, 4));
        notes.emplace_back(sqlite3_column_int64(statement, 0),
                           Note::decodeBlocks(std::string_view(
                               blocks, static_cast<std::size_t>(sqlite3_column_bytes(statement, 4)))),
                           sqlite3_column_double(statement, 1), sqlite3_column_double(statement, 2),
                           sqlite3_column_int64(statement, 3) != 0,
                           sqlite3_column_type(statement, 5) == SQLITE_NULL
                               ? std::nullopt
                               : std::optional<Instant>(sqlite3_column_double(statement, 5)));
    }
    sqlite3_finalize(statement);
    return notes;
}

void BM_NotesSearch_Store(benchmark::State& state) {
    Store& store = fixture().store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.notes("INVOICE", kNoteLimit));
    }
    state.counters["rows"] = static_cast<double>(store.notes("INVOICE", kNoteLimit).size());
}
BENCHMARK(BM_NotesSearch_Store)->Unit(benchmark::kMillisecond);

void BM_NotesSearch_DirectSql(benchmark::State& state) {
    sqlite3* db = fixture().db();
    // Each pass prepares, runs and finalizes the statement afresh and decodes every note's blocks,
    // so all of that is in the direct figure.
    for (auto _ : state) {
        benchmark::DoNotOptimize(directNotes(db, "INVOICE"));
    }
    state.counters["rows"] = static_cast<double>(directNotes(db, "INVOICE").size());
}
BENCHMARK(BM_NotesSearch_DirectSql)->Unit(benchmark::kMillisecond);

} // namespace
