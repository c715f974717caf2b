#pragma once

// The time page: the tab strip and, under it, the one section of the chosen tab: the shift length,
// the span between two date-times or the conversion between two time zones. A section is made anew
// each time its tab is shown, so it starts again from its own first values. Each section shows what
// its model works out (ShiftLengthModel, BetweenModel, ZoneModel).

#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Time/BetweenModel.h"
#include "MirvoApp/Views/Time/ShiftLengthModel.h"
#include "MirvoApp/Views/Time/TimeModel.h"
#include "MirvoApp/Views/Time/ZoneModel.h"

#include <QWidget>

#include <memory>
#include <string>

class AppModel;
class DateInput;
class IntField;
struct PageContext;
class PillTabs;
class QCheckBox;
class QComboBox;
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

/// The "Between two date-times" tab.
class BetweenSection final : public QWidget {
    Q_OBJECT

public:
    BetweenSection(AppModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent = nullptr);

    BetweenModel& model() const { return *model_; }
    SwapButton* swapButton() const { return swap_; }
    ResultList* results() const { return results_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    BetweenModel* model_;
    DateInput* startDate_;
    TimeInput* startTime_;
    DateInput* endDate_;
    TimeInput* endTime_;
    SwapButton* swap_;
    ResultList* results_;
};

/// The "Time zones" tab.
class ZoneSection final : public QWidget {
    Q_OBJECT

public:
    /// `systemZone`: the system's own zone (this run's when empty).
    ZoneSection(AppModel& model, std::shared_ptr<Scheduler> scheduler, std::string systemZone = {},
                QWidget* parent = nullptr);

    ZoneModel& model() const { return *model_; }
    DateInput* dateInput() const { return date_; }
    TimeInput* timeInput() const { return time_; }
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

class TimeView final : public ModulePage {
    Q_OBJECT

public:
    explicit TimeView(const PageContext& context, QWidget* parent = nullptr);

    TimeModel& model() const { return *model_; }
    PillTabs* tabs() const { return tabs_; }
    /// The section on show: a ShiftLengthSection, BetweenSection or ZoneSection.
    QWidget* section() const { return section_; }

private:
    void showTab();
    void appear() override;

    AppModel& app_;
    TimeModel* model_;
    std::shared_ptr<Scheduler> scheduler_;
    std::string systemZone_;
    PillTabs* tabs_;
    QWidget* section_ = nullptr;
    TimeTab shown_ = TimeTab::shift;
};
