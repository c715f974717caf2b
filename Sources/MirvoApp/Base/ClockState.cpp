/*
 * Keeps stopwatch and timer as instants plus banked seconds, so a reading is worked out when asked
 * for. The timer also runs a chain of delayed calls, in which tick ends the countdown at the first
 * call at or after its end. A pause leaves that chain alive; a reset or a run-out stops it.
 */
#include "MirvoApp/Base/ClockState.h"

#include "MirvoApp/Base/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

ClockState::ClockState(std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), scheduler_(std::move(scheduler)) {}

ClockState::~ClockState() {
    stopWatching();
}

double ClockState::now() const {
    return scheduler_->now();
}

double ClockState::swElapsed() const {
    const double running = swStart_ ? now() - *swStart_ : 0.0;
    // The clamp covers the sum: with 12 s banked, a clock 5 s behind the start reads 7.
    return std::max(0.0, swBanked_ + running);
}

double ClockState::tLeft() const {
    if (tEnd_) {
        return std::max(0.0, *tEnd_ - now());
    }
    return tLeftWhenPaused_;
}

void ClockState::startTimer(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        return;
    }
    tTotal_ = seconds;
    tEnd_ = now() + seconds;
    finished_ = false;
    watch();
    emit changed();
}

void ClockState::resumeTimer() {
    if (!(tLeftWhenPaused_ > 0)) {
        return;
    }
    tEnd_ = now() + tLeftWhenPaused_;
    watch();
    emit changed();
}

void ClockState::resetTimer() {
    tEnd_.reset();
    tLeftWhenPaused_ = 0;
    tTotal_ = 0;
    finished_ = false;
    stopWatching();
    emit changed();
}

void ClockState::toggleStopwatch() {
    if (!swStart_) {
        swStart_ = now();
    } else {
        // swElapsed already includes the banked time, so this replaces instead of adding, and must
        // come before the start is dropped.
        swBanked_ = swElapsed();
        swStart_.reset();
    }
    emit changed();
}

void ClockState::recordLap() {
    laps_.insert(laps_.begin(), swElapsed());
    emit changed();
}

void ClockState::resetStopwatch() {
    swStart_.reset();
    swBanked_ = 0;
    laps_.clear();
    emit changed();
}

// With no timer running, tLeft returns the paused value itself, so a second pause keeps it.
void ClockState::pauseTimer() {
    // Taken while the end is still known.
    tLeftWhenPaused_ = tLeft();
    tEnd_.reset();
    emit changed();
}

void ClockState::watch() {
    stopWatching();
    // One call at a time, each scheduling the next: replacing or cancelling the handle ends the chain.
    auto schedule = std::make_shared<std::function<void()>>();
    // Weak, since the function would otherwise own itself and never be freed.
    std::weak_ptr<std::function<void()>> weakSchedule = schedule;
    *schedule = [this, weakSchedule] {
        ticker_ = scheduler_->after(watchInterval, this, [this, weakSchedule] {
            tick();
            if (auto next = weakSchedule.lock(); next && ticker_) {
                (*next)();
            }
        });
    };
    schedule_ = schedule;
    (*schedule)();
}

void ClockState::stopWatching() {
    if (ticker_) {
        ticker_->cancel();
        ticker_.reset();
    }
    schedule_.reset();
}

void ClockState::tick() {
    // Paused: the watcher keeps running but has nothing to watch.
    if (!tEnd_ || *tEnd_ - now() > 0) {
        return;
    }
    tEnd_.reset();
    tLeftWhenPaused_ = 0;
    finished_ = true;
    // Comes before the signal and the bell, so a timer started by either keeps its new watcher.
    stopWatching();
    emit changed();
    if (bell) {
        bell();
    }
}
