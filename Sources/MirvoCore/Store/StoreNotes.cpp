// The store's notes and their Trash. A note is one row: its blocks in their stored form beside its
// lower-cased search text; `deleted_at` is NULL for a live note and the Trash time otherwise.

#include "MirvoCore/Store/Store.h"

#include "MirvoCore/Notes/Note.h"
#include "MirvoCore/Notes/NoteSummary.h"
#include "MirvoCore/Store/Statement.h"
#include "MirvoCore/Text/Unicode.h"

#include <algorithm>

namespace {

constexpr std::string_view noteColumns =
    "SELECT id, created_at, updated_at, pinned, blocks, deleted_at FROM notes";

Note noteFrom(const Sql::Row& row) {
    return Note(row.integer(0), Note::decodeBlocks(row.textView(4)), row.real(1), row.real(2), row.flag(3),
                row.isNull(5) ? std::nullopt : std::optional<Instant>(row.real(5)));
}

} // namespace

std::optional<Note> Store::createNote(Instant now) {
    return createNote(Note(0, {NoteBlock::text(std::string())}, now, now, false, std::nullopt));
}

std::optional<Note> Store::createNote(const Note& note) {
    const std::string blocks = note.encodedBlocks();
    // The row id is read under the same hold of the lock as the insert, so that a rate table saved
    // from another thread cannot come between them.
    std::lock_guard guard(lock_);
    if (!run("INSERT INTO notes (created_at, updated_at, pinned, blocks, search) VALUES (?, ?, ?, ?, ?);",
             {note.createdAt, note.updatedAt, note.pinned, blocks, note.searchText()})) {
        return std::nullopt;
    }
    Note stored = note;
    stored.id = db_ ? sqlite3_last_insert_rowid(db_) : 0;
    stored.deletedAt = std::nullopt;
    return stored;
}

bool Store::updateNote(const Note& note) {
    return run("UPDATE notes SET updated_at = ?, pinned = ?, blocks = ?, search = ? WHERE id = ?;",
               {note.updatedAt, note.pinned, note.encodedBlocks(), note.searchText(), note.id});
}

bool Store::deleteNote(std::int64_t id) {
    return run("DELETE FROM notes WHERE id = ?;", {id});
}

bool Store::moveNoteToTrash(std::int64_t id, Instant now) {
    std::lock_guard guard(lock_);
    return run("UPDATE notes SET deleted_at = ? WHERE id = ? AND deleted_at IS NULL;", {now, id}) &&
           sqlite3_changes64(db_) > 0;
}

bool Store::restoreNote(std::int64_t id) {
    std::lock_guard guard(lock_);
    return run("UPDATE notes SET deleted_at = NULL WHERE id = ? AND deleted_at IS NOT NULL;", {id}) &&
           sqlite3_changes64(db_) > 0;
}

std::int64_t Store::emptyTrash() {
    std::lock_guard guard(lock_);
    if (!run("DELETE FROM notes WHERE deleted_at IS NOT NULL;") || !db_) {
        return 0;
    }
    return sqlite3_changes64(db_);
}

std::vector<Note> Store::notes(std::string_view search, int limit) {
    return noteList(false, search, limit);
}

std::vector<Note> Store::trashedNotes(std::string_view search, int limit) {
    return noteList(true, search, limit);
}

