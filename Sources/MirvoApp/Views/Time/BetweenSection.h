#pragma once

// The time page's "Between two date-times" tab: two dates, each with a time of day; it shows what its
// BetweenModel works out.

#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Views/Time/BetweenModel.h"

#include <QWidget>

#include <memory>

class AppModel;
class DateInput;
class ResultList;
class SwapButton;
class TimeInput;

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
