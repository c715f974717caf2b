#include "MirvoApp/Base/Debounce.h"

#include <QObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

class DebounceTest : public testing::Test {
protected:
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>(1000.0);
    QObject owner;
    Debounce wait{scheduler, &owner};
    std::string log;

    /// Work that writes `name` and the clock's reading, relative to the start, into the log.
    std::function<void()> note(const std::string& name) {
        return [this, name] {
            log += name + "@" + std::to_string(std::lround((scheduler->now() - 1000.0) * 10)) + " ";
        };
    }
};

TEST_F(DebounceTest, ARestartPutsTheWorkOffAndOnlyTheLatestRunsOnce) {
    EXPECT_FALSE(wait.pending());
    wait.restart(1.0, note("a"));
    scheduler->advance(0.6);
    wait.restart(1.0, note("b"));
    EXPECT_TRUE(wait.pending());
    scheduler->advance(0.9);
    EXPECT_EQ(log, "");
    scheduler->advance(0.1); // 1.0 after the latest restart (tenths of a second in the log)
    EXPECT_EQ(log, "b@16 ");
    EXPECT_FALSE(wait.pending());
    scheduler->advance(5.0);
    EXPECT_EQ(log, "b@16 ");
    EXPECT_EQ(scheduler->pendingCount(), 0u);
}

TEST_F(DebounceTest, FlushRunsTheWaitingWorkAtOnceAndCancelDropsIt) {
    wait.flush(); // nothing waits: nothing runs
    wait.restart(1.0, note("a"));
    wait.flush();
    EXPECT_EQ(log, "a@0 ");
    EXPECT_FALSE(wait.pending());
    scheduler->advance(2.0);
    EXPECT_EQ(log, "a@0 ");

    wait.restart(1.0, note("b"));
    wait.cancel();
    EXPECT_FALSE(wait.pending());
    scheduler->advance(2.0);
    wait.flush();
    EXPECT_EQ(log, "a@0 ");
    EXPECT_EQ(scheduler->pendingCount(), 0u);
}

// Changes every half second never pause for a second: the work runs all the same, three seconds after the
// first change it has not seen, and the next change starts a new count.
TEST_F(DebounceTest, ChangesThatNeverPauseAreDoneByTheLongestWait) {
    for (int i = 0; i < 8; ++i) {
        wait.restart(1.0, 3.0, note("save" + std::to_string(i)));
        scheduler->advance(0.5);
    }
    EXPECT_EQ(log, "save5@30 ");
    EXPECT_TRUE(wait.pending()); // the changes after the save wait again, counted from the seventh
    scheduler->advance(0.5);
    EXPECT_EQ(log, "save5@30 save7@45 ");
    // A single change after a pause waits the pause alone.
    wait.restart(1.0, 3.0, note("alone"));
    scheduler->advance(1.0);
    EXPECT_EQ(log, "save5@30 save7@45 alone@55 ");
}

TEST_F(DebounceTest, WorkMayRestartItselfAndNothingRunsOnceTheOwnerIsGone) {
    int runs = 0;
    std::function<void()> again = [&] {
        if (++runs < 3) {
            wait.restart(1.0, again);
        }
    };
    wait.restart(1.0, again);
    scheduler->advance(10.0);
    EXPECT_EQ(runs, 3);

    bool ran = false;
    {
        QObject gone;
        Debounce goneWait(scheduler, &gone);
        goneWait.restart(1.0, [&] { ran = true; });
    }
    scheduler->advance(2.0);
    EXPECT_FALSE(ran);
    EXPECT_EQ(scheduler->pendingCount(), 0u);
}

} // namespace
