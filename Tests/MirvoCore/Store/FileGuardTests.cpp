// What keeps a database file to one writer, and the writer to its file: the exclusive lock on the file
// itself, which every path to the file shares and another process cannot take while it is held, and
// the store's refusal to go on writing once the file at its path is no longer the file it opened.

#include "MirvoCore/Store/DatabaseLock.h"
#include "MirvoCore/Store/Store.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

using StoreTest::TempFolder;

namespace {

/// Runs `step` in a child process and gives its exit status (0 for true, 1 for false).
int inAnotherProcess(const std::function<bool()>& step) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(step() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

HistoryEntry entry(const char* title) {
    return HistoryEntry{0, 1.0, "percent", title, "s", "d", false};
}

TEST(DatabaseLock, AnotherProcessCannotTakeItThroughAnyPathUntilItIsLetGo) {
    TempFolder temp;
    const auto path = temp / "Mirvo Oskel" / "mirvo.sqlite";
    DatabaseLock lock(path);
    ASSERT_TRUE(lock.opened());
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << "made, with its folder";
    ASSERT_TRUE(lock.lock(0));

    const auto linked = temp / "linked.sqlite";
    std::filesystem::create_hard_link(path, linked);
    for (const auto& other : {path, linked}) {
        EXPECT_EQ(inAnotherProcess([&] { return DatabaseLock(other).lock(50); }), 1) << other;
    }
    // Let go (as for a language switch): the other process takes it, the file stays open here.
    lock.unlock();
    EXPECT_EQ(inAnotherProcess([&] { return DatabaseLock(linked).lock(0); }), 0);
    EXPECT_TRUE(lock.lock(0));
    EXPECT_TRUE(lock.held());
}

TEST(DatabaseLock, HoldingItNeverStandsInTheStoresWayAndNothingButARegularFileIsLocked) {
    TempFolder temp;
    const auto path = temp / "mirvo.sqlite";
    DatabaseLock lock(path);
    ASSERT_TRUE(lock.lock(0));
    {
        Store store(path);
        ASSERT_TRUE(store.isPersistent()) << store.lastError().value_or("");
        EXPECT_TRUE(store.addHistory(entry("kept")));
    }
    // The store closed its own descriptors while the lock's stays open, and the lock still holds.
    EXPECT_EQ(inAnotherProcess([&] { return DatabaseLock(path).lock(0); }), 1);
    EXPECT_EQ(Store(path).historyCount(), 1);

    // A FIFO is neither opened for good nor waited on: there is nothing to guard.
    const auto fifo = temp / "fifo.sqlite";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    DatabaseLock none(fifo);
    EXPECT_FALSE(none.opened());
    EXPECT_TRUE(none.lock(0));
}

TEST(ReplacedFile, AWriteAfterTheFileWasReplacedRemovedOrMovedFailsAndSaysSo) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> change;
    };
    const std::vector<Case> cases = {
        {"replaced",
         [](const std::filesystem::path& url) {
             const auto copy = url.string() + ".restored";
             std::filesystem::copy_file(url, copy);
             std::filesystem::rename(copy, url);
         }},
        {"removed", [](const std::filesystem::path& url) { std::filesystem::remove(url); }},
        {"moved",
         [](const std::filesystem::path& url) { std::filesystem::rename(url, url.string() + ".old"); }},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        const auto url = temp / "mirvo.sqlite";
        Store store(url);
        int told = 0;
        store.onReplaced([&] { ++told; });
        ASSERT_TRUE(store.addHistory(entry("before"))) << c.name;
        EXPECT_FALSE(store.replaced());

        c.change(url);
        EXPECT_FALSE(store.addHistory(entry("after"))) << c.name;
        EXPECT_FALSE(store.setSetting("k", "v")) << c.name;
        EXPECT_TRUE(store.replaced()) << c.name;
        EXPECT_EQ(told, 1) << c.name;
        EXPECT_EQ(store.lastError(),
                  "Database error: the file was moved, removed or replaced while the program was running")
            << c.name;
        // What was opened can still be read.
        EXPECT_EQ(store.history(std::nullopt, "", 10).size(), 1U) << c.name;
    }
}

