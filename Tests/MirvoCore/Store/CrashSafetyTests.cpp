// A writer killed at any moment never costs the database its soundness or an entry whose write had
// returned.

#include "MirvoCore/Store/Store.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>

using StoreTest::TempFolder;

namespace {

// The child: writes entries "0", "1", "2" … and reports each number once its write has returned.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& url, int report, std::int32_t first) {
    Store store(url);
    if (!store.isPersistent()) {
        _exit(3);
    }
    for (std::int32_t n = first;; ++n) {
        const HistoryEntry entry{0,
                                 1.0e9 + n,
                                 "percent",
                                 std::to_string(n),
                                 "summary " + std::to_string(n),
                                 std::string(300, 'x'),
                                 n % 7 == 0};
        if (!store.addHistory(entry)) {
            _exit(4);
        }
        if (write(report, &n, sizeof n) != sizeof n) {
            _exit(5);
        }
    }
}

} // namespace

TEST(CrashSafety, KilledWriterLeavesEveryReturnedEntry) {
    TempFolder temp;
    const auto url = temp / "mirvo.sqlite";
    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    std::set<std::int32_t> confirmed;
    std::int32_t next = 0;
    for (int round = 0; round < 6; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            writeUntilKilled(url, pipeEnds[1], next);
        }
        close(pipeEnds[1]);

        // Read the reports until a random moment after the first one, then kill the writer.
        const auto wait = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random));
        std::optional<std::chrono::steady_clock::time_point> deadline;
        const auto readReports = [&](int timeoutMs) {
            pollfd fd{pipeEnds[0], POLLIN, 0};
            if (poll(&fd, 1, timeoutMs) <= 0) {
                return false;
            }
            std::int32_t numbers[256];
            const ssize_t got = read(pipeEnds[0], numbers, sizeof numbers);
            if (got <= 0) {
                return false;
            }
            // A report is 4 bytes written at once, so a pipe never splits one.
            for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof(std::int32_t)); ++i) {
                confirmed.insert(numbers[i]);
                next = std::max(next, numbers[i] + 1);
            }
            return true;
        };
        while (!deadline || std::chrono::steady_clock::now() < *deadline) {
            if (!readReports(10000)) {
                break;
            }
            if (!deadline) {
                deadline = std::chrono::steady_clock::now() + wait;
            }
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer stopped by itself with status " << WEXITSTATUS(status);
        while (readReports(0)) {
        }
        close(pipeEnds[0]);

        Store reopened(url);
        ASSERT_TRUE(reopened.isPersistent()) << reopened.lastError().value_or("");
        ASSERT_EQ(reopened.integrityCheck(), "ok") << "after round " << round;
        std::set<std::int32_t> stored;
        for (const auto& entry : reopened.history(std::nullopt, "", 10'000'000)) {
            stored.insert(std::stoi(entry.title));
        }
        for (const auto n : confirmed) {
            ASSERT_TRUE(stored.count(n))
                << "entry " << n << " was confirmed but is gone after round " << round;
        }
        // The next writer starts past anything the killed one may have stored without reporting it.
        if (!stored.empty()) {
            next = std::max(next, *stored.rbegin() + 1);
        }
    }
    EXPECT_GT(confirmed.size(), 6u);
}
