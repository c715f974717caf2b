/*
 * Checks both schedulers against the same expectations: a call runs once it is due, and not at all
 * after it is cancelled or its context object is destroyed. The manual one moves only through
 * advance(), so its times can be compared exactly; the Qt one needs an application and a running
 * event loop.
 */
#include "MirvoApp/Base/Scheduler.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(ManualScheduler, RunsCallsInDueOrderWithTheClockAtTheirTime) {
    ManualScheduler scheduler(1000.0);
    QObject context;
    std::string log;
    scheduler.after(1.5, &context, [&] { log += "b@" + std::to_string(scheduler.now()) + " "; });
    scheduler.after(0.5, &context, [&] {
        log += "a ";
        // Scheduled while a runs at 1000.5, so it is due at 1001.0, inside the same advance() and
        // ahead of b.
        scheduler.after(0.5, &context, [&] { log += "c@" + std::to_string(scheduler.now()) + " "; });
    });
    // Due at the same moment as b; the call registered first runs first.
    scheduler.after(1.5, &context, [&] { log += "d "; });
    auto cancelled = scheduler.after(1.0, &context, [&] { log += "never "; });
    cancelled->cancel();

    scheduler.advance(0.4);
    EXPECT_EQ(log, "");
    // a, b and d are waiting: the cancelled call no longer counts, and c is not yet scheduled.
    EXPECT_EQ(scheduler.pendingCount(), 3u);
    scheduler.advance(1.1);
    EXPECT_EQ(log, "a c@1001.000000 b@1001.500000 d ");
    EXPECT_DOUBLE_EQ(scheduler.now(), 1001.5);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(ManualScheduler, NothingRunsOnceTheContextIsGone) {
    ManualScheduler scheduler;
    bool ran = false;
    {
        QObject context;
        scheduler.after(1.0, &context, [&] { ran = true; });
    }
    scheduler.advance(2.0);
    EXPECT_FALSE(ran);
}

class QtSchedulerTest : public testing::Test {
protected:
    // QCoreApplication keeps references to these, so they are declared before it and outlive it.
    int argc = 1;
    char name[8] = "mirvo";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

TEST_F(QtSchedulerTest, FiresOnceOnTheEventLoopUnlessCancelled) {
    QtScheduler scheduler;
    QObject context;
    int fired = 0;
    bool cancelledRan = false;
    auto cancelled = scheduler.after(0.001, &context, [&] { cancelledRan = true; });
    cancelled->cancel();

    QEventLoop loop;
    scheduler.after(0.02, &context, [&] {
        ++fired;
        loop.quit();
    });
    QTimer guard; // only keeps a broken timer from hanging the test
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(10000);
    loop.exec();
    // One more round of events, in which a cancelled call that was still queued would show itself.
    QCoreApplication::processEvents();

    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(cancelledRan);
    EXPECT_GT(scheduler.now(), 1.7e9);
}

TEST_F(QtSchedulerTest, DestroyingTheContextDropsThePendingCall) {
    QtScheduler scheduler;
    bool ran = false;
    auto context = std::make_unique<QObject>();
    // With no delay the call is due at once, so only the destroyed context can keep it from
    // running below.
    auto call = scheduler.after(0.0, context.get(), [&] { ran = true; });
    context.reset();
    call->cancel(); // harmless after the timer went with its context
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

} // namespace
