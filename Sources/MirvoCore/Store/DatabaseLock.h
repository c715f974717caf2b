#pragma once

// The one-writer rule of a database file, kept by the file itself: an exclusive lock (flock) on the
// database file, which every path to the file shares (a hard link, another spelling, another runtime
// folder, another session of the same user), and which the kernel lets go of when its holder ends,
// however it ends.
//
// flock and SQLite's own locks (POSIX record locks) do not meet, so holding it never stands in
// SQLite's way. The descriptor stays open until the lock object goes, which must be after the store
// closed: on Linux, closing any descriptor of a file drops every POSIX lock the process holds on it,
// SQLite's among them. Letting go for another instance (`unlock`) therefore never closes it.

#include <filesystem>

class DatabaseLock final {
public:
    /// Opens the database file, making its folder and an empty file when they are missing (an empty
    /// file is a new database to SQLite), so that the file is there to be locked and named by device
    /// and inode. Takes no lock yet.
    explicit DatabaseLock(const std::filesystem::path& path);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    /// Whether a regular file could be opened to lock. When not, there is nothing to guard: the store
    /// cannot use such a file either and runs in memory.
    bool opened() const { return fd_ >= 0; }
    /// Takes the lock, waiting up to `timeoutMs` for another holder to let go. True when this process
    /// holds it now (or there is no file to lock); false when another one kept it.
    bool lock(int timeoutMs);
    /// Lets go of the lock for another instance, keeping the file open.
    void unlock();
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};
