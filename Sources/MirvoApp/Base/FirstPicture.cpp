/*
 * Shares one flag across threads under a mutex: expect raises it, shown lowers it and wakes the
 * waiters, and wait blocks while it is up, for at most 5 s.
 */
#include "MirvoApp/Base/FirstPicture.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace FirstPicture {

namespace {

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool waiting = false;
};

State& state() {
    static State shared;
    return shared;
}

} // namespace

void expect() {
    const std::lock_guard lock(state().mutex);
    state().waiting = true;
}

void shown() {
    {
        const std::lock_guard lock(state().mutex);
        state().waiting = false;
    }
    // Sent after the lock is released, so woken threads need not queue behind this one.
    state().changed.notify_all();
}

void wait() {
    std::unique_lock lock(state().mutex);
    state().changed.wait_for(lock, std::chrono::seconds(5), [] { return !state().waiting; });
}

} // namespace FirstPicture
