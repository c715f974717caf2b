// The store's history, holidays, calendar events and settings.

#include "MirvoCore/Store/Store.h"

#include "MirvoCore/Dates/Holiday.h"
#include "MirvoCore/Store/Statement.h"
#include "MirvoCore/Store/Transaction.h"
#include "MirvoCore/Text/Unicode.h"

#include <algorithm>

namespace {

constexpr std::string_view historyColumns = "id, created_at, module, title, summary, detail, pinned";

// With more entries than this holding the search's pieces, walking the history in its order finds the
// newest matches sooner than fetching and sorting every candidate: at that density the walk meets a
// match every few dozen entries.
constexpr int indexedCandidateLimit = 2000;

constexpr std::string_view searchIndexTriggers = R"sql(
CREATE TRIGGER IF NOT EXISTS history_search_insert AFTER INSERT ON history BEGIN
    INSERT INTO history_search (rowid, title, summary, detail) VALUES (new.id, new.title, new.summary, new.detail);
END;
CREATE TRIGGER IF NOT EXISTS history_search_delete AFTER DELETE ON history BEGIN
    INSERT INTO history_search (history_search, rowid, title, summary, detail)
        VALUES ('delete', old.id, old.title, old.summary, old.detail);
END;
CREATE TRIGGER IF NOT EXISTS history_search_update AFTER UPDATE OF id, title, summary, detail ON history BEGIN
    INSERT INTO history_search (history_search, rowid, title, summary, detail)
        VALUES ('delete', old.id, old.title, old.summary, old.detail);
    INSERT INTO history_search (rowid, title, summary, detail) VALUES (new.id, new.title, new.summary, new.detail);
END;
)sql";

/// The full-text query that every entry matching the LIKE pattern of `search` also matches: each run
/// of three or more characters between the wildcards "%" and "_" must occur in the entry (the index
/// folds case more widely than LIKE does, so it may let through more, never fewer). Nothing when no
/// run is long enough for a trigram.
std::optional<std::string> matchExpression(std::string_view search) {
    std::string expression;
    std::size_t start = 0;
    while (start <= search.size()) {
        std::size_t end = search.find_first_of("%_", start);
        if (end == std::string_view::npos) {
            end = search.size();
        }
        const std::string_view run = search.substr(start, end - start);
        const auto characters = std::count_if(run.begin(), run.end(), [](char byte) {
            return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
        });
        if (characters >= 3) {
            if (!expression.empty()) {
                expression += " AND ";
            }
            expression += '"';
            for (const char byte : run) {
                expression += byte;
                if (byte == '"') {
                    expression += '"';
                }
            }
            expression += '"';
        }
        start = end + 1;
    }
    if (expression.empty()) {
        return std::nullopt;
    }
    return expression;
}

HistoryEntry entryOf(const Sql::Row& row) {
    return HistoryEntry{row.integer(0), row.real(1), row.text(2), row.text(3),
                        row.text(4),    row.text(5), row.flag(6)};
}

} // namespace

