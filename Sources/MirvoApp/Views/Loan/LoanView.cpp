/*
 * Builds the loan page: a card of inputs above a result list, both served by a LoanModel that the
 * page owns. The controls are bound to the fields of LoanInputs, so the page does no arithmetic
 * and keeps no values of its own. refresh() carries the model's note, title, empty message and
 * rows to the widgets.
 */
#include "MirvoApp/Views/Loan/LoanView.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/StepperField.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

// loanCard() reads the model and creates note_, and results_ follows; follow() is called after
// both because refresh() uses them without a null check.
LoanView::LoanView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::loan, parent), model_(new LoanModel(this)) {
    const QColor tint = Module(Module::loan).tint().color();
    content()->addWidget(loanCard());
    results_ = new ResultList(context.model, tint, model_->emptyMessage(), Module::loan, model_->title(),
                              nullptr, context.scheduler);
    content()->addWidget(results_);
    content()->addStretch(1);
    follow(model_);
}

QWidget* LoanView::loanCard() {
    const QColor tint = Module(Module::loan).tint().color();
    auto* card = new Card(QStringLiteral("Loan"), QStringLiteral("banknote.fill"), tint);
    QVBoxLayout* body = card->contentLayout();

    auto* fields = new WrappingRow(16);
    amount_ =
        new NumberField(QStringLiteral("Loan amount"), QStringLiteral("0"), std::nullopt, std::nullopt, 170);
    amount_->setObjectName(QStringLiteral("amount"));
    rate_ = new NumberField(QStringLiteral("Yearly rate"), QStringLiteral("0"), QStringLiteral("%"),
                            QStringLiteral("0 for interest-free instalments"), 110);
    rate_->setObjectName(QStringLiteral("rate"));
    // The limits are the constants the model clamps to, so the stepper and keepInRange() agree on
    // what is allowed. Changing a range means changing the constant in LoanModel, not a number
    // here.
    years_ = new StepperField(model_->inputs().years, {0, LoanModel::maxYears}, QStringLiteral("0"), 60);
    years_->setObjectName(QStringLiteral("years"));
    months_ = new StepperField(model_->inputs().extraMonths, {0, LoanModel::maxExtraMonths},
                               QStringLiteral("0"), 60);
    months_->setObjectName(QStringLiteral("extraMonths"));
    fields->addWidget(amount_);
    fields->addWidget(rate_);
    fields->addWidget(PageParts::captioned(QStringLiteral("Years"), years_));
    fields->addWidget(PageParts::captioned(QStringLiteral("And months"), months_));
    body->addWidget(fields);
    Bind::field(amount_->box(), *model_, &LoanInputs::amountText);
    Bind::field(rate_->box(), *model_, &LoanInputs::rateText);
    Bind::field(years_, *model_, &LoanInputs::years);
    Bind::field(months_, *model_, &LoanInputs::extraMonths);

    auto* picker = new QWidget;
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(pickerRow, 12);
    auto* label = PageParts::bodyLabel(Loc::t("Rate type"), picker);
    label->setWordWrap(false);
    pickerRow->addWidget(label, 0, Qt::AlignTop);
    auto* radios = new QWidget(picker);
    auto* radioColumn = new QVBoxLayout(radios);
    radioColumn->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(radioColumn, 4);
    kinds_ = new QButtonGroup(this);
    // The button's id is the kind's index in allRateKinds, and the same array is handed to
    // Bind::choice() below, so ids and kinds match whatever order the array has. The binding comes
    // after the loop, when the group holds its buttons.
    for (std::size_t i = 0; i < Loan::allRateKinds.size(); ++i) {
        const Loan::RateKind kind = Loan::allRateKinds[i];
        auto* radio = new QRadioButton(Loc::t(Loan::label(kind)), radios);
        radio->setObjectName(toQString(Loan::rawValue(kind)));
        Zoom::setFont(radio, Theme::Font::body);
        kinds_->addButton(radio, int(i));
        radioColumn->addWidget(radio);
    }
    pickerRow->addWidget(radios, 1);
    Bind::choice(kinds_, *model_, &LoanInputs::kind, Loan::allRateKinds);
    body->addWidget(picker);

    note_ = new InfoNote(model_->note());
    body->addWidget(note_);
    return card;
}

// The note is translated here, while the empty message and the title are handed over as the model
// words them. The title contains the amount and the months, so it has to be set again after edits
// and not just once at the start.
void LoanView::refresh() {
    note_->text()->setText(Loc::t(model_->note()));
    results_->setEmptyMessage(model_->emptyMessage());
    results_->setTitle(model_->title());
    results_->setRows(model_->rows());
}
