#pragma once

// The stopwatch and timer page: two tabs over the run's clock. The stopwatch face is redrawn every
// 0.05 s and the running or paused timer face every 0.2 s, only while they are on screen; the rest of
// the page follows the clock's changes. Space starts and stops the stopwatch while its tab is shown
// (the page's buttons take no keyboard focus, so Space never presses another one).

#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Stopwatch/StopwatchModel.h"

#include <QTimer>

#include <optional>
#include <vector>

class Card;
class IntField;
struct PageContext;
class PillTabs;
class QLabel;
class QProgressBar;
class QPushButton;
class QShortcut;
class QVBoxLayout;

class StopwatchTimerView final : public ModulePage {
    Q_OBJECT

public:
    explicit StopwatchTimerView(const PageContext& context, QWidget* parent = nullptr);

    StopwatchModel& model() const { return *model_; }
    PillTabs* tabs() const { return tabs_; }
    QLabel* stopwatchFace() const { return swFace_; }
    QPushButton* primaryButton() const { return primary_; }
    QPushButton* lapButton() const { return lap_; }
    QPushButton* resetButton() const { return reset_; }
    /// The lap rows, newest first; each has the children "title", "length" and "total".
    QWidget* lapList() const { return laps_; }
    QLabel* timerFace() const { return tFace_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* timerPrimaryButton() const { return tPrimary_; }
    QPushButton* cancelButton() const { return cancel_; }
    IntField* hoursField() const { return hours_; }
    IntField* minutesField() const { return minutes_; }
    IntField* secondsField() const { return seconds_; }
    QPushButton* startButton() const { return start_; }
    const std::vector<QPushButton*>& presetButtons() const { return presets_; }
    QWidget* timesUp() const { return timesUp_; }

private:
    void refresh() override;
    void appear() override;
    QWidget* stopwatchContent();
    QWidget* timerContent();
    QWidget* unit(const QString& label, IntField* field, long long high);
    void rebuildLaps();
    void redrawFaces();

    StopwatchModel* model_;
    QColor tint_;
    PillTabs* tabs_;
    Card* swCard_;
    Card* timerCard_;
    QLabel* swFace_ = nullptr;
    QPushButton* primary_ = nullptr;
    QPushButton* lap_ = nullptr;
    QPushButton* reset_ = nullptr;
    QShortcut* space_ = nullptr;
    QWidget* laps_ = nullptr;
    QVBoxLayout* lapLayout_ = nullptr;
    std::optional<std::size_t> shownLaps_;
    QWidget* running_ = nullptr;
    QLabel* tFace_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* tPrimary_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QWidget* entry_ = nullptr;
    QWidget* timesUp_ = nullptr;
    IntField* hours_ = nullptr;
    IntField* minutes_ = nullptr;
    IntField* seconds_ = nullptr;
    QPushButton* start_ = nullptr;
    std::vector<QPushButton*> presets_;
    QTimer swTimer_;
    QTimer tTimer_;
};
