// A disk with no room left: a database file this run would have made is not left behind half made,
// and one that was there before is kept. The disk is a small tmpfs filled to the last byte, mounted in
// a child process with a mount namespace of its own, so nothing outside the child sees it.

#include "MirvoCore/Store/Store.h"
#include "StoreTestSupport.h"
#include "Support/FullDisk.h"

#include <gtest/gtest.h>

using StoreTest::TempFolder;

namespace {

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
    const std::string report = FullDisk::run(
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
    const std::string report = FullDisk::run(
        temp.path(),
        [&]() -> std::string {
            Store store(url);
            return store.isPersistent() &&
                           store.addHistory(HistoryEntry{0, 1.0, "percent", "kept", "s", "d", false})
                       ? ""
                       : "could not prepare the file";
        },
        [&]() -> std::string {
            // The file needs no writing to be opened: what it holds is shown, and what cannot be
            // written is refused, never taken as kept.
            const std::string before = StoreTest::fileBytes(url);
            {
                Store store(url);
                const auto shown = store.history(std::nullopt, "", 10);
                if (shown.size() != 1 || shown.front().title != "kept") {
                    return "what the file holds is not shown";
                }
                std::string big(1 << 20, 'x');
                if (store.addHistory(HistoryEntry{0, 2.0, "percent", big, big, big, false})) {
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