// A file moved over the database while the program runs (mv other.sqlite mirvo.sqlite) is never changed
// by what the running program leaves beside the path: its journal ("-wal") holds pages of the file it
// opened, which the next start would otherwise apply to the new file. However that program ends, the
// next start finds the new file as it was moved there.
TEST(ReplacedFile, TheFileMovedInIsNeverChangedByTheProgramThatHadTheOldOne) {
    struct Case {
        const char* name;
        bool writesAfterTheMove;
        /// The program looks at its file without writing (as it does every few seconds).
        bool looks;
        bool killed;
    };
    const Case cases[] = {
        {"killed after a write found the file replaced", true, false, true},
        {"quit after a write found the file replaced", true, false, false},
        {"quit without writing after the move", false, false, false},
        {"killed without writing after a look found the file replaced", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const auto url = temp / "mirvo.sqlite";
        const auto other = temp / "other.sqlite";
        {
            Store theirs(other);
            ASSERT_TRUE(theirs.addHistory(entry("theirs")));
        }
        const int status = inAnotherProcess([&] {
            Store store(url);
            for (int i = 0; i < 20; ++i) {
                if (!store.addHistory(entry("ours"))) {
                    return false;
                }
            }
            std::filesystem::rename(other, url);
            if (c.writesAfterTheMove && (store.addHistory(entry("after")) || !store.replaced())) {
                return false;
            }
            if (c.looks && (store.checkFile() || !store.replaced())) {
                return false;
            }
            if (c.killed) {
                _exit(0); // no destructor: as kill -9 leaves it
            }
            return true;
        });
        ASSERT_EQ(status, 0);
        Store next(url);
        ASSERT_TRUE(next.isPersistent()) << next.lastError().value_or("");
        EXPECT_EQ(next.integrityCheck(), "ok");
        const auto found = next.history(std::nullopt, "", 100);
        ASSERT_EQ(found.size(), 1U);
        EXPECT_EQ(found.front().title, "theirs");
    }
}

// Garbage written over the start of the file while the program runs: the next write fails and says so
// once, instead of going on into a file SQLite will not open again, and every write after it fails too.
TEST(DamagedFile, GarbageOverTheStartOfTheFileIsFoundByTheNextWrite) {
    TempFolder temp;
    const auto url = temp / "mirvo.sqlite";
    Store store(url);
    int told = 0;
    store.onDamaged([&] { ++told; });
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(store.addHistory(entry("before")));
    }
    EXPECT_FALSE(store.damaged());
    {
        std::fstream file(url, std::ios::in | std::ios::out | std::ios::binary);
        const std::string garbage(64 * 1024, '\x5a');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    EXPECT_FALSE(store.addHistory(entry("after")));
    EXPECT_FALSE(store.setSetting("k", "v"));
    EXPECT_TRUE(store.damaged());
    EXPECT_FALSE(store.replaced());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(store.lastError(), "Database error: the file was damaged while the program was running");
}

TEST(ReplacedFile, AStoreInMemoryOrOnAnUntouchedFileGoesOnWriting) {
    TempFolder temp;
    Store store(temp / "mirvo.sqlite");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(store.addHistory(entry("x")));
    }
    EXPECT_FALSE(store.replaced());

    // A folder that cannot be made (a file holds its name): the store runs in memory.
    std::ofstream(temp / "a-file") << "x";
    Store memory(temp / "a-file" / "mirvo.sqlite");
    ASSERT_FALSE(memory.isPersistent());
    EXPECT_TRUE(memory.addHistory(entry("y")));
    EXPECT_FALSE(memory.replaced());
}

} // namespace
