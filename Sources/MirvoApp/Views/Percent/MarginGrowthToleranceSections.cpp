// The margin tab (profit, margin and markup, or the price for a target), the growth tab (total and
// compound growth over periods) and the tolerance tab (how far a measurement is off, and whether that
// is inside a tolerance).

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/SwapButton.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Percent/PercentSectionView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using Mode = MarginInputs::Mode;

// One mode in the model decides which inputs are on show: with fromPrice, the selling price and
// the swap button; with any other mode, the target percentage. The cost field stays in all of
// them, which is why it isn't kept as a member.
class MarginView final : public PercentSectionView {
public:
    MarginView(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent)
        : PercentSectionView(model, PercentLook::toolTint(), std::move(scheduler), parent) {
        QVBoxLayout* card = addCard(QStringLiteral("Cost and price"), QStringLiteral("chart.pie.fill"));
        std::vector<PillOption> options;
        // The pills are built from the list of modes that MarginInputs supplies, so the labels and
        // icons are not repeated here. The mode is carried as an int and cast back when a pill is
        // activated.
        for (const auto& option : MarginInputs::modes()) {
            options.push_back(
                {static_cast<int>(option.value), toQString(option.label), toQString(option.icon)});
        }
        modes_ = new PillTabs(std::move(options), tint_);
        modes_->setObjectName(QStringLiteral("marginModes"));
        connect(modes_, &PillTabs::activated, this, [this](const QVariant& value) {
            model_.edit([&](PercentInputs& s) { s.margin.mode = static_cast<Mode>(value.toInt()); });
        });
        card->addWidget(modes_);

        auto* row = new WrappingRow(16);
        row->addWidget(boundField(
            QStringLiteral("Cost"), std::nullopt, std::nullopt, 160,
            [](auto& s) -> auto& { return s.margin.costText; }));
        price_ = boundField(
            QStringLiteral("Selling price"), std::nullopt, std::nullopt, 160,
            [](auto& s) -> auto& { return s.margin.priceText; });
        swap_ = new SwapButton([this] { model_.edit([](PercentInputs& s) { s.margin.swap(); }); },
                               QStringLiteral("Swap"), QStringLiteral("Swap cost and selling price"), true);
        // One field for both targets, so its text carries over between them; its label follows the mode.
        target_ = boundField(
            QStringLiteral("Target margin"), QStringLiteral("%"), std::nullopt, 160,
            [](auto& s) -> auto& { return s.margin.targetText; });
        // All three go into the row for good; refresh only shows or hides them, so switching modes
        // neither creates nor destroys a widget and the bindings stay in place.
        row->addWidget(price_);
        row->addWidget(swap_);
        row->addWidget(target_);
        card->addWidget(row);
        // The figures in the note work out like this: a cost of 80 and a price of 100 leave a
        // profit of 20, which is 20 / 100 = 20% margin and 20 / 80 = 25% markup.
        card->addWidget(
            new InfoNote(QStringLiteral("Margin is profit measured against the selling price; markup "
                                        "is the same profit measured against the cost. A 20% margin "
                                        "is a 25% markup.")));
        addResults();
    }

    void refresh() override {
        const MarginInputs& margin = inputs().margin;
        modes_->setSelection(static_cast<int>(margin.mode));
        // True only when cost and price are both given. The swap button follows the price field,
        // since there is nothing to exchange with the cost when the price is hidden.
        const bool knowBoth = margin.mode == Mode::fromPrice;
        price_->setVisible(knowBoth);
        swap_->setVisible(knowBoth);
        target_->setVisible(!knowBoth);
        // Replaces the caption given in the constructor on every refresh, even while the field is
        // hidden, so it is already right when shown. The label is translated first and upper-cased
        // after, so that the lookup sees it in its original case.
        target_->caption()->setText(Loc::t(toQString(margin.targetLabel())).toUpper());
        PercentSectionView::refresh();
    }

private:
    PillTabs* modes_;
    NumberField* price_;
    SwapButton* swap_;
    NumberField* target_;
};

