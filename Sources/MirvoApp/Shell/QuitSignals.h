#pragma once

// SIGTERM and SIGHUP (what `kill`, a shutdown and a closing terminal send) end the program through the
// same road as the File menu's Quit, so the last edit is written before the process goes. The signal
// handler does nothing but write the signal's number into a socket pair; the event loop reads it there
// and calls the program's quit on the main thread, where every page can still hand over what it holds.
//
// One watcher per process: the handlers are process-wide. Destroying it puts the default actions back.

#include <QObject>

#include <functional>

class QSocketNotifier;

class QuitSignals final : public QObject {
    Q_OBJECT

public:
    /// Installs the handlers for SIGTERM and SIGHUP; `quit` runs on the main thread with the signal's
    /// number for each signal that arrives. Without a socket pair the handlers stay as they were.
    explicit QuitSignals(std::function<void(int signal)> quit, QObject* parent = nullptr);
    ~QuitSignals() override;

    /// The handlers are in place.
    bool isWatching() const { return notifier_ != nullptr; }

private:
    void readPending();

    std::function<void(int)> quit_;
    QSocketNotifier* notifier_ = nullptr;
};
