#include "MirvoCore/Store/Store.h"

#include "MirvoCore/Notes/NoteSummary.h"
#include "MirvoCore/Store/Statement.h"
#include "MirvoCore/Store/Transaction.h"
#include "MirvoCore/Text/Unicode.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace {

constexpr int openFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
static_assert(openFlags == 0x10006);

// Long enough that another process holding the file for a moment (a backup, a second copy of the
// program starting) does not push the whole run into memory.
constexpr int busyTimeoutMilliseconds = 5000;
// Once open, about 10 ms: well within a frame.
constexpr int briefBusyTries = 10;

constexpr std::string_view schemaScript = R"sql(
CREATE TABLE IF NOT EXISTS meta (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS history (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    created_at REAL NOT NULL,
    module TEXT NOT NULL,
    title TEXT NOT NULL,
    summary TEXT NOT NULL,
    detail TEXT NOT NULL,
    pinned INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_history_created ON history (created_at DESC);
CREATE INDEX IF NOT EXISTS idx_history_module ON history (module);
-- The history's own order (pinned first, newest first), for every module and for one, so the newest
-- matches are found by walking an index instead of sorting the whole table.
CREATE INDEX IF NOT EXISTS idx_history_order ON history (pinned DESC, created_at DESC);
CREATE INDEX IF NOT EXISTS idx_history_module_order ON history (module, pinned DESC, created_at DESC);
CREATE TABLE IF NOT EXISTS holidays (
    key TEXT PRIMARY KEY,
    name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS notes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    created_at REAL NOT NULL,
    updated_at REAL NOT NULL,
    pinned INTEGER NOT NULL DEFAULT 0,
    blocks TEXT NOT NULL,
    search TEXT NOT NULL DEFAULT '',
    deleted_at REAL
);
CREATE INDEX IF NOT EXISTS idx_notes_updated ON notes (updated_at DESC);
CREATE TABLE IF NOT EXISTS events (
    key TEXT PRIMARY KEY,
    text TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS rates (
    base TEXT NOT NULL,
    code TEXT NOT NULL,
    rate TEXT NOT NULL,
    fetched_at INTEGER NOT NULL,
    updated_at INTEGER,
    source TEXT NOT NULL,
    PRIMARY KEY (base, code)
);
)sql";

std::string describe(StoreError::Kind kind, const std::string& message) {
    return (kind == StoreError::Kind::open ? "Could not open the Mirvo database: " : "Database error: ") +
           message;
}

Sql::Statement prepare(sqlite3* db, std::string_view sql) {
    if (!db) {
        throw StoreError(StoreError::Kind::sql, "no database handle");
    }
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK || !statement) {
        sqlite3_finalize(statement);
        throw StoreError(StoreError::Kind::sql, sqlite3_errmsg(db));
    }
    return Sql::Statement(statement);
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> identity(const std::filesystem::path& path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) {
        return std::nullopt;
    }
    return std::pair{static_cast<std::uint64_t>(file.st_dev), static_cast<std::uint64_t>(file.st_ino)};
}

/// Whether the file at `path` starts as every SQLite database does; true when it cannot be read (a
/// file that went away is told by its identity instead).
bool startsAsADatabase(const std::filesystem::path& path) {
    static constexpr char header[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return true;
    }
    char start[sizeof header] = {};
    const ssize_t got = ::pread(fd, start, sizeof start, 0);
    ::close(fd);
    // A file still empty has not had its first page written yet.
    return got <= 0 ||
           (got == static_cast<ssize_t>(sizeof start) && std::equal(start, start + sizeof start, header));
}

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    // Without HOME, the account's own home folder.
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return "/";
}

} // namespace

StoreError::StoreError(Kind kind, std::string message)
    : kind_(kind), message_(std::move(message)), description_(describe(kind_, message_)) {}

Store::Store(std::optional<std::filesystem::path> url) : url_(url ? std::move(*url) : defaultURL()) {
    try {
        open(url_, false);
        madeFiles_.clear();
        openedFile_ = identity(url_);
        // The connection keeps these open (and never removes them) until it closes; a file just switched
        // to its journal gets them with its first transaction, which a read starts.
        readInteger("SELECT count(*) FROM meta;");
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::filesystem::path journal = url_.string() + suffix;
            if (const auto id = identity(journal)) {
                journalFiles_.emplace_back(journal, *id);
            }
        }
    } catch (const std::exception& error) {
        lastError_ = error.what();
        close();
        // A file this run made and could not set up (a full disk, say) would only look like a database
        // the next time; a file that was there before is never removed.
        for (const auto& made : madeFiles_) {
            std::error_code ignored;
            std::filesystem::remove(made, ignored);
        }
        madeFiles_.clear();
        // A database that can be read but not written (a read-only file system, a folder or file the
        // user may not write) is shown as it is rather than replaced by an empty one in memory. A file
        // of a newer version is left alone altogether.
        if (!newerSchemaVersion_ && startsAsADatabase(url_) && ::access(url_.c_str(), R_OK) == 0) {
            readOnly_ = true;
            try {
                open(url_, false);
                openedFile_ = identity(url_);
                return;
            } catch (const std::exception&) {
                readOnly_ = false;
                close();
            }
        }
        isPersistent_ = false;
        try {
            open(url_, true);
        } catch (const std::exception&) {
            close();
        }
    }
}

