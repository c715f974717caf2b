#pragma once

// The loan page: the "Loan" card with the amount, the yearly rate, the term in years and extra months
// and the rate type with its note, then the result list. The widgets write the page's LoanModel and
// show what it holds.

#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Loan/LoanModel.h"

#include <QWidget>

#include <memory>

class InfoNote;
class NumberField;
struct PageContext;
class QButtonGroup;
class ResultList;
class StepperField;

class LoanView final : public ModulePage {
    Q_OBJECT

public:
    explicit LoanView(const PageContext& context, QWidget* parent = nullptr);

    LoanModel& model() const { return *model_; }
    NumberField* amountField() const { return amount_; }
    NumberField* rateField() const { return rate_; }
    StepperField* yearsField() const { return years_; }
    StepperField* monthsField() const { return months_; }
    /// One radio button per rate kind, in the kinds' order; ids are their indexes.
    QButtonGroup* kindGroup() const { return kinds_; }
    InfoNote* kindNote() const { return note_; }
    ResultList* results() const { return results_; }

private:
    QWidget* loanCard();
    void refresh() override;

    LoanModel* model_;
    NumberField* amount_ = nullptr;
    NumberField* rate_ = nullptr;
    StepperField* years_ = nullptr;
    StepperField* months_ = nullptr;
    QButtonGroup* kinds_ = nullptr;
    InfoNote* note_ = nullptr;
    ResultList* results_ = nullptr;
};