namespace {

// Of each listed note the list reads this many characters of its stored form, and one more to tell
// whether that was all of it: enough for the title and the line under it of all but long first lines.
constexpr std::int64_t summaryStart = 4096;

/// Whether the UTF-8 text holds more than `count` characters; `end` is then where the first `count` end.
bool longerThan(std::string_view text, std::int64_t count, std::size_t& end) {
    std::int64_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) {
            end = i;
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<NoteSummary> Store::noteSummaries(std::string_view search, int limit) {
    return summaryList(false, search, limit);
}

std::vector<NoteSummary> Store::trashedNoteSummaries(std::string_view search, int limit) {
    return summaryList(true, search, limit);
}

std::pair<std::int64_t, std::int64_t> Store::contentStand() {
    std::lock_guard guard(lock_);
    const std::int64_t changes = db_ ? sqlite3_total_changes64(db_) : 0;
    return {changes, readInteger("PRAGMA data_version;").value_or(-1)};
}

std::vector<NoteSummary> Store::summaryList(bool trashed, std::string_view search, int limit) {
    if (!Unicode::trimWhitespaceAndNewlines(search).empty()) {
        return readSummaries(trashed, search, limit).value_or(std::vector<NoteSummary>());
    }
    // Under the lock throughout, so no write through this store comes between the stand and the read.
    // The stand is taken before the read: a write by another connection during the read only makes the
    // kept list look older than it is, and it is read again next time.
    std::lock_guard guard(lock_);
    KeptList& kept = keptLists_[trashed ? 1 : 0];
    const std::pair<std::int64_t, std::int64_t> stand = contentStand();
    if (kept.kept && kept.limit == limit && kept.stand == stand && stand.second >= 0) {
        return kept.summaries;
    }
    std::optional<std::vector<NoteSummary>> summaries = readSummaries(trashed, search, limit);
    kept = KeptList();
    if (!summaries) {
        return {};
    }
    kept.kept = true;
    kept.limit = limit;
    kept.stand = stand;
    kept.summaries = *summaries;
    return std::move(*summaries);
}

std::optional<std::vector<NoteSummary>> Store::readSummaries(bool trashed, std::string_view search,
                                                             int limit) {
    Sql::Values arguments{summaryStart + 1};
    const std::string sql = noteListQuery(
        "SELECT id, created_at, updated_at, pinned, deleted_at, substr(blocks, 1, ?) FROM notes", trashed,
        search, limit, arguments);
    std::vector<NoteSummary> summaries;
    std::vector<std::size_t> undecided;
    const bool complete = read(sql, arguments, [&](const Sql::Row& row) {
        const std::string_view start = row.textView(5);
        std::size_t end = start.size();
        const bool whole = !longerThan(start, summaryStart, end);
        std::optional<NoteSummary> summary = NoteSummary::ofStoredStart(start.substr(0, end), whole);
        if (!summary) {
            undecided.push_back(summaries.size());
            summary.emplace();
        }
        summary->id = row.integer(0);
        summary->createdAt = row.real(1);
        summary->updatedAt = row.real(2);
        summary->pinned = row.flag(3);
        summary->deletedAt = row.isNull(4) ? std::nullopt : std::optional<Instant>(row.real(4));
        summaries.push_back(std::move(*summary));
    });
    if (!complete) {
        return std::nullopt;
    }
    // Notes whose start does not settle their texts (a first line longer than it, a table cut by it, a
    // stored form this program did not write) are decoded whole, as when they are opened.
    for (const std::size_t index : undecided) {
        NoteSummary& summary = summaries[index];
        std::optional<std::string> blocks;
        if (!read("SELECT blocks FROM notes WHERE id = ?;", {summary.id},
                  [&](const Sql::Row& row) { blocks = row.text(0); })) {
            return std::nullopt;
        }
        const Note whole(summary.id, Note::decodeBlocks(blocks.value_or(std::string())), summary.createdAt,
                         summary.updatedAt, summary.pinned, summary.deletedAt);
        summary = NoteSummary::of(whole);
    }
    return summaries;
}

std::string Store::noteListQuery(std::string_view select, bool trashed, std::string_view search, int limit,
                                 Sql::Values& arguments) {
    std::string sql(select);
    sql += trashed ? " WHERE deleted_at IS NOT NULL" : " WHERE deleted_at IS NULL";
    // The stored search text is lower-cased the same way, so every letter that lower-casing folds
    // matches in any case; "%" and "_" stay wildcards.
    if (const auto trimmed = Unicode::trimWhitespaceAndNewlines(search); !trimmed.empty()) {
        sql += " AND search LIKE ?";
        std::string pattern = "%";
        pattern.append(Unicode::lowercased(trimmed)).append("%");
        arguments.emplace_back(std::move(pattern));
    }
    sql += trashed ? " ORDER BY deleted_at DESC, updated_at DESC" : " ORDER BY pinned DESC, updated_at DESC";
    sql += " LIMIT ?;";
    arguments.emplace_back(std::max(limit, 1));
    return sql;
}

std::vector<Note> Store::noteList(bool trashed, std::string_view search, int limit) {
    Sql::Values arguments;
    const std::string sql = noteListQuery(noteColumns, trashed, search, limit, arguments);
    std::vector<Note> notes;
    const bool complete = read(sql, arguments, [&](const Sql::Row& row) { notes.push_back(noteFrom(row)); });
    if (!complete) {
        return std::vector<Note>{};
    }
    return notes;
}

std::optional<Note> Store::note(std::int64_t id) {
    std::optional<Note> found;
    const bool complete = read(std::string(noteColumns) + " WHERE id = ?;", {id}, [&](const Sql::Row& row) {
        if (!found) {
            found = noteFrom(row);
        }
    });
    if (!complete) {
        return std::nullopt;
    }
    return found;
}

std::int64_t Store::noteCount() {
    return readInteger("SELECT COUNT(*) FROM notes WHERE deleted_at IS NULL;").value_or(0);
}

std::int64_t Store::trashCount() {
    return readInteger("SELECT COUNT(*) FROM notes WHERE deleted_at IS NOT NULL;").value_or(0);
}
