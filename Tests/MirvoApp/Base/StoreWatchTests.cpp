// The watch over the database file: a file moved, removed, replaced or written over under the running
// program is found without a write, on the watch's own thread, and the store then does what a write
// finding it would (its journal emptied into the file it opened and taken from beside the path).

#include "MirvoApp/Base/StoreWatch.h"

#include "MirvoCore/Store/Store.h"
#include "Support/WaitUntil.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;
using AppTest::waitUntil;

HistoryEntry entry(const char* title) {
    return HistoryEntry{0, 1.0, "percent", title, "s", "d", false};
}

/// The watch's folder notices and timers run on an event loop of the test's own.
class StoreWatchTest : public testing::Test {
protected:
    int argc = 1;
    char name[8] = "mirvo";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

TEST_F(StoreWatchTest, AChangedFileIsFoundWithoutAWrite) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& url)> change;
        /// A change in the folder is looked at at once; the others wait for the next regular look.
        std::chrono::milliseconds period;
        /// Found damaged (its start is no longer a database's) rather than replaced.
        bool damaged;
    };
    const Case cases[] = {
        {"another file moved over it",
         [](const std::filesystem::path& url) {
             const auto other = url.parent_path().parent_path() / "other.sqlite";
             Store(other).addHistory(entry("theirs"));
             std::filesystem::rename(other, url);
         },
         1h, false},
        {"removed", [](const std::filesystem::path& url) { std::filesystem::remove(url); }, 1h, false},
        {"its folder moved away",
         [](const std::filesystem::path& url) {
             std::filesystem::rename(url.parent_path(), url.parent_path().string() + " old");
         },
         20ms, false},
        {"garbage written over its start",
         [](const std::filesystem::path& url) {
             std::fstream file(url, std::ios::in | std::ios::out | std::ios::binary);
             const std::string garbage(4096, '\x5a');
             file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
         },
         20ms, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const auto url =
            std::filesystem::path(QFile::encodeName(folder.path()).toStdString()) / "data" / "mirvo.sqlite";
        const auto store = std::make_shared<Store>(url);
        ASSERT_TRUE(store->isPersistent()) << store->lastError().value_or("");
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(store->addHistory(entry("ours")));
        }
        const std::filesystem::path journal = url.string() + "-wal";
        const std::filesystem::path index = url.string() + "-shm";
        ASSERT_GT(std::filesystem::file_size(journal), 0U);
        std::atomic<int> told{0};
        store->onReplaced([&told] { ++told; });
        store->onDamaged([&told] { ++told; });
        StoreWatch watch(store, c.period);
        EXPECT_TRUE(watch.watching());

        c.change(url);
        ASSERT_TRUE(waitUntil([&] { return store->replaced() || store->damaged(); }));
        EXPECT_EQ(store->replaced(), !c.damaged);
        EXPECT_EQ(store->damaged(), c.damaged);
        EXPECT_EQ(told, 1);
        EXPECT_FALSE(store->addHistory(entry("after")));
        if (!c.damaged) {
            // Nothing of this program's is left beside the path for the next start to apply.
            EXPECT_FALSE(std::filesystem::exists(journal));
            EXPECT_FALSE(std::filesystem::exists(index));
        }
    }
}

TEST_F(StoreWatchTest, AnUntouchedFileIsLeftToBeWrittenAndAStoreInMemoryIsNotWatched) {
    QTemporaryDir folder;
    const auto url = std::filesystem::path(QFile::encodeName(folder.path()).toStdString()) / "mirvo.sqlite";
    const auto store = std::make_shared<Store>(url);
    StoreWatch watch(store, 10ms);
    // Looks come and go while the program writes, and beside the program's own files in the folder.
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(store->addHistory(entry("ours")));
        std::ofstream(folder.filePath(QStringLiteral("beside-%1.txt").arg(i)).toStdString()) << i;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_FALSE(waitUntil([&] { return store->replaced() || store->damaged(); }, 200));
    EXPECT_TRUE(watch.watching());
    EXPECT_EQ(store->historyCount(), 30);

    std::ofstream(folder.filePath(QStringLiteral("a-file")).toStdString()) << "x";
    const auto memory = std::make_shared<Store>(url.parent_path() / "a-file" / "mirvo.sqlite");
    ASSERT_FALSE(memory->isPersistent());
    EXPECT_FALSE(StoreWatch(memory).watching());
}

} // namespace