Store::~Store() {
    close();
}

std::filesystem::path Store::defaultURL() {
    std::filesystem::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        data = xdg;
    } else {
        data = homeFolder() / ".local" / "share";
    }
    return data / "Mirvo Oskel" / "mirvo.sqlite";
}

std::optional<std::string> Store::lastError() const {
    std::lock_guard guard(lock_);
    return lastError_;
}

void Store::open(const std::filesystem::path& path, bool memory) {
    if (!memory && readOnly_) {
        // With the journal files beside it when they are there or can be made; else (a read-only file
        // system after a clean end, which left none) as a file nobody changes.
        try {
            openForReading(uri(path) + "?mode=ro");
        } catch (const StoreError&) {
            close();
            openForReading(uri(path) + "?immutable=1");
        }
        return;
    }
    std::string name = ":memory:";
    if (!memory) {
        if (const auto folder = path.parent_path(); !folder.empty()) {
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            if (error) {
                throw std::runtime_error("The folder \"" + folder.string() +
                                         "\" could not be created: " + error.message());
            }
        }
        name = path.string();
        std::error_code ignored;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) {
            for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
                const std::filesystem::path file = path.string() + suffix;
                if (!std::filesystem::exists(std::filesystem::symlink_status(file, ignored))) {
                    madeFiles_.push_back(file);
                }
            }
        }
    }

    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(name.c_str(), &handle, openFlags, nullptr) != SQLITE_OK) {
        std::string message = handle ? sqlite3_errmsg(handle) : "unknown";
        sqlite3_close_v2(handle);
        throw StoreError(StoreError::Kind::open, message);
    }
    if (!handle) {
        throw StoreError(StoreError::Kind::open, "unknown");
    }
    {
        std::lock_guard guard(lock_);
        db_ = handle;
        sqlite3_busy_timeout(db_, busyTimeoutMilliseconds);
    }
    settle();
    refuseNewerSchema();
    if (!upToDate()) {
        migrate();
    }
    // Switching to WAL rewrites the file's header, so it waits until the file has proved to be ours.
    exec("PRAGMA journal_mode = WAL;");
    // Opened: from now on a file another program holds locked is waited for only a moment, so that no
    // statement keeps the window (or the rate refresh, which holds the store's lock) waiting; the
    // callers keep what could not be written and try again.
    sqlite3_busy_handler(db_, &Store::waitBriefly, nullptr);
}

int Store::waitBriefly(void*, int tries) {
    if (tries >= briefBusyTries) {
        return 0;
    }
    ::usleep(1000);
    return 1;
}

std::string Store::uri(const std::filesystem::path& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text = "file:";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            text += static_cast<char>(c);
        } else {
            text += '%';
            text += hex[c >> 4];
            text += hex[c & 15];
        }
    }
    return text;
}

void Store::openForReading(const std::string& uriText) {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(uriText.c_str(), &handle,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_URI,
                        nullptr) != SQLITE_OK) {
        std::string message = handle ? sqlite3_errmsg(handle) : "unknown";
        sqlite3_close_v2(handle);
        throw StoreError(StoreError::Kind::open, message);
    }
    {
        std::lock_guard guard(lock_);
        db_ = handle;
        sqlite3_busy_handler(db_, &Store::waitBriefly, nullptr);
    }
    settle();
    refuseNewerSchema();
    if (!upToDate()) {
        throw StoreError(StoreError::Kind::open,
                         "the file cannot be brought up to date while it cannot be written");
    }
}

bool Store::upToDate() {
    // Every table, index and trigger the schema makes, and the version that made them: the file needs
    // no writing to be used (and one that cannot be written, or that another program holds locked, is
    // still opened).
    static constexpr std::string_view names[] = {"meta",
                                                 "history",
                                                 "idx_history_created",
                                                 "idx_history_module",
                                                 "idx_history_order",
                                                 "idx_history_module_order",
                                                 "holidays",
                                                 "settings",
                                                 "notes",
                                                 "idx_notes_updated",
                                                 "events",
                                                 "rates",
                                                 "notes_deleted_at",
                                                 "idx_notes_list",
                                                 "history_search",
                                                 "history_search_insert",
                                                 "history_search_delete",
                                                 "history_search_update"};
    const auto earlier = lastError();
    std::size_t found = 0;
    read("SELECT name FROM sqlite_master;", {},
         [&](const Sql::Row& row) { found += std::count(std::begin(names), std::end(names), row.text(0)); });
    std::optional<std::int64_t> version;
    if (found == std::size(names)) {
        version = readInteger("SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'schema_version';");
    }
    if (version != schemaVersion) {
        // Not a failure: the file is brought up to date, when it can be written.
        std::lock_guard guard(lock_);
        lastError_ = earlier;
        return false;
    }
    historySearchIndex_ = true;
    return true;
}

