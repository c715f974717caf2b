#pragma once

// Waiting in tests is for events, with a generous limit that only a hang reaches; nothing is timed.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <functional>

namespace AppTest {

/// Runs the event loop until `done` holds; false when it did not within `limitMs`.
inline bool waitUntil(const std::function<bool()>& done, int limitMs = 30'000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

} // namespace AppTest
