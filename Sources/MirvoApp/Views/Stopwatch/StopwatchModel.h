#pragma once

// What the stopwatch and timer page shows of the run's clock, and the page's own state: the tab, kept
// in the setting "tab.stopwatch", and the timer entry (0 h 5 min 0 s each time the page is opened).
// The page holds no time of its own; it reads the clock and turns button presses into its operations.

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AppModel;
class ClockState;

class StopwatchModel final : public QObject {
    Q_OBJECT

public:
    enum class Tab { stopwatch, timer };
    static std::string_view rawValue(Tab tab);
    /// "timer" gives the timer; any other text, or none, the stopwatch.
    static Tab tabFromSetting(const std::optional<std::string>& stored);

    /// The faces' and the laps' time text: "04:07", "1:02:03" from an hour on (hours not wrapped at
    /// 24), with ".25" appended for hundredths (cut, not rounded).
    static QString show(double seconds, bool hundredths);

    /// The preset lengths, in minutes.
    static constexpr std::array<int, 8> presetMinutes{1, 3, 5, 10, 15, 25, 30, 60};

    struct LapRow {
        QString title;  // "Lap 3", translated
        QString length; // "+00:20.00"
        QString total;  // "00:45.00"
    };

    StopwatchModel(AppModel& model, ClockState& clock, QObject* parent = nullptr);

    ClockState& clock() const { return clock_; }

    Tab tab() const { return tab_; }
    /// Shows `tab` and writes it to "tab.stopwatch".
    void setTab(Tab tab);
    /// The page came on screen: the tab is read from the setting.
    void appear();

    int hours() const { return hours_; }
    int minutes() const { return minutes_; }
    int seconds() const { return seconds_; }
    // Clamped into 0–23, 0–59, 0–59.
    void setHours(long long hours);
    void setMinutes(long long minutes);
    void setSeconds(long long seconds);
    /// The entry in seconds (at most 86,399).
    int entrySeconds() const { return hours_ * 3600 + minutes_ * 60 + seconds_; }
    bool canStart() const { return entrySeconds() > 0; }
    /// Starts the timer with the entry.
    void start();
    /// Sets the entry to `minutes` and starts the timer at once.
    void startPreset(int minutes);

    // The stopwatch.
    QString stopwatchFace() const;
    bool stopwatchRunning() const;
    /// "Stop" while running, else "Resume" once time was banked, else "Start" (translated).
    QString primaryTitle() const;
    bool canLap() const { return stopwatchRunning(); }
    bool canReset() const;
    std::vector<LapRow> lapRows() const;

    // The timer.
    /// Running or paused: the face with its progress and Pause/Resume and Cancel; otherwise the entry.
    bool timerActive() const;
    bool timerRunning() const;
    QString timerFace() const;
    /// 1 − left ÷ total, 0 without a total.
    double progress() const;
    /// "Pause" while running, "Resume" while paused (translated).
    QString timerPrimaryTitle() const;
    void timerPrimary();

signals:
    /// The tab, the entry or the clock changed.
    void changed();

private:
    AppModel& model_;
    ClockState& clock_;
    Tab tab_ = Tab::stopwatch;
    int hours_ = 0;
    int minutes_ = 5;
    int seconds_ = 0;
};