void Store::settle() {
    exec("PRAGMA synchronous = NORMAL;");
    exec("PRAGMA foreign_keys = ON;");
    // SQLite's default 2 MiB of pages is less than one search of a long history reads (a search of
    // 100,000 entries visits the table, its order index and the trigram index), so every keystroke read
    // the same pages from the file again, and counting the entries walked an index it had just dropped.
    // The cache only grows as pages are read, so a short history costs no more than before.
    exec("PRAGMA cache_size = -32768;");
}

void Store::close() {
    std::lock_guard guard(lock_);
    // A file replaced while nothing was written is found here, before closing could remove the
    // journal files of the new one or leave this one's for it.
    if (db_ && openedFile_) {
        stillTheOpenedFile();
    }
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void Store::refuseNewerSchema() {
    // A later version may have changed the layout in ways this one cannot see; bringing such a file
    // "up to date" would stamp it with an older version than its data has. Only a clear whole number
    // counts: anything else was not written by any version of this program and is migrated as before.
    bool hasMeta = false;
    if (!read("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'meta';", {},
              [&](const Sql::Row&) { hasMeta = true; })) {
        throw StoreError(StoreError::Kind::sql, connectionMessage());
    }
    if (!hasMeta) {
        return;
    }
    std::string stored;
    if (!read("SELECT value FROM meta WHERE key = 'schema_version';", {},
              [&](const Sql::Row& row) { stored = row.text(0); })) {
        throw StoreError(StoreError::Kind::sql, connectionMessage());
    }
    std::int64_t version = 0;
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), version);
    if (error != std::errc() || end != stored.data() + stored.size() || version <= schemaVersion) {
        return;
    }
    newerSchemaVersion_ = version;
    throw StoreError(StoreError::Kind::open,
                     "the file was made by a newer version of Mirvo Oskel (schema version " +
                         std::to_string(version) + ")");
}

void Store::migrate() {
    // One transaction, so that a file that turns out not to fit (or a crash half-way) is left as it
    // was rather than half brought up to date.
    Transaction transaction(*this);
    exec(schemaScript);

    std::vector<std::string> columns;
    read("PRAGMA table_info(notes);", {},
         [&](const Sql::Row& row) { columns.push_back(Unicode::lowercased(row.text(1))); });
    if (std::find(columns.begin(), columns.end(), "deleted_at") == columns.end()) {
        exec("ALTER TABLE notes ADD COLUMN deleted_at REAL;");
    }
    exec("CREATE INDEX IF NOT EXISTS notes_deleted_at ON notes (deleted_at);");
    // The note list's own order (live notes, pinned first, newest first), so its first thousand are
    // found by walking an index instead of reading and sorting every note. Made here, after the Trash
    // column, which a file of the first version lacks until then; an index alone leaves the layout as
    // it was, so the version stays, and an earlier build of the program still opens the file.
    exec("CREATE INDEX IF NOT EXISTS idx_notes_list ON notes (deleted_at, pinned DESC, updated_at DESC);");
    addHistorySearchIndex();
    setMeta("schema_version", std::to_string(schemaVersion));
    transaction.commit();
}

void Store::setMeta(std::string_view key, std::string_view value) {
    if (!run("INSERT INTO meta (key, value) VALUES (?, ?) "
             "ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
             {key, value})) {
        std::lock_guard guard(lock_);
        throw StoreError(StoreError::Kind::sql, lastError_.value_or("meta write failed"));
    }
}

void Store::exec(std::string_view sql) {
    std::lock_guard guard(lock_);
    if (!db_) {
        throw StoreError(StoreError::Kind::sql, "no database handle");
    }
    const std::string text(sql);
    char* error = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown";
        sqlite3_free(error);
        throw StoreError(StoreError::Kind::sql, message);
    }
}

bool Store::replaced() const {
    std::lock_guard guard(lock_);
    return replaced_;
}

void Store::onReplaced(std::function<void()> handler) {
    std::lock_guard guard(lock_);
    onReplaced_ = std::move(handler);
}

bool Store::damaged() const {
    std::lock_guard guard(lock_);
    return damaged_;
}

