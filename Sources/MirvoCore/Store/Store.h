#pragma once

// The program's single database: one SQLite file holding the saved history, holidays, calendar
// events, settings, notes with their Trash and the last exchange rates. It is opened once and kept for
// the whole run; when the file cannot be used the store runs on an in-memory database instead, so the
// program keeps working and only says that nothing will survive a restart.
//
// After construction nothing throws: every operation answers its failure value (false, an empty list,
// nothing, 0, "unknown") and keeps the reason in lastError(). Every statement runs under the store's
// recursive lock; operations made of several statements hold it across all of them, because the rate
// service writes from background threads on the same connection.

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MirvoCore/Store/HistoryEntry.h"
#include "MirvoCore/Store/SqlValue.h"

struct sqlite3;
struct Holiday;
struct Note;
struct NoteSummary;
struct RateTable;

/// The error of the store's private steps; outside the store it is only ever seen as its text.
class StoreError : public std::exception {
public:
    enum class Kind { open, sql };

    StoreError(Kind kind, std::string message);
    Kind kind() const { return kind_; }
    const std::string& message() const { return message_; }
    /// "Could not open the Mirvo database: …" or "Database error: …".
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    Kind kind_;
    std::string message_;
    std::string description_;
};

class Store final {
public:
    static constexpr int schemaVersion = 2;

    /// Opens (creating when needed) the database file at `url`, or at defaultURL() when none is
    /// given. Never fails: a file that cannot be used leaves the store running in memory.
    explicit Store(std::optional<std::filesystem::path> url = std::nullopt);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// "mirvo.sqlite" in the folder "Mirvo Oskel" of the user's data folder ($XDG_DATA_HOME, else
    /// ~/.local/share).
    static std::filesystem::path defaultURL();

    /// The file chosen at creation, also when the store fell back to memory.
    const std::filesystem::path& url() const { return url_; }
    bool isPersistent() const { return isPersistent_; }
    /// True when the file could be read but not written (a read-only file system, a folder or file the
    /// user may not write): it is open for reading only, so its notes are shown, and every write fails.
    bool isReadOnly() const { return readOnly_; }
    /// True when the latest failure was the file being held by another program (a write lock it has
    /// not let go): that write may well go through when tried again. A statement waits for the lock
    /// only a moment, so the thread that asked is never held up for long.
    bool lastFailureWasBusy() const;
    std::optional<std::string> lastError() const;
    /// The schema version the file claims when it is newer than this program knows; such a file is
    /// left untouched and the store runs in memory.
    std::optional<std::int64_t> newerSchemaVersion() const { return newerSchemaVersion_; }
    /// True once a write found that the file at url() is no longer the file that was opened (it was
    /// moved, removed or replaced, by a restore from a backup say). Writes then fail, rather than go
    /// on into a file nobody will open again; reads go on from what was opened.
    bool replaced() const;
    /// Called once, on the thread that wrote, when a write first finds the file replaced.
    void onReplaced(std::function<void()> handler);
    /// True once the file was found damaged under the running program (its first bytes are no longer a
    /// SQLite file's, or SQLite found a page it cannot read). Writes then fail, as for a replaced file,
    /// so the edits are kept by their callers instead of going into a file that cannot be opened again.
    bool damaged() const;
    /// Called once, on the thread that found it, when the file is first found damaged.
    void onDamaged(std::function<void()> handler);
    /// Looks at once, as every write does, whether the file at url() is still the file that was opened
    /// and still starts as a SQLite file; when it is not, does what that write would (see replaced() and
    /// damaged()), so a program that writes nothing for a while still leaves a replaced file alone when
    /// it is killed. A stat and a read of 16 bytes, under the store's lock: for a thread that may wait.
    /// False once the file was found replaced or damaged; true in memory.
    bool checkFile();

