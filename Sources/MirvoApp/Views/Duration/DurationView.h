#pragma once

// The days-between page: the start and end dates side by side, the options card with its two toggles
// and the quick spans, the result list and the weekend note. Everything it shows comes from its
// DurationModel; the widgets only hand the user's changes to it.

#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Duration/DurationModel.h"

#include <memory>
#include <vector>

class DateInput;
class InfoNote;
struct PageContext;
class QCheckBox;
class QLabel;
class QPushButton;
class ResultList;
class SwapButton;

class DurationView final : public ModulePage {
    Q_OBJECT

public:
    explicit DurationView(const PageContext& context, QWidget* parent = nullptr);

    DurationModel& model() const { return *model_; }
    DateInput* startInput() const { return start_; }
    DateInput* endInput() const { return end_; }
    QCheckBox* includeEndBox() const { return includeEnd_; }
    QCheckBox* excludeHolidaysBox() const { return excludeHolidays_; }
    QLabel* holidayCaption() const { return holidayCaption_; }
    /// "Today", "7 days", "30 days", "90 days", "1 year", in that order.
    const std::vector<QPushButton*>& quickSpanButtons() const { return quickSpans_; }
    SwapButton* swapButton() const { return swap_; }
    ResultList* results() const { return results_; }
    InfoNote* note() const { return note_; }

private:
    /// How the result list shows a text: the holidays' names as the user wrote them, the rest translated.
    QString display(const QString& text) const;
    QWidget* optionsCard();
    void refresh() override;
    void appear() override;

    DurationModel* model_;
    std::shared_ptr<Scheduler> scheduler_;
    QColor tint_;
    DateInput* start_ = nullptr;
    DateInput* end_ = nullptr;
    QCheckBox* includeEnd_ = nullptr;
    QCheckBox* excludeHolidays_ = nullptr;
    QLabel* holidayCaption_ = nullptr;
    std::vector<QPushButton*> quickSpans_;
    SwapButton* swap_ = nullptr;
    ResultList* results_ = nullptr;
    InfoNote* note_ = nullptr;
};