void Store::onDamaged(std::function<void()> handler) {
    std::lock_guard guard(lock_);
    onDamaged_ = std::move(handler);
}

bool Store::checkFile() {
    std::lock_guard guard(lock_);
    return stillTheOpenedFile();
}

bool Store::stillTheOpenedFile() {
    // Every write asks, so that no edit goes into a file that was taken away under the program and
    // that nobody will open again, or into one whose start was overwritten and that SQLite will not
    // open again; a stat and a read of 16 bytes are cheap next to the write itself.
    if (!openedFile_ || replaced_ || damaged_) {
        return !replaced_ && !damaged_;
    }
    errno = 0;
    const auto now = identity(url_);
    // A file system that cannot answer for a moment (a network share, say) tells nothing: only a path
    // that leads nowhere or to another file is a replaced file.
    if (!now && errno != ENOENT && errno != ENOTDIR) {
        return true;
    }
    if (now != openedFile_) {
        replaced_ = true;
        leaveReplacedFile();
        if (onReplaced_) {
            onReplaced_();
        }
        return false;
    }
    if (!startsAsADatabase(url_)) {
        markDamaged();
        return false;
    }
    return true;
}

void Store::leaveReplacedFile() {
    if (!db_) {
        return;
    }
    // Written into the file that was opened (wherever it is now) and emptied through the connection's
    // own handle, so the journal is empty whichever path leads to it.
    sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
    // SQLite removes its journal files by name when it closes; the names may lead to the new file's.
    int keep = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    for (const auto& [journal, id] : journalFiles_) {
        if (identity(journal) == id) {
            std::error_code ignored;
            std::filesystem::remove(journal, ignored);
        }
    }
}

void Store::noteDamage() {
    const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_OK;
    lastFailureBusy_ = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
        markDamaged();
    }
}

bool Store::lastFailureWasBusy() const {
    std::lock_guard guard(lock_);
    return lastFailureBusy_;
}

void Store::markDamaged() {
    // Only a file that was opened can be found damaged later; one that could not be opened was never used.
    if (damaged_ || !openedFile_) {
        return;
    }
    damaged_ = true;
    if (onDamaged_) {
        onDamaged_();
    }
}

bool Store::run(std::string_view sql, const Sql::Values& arguments) {
    std::lock_guard guard(lock_);
    if (!stillTheOpenedFile()) {
        lastFailureBusy_ = false;
        keepError(describe(StoreError::Kind::sql, damaged_
                                                      ? "the file was damaged while the program was running"
                                                      : "the file was moved, removed or replaced while "
                                                        "the program was running"));
        return false;
    }
    try {
        Sql::Statement statement = prepare(db_, sql);
        statement.bind(arguments);
        const int code = statement.step();
        if (code == SQLITE_ROW || code == SQLITE_DONE) {
            return true;
        }
        keepError(connectionMessage());
        noteDamage();
        return false;
    } catch (const StoreError& error) {
        keepError(error.description());
        noteDamage();
        return false;
    }
}

bool Store::read(std::string_view sql, const Sql::Values& arguments,
                 const std::function<void(const Sql::Row&)>& onRow) {
    std::lock_guard guard(lock_);
    try {
        Sql::Statement statement = prepare(db_, sql);
        statement.bind(arguments);
        for (;;) {
            const int code = statement.step();
            if (code == SQLITE_ROW) {
                onRow(statement.row());
            } else if (code == SQLITE_DONE) {
                return true;
            } else {
                keepError(connectionMessage());
                noteDamage();
                return false;
            }
        }
    } catch (const StoreError& error) {
        keepError(error.description());
        noteDamage();
        return false;
    }
}

std::optional<std::int64_t> Store::readInteger(std::string_view sql, const Sql::Values& arguments) {
    std::optional<std::int64_t> value;
    const bool complete = read(sql, arguments, [&](const Sql::Row& row) {
        if (!value) {
            value = row.integer(0);
        }
    });
    if (!complete) {
        return std::nullopt;
    }
    return value;
}

void Store::keepError(std::string text) {
    std::lock_guard guard(lock_);
    lastError_ = std::move(text);
}

std::string Store::connectionMessage() const {
    return db_ ? sqlite3_errmsg(db_) : "no database handle";
}

bool Store::compact() {
    return run("VACUUM;");
}

std::string Store::integrityCheck() {
    std::lock_guard guard(lock_);
    try {
        Sql::Statement statement = prepare(db_, "PRAGMA integrity_check;");
        // Only the first line counts; a damaged file may have up to a hundred more.
        const int code = statement.step();
        if (code == SQLITE_ROW) {
            return statement.row().text(0);
        }
        if (code != SQLITE_DONE) {
            keepError(connectionMessage());
        }
        return "unknown";
    } catch (const StoreError& error) {
        keepError(error.description());
        return "unknown";
    }
}
