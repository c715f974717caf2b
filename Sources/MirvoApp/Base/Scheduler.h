#pragma once

// Delayed work on the main thread behind a small interface, so that the models that wait (the
// history auto-save, confirmation texts that clear themselves) are tested by moving a clock instead
// of sleeping. The application runs on QtScheduler; tests drive a ManualScheduler.

#include <QObject>
#include <QPointer>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QDateTime;

/// A call waiting to run. Cancelling it before it ran means it never runs; dropping the handle
/// leaves it waiting.
class ScheduledCall {
public:
    virtual ~ScheduledCall() = default;
    virtual void cancel() = 0;
};

class Scheduler {
public:
    virtual ~Scheduler() = default;
    /// The current time, in seconds since 1970 UTC with the fraction.
    virtual double now() const = 0;
    /// Runs `work` once on the main thread `seconds` from now, measured on a clock that does not jump
    /// with the wall clock, and never once `context` is gone.
    virtual std::shared_ptr<ScheduledCall> after(double seconds, QObject* context,
                                                 std::function<void()> work) = 0;
};

/// The wait before work that follows a run of changes: `pause` after the latest change, but never past
/// `longest` after `firstWaiting`, the first change the work has not seen yet, so changes that never
/// pause get their work done all the same. Never negative.
double pausedDelay(double pause, double longest, double firstWaiting, double now);

/// Single-shot precise QTimers owned by the context object.
class QtScheduler final : public Scheduler {
public:
    double now() const override;
    std::shared_ptr<ScheduledCall> after(double seconds, QObject* context,
                                         std::function<void()> work) override;
};

/// The scheduler's now as a date and time in the system's time zone, to the millisecond: the moment
/// that names a file or fills a clock field.
QDateTime localNow(const Scheduler& scheduler);

/// The run's one QtScheduler: the application model's unless it is given another, and the clock of
/// what is made outside a page (a control on its own, a launch step).
std::shared_ptr<Scheduler> defaultScheduler();

/// A clock that moves only when told to. Calls fall due in time order (equal times in the order they
/// were scheduled), each with the clock standing at its own due time.
class ManualScheduler final : public Scheduler {
public:
    explicit ManualScheduler(double start = 1'750'000'000.0);

    double now() const override;
    std::shared_ptr<ScheduledCall> after(double seconds, QObject* context,
                                         std::function<void()> work) override;

    /// Moves the clock on, running every call that falls due on the way.
    void advance(double seconds);
    /// Calls neither run nor cancelled.
    std::size_t pendingCount() const;

private:
    struct Call;
    double start_;
    // Atomic: what a worker thread stamps (a rate table's fetch) reads the clock there.
    std::atomic<std::int64_t> elapsedMicroseconds_ = 0;
    std::uint64_t nextSequence_ = 0;
    std::vector<std::shared_ptr<Call>> calls_;
};
