#include "Pages/NoteBook.h"

#include "Pages/PageBench.h"

#include <QFile>

#include <sqlite3.h>

#include <array>
#include <string>
#include <vector>

namespace PageBench {

namespace {

constexpr std::array<const char*, 8> kWords = {"rent", "salary",  "invoice", "budget",
                                               "fuel", "grocery", "bonus",   "savings"};

} // namespace

NoteBook::NoteBook(int count) {
    ensureApplication();
    const std::string path =
        QFile::encodeName(folder_.filePath(QStringLiteral("notes.sqlite"))).toStdString();
    { Store create(path); }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT INTO notes (created_at, updated_at, pinned, blocks, search) VALUES (?, ?, ?, ?, ?);", -1,
        &insert, nullptr);
    const double now = clock_->now();
    for (int n = 0; n < count; ++n) {
        const auto index = static_cast<std::size_t>(n);
        std::vector<NoteBlock> blocks = {NoteBlock::text(
            std::string("Note ") + std::to_string(n) + " about " + kWords[index % kWords.size()] + "\n" +
            "Second line with " + kWords[(index * 3) % kWords.size()] + " and more words to show")};
        if (n % 4 == 0) {
            blocks.push_back(
                NoteBlock::table(GridTable({"Item", "Amount"}, {{"Tea", "3"}, {"Bread", "2.50"}})));
        }
        const double changed = now - (n * 90.0 * 86400.0 / count);
        const Note note(0, std::move(blocks), changed, changed, n % 50 == 0, std::nullopt);
        const std::string stored = note.encodedBlocks();
        const std::string search = note.searchText();
        sqlite3_bind_double(insert, 1, changed);
        sqlite3_bind_double(insert, 2, changed);
        sqlite3_bind_int(insert, 3, note.pinned ? 1 : 0);
        sqlite3_bind_text(insert, 4, stored.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, search.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    store_ = std::make_shared<Store>(path);
    model_ = std::make_unique<AppModel>(store_, clock_);
}

std::int64_t NoteBook::add(const Note& note) {
    const double now = clock_->now();
    Note stamped = note;
    stamped.createdAt = now;
    stamped.updatedAt = now;
    const std::optional<Note> stored = store_->createNote(stamped);
    return stored ? stored->id : 0;
}

} // namespace PageBench
