#pragma once

// The time page's "Time zones" tab: a date and time in one zone, shown in another; it shows what its
// ZoneModel works out.

#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Views/Time/ZoneModel.h"

#include <QWidget>

#include <memory>
#include <string>

class AppModel;
class DateInput;
class QComboBox;
class ResultList;
class SwapButton;
class TimeInput;

/// The "Time zones" tab.
class ZoneSection final : public QWidget {
    Q_OBJECT

public:
    /// `systemZone`: the system's own zone (this run's when empty).
    ZoneSection(AppModel& model, std::shared_ptr<Scheduler> scheduler, std::string systemZone = {},
                QWidget* parent = nullptr);

    ZoneModel& model() const { return *model_; }
    QComboBox* sourcePicker() const { return source_; }
    QComboBox* targetPicker() const { return target_; }
    SwapButton* swapButton() const { return swap_; }
    ResultList* results() const { return results_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    ZoneModel* model_;
    DateInput* date_;
    TimeInput* time_;
    QComboBox* source_;
    QComboBox* target_;
    SwapButton* swap_;
    ResultList* results_;
};