// Like the other views without a mode, this one is set up wholly in its constructor and leaves
// refreshing to the base class.
class GrowthView final : public PercentSectionView {
public:
    GrowthView(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent)
        : PercentSectionView(model, PercentLook::toolTint(), std::move(scheduler), parent) {
        QVBoxLayout* card =
            addCard(QStringLiteral("Growth over time"), QStringLiteral("chart.line.uptrend.xyaxis"));
        auto* row = new WrappingRow(16);
        row->addWidget(boundField(
            QStringLiteral("Starting value"), std::nullopt, std::nullopt, 170,
            [](auto& s) -> auto& { return s.growth.startText; }));
        row->addWidget(boundField(
            QStringLiteral("Ending value"), std::nullopt, std::nullopt, 170,
            [](auto& s) -> auto& { return s.growth.endText; }));
        row->addWidget(new SwapButton([this] { model_.edit([](PercentInputs& s) { s.growth.swap(); }); },
                                      QStringLiteral("Swap"),
                                      QStringLiteral("Swap the starting and ending values"), true));
        row->addWidget(boundField(
            QStringLiteral("Periods"), std::nullopt,
            QStringLiteral("Years, months \u2014 whatever you are counting"), 110,
            [](auto& s) -> auto& { return s.growth.periodsText; }));
        card->addWidget(row);
        // For example, going from 100 to 121 over 2 periods is a total change of 21%, or 10.5% per
        // period by plain division. The compound rate is 10%, because 1.1 x 1.1 = 1.21.
        card->addWidget(new InfoNote(QStringLiteral(
            "The compound rate is the steady per-period growth that turns the starting value into the ending "
            "value. It is always lower than the total change divided by the number of periods.")));
        addResults();
    }
};

// The tolerance row is put together by hand from a check box, a line edit and a percent sign,
// because it has to read as one line of text, unlike the captioned fields above it.
class ToleranceView final : public PercentSectionView {
public:
    ToleranceView(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent)
        : PercentSectionView(model, PercentLook::toolTint(), std::move(scheduler), parent) {
        QVBoxLayout* card = addCard(QStringLiteral("Expected against measured"), QStringLiteral("target"));
        auto* row = new WrappingRow(16);
        row->addWidget(boundField(
            QStringLiteral("Expected value"), std::nullopt, std::nullopt, 170,
            [](auto& s) -> auto& { return s.tolerance.expectedText; }));
        row->addWidget(boundField(
            QStringLiteral("Measured value"), std::nullopt, std::nullopt, 170,
            [](auto& s) -> auto& { return s.tolerance.measuredText; }));
        row->addWidget(new SwapButton([this] { model_.edit([](PercentInputs& s) { s.tolerance.swap(); }); },
                                      QStringLiteral("Swap"), QStringLiteral("Swap expected and measured"),
                                      true));
        card->addWidget(row);

        // Made without a parent; adding it to the card's layout further down gives it one. The
        // check box, the field and the percent sign are its children and go with it.
        auto* check = new QWidget;
        check->setObjectName(QStringLiteral("toleranceCheck"));
        auto* checkRow = new QHBoxLayout(check);
        checkRow->setContentsMargins(0, 0, 0, 0);
        Zoom::setSpacing(checkRow, 8);
        toggle_ = new QCheckBox(Loc::t("Check against a tolerance of \u00B1"), check);
        toggle_->setObjectName(QStringLiteral("useTolerance"));
        Zoom::setFont(toggle_, Theme::Font::body);
        // A plain field: an unreadable tolerance only drops the check, so there is no warning line. It
        // stays editable while the check is off.
        auto* field = new QLineEdit(check);
        field->setObjectName(QStringLiteral("toleranceField"));
        // Only a hint shown while the field is empty; it is not a value, so the model's tolerance
        // text stays empty until something is entered.
        field->setPlaceholderText(QStringLiteral("2"));
        Zoom::setFont(field, Theme::Font::body);
        Zoom::setFixedWidth(field, 64);
        // Bound directly instead of through boundField, which would return a NumberField with its
        // own caption.
        Bind::field(
            field, model_, [](auto& s) -> auto& { return s.tolerance.toleranceText; });
        auto* percent = new MeasuredLabel(Loc::t("%"), check);
        Zoom::setFont(percent, Theme::Font::body);
        Theme::useSecondaryText(percent);
        checkRow->addWidget(toggle_, 0, Qt::AlignVCenter);
        checkRow->addWidget(field, 0, Qt::AlignVCenter);
        checkRow->addWidget(percent, 0, Qt::AlignVCenter);
        // Takes the spare width at the end of the row, so the three parts stay close together and
        // read as one phrase.
        checkRow->addStretch(1);
        card->addWidget(check);
        // The switch and the tolerance text are separate inputs in the model, so turning the check
        // off does not clear the number, and it is there again when the check is turned back on.
        Bind::field(
            toggle_, model_, [](auto& s) -> auto& { return s.tolerance.useTolerance; });
        addResults();
    }

private:
    QCheckBox* toggle_;
};

} // namespace

namespace PercentSectionViews {

PercentSectionView* margin(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent) {
    return new MarginView(model, std::move(scheduler), parent);
}

PercentSectionView* growth(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent) {
    return new GrowthView(model, std::move(scheduler), parent);
}

PercentSectionView* tolerance(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent) {
    return new ToleranceView(model, std::move(scheduler), parent);
}

} // namespace PercentSectionViews
