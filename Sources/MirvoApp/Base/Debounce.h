#pragma once

// Work that waits for a run of calls to pause: each restart puts the work off again, in place of the
// work that was waiting, so only the latest runs, once. The work runs on the scheduler against its
// owner (the `context` object), so it never runs once the owner is gone; the Debounce is a member of
// that owner and drops what still waits when it goes. Tests move the scheduler's clock instead of
// sleeping.

#include "MirvoApp/Base/Scheduler.h"

#include <functional>
#include <memory>

class QObject;

class Debounce {
public:
    Debounce(std::shared_ptr<Scheduler> scheduler, QObject* context);
    ~Debounce();
    Debounce(const Debounce&) = delete;
    Debounce& operator=(const Debounce&) = delete;

    /// Runs `work` `seconds` from now, in place of the work waiting, if any.
    void restart(double seconds, std::function<void()> work);
    /// Runs `work` once the calls pause for `pause` seconds, but never later than `longest` after the
    /// first restart the waiting work has not run for yet (pausedDelay), so calls that never pause get it
    /// done all the same.
    void restart(double pause, double longest, std::function<void()> work);
    /// Runs the waiting work now, if any.
    void flush();
    /// Drops the waiting work.
    void cancel();
    /// Whether work waits.
    bool pending() const { return static_cast<bool>(work_); }

private:
    std::shared_ptr<Scheduler> scheduler_;
    QObject* context_;
    std::function<void()> work_;
    std::shared_ptr<ScheduledCall> call_;
    double firstWaiting_ = 0;
};
