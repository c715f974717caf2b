/*
 * Drives a ClockState on hand-moved time and checks its stopwatch and its countdown timer. Tests
 * step time with advance(), which also runs the scheduled calls that come due, while the clock's
 * offset shifts only the reading of now(), so wall time can jump without a call coming due. The
 * fixture counts bell calls in rings, which shows whether a timer ended by itself or was paused or
 * reset first.
 */
#include "MirvoApp/Base/ClockState.h"
#include "MirvoApp/Base/Scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

/// A hand-moved clock whose wall time can also be set back, as a user changing the system clock does.
class SettableClock final : public Scheduler {
public:
    double now() const override { return steps.now() + offset; }
    std::shared_ptr<ScheduledCall> after(double seconds, QObject* context,
                                         std::function<void()> work) override {
        return steps.after(seconds, context, std::move(work));
    }
    ManualScheduler steps;
    double offset = 0;
};

class ClockStateTest : public testing::Test {
protected:
    std::shared_ptr<SettableClock> time = std::make_shared<SettableClock>();
    // Built from time, so it must stay declared after it: members are initialised in order of
    // declaration.
    ClockState clock{time};
    int rings = 0;

    void SetUp() override {
        clock.bell = [this] { ++rings; };
    }
    void advance(double seconds) { time->steps.advance(seconds); }
};

TEST_F(ClockStateTest, TheStopwatchBanksEachStretchAndRecordsRunningTotalsNewestFirst) {
    clock.toggleStopwatch();
    advance(90.5);
    clock.toggleStopwatch();
    EXPECT_DOUBLE_EQ(clock.swBanked(), 90.5);
    advance(30); // stopped: nothing runs
    EXPECT_DOUBLE_EQ(clock.swElapsed(), 90.5);
    clock.toggleStopwatch();
    advance(10);
    clock.toggleStopwatch();
    EXPECT_DOUBLE_EQ(clock.swBanked(), 100.5);

    clock.resetStopwatch();
    clock.toggleStopwatch();
    // The steps add up: 10, then 10 + 15 = 25, then 25 + 20 = 45, listed with the latest first.
    for (const double at : {10.0, 15.0, 20.0}) {
        advance(at);
        clock.recordLap();
    }
    EXPECT_EQ(clock.laps(), (std::vector<double>{45, 25, 10}));
    clock.resetStopwatch();
    EXPECT_FALSE(clock.swStart());
    EXPECT_EQ(clock.swBanked(), 0);
    EXPECT_TRUE(clock.laps().empty());
}

TEST_F(ClockStateTest, ALengthThatIsNotAboveZeroStartsNothing) {
    int changes = 0;
    QObject::connect(&clock, &ClockState::changed, [&changes] { ++changes; });
    // NaN compares false with everything, so a plain "length <= 0" check would let it through;
    // infinity is above zero and must be refused too.
    for (const double length : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        clock.startTimer(length);
    }
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(clock.tEnd());
    EXPECT_EQ(clock.tTotal(), 0);
    EXPECT_FALSE(clock.watching());
}

TEST_F(ClockStateTest, ATimerRingsOnceWhenItRunsOutAndStopsWatching) {
    clock.startTimer(1);
    EXPECT_TRUE(clock.watching());
    advance(0.75);
    EXPECT_EQ(rings, 0);
    EXPECT_DOUBLE_EQ(clock.tLeft(), 0.25);
    advance(0.25); // the watcher's fourth look falls on the end instant
    EXPECT_EQ(rings, 1);
    EXPECT_TRUE(clock.finished());
    EXPECT_FALSE(clock.tEnd());
    EXPECT_EQ(clock.tLeftWhenPaused(), 0);
    EXPECT_EQ(clock.tTotal(), 1); // the bar stays full
    EXPECT_FALSE(clock.watching());
    advance(10);
    EXPECT_EQ(rings, 1);
    // An empty queue shows that the watcher stopped rescheduling itself, not just that it stayed
    // quiet.
    EXPECT_EQ(time->steps.pendingCount(), 0U);

    clock.resumeTimer(); // nothing is left to resume
    EXPECT_FALSE(clock.tEnd());
    clock.startTimer(2);
    EXPECT_FALSE(clock.finished());
}

TEST_F(ClockStateTest, PausingKeepsTheTimeLeftAndTheTotalAndResumingGoesOnFromThere) {
    clock.startTimer(60);
    advance(20);
    clock.pauseTimer();
    EXPECT_DOUBLE_EQ(clock.tLeftWhenPaused(), 40);
    advance(100); // paused: the watcher runs but nothing ends
    EXPECT_EQ(rings, 0);
    EXPECT_DOUBLE_EQ(clock.tLeft(), 40);
    clock.resumeTimer();
    EXPECT_EQ(clock.tTotal(), 60);
    // One quarter-second look short of the 40 seconds left, so the next step lands exactly on the
    // end.
    advance(39.75);
    EXPECT_EQ(rings, 0);
    advance(0.25);
    EXPECT_EQ(rings, 1);

    clock.startTimer(30);
    advance(5);
    clock.resetTimer();
    EXPECT_FALSE(clock.watching());
    EXPECT_EQ(clock.tTotal(), 0);
    advance(60);
    // Still the one ring of the 60-second timer: the reset one adds none.
    EXPECT_EQ(rings, 1);
}

TEST_F(ClockStateTest, PausingAfterTheEndButBeforeTheWatcherLooksLeavesAnIdleTimerWithoutARing) {
    clock.startTimer(1.1); // ends between two looks of the watcher
    // The watcher looks at 1.0 and 1.25, so at 1.15 the end at 1.1 has passed unseen and the plain
    // difference would be -0.05.
    advance(1.15);
    EXPECT_EQ(clock.tLeft(), 0); // never negative
    clock.pauseTimer();
    EXPECT_EQ(clock.tLeftWhenPaused(), 0);
    EXPECT_FALSE(clock.tEnd());
    advance(1);
    EXPECT_FALSE(clock.finished());
    EXPECT_EQ(rings, 0);
    EXPECT_DOUBLE_EQ(clock.tTotal(), 1.1);
}

TEST_F(ClockStateTest, AClockSetBackReadsZeroNotANegativeTime) {
    clock.toggleStopwatch();
    advance(5);
    // The reading is now 3595 seconds before the start; stopping must bank zero, not that negative
    // stretch.
    time->offset = -3600; // the system clock goes back an hour
    EXPECT_EQ(clock.swElapsed(), 0);
    clock.toggleStopwatch();
    EXPECT_EQ(clock.swBanked(), 0);

    time->offset = 0;
    clock.startTimer(10);
    // The jump passes the end by 7190 seconds, but without advance() the watcher has not looked
    // yet.
    time->offset = 7200;
    EXPECT_EQ(clock.tLeft(), 0);
}

} // namespace
