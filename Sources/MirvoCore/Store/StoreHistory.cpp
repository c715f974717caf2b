// The store's history, holidays, calendar events and settings.

#include "MirvoCore/Store/Store.h"

#include "MirvoCore/Dates/Holiday.h"
#include "MirvoCore/Store/Statement.h"
#include "MirvoCore/Text/Unicode.h"

#include <algorithm>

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
    std::string sql =
        "SELECT id, created_at, module, title, summary, detail, pinned FROM history WHERE 1 = 1";
    Sql::Values arguments;
    if (module && !module->empty()) {
        sql += " AND module = ?";
        arguments.emplace_back(*module);
    }
    // The search is a LIKE pattern as typed: "%" and "_" stay wildcards, and only ASCII letters
    // ignore case.
    if (const auto trimmed = Unicode::trimWhitespaceAndNewlines(search); !trimmed.empty()) {
        sql += " AND (title LIKE ? OR summary LIKE ? OR detail LIKE ?)";
        std::string pattern = "%";
        pattern.append(trimmed).append("%");
        arguments.insert(arguments.end(), {pattern, pattern, pattern});
    }
    sql += " ORDER BY pinned DESC, created_at DESC LIMIT ?;";
    arguments.emplace_back(std::max(limit, 1));

    std::vector<HistoryEntry> entries;
    const bool complete = read(sql, arguments, [&](const Sql::Row& row) {
        entries.push_back(HistoryEntry{row.integer(0), row.real(1), row.text(2), row.text(3), row.text(4),
                                       row.text(5), row.flag(6)});
    });
    if (!complete) {
        return std::vector<HistoryEntry>{};
    }
    return entries;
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
    return run(keepPinned ? "DELETE FROM history WHERE pinned = 0;" : "DELETE FROM history;");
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
