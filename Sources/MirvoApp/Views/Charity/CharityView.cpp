/*
 * Lays the page out once as two cards of number fields above a result list, then leaves the
 * arithmetic to CharityModel. makeField() ties each box to one member of CharityInputs and notes
 * the pair in fields_, which field() searches later. refresh() copies the model's current answers
 * into the widgets; it uses pointers that ownCard(), rateCard() and the constructor fill in, so it
 * must not run before all three have done so.
 */
#include "MirvoApp/Views/Charity/CharityView.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoCore/Numbers/Decimal.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The model is made before the cards because makeField() binds to it and rateCard() connects to
// it. As a child of the page it is deleted with it.
CharityView::CharityView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::charity, parent), model_(new CharityModel(this)),
      tint_(Module(Module::charity).tint().color()) {
    QVBoxLayout* page = content();
    page->addWidget(ownCard());
    page->addWidget(rateCard());
    results_ = new ResultList(context.model, tint_, QStringLiteral("Enter what you own."), Module::charity,
                              QStringLiteral("Charity"), nullptr, context.scheduler);
    page->addWidget(results_);
    // The stretch takes the spare height, so the cards keep to the top.
    page->addStretch(1);
    // Comes last: refresh() uses the gold line, the button and the result list without a null
    // check.
    follow(model_);
}

// Compares member pointers one by one; a member that no card made a box for gives null.
NumberField* CharityView::field(QString CharityInputs::*which) const {
    for (const auto& [bound, field] : fields_) {
        if (bound == which) {
            return field;
        }
    }
    return nullptr;
}

// The label is read as Latin-1, so it must hold no other characters. The field is made without a
// parent, and the caller has to add it to a row or layout.
NumberField* CharityView::makeField(QString CharityInputs::*which, const char* label, double width,
                                    std::optional<QString> suffix, std::optional<QString> help) {
    auto* field = new NumberField(QString::fromLatin1(label), QStringLiteral("0"), std::move(suffix),
                                  std::move(help), width);
    Bind::field(field->box(), *model_, which);
    fields_.emplace_back(which, field);
    return field;
}

QWidget* CharityView::ownCard() {
    auto* card = new Card(QStringLiteral("What you own"), QStringLiteral("banknote.fill"), tint_);
    QVBoxLayout* body = card->contentLayout();

    auto* holdings = new WrappingRow(16);
    holdings->addWidget(makeField(&CharityInputs::cashText, "Cash", 140));
    holdings->addWidget(makeField(&CharityInputs::savingsText, "Bank savings", 140));
    holdings->addWidget(makeField(&CharityInputs::otherText, "Investments and money owed to you", 140));
    body->addWidget(holdings);

    auto* gold = new WrappingRow(16);
    gold->addWidget(makeField(&CharityInputs::goldGramsText, "Gold (grams)", 120));
    gold->addWidget(makeField(&CharityInputs::goldPriceText, "Price of a gram", 120));
    // The wrapper lets the line and its top margin appear and vanish together.
    goldLineBox_ = new QWidget;
    auto* lineLayout = new QVBoxLayout(goldLineBox_);
    Zoom::setMargins(lineLayout, 0, 18, 0, 0);
    goldLine_ = PageParts::bodyLabel(QString(), goldLineBox_, true);
    goldLine_->setObjectName(QStringLiteral("goldLine"));
    // Plain text keeps Qt from reading any part of the line as markup.
    goldLine_->setTextFormat(Qt::PlainText);
    goldLine_->setWordWrap(false);
    lineLayout->addWidget(goldLine_);
    gold->addWidget(goldLineBox_);
    body->addWidget(gold);

    // The alignment keeps the field at its own width at the leading edge, where it would otherwise
    // be stretched across the card.
    body->addWidget(makeField(&CharityInputs::debtsText, "Debts due now", 140, std::nullopt,
                              QStringLiteral("Taken off what you own")),
                    0, Qt::AlignLeading);
    return card;
}

QWidget* CharityView::rateCard() {
    auto* card = new Card(QStringLiteral("Rate and threshold"), QStringLiteral("percent"), tint_);
    QVBoxLayout* body = card->contentLayout();
    auto* row = new WrappingRow(16);
    row->addWidget(makeField(&CharityInputs::rateText, "Rate", 90, QStringLiteral("%")));
    row->addWidget(makeField(&CharityInputs::thresholdText, "Only when it reaches", 150, std::nullopt,
                             QStringLiteral("Leave empty for no threshold")));
    body->addWidget(row);
    goldButton_ = new QPushButton(Loc::t("Use the value of 85 g of gold as the threshold"));
    goldButton_->setObjectName(QStringLiteral("goldThreshold"));
    Zoom::setFont(goldButton_, Theme::Font::body);
    connect(goldButton_, &QPushButton::clicked, model_, &CharityModel::useGoldThreshold);
    body->addWidget(goldButton_, 0, Qt::AlignLeading);
    return card;
}

// The line and the button have separate conditions. With a gram price of 250 and no grams, the
// gold is worth 0 × 250 = 0, so the line hides while the button shows.
void CharityView::refresh() {
    const auto line = model_->goldLine();
    goldLineBox_->setVisible(line.has_value());
    goldLine_->setText(line ? Loc::t(*line) : QString());
    goldButton_->setVisible(model_->offersGoldThreshold());
    // Empty rows are passed on too, so an old answer does not stay on screen.
    results_->setRows(model_->rows());
}
