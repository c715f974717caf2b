#pragma once

// The add-and-subtract page: the date to move, the direction, one stepper per unit in an adaptive
// grid with "Clear all" and the tip, and the result list. Everything it shows comes from its
// ShiftModel; the widgets only hand the user's changes to it.

#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Shift/ShiftModel.h"

#include <array>
#include <memory>

class DateInput;
struct PageContext;
class PillTabs;
class QLabel;
class QPushButton;
class ResultList;
class StepperField;

class ShiftView final : public ModulePage {
    Q_OBJECT

public:
    explicit ShiftView(const PageContext& context, QWidget* parent = nullptr);

    ShiftModel& model() const { return *model_; }
    PillTabs* directionTabs() const { return direction_; }
    /// One per unit, in the units' order.
    struct Stepper {
        QLabel* caption = nullptr;
        StepperField* field = nullptr;
    };
    const Stepper& stepper(ShiftModel::Unit unit) const { return steppers_[static_cast<std::size_t>(unit)]; }
    QPushButton* clearButton() const { return clear_; }
    ResultList* results() const { return results_; }

private:
    QWidget* unitStepper(ShiftModel::Unit unit);
    void refresh() override;
    void appear() override;

    ShiftModel* model_;
    std::shared_ptr<Scheduler> scheduler_;
    QColor tint_;
    DateInput* base_ = nullptr;
    PillTabs* direction_ = nullptr;
    std::array<Stepper, 8> steppers_{};
    QPushButton* clear_ = nullptr;
    ResultList* results_ = nullptr;
};