    // History.
    bool addHistory(const HistoryEntry& entry);
    /// Pinned entries first, each group newest first. An empty or absent module lists every module;
    /// the trimmed search is matched anywhere in the title, summary or detail.
    std::vector<HistoryEntry> history(std::optional<std::string_view> module, std::string_view search,
                                      int limit);
    /// Whether `history` answers this search by reading every entry (a search too short for the index,
    /// or no index): a long history takes longer than a frame for it.
    bool historySearchScans(std::string_view search) const;
    /// `history`, for a thread other than the one the page runs on: the search gives up as soon as
    /// `stop` is set (a newer search replaced it), and then gives nothing and leaves no error behind.
    std::optional<std::vector<HistoryEntry>> historyUnlessStopped(std::optional<std::string_view> module,
                                                                  std::string_view search, int limit,
                                                                  const std::atomic<bool>& stop);
    std::int64_t historyCount();
    bool setPinned(std::int64_t id, bool pinned);
    bool deleteHistory(std::int64_t id);
    bool clearHistory(bool keepPinned);

    // Holidays, one name per day key, listed in date order.
    bool addHoliday(const Holiday& holiday);
    bool deleteHoliday(std::string_view key);
    std::vector<Holiday> holidays();

    // Calendar events, one text per day key; an empty text removes the day's event.
    bool setEvent(std::string_view key, std::string_view text);
    std::map<std::string, std::string> events();

    // Settings: texts by key; flags are stored as "1" and "0".
    std::optional<std::string> setting(std::string_view key);
    bool setting(std::string_view key, bool defaultValue);
    bool setSetting(std::string_view key, std::string_view value);
    bool setSetting(std::string_view key, bool value);
    // Without these, a literal text would choose the flag overload.
    bool setSetting(std::string_view key, const char* value) {
        return setSetting(key, std::string_view(value));
    }
    bool setSetting(std::string_view key, const std::string& value) {
        return setSetting(key, std::string_view(value));
    }

    // Notes and the Trash.
    /// Stores a new empty note (one empty text block, made at `now`) and gives it back with its id.
    std::optional<Note> createNote(Instant now);
    /// Stores the note as a live note and gives it back with its new id.
    std::optional<Note> createNote(const Note& note);
    /// Rewrites the change time, pin, blocks and search text; a trashed note stays in the Trash.
    bool updateNote(const Note& note);
    bool deleteNote(std::int64_t id);
    /// True only when a live note went to the Trash, trashed at `now`.
    bool moveNoteToTrash(std::int64_t id, Instant now);
    /// True only when a trashed note came back.
    bool restoreNote(std::int64_t id);
    /// How many notes went for good.
    std::int64_t emptyTrash();
    /// Live notes matching the search (any case), pinned first, then last changed first.
    std::vector<Note> notes(std::string_view search, int limit);
    /// Trashed notes matching the search, last trashed first, then last changed first.
    std::vector<Note> trashedNotes(std::string_view search, int limit);
    /// What the note list shows of the same notes, in the same order: a note's stored form is read only
    /// as far as its title and preview need.
    std::vector<NoteSummary> noteSummaries(std::string_view search, int limit);
    std::vector<NoteSummary> trashedNoteSummaries(std::string_view search, int limit);
    /// The note with that id, live or trashed.
    std::optional<Note> note(std::int64_t id);
    std::int64_t noteCount();
    std::int64_t trashCount();

    // Exchange rates, one saved table per base currency.
    std::optional<RateTable> rateTable(std::string_view base);
    /// Replaces the base's saved rates as a whole, or leaves them as they were and gives false.
    bool saveRates(const RateTable& table);

    /// Rewrites the file to its smallest size.
    bool compact();
    /// SQLite's first integrity line: "ok" for a sound database, "unknown" when it cannot tell.
    std::string integrityCheck();

private:
    class Transaction;

