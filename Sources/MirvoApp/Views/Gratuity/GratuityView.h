#pragma once

// The gratuity page: the "Service" card with the first and last day of work, the last basic salary
// and the days of unpaid leave, then the result list and the note on the rule. The widgets write the
// page's GratuityModel and show what it holds; the two dates follow the application calendar.

#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Gratuity/GratuityModel.h"

#include <QWidget>

#include <memory>

class DateInput;
class InfoNote;
class NumberField;
struct PageContext;
class ResultList;
class Scheduler;
class StepperField;

class GratuityView final : public ModulePage {
    Q_OBJECT

public:
    explicit GratuityView(const PageContext& context, QWidget* parent = nullptr);

    GratuityModel& model() const { return *model_; }
    DateInput* startField() const { return start_; }
    DateInput* endField() const { return end_; }
    NumberField* basicField() const { return basic_; }
    StepperField* unpaidField() const { return unpaid_; }
    ResultList* results() const { return results_; }
    InfoNote* ruleNote() const { return note_; }

private:
    QWidget* serviceCard();
    void refresh() override;

    std::shared_ptr<Scheduler> scheduler_;
    GratuityModel* model_;
    DateInput* start_ = nullptr;
    DateInput* end_ = nullptr;
    NumberField* basic_ = nullptr;
    StepperField* unpaid_ = nullptr;
    ResultList* results_ = nullptr;
    InfoNote* note_ = nullptr;
};
