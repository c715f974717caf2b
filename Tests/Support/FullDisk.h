#pragma once

// A disk with no room left, for tests: a small tmpfs mounted over a folder in a child process that has
// a mount namespace of its own, so nothing outside the child sees it, and filled to the last byte.
// The child runs the test's steps and reports back through a pipe.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace FullDisk {

inline bool writeAll(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

/// Gives this process a mount namespace of its own (as root, or as root of a user namespace of its
/// own), so that what it mounts is seen by nobody else. Empty on success, else why not.
inline std::string privateMounts() {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return std::string("no mount namespace: ") + std::strerror(errno);
        }
        writeAll("/proc/self/setgroups", "deny");
        if (!writeAll("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeAll("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            return "no user namespace mapping";
        }
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string("mounts not private: ") + std::strerror(errno);
    }
    return {};
}

/// Fills the file system that holds `folder` until it refuses another byte.
inline bool fill(const std::filesystem::path& folder) {
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        return false;
    }
    const std::string block(4096, 'f');
    for (;;) {
        const ssize_t written = ::write(fd, block.data(), block.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            const bool full = errno == ENOSPC;
            ::close(fd);
            return full;
        }
        if (written < static_cast<ssize_t>(block.size())) {
            continue; // the last bytes that fitted; the next write reports the full disk
        }
    }
}

/// Runs `check` in a child with a 256 KiB tmpfs mounted over `folder` and filled; `prepare` runs
/// first, on the empty disk. The child's report: empty when all held, else what failed (or why it
/// could not run, prefixed "skip: "). The child ends with _exit, so nothing of the parent's state
/// (open windows, temporary folders) is torn down twice.
template <typename Prepare, typename Check>
std::string run(const std::filesystem::path& folder, Prepare prepare, Check check) {
    int report[2];
    if (pipe(report) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        ::close(report[0]);
        std::string result = privateMounts();
        if (!result.empty()) {
            result = "skip: " + result;
        } else if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0700") != 0) {
            result = std::string("skip: no tmpfs: ") + std::strerror(errno);
        } else {
            result = prepare();
            if (result.empty()) {
                result = fill(folder) ? check() : "the disk could not be filled";
            }
        }
        [[maybe_unused]] const auto sent = ::write(report[1], result.data(), result.size());
        _exit(0);
    }
    ::close(report[1]);
    std::string result;
    char buffer[512];
    for (ssize_t count; (count = ::read(report[0], buffer, sizeof buffer)) != 0;) {
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            break;
        }
        result.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the child did not finish";
    }
    return result;
}

} // namespace FullDisk