    void open(const std::filesystem::path& path, bool memory);
    /// Opens the database the URI names for reading only; throws when it cannot be read.
    void openForReading(const std::string& uriText);
    /// The pragmas every connection starts with.
    void settle();
    /// True when the file already has the whole schema of this version.
    bool upToDate();
    /// SQLite's file: URI of a path.
    static std::string uri(const std::filesystem::path& path);
    /// The busy handler once open: a few waits of a millisecond.
    static int waitBriefly(void*, int tries);
    /// Throws when the file names a schema version newer than this program's.
    void refuseNewerSchema();
    void migrate();
    /// The trigram index of the history's texts, made (and filled from the entries already there) when
    /// the file has none, and kept in step by triggers; without SQLite's full-text module the store
    /// searches without it.
    void addHistorySearchIndex();
    /// The search through the trigram index, when the search has a piece it can look up and few
    /// enough entries hold it; nothing when the plain scan is the faster way.
    std::optional<std::vector<HistoryEntry>> indexedHistory(std::optional<std::string_view> module,
                                                            std::string_view trimmed,
                                                            const std::string& pattern, int limit);
    void setMeta(std::string_view key, std::string_view value);
    void close();

    /// Runs SQL that returns nothing (possibly several statements); throws StoreError on failure.
    void exec(std::string_view sql);
    /// One statement, one step: true when the step gave a row or finished.
    bool run(std::string_view sql, const Sql::Values& arguments = {});
    /// Steps through every row, handing each to `onRow`. False, with the reason kept, when the
    /// statement cannot be compiled or a step ends in an error: a short read is never a result.
    bool read(std::string_view sql, const Sql::Values& arguments,
              const std::function<void(const Sql::Row&)>& onRow);
    /// The first row's integer, or nothing when the read fails or gives no row.
    std::optional<std::int64_t> readInteger(std::string_view sql, const Sql::Values& arguments = {});

    std::vector<Note> noteList(bool trashed, std::string_view search, int limit);
    std::vector<NoteSummary> summaryList(bool trashed, std::string_view search, int limit);
    /// The summaries of the query, read row by row; nothing when the read failed.
    std::optional<std::vector<NoteSummary>> readSummaries(bool trashed, std::string_view search, int limit);
    /// Where the file's content stands: SQLite's count of the changes made through this connection and
    /// its data version, which moves when another connection writes. Read before a list, an unchanged
    /// stand means an unchanged list.
    std::pair<std::int64_t, std::int64_t> contentStand();
    /// The list's query over `select`: its filter, search and order, their values after `arguments`.
    static std::string noteListQuery(std::string_view select, bool trashed, std::string_view search,
                                     int limit, Sql::Values& arguments);

    /// False (and the store marked replaced or damaged) when the path no longer leads to the file that
    /// was opened, or that file no longer starts as a SQLite file does.
    bool stillTheOpenedFile();
    /// Once the file was replaced: whatever this connection still has to write goes into the file it
    /// opened, never into the one now at the path, and its journal files beside the path are taken away,
    /// so the next start does not apply them to the new file.
    void leaveReplacedFile();
    /// After a failed statement: whether the file was busy, and the file marked damaged when SQLite
    /// says a page could not be read.
    void noteDamage();
    void markDamaged();
    void keepError(std::string text);
    std::string connectionMessage() const;

    sqlite3* db_ = nullptr;
    mutable std::recursive_mutex lock_;
    std::filesystem::path url_;
    bool isPersistent_ = true;
    bool readOnly_ = false;
    bool lastFailureBusy_ = false;
    std::optional<std::string> lastError_;
    std::optional<std::int64_t> newerSchemaVersion_;
    /// The device and inode of the file that was opened; none in memory.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> openedFile_;
    bool replaced_ = false;
    std::function<void()> onReplaced_;
    bool damaged_ = false;
    std::function<void()> onDamaged_;
    /// The device and inode of the journal files beside the opened file ("-wal", "-shm"), as opened.
    std::vector<std::pair<std::filesystem::path, std::pair<std::uint64_t, std::uint64_t>>> journalFiles_;
    /// The files this run made while opening the database, removed again when it cannot be used.
    std::vector<std::filesystem::path> madeFiles_;
    bool historySearchIndex_ = false;
    /// The note list as the notes page opens it (no search; live notes, then the Trash), kept with the
    /// stand of the file it was read at: opened again while nothing was written, the page gets it
    /// without reading and summing up a thousand notes again.
    struct KeptList {
        bool kept = false;
        int limit = 0;
        std::pair<std::int64_t, std::int64_t> stand;
        std::vector<NoteSummary> summaries;
    };
    KeptList keptLists_[2];
};
