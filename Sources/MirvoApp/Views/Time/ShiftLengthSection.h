#pragma once

// The time page's "Shift length" tab: a start and an end time, an unpaid break, and optionally a standard
// day to compare with and an hourly rate; it shows what its ShiftLengthModel works out.

#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Views/Time/ShiftLengthModel.h"

#include <QWidget>

#include <memory>

class AppModel;
class IntField;
class QCheckBox;
class QLineEdit;
class ResultList;
class SwapButton;
class TimeInput;

/// The "Shift length" tab.
class ShiftLengthSection final : public QWidget {
    Q_OBJECT

public:
    ShiftLengthSection(AppModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent = nullptr);

    ShiftLengthModel& model() const { return *model_; }
    TimeInput* startInput() const { return start_; }
    TimeInput* endInput() const { return end_; }
    IntField* breakField() const { return break_; }
    SwapButton* swapButton() const { return swap_; }
    QCheckBox* standardDayBox() const { return standardBox_; }
    QLineEdit* standardHoursField() const { return standardHours_; }
    QCheckBox* rateBox() const { return rateBox_; }
    QLineEdit* rateField() const { return rate_; }
    ResultList* results() const { return results_; }

private:
    void refresh();

    ShiftLengthModel* model_;
    TimeInput* start_;
    TimeInput* end_;
    IntField* break_;
    SwapButton* swap_;
    QCheckBox* standardBox_;
    QLineEdit* standardHours_;
    QCheckBox* rateBox_;
    QLineEdit* rate_;
    ResultList* results_;
};
