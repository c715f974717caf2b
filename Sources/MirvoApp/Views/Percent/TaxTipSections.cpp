// The tax tab (add tax to a net amount, or back it out of a total) and the tip tab (a tip on a bill,
// split between 1 to 200 people with a choice of rounding).

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/StepperField.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Percent/PercentParts.h"
#include "MirvoApp/Views/Percent/PercentSectionView.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using PercentMath::SplitRounding;

namespace {

// The tax tab. Its two text fields are bound to the model, but the direction pills and the
// amount's caption are not, which is why this class overrides refresh.
class TaxView final : public PercentSectionView {
public:
    TaxView(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent)
        : PercentSectionView(model, PercentLook::toolTint(), std::move(scheduler), parent) {
        QVBoxLayout* card = addCard(QStringLiteral("Tax"), QStringLiteral("building.columns.fill"));
        std::vector<PillOption> options;
        for (const auto& option : TaxInputs::directions()) {
            // Each pill carries its direction as an integer. The press handler casts it back and
            // refresh selects by the same integer, so all three places must use the same
            // conversion.
            options.push_back(
                {static_cast<int>(option.value), toQString(option.label), toQString(option.icon)});
        }
        directions_ = new PillTabs(std::move(options), tint_);
        directions_->setObjectName(QStringLiteral("taxDirections"));
        connect(directions_, &PillTabs::activated, this, [this](const QVariant& value) {
            // The handler changes the model and nothing else; the pill and the caption follow in
            // refresh.
            model_.edit([&](PercentInputs& s) {
                s.tax.direction = static_cast<TaxInputs::Direction>(value.toInt());
            });
        });
        card->addWidget(directions_);

        auto* row = new WrappingRow(16);
        // The amount's label depends on the direction, so the one given here only fits the
        // direction of this moment. The field is kept in amount_ so that refresh can rewrite its
        // caption.
        amount_ = boundField(
            toQString(inputs().tax.amountLabel()), std::nullopt, std::nullopt, 200,
            [](auto& s) -> auto& { return s.tax.amountText; });
        row->addWidget(amount_);
        row->addWidget(boundField(
            QStringLiteral("Tax rate"), QStringLiteral("%"), std::nullopt, 130,
            [](auto& s) -> auto& { return s.tax.rateText; }));
        card->addWidget(row);
        card->addWidget(
            presetRow({TaxInputs::presets.begin(), TaxInputs::presets.end()}, [this](int percent) {
                model_.edit([percent](PercentInputs& s) { s.tax.applyPreset(percent); });
            }));
        // The note's figures show the trap: dividing 120 by 1.2 gives back 100, while 20% of 120
        // is 24 and leaves 96.
        card->addWidget(
            new InfoNote(QStringLiteral("Backing tax out of a total is not the same as taking the rate "
                                        "off it: 20% tax on 100 gives 120, but 20% off 120 gives 96.")));
        addResults();
    }

    void refresh() override {
        directions_->setSelection(static_cast<int>(inputs().tax.direction));
        // The label is translated first and upper-cased afterwards, because the translation is
        // looked up by the English text as written.
        amount_->caption()->setText(Loc::t(toQString(inputs().tax.amountLabel())).toUpper());
        // The base class brings the title and the rows up to date; leaving this call out would
        // freeze the result list.
        PercentSectionView::refresh();
    }

private:
    PillTabs* directions_;
    NumberField* amount_;
};

// The tip tab. Bill, rate, people and rounding are all tied to the model through Bind, so the base
// class's refresh is enough and there is no override.
class TipView final : public PercentSectionView {
public:
    TipView(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent)
        : PercentSectionView(model, PercentLook::toolTint(), std::move(scheduler), parent) {
        QVBoxLayout* card = addCard(QStringLiteral("Bill"), QStringLiteral("person.2.fill"));
        auto* row = new WrappingRow(16);
        row->addWidget(boundField(
            QStringLiteral("Bill amount"), std::nullopt, std::nullopt, 170,
            [](auto& s) -> auto& { return s.tip.billText; }));
        row->addWidget(boundField(
            QStringLiteral("Tip"), QStringLiteral("%"), std::nullopt, 110,
            [](auto& s) -> auto& { return s.tip.rateText; }));

        // The stepper starts at the model's number of people and gets its limits from TipInputs,
        // so the range is set in one place.
        people_ =
            new StepperField(inputs().tip.people, IntField::Range{TipInputs::minPeople, TipInputs::maxPeople},
                             QStringLiteral("0"), 66);
        people_->setObjectName(QStringLiteral("people"));
        row->addWidget(PageParts::captioned(QStringLiteral("Split between"), people_));
        card->addWidget(row);
        // The binding reaches the number of people itself, not a text as with the bill and the
        // rate.
        Bind::field(
            people_, model_, [](auto& s) -> auto& { return s.tip.people; });

        // A preset goes through the model, not into the rate field, so the field and the results
        // both take it from there.
        card->addWidget(
            presetRow({TipInputs::presets.begin(), TipInputs::presets.end()}, [this](int percent) {
                model_.edit([percent](PercentInputs& s) { s.tip.applyPreset(percent); });
            }));

        auto* rounding = new QWidget;
        rounding->setObjectName(QStringLiteral("rounding"));
        auto* roundingRow = new QHBoxLayout(rounding);
        roundingRow->setContentsMargins(0, 0, 0, 0);
        Zoom::setSpacing(roundingRow, 10);
        auto* title = new MeasuredLabel(Loc::t("Rounding"), rounding);
        Zoom::setFont(title, Theme::Font::body);
        // Aligned to the top, the title stands beside the first choice; without this it would be
        // centred against the whole column of radio buttons.
        roundingRow->addWidget(title, 0, Qt::AlignTop);
        auto* choices = new QVBoxLayout;
        Zoom::setSpacing(choices, 6);
        // A button group is exclusive by default, so checking one rounding unchecks the one
        // before. The section is its parent and deletes it.
        roundings_ = new QButtonGroup(this);
        for (std::size_t i = 0; i < PercentMath::allSplitRoundings.size(); ++i) {
            const SplitRounding choice = PercentMath::allSplitRoundings[i];
            auto* radio = new QRadioButton(Loc::t(toQString(PercentMath::rawValue(choice))), rounding);
            Zoom::setFont(radio, Theme::Font::body);
            // The button's id is its index in allSplitRoundings, so the first choice has id 0.
            // Without an explicit id Qt would hand out negative ones, which could not serve as an
            // index.
            roundings_->addButton(radio, int(i));
            choices->addWidget(radio);
        }
        roundingRow->addLayout(choices);
        // The stretch takes the spare width, so the choices stay next to their title.
        roundingRow->addStretch(1);
        card->addWidget(rounding);
        // This gets the same array that the ids were counted from; another order here would tie a
        // button to the wrong rounding.
        Bind::choice(
            roundings_, model_, [](auto& s) -> auto& { return s.tip.rounding; },
            PercentMath::allSplitRoundings);
        addResults();
    }

private:
    StepperField* people_;
    QButtonGroup* roundings_;
};

} // namespace

namespace PercentSectionViews {

// TaxView is local to this file, so callers get it as the base class and reach its own behaviour
// through the virtual refresh.
PercentSectionView* tax(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent) {
    return new TaxView(model, std::move(scheduler), parent);
}

PercentSectionView* tip(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent) {
    return new TipView(model, std::move(scheduler), parent);
}

} // namespace PercentSectionViews
