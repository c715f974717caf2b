#pragma once

// The one stopwatch and timer of the run. The stopwatch and timer page only shows and edits it, so
// both keep running while other pages are shown, and the timer rings wherever the user is. Every
// reading is computed from the current time (instants and banked seconds, never counted ticks); the
// only periodic work is a watcher every 0.25 s that notices the end of the timer. Nothing is stored:
// a new run starts with a cleared stopwatch and an idle timer. Main thread only.
//
// Readings never go below zero: a clock set back before a start reads 0, never a negative time.

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ScheduledCall;
class Scheduler;

class ClockState final : public QObject {
    Q_OBJECT

public:
    /// `scheduler` gives the current time and runs the watcher.
    explicit ClockState(std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);
    ~ClockState() override;

    /// What a run-out does besides resetting the timer: one sound and one request for the user's
    /// attention. The program fills it in; nothing by default.
    std::function<void()> bell;

    static constexpr double watchInterval = 0.25;

    /// Start of the stopwatch's running stretch; present exactly while it runs.
    const std::optional<double>& swStart() const { return swStart_; }
    /// Stopwatch time of all finished stretches.
    double swBanked() const { return swBanked_; }
    /// The stopwatch total at each lap, newest first.
    const std::vector<double>& laps() const { return laps_; }
    /// When the running timer ends; present exactly while it runs.
    const std::optional<double>& tEnd() const { return tEnd_; }
    double tLeftWhenPaused() const { return tLeftWhenPaused_; }
    /// The length the timer was started with.
    double tTotal() const { return tTotal_; }
    /// The timer ran out and has not been started again or reset since.
    bool finished() const { return finished_; }
    /// Whether the watcher is alive.
    bool watching() const { return ticker_ != nullptr; }

    double swElapsed() const;
    double tLeft() const;

    /// Nothing unless `seconds` is above 0 (0, negatives and not-a-number are ignored).
    void startTimer(double seconds);
    /// Nothing unless time was left when the timer was paused.
    void resumeTimer();
    void resetTimer();
    /// The stopwatch's start or stop.
    void toggleStopwatch();
    void recordLap();
    void resetStopwatch();
    void pauseTimer();

signals:
    /// After every change of the fields above.
    void changed();

private:
    double now() const;
    void watch();
    void stopWatching();
    void tick();

    std::shared_ptr<Scheduler> scheduler_;
    std::optional<double> swStart_;
    double swBanked_ = 0;
    std::vector<double> laps_;
    std::optional<double> tEnd_;
    double tLeftWhenPaused_ = 0;
    double tTotal_ = 0;
    bool finished_ = false;
    std::shared_ptr<ScheduledCall> ticker_;
    // The watcher's next step; dropping it ends the chain.
    std::shared_ptr<std::function<void()>> schedule_;
};