std::size_t HistoryEntry::hash() const {
    std::size_t seed = 0;
    const auto mix = [&seed](std::size_t value) {
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    mix(std::hash<std::int64_t>{}(id));
    mix(std::hash<Instant>{}(createdAt));
    mix(std::hash<std::string>{}(module));
    mix(std::hash<std::string>{}(title));
    mix(std::hash<std::string>{}(summary));
    mix(std::hash<std::string>{}(detail));
    mix(std::hash<bool>{}(pinned));
    return seed;
}

bool Store::addHistory(const HistoryEntry& entry) {
    return run("INSERT INTO history (created_at, module, title, summary, detail, pinned) "
               "VALUES (?, ?, ?, ?, ?, ?);",
               {entry.createdAt, entry.module, entry.title, entry.summary, entry.detail, entry.pinned});
}

std::vector<HistoryEntry> Store::history(std::optional<std::string_view> module, std::string_view search,
                                         int limit) {
    if (module && module->empty()) {
        module.reset();
    }
    // The search is a LIKE pattern as typed: "%" and "_" stay wildcards, and only ASCII letters
    // ignore case.
    const auto trimmed = Unicode::trimWhitespaceAndNewlines(search);
    std::string pattern;
    if (!trimmed.empty()) {
        pattern.append("%").append(trimmed).append("%");
        if (auto entries = indexedHistory(module, trimmed, pattern, limit)) {
            return std::move(*entries);
        }
    }

    std::string sql = "SELECT " + std::string(historyColumns) + " FROM history WHERE 1 = 1";
    Sql::Values arguments;
    if (module) {
        sql += " AND module = ?";
        arguments.emplace_back(*module);
    }
    if (!pattern.empty()) {
        sql += " AND (title LIKE ? OR summary LIKE ? OR detail LIKE ?)";
        arguments.insert(arguments.end(), {pattern, pattern, pattern});
    }
    sql += " ORDER BY pinned DESC, created_at DESC LIMIT ?;";
    arguments.emplace_back(std::max(limit, 1));

    std::vector<HistoryEntry> entries;
    const bool complete = read(sql, arguments, [&](const Sql::Row& row) { entries.push_back(entryOf(row)); });
    if (!complete) {
        return std::vector<HistoryEntry>{};
    }
    return entries;
}

bool Store::historySearchScans(std::string_view search) const {
    const auto trimmed = Unicode::trimWhitespaceAndNewlines(search);
    return !trimmed.empty() && (!historySearchIndex_ || !matchExpression(trimmed));
}

std::optional<std::vector<HistoryEntry>> Store::historyUnlessStopped(std::optional<std::string_view> module,
                                                                     std::string_view search, int limit,
                                                                     const std::atomic<bool>& stop) {
    std::lock_guard guard(lock_);
    if (stop) {
        return std::nullopt;
    }
    const auto earlier = lastError_;
    // SQLite asks every thousand steps of its program whether to go on; a stopped search ends there.
    sqlite3_progress_handler(
        db_, 1000, [](void* flag) { return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0; },
        const_cast<std::atomic<bool>*>(&stop));
    auto entries = history(module, search, limit);
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    if (stop) {
        // The interruption is no failure of the store.
        lastError_ = earlier;
        return std::nullopt;
    }
    return entries;
}

std::optional<std::vector<HistoryEntry>> Store::indexedHistory(std::optional<std::string_view> module,
                                                               std::string_view trimmed,
                                                               const std::string& pattern, int limit) {
    if (!historySearchIndex_) {
        return std::nullopt;
    }
    const auto match = matchExpression(trimmed);
    if (!match) {
        return std::nullopt;
    }
    std::lock_guard guard(lock_);
    const auto candidates = readInteger(
        "SELECT count(*) FROM (SELECT rowid FROM history_search WHERE history_search MATCH ? LIMIT ?);",
        {*match, indexedCandidateLimit + 1});
    if (!candidates || *candidates > indexedCandidateLimit) {
        return std::nullopt;
    }
    // The index only narrows the entries down; the pattern decides, exactly as the plain scan does. The
    // matches are put in order by their id, pin and time alone, and only the entries kept are read
    // whole, so the sort never carries the texts of every match.
    std::string sql =
        "SELECT h.id, h.created_at, h.module, h.title, h.summary, h.detail, h.pinned FROM ("
        "SELECT m.id AS id, m.pinned AS pinned, m.created_at AS created_at "
        "FROM history_search s CROSS JOIN history m ON m.id = s.rowid "
        "WHERE history_search MATCH ? AND (m.title LIKE ? OR m.summary LIKE ? OR m.detail LIKE ?)";
    Sql::Values arguments{*match, pattern, pattern, pattern};
    if (module) {
        sql += " AND m.module = ?";
        arguments.emplace_back(*module);
    }
    sql += " ORDER BY m.pinned DESC, m.created_at DESC LIMIT ?) kept CROSS JOIN history h ON h.id = kept.id "
           "ORDER BY kept.pinned DESC, kept.created_at DESC;";
    arguments.emplace_back(std::max(limit, 1));
    std::vector<HistoryEntry> entries;
    if (!read(sql, arguments, [&](const Sql::Row& row) { entries.push_back(entryOf(row)); })) {
        return std::nullopt;
    }
    return entries;
}

void Store::addHistorySearchIndex() {
    // Called inside the opening transaction.
    bool present = false;
    read("SELECT 1 FROM sqlite_master WHERE name = 'history_search';", {},
         [&](const Sql::Row&) { present = true; });
    if (!present) {
        const auto earlier = lastError();
        if (!run(
                "CREATE VIRTUAL TABLE history_search USING fts5(title, summary, detail, content = 'history', "
                "content_rowid = 'id', tokenize = 'trigram');")) {
            // This SQLite has no full-text module: every search scans, and nothing failed.
            std::lock_guard guard(lock_);
            lastError_ = earlier;
            return;
        }
        exec(searchIndexTriggers);
        exec("INSERT INTO history_search (history_search) VALUES ('rebuild');");
    } else {
        exec(searchIndexTriggers);
    }
    historySearchIndex_ = true;
}

std::int64_t Store::historyCount() {
    return readInteger("SELECT COUNT(*) FROM history;").value_or(0);
}

bool Store::setPinned(std::int64_t id, bool pinned) {
    return run("UPDATE history SET pinned = ? WHERE id = ?;", {pinned, id});
}

bool Store::deleteHistory(std::int64_t id) {
    return run("DELETE FROM history WHERE id = ?;", {id});
}

bool Store::clearHistory(bool keepPinned) {
    const char* remove = keepPinned ? "DELETE FROM history WHERE pinned = 0;" : "DELETE FROM history;";
    if (!historySearchIndex_) {
        return run(remove);
    }
    // Taking each entry out of the index one by one costs seconds for a long history; the index is
    // made again from the entries that stay (the pinned ones) instead, all in one transaction.
    try {
        Transaction transaction(*this);
        exec("DROP TRIGGER IF EXISTS history_search_delete;");
        exec(remove);
        exec(searchIndexTriggers);
        exec("INSERT INTO history_search (history_search) VALUES ('rebuild');");
        transaction.commit();
        return true;
    } catch (const StoreError& error) {
        keepError(error.description());
        return false;
    }
}

bool Store::addHoliday(const Holiday& holiday) {
    return run(
        "INSERT INTO holidays (key, name) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET name = excluded.name;",
        {holiday.key, holiday.name});
}

bool Store::deleteHoliday(std::string_view key) {
    return run("DELETE FROM holidays WHERE key = ?;", {key});
}

std::vector<Holiday> Store::holidays() {
    std::vector<Holiday> holidays;
    const bool complete = read("SELECT key, name FROM holidays ORDER BY key ASC;", {},
                               [&](const Sql::Row& row) { holidays.emplace_back(row.text(0), row.text(1)); });
    if (!complete) {
        return std::vector<Holiday>{};
    }
    return holidays;
}

bool Store::setEvent(std::string_view key, std::string_view text) {
    const auto trimmed = Unicode::trimWhitespaceAndNewlines(text);
    if (trimmed.empty()) {
        return run("DELETE FROM events WHERE key = ?;", {key});
    }
    return run(
        "INSERT INTO events (key, text) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET text = excluded.text;",
        {key, trimmed});
}

std::map<std::string, std::string> Store::events() {
    std::map<std::string, std::string> events;
    const bool complete = read("SELECT key, text FROM events;", {},
                               [&](const Sql::Row& row) { events[row.text(0)] = row.text(1); });
    if (!complete) {
        return std::map<std::string, std::string>{};
    }
    return events;
}

std::optional<std::string> Store::setting(std::string_view key) {
    std::optional<std::string> value;
    const bool complete = read("SELECT value FROM settings WHERE key = ?;", {key}, [&](const Sql::Row& row) {
        if (!value) {
            value = row.text(0);
        }
    });
    if (!complete) {
        return std::nullopt;
    }
    return value;
}

bool Store::setting(std::string_view key, bool defaultValue) {
    const auto value = setting(key);
    if (!value) {
        return defaultValue;
    }
    return *value == "1" || Unicode::lowercased(*value) == "true";
}

bool Store::setSetting(std::string_view key, std::string_view value) {
    return run("INSERT INTO settings (key, value) VALUES (?, ?) "
               "ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
               {key, value});
}

bool Store::setSetting(std::string_view key, bool value) {
    return setSetting(key, std::string_view(value ? "1" : "0"));
}
