#pragma once

// What the stopwatch and timer page shows of the run's clock, and the page's own state: the tab, kept
// in the setting "tab.stopwatch", and the timer entry (0 h 5 min 0 s each time the page is opened).
// The page holds no time of its own; it reads the clock and turns button presses into its operations.

#include <QObject>
#include <QString>

#include "MirvoApp/Base/EditInputs.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AppModel;
class ClockState;

/// The timer's entry; every visit starts from 0 h 5 min 0 s.
struct StopwatchInputs {
    /// Kept within 0...23.
    long long hours = 0;
    /// Kept within 0...59.
    long long minutes = 5;
    /// Kept within 0...59.
    long long seconds = 0;

    friend bool operator==(const StopwatchInputs&, const StopwatchInputs&) = default;
};

class StopwatchModel final : public QObject {
    Q_OBJECT

public:
    enum class Tab { stopwatch, timer };
    static std::string_view rawValue(Tab tab);
    /// Exactly one of the two raw values; none for any other text (the page then opens on the stopwatch).
    static std::optional<Tab> tabFromRaw(std::string_view raw);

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

    const StopwatchInputs& inputs() const { return inputs_; }
    /// Changes the entry through `change(StopwatchInputs&)`, keeps each unit within its range and, when
    /// anything changed, tells the page.
    template <class Change> void edit(Change&& change) {
        if (editInputs(inputs_, std::forward<Change>(change), keepInRange)) {
            emit changed();
        }
    }
    /// The entry in seconds (at most 86,399).
    long long entrySeconds() const { return inputs_.hours * 3600 + inputs_.minutes * 60 + inputs_.seconds; }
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
    static void keepInRange(StopwatchInputs& inputs);

    AppModel& model_;
    ClockState& clock_;
    Tab tab_ = Tab::stopwatch;
    StopwatchInputs inputs_;
};
