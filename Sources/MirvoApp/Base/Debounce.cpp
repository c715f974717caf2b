/*
 * Holds one piece of work and the scheduled call that will flush it; each restart replaces both,
 * and the work being set is what counts as pending.
 */
#include "MirvoApp/Base/Debounce.h"

#include <utility>

Debounce::Debounce(std::shared_ptr<Scheduler> scheduler, QObject* context)
    : scheduler_(std::move(scheduler)), context_(context) {}

Debounce::~Debounce() {
    cancel();
}

void Debounce::restart(double seconds, std::function<void()> work) {
    if (!pending()) {
        // Set only when nothing waits: restarts at 10, 11 and 12 s all count their longest wait
        // from 10.
        firstWaiting_ = scheduler_->now();
    }
    if (call_) {
        call_->cancel();
    }
    work_ = std::move(work);
    call_ = scheduler_->after(seconds, context_, [this] { flush(); });
}

void Debounce::restart(double pause, double longest, std::function<void()> work) {
    const double first = pending() ? firstWaiting_ : scheduler_->now();
    restart(pausedDelay(pause, longest, first, scheduler_->now()), std::move(work));
}

void Debounce::flush() {
    if (!pending()) {
        return;
    }
    // Taken out first: the work may restart the wait.
    std::function<void()> work = std::exchange(work_, nullptr);
    // When flushed by hand, the scheduled call is still due and must not fire later.
    if (call_) {
        call_->cancel();
        call_.reset();
    }
    work();
}

void Debounce::cancel() {
    work_ = nullptr;
    if (call_) {
        call_->cancel();
        call_.reset();
    }
}
