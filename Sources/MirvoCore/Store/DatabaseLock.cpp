#include "MirvoCore/Store/DatabaseLock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

DatabaseLock::DatabaseLock(const std::filesystem::path& path) {
    if (path.empty()) {
        return;
    }
    if (const auto folder = path.parent_path(); !folder.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    // Never blocks, whatever the name holds (a FIFO waits for a writer when opened plainly); the
    // permissions of a new file are those SQLite gives one.
    constexpr int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A file the user may only read can still be locked, and the store says why it cannot write.
        do {
            fd = ::open(path.c_str(), O_RDONLY | flags);
        } while (fd < 0 && errno == EINTR);
    }
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    fd_ = fd;
}

DatabaseLock::~DatabaseLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool DatabaseLock::lock(int timeoutMs) {
    if (fd_ < 0 || held_) {
        return true;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    int pause = 1;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return true;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return true; // a file system without flock: nothing can be held, nothing is refused
        }
        const auto now = Clock::now();
        if (now >= deadline) {
            return false;
        }
        // An instance that is ending (a language switch) lets go within moments.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        ::poll(nullptr, 0, static_cast<int>(std::min<long long>(pause, left)));
        pause = std::min(pause * 2, 50);
    }
}

void DatabaseLock::unlock() {
    if (fd_ >= 0 && held_) {
        ::flock(fd_, LOCK_UN);
    }
    held_ = false;
}
