// A disk with no room left: a database file this run would have made is not left behind half made,
// and one that was there before is kept. The disk is a small tmpfs filled to the last byte, mounted in
// a child process with a mount namespace of its own, so nothing outside the child sees it.

#include "MirvoCore/Store/Store.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

using StoreTest::TempFolder;

namespace {

bool writeAll(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

/// Gives this process a mount namespace of its own (as root, or as root of a user namespace of its
/// own), so that what it mounts is seen by nobody else. Empty on success, else why not.
std::string privateMounts() {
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
bool fill(const std::filesystem::path& folder) {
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

/// Runs `check` in a child with `disk` mounted as a full tmpfs over `folder`; `prepare` runs first,
/// on the empty disk. The child's report: empty when all held, else what failed (or why it could not
/// run, prefixed "skip: ").
template <typename Prepare, typename Check>
std::string onAFullDisk(const std::filesystem::path& folder, Prepare prepare, Check check) {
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

std::string sideFiles(const std::filesystem::path& url) {
    std::string found;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (std::filesystem::exists(url.string() + suffix)) {
            found += std::string(" ") + suffix;
        }
    }
    return found;
}

} // namespace

TEST(FullDisk, ANewFileThatCouldNotBeSetUpIsRemovedAgain) {
    TempFolder temp;
    const auto url = temp.path() / "mirvo.sqlite";
    const std::string report = onAFullDisk(
        temp.path(), [] { return std::string(); },
        [&]() -> std::string {
            Store store(url);
            if (store.isPersistent()) {
                return "the store claims to keep its data on a full disk";
            }
            const std::string error = store.lastError().value_or("");
            if (error.find("full") == std::string::npos) {
                return "unexpected reason: " + error;
            }
            if (std::filesystem::exists(url)) {
                return "the new file was left behind (" + std::to_string(std::filesystem::file_size(url)) +
                       " bytes)";
            }
            if (const auto side = sideFiles(url); !side.empty()) {
                return "side files left behind:" + side;
            }
            if (!store.addHistory(HistoryEntry{0, 1.0, "percent", "t", "s", "d", false}) ||
                store.historyCount() != 1) {
                return "the in-memory store does not work";
            }
            return {};
        });
    if (report.rfind("skip: ", 0) == 0) {
        GTEST_SKIP() << report;
    }
    EXPECT_EQ(report, "");
}

TEST(FullDisk, AFileThatWasThereBeforeIsKept) {
    TempFolder temp;
    const auto url = temp.path() / "mirvo.sqlite";
    const std::string report = onAFullDisk(
        temp.path(),
        [&]() -> std::string {
            Store store(url);
            return store.isPersistent() &&
                           store.addHistory(HistoryEntry{0, 1.0, "percent", "kept", "s", "d", false})
                       ? ""
                       : "could not prepare the file";
        },
        [&]() -> std::string {
            // Opening writes the version row, which the full disk refuses.
            const std::string before = StoreTest::fileBytes(url);
            {
                Store store(url);
                if (store.isPersistent()) {
                    return "the store claims to keep its data on a full disk";
                }
            }
            if (!std::filesystem::exists(url) || StoreTest::fileBytes(url) != before) {
                return "the file that was there before changed or went";
            }
            return {};
        });
    if (report.rfind("skip: ", 0) == 0) {
        GTEST_SKIP() << report;
    }
    EXPECT_EQ(report, "");
}
