// The compare and solve tabs: two numbers related in every common way, and "P % of V is R" solved for
// whichever of the three is left out.

#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/SwapButton.h"
#include "MirvoApp/Views/Percent/PercentParts.h"
#include "MirvoApp/Views/Percent/PercentSectionView.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

#include <array>

using PercentMath::SolveTarget;

namespace {

// Needs no refresh of its own: its fields are bound to the model, and there is no mode or extra
// widget to keep in step.
class CompareView final : public PercentSectionView {
public:
    CompareView(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent)
        : PercentSectionView(model, PercentLook::moduleTint(), std::move(scheduler), parent) {
        QVBoxLayout* card = addCard(QStringLiteral("The two numbers"), QStringLiteral("number.square.fill"));
        auto* row = new WrappingRow(16);
        row->addWidget(boundField(
            QStringLiteral("Value A \u2014 the starting point"), std::nullopt,
            QStringLiteral("Old, expected or reference value"), 200,
            [](auto& s) -> auto& { return s.compare.aText; }));
        row->addWidget(boundField(
            QStringLiteral("Value B \u2014 the comparison"), std::nullopt,
            QStringLiteral("New, measured or actual value"), 200,
            [](auto& s) -> auto& { return s.compare.bText; }));
        // The swap is made on the inputs inside the model; the button does not touch the two
        // fields directly.
        row->addWidget(new SwapButton([this] { model_.edit([](PercentInputs& s) { s.compare.swap(); }); },
                                      QStringLiteral("Swap"), QStringLiteral("Swap A and B"), true));
        card->addWidget(row);
        // For example, with A = 80 and B = 100 the change from A to B is 20 / 80 = 25%, and the
        // other way round it is -20%. The difference is 20 / 90, about 22.2%, in both directions.
        card->addWidget(new InfoNote(QStringLiteral(
            "\u201C"
            "Change A \u2192 B\u201D measures against A alone and is direction-dependent. \u201C"
            "Percentage difference\u201D measures against the average of the two and reads the same in "
            "either direction \u2014 that is the one to quote when neither number is the reference.")));
        addResults();
    }
};

// The model holds which of the three quantities is solved for. A pill click only edits that
// target, and refresh then derives the selected pill and the state of the fields from it.
class SolveView final : public PercentSectionView {
public:
    SolveView(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent)
        : PercentSectionView(model, PercentLook::moduleTint(), std::move(scheduler), parent) {
        QVBoxLayout* card =
            addCard(QStringLiteral("Fill in any two"), QStringLiteral("questionmark.square.fill"));
        std::vector<PillOption> options;
        // Each target travels as an int in its pill's option, and the handler below casts it back
        // to SolveTarget, so the pills can hold only values that come from this list.
        for (const auto& option : SolveInputs::targets()) {
            options.push_back(
                {static_cast<int>(option.value), toQString(option.label), toQString(option.icon)});
        }
        targets_ = new PillTabs(std::move(options), tint_);
        targets_->setObjectName(QStringLiteral("solveTargets"));
        connect(targets_, &PillTabs::activated, this, [this](const QVariant& value) {
            // The edit captures value by reference, so it must be run before this handler returns.
            model_.edit([&](PercentInputs& s) { s.solve.target = static_cast<SolveTarget>(value.toInt()); });
        });
        card->addWidget(targets_);

        auto* row = new WrappingRow(14);
        // The positions in fields_ are fixed as percent, value, result, and refresh relies on that
        // order.
        fields_[0] = boundField(
            QStringLiteral("Percent (P)"), QStringLiteral("%"), std::nullopt, 130,
            [](auto& s) -> auto& { return s.solve.percentText; });
        fields_[1] = boundField(
            QStringLiteral("Value (V)"), std::nullopt, std::nullopt, 160,
            [](auto& s) -> auto& { return s.solve.valueText; });
        fields_[2] = boundField(
            QStringLiteral("Result (R)"), std::nullopt, std::nullopt, 160,
            [](auto& s) -> auto& { return s.solve.resultText; });
        row->addWidget(fields_[0]);
        // The joining words make the row read as a sentence, P % of V = R. With P = 20 and R = 30,
        // for instance, solving for V gives 30 / 0.20 = 150.
        row->addWidget(joiningText(QStringLiteral("of")));
        row->addWidget(fields_[1]);
        row->addWidget(joiningText(QStringLiteral("=")));
        row->addWidget(fields_[2]);
        card->addWidget(row);
        addResults();
    }

    void refresh() override {
        const SolveTarget target = inputs().solve.target;
        // The selection is set from the model each time, so the pills also follow a target that
        // was changed by something other than a click.
        targets_->setSelection(static_cast<int>(target));
        // The field solved for is faded and takes no input; its text stays, unread.
        const std::array<SolveTarget, 3> order{SolveTarget::percent, SolveTarget::value, SolveTarget::result};
        // order must list the targets in the same sequence as the constructor fills fields_. If
        // the target is value, index 1 matches: V is disabled and faded, while P and R accept
        // input.
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const bool solved = order[i] == target;
            fields_[i]->setEnabled(!solved);
            // The effect is made on the first refresh, when the field has none and the cast gives
            // null, and is found again on later ones. setGraphicsEffect hands it to the field,
            // which then owns it.
            auto* fade = qobject_cast<QGraphicsOpacityEffect*>(fields_[i]->graphicsEffect());
            if (!fade) {
                fade = new QGraphicsOpacityEffect(fields_[i]);
                fields_[i]->setGraphicsEffect(fade);
            }
            // The opacity is the same for each field; what differs is whether the effect is
            // switched on. A disabled effect leaves the field drawn at full strength.
            fade->setOpacity(0.35);
            fade->setEnabled(solved);
        }
        PercentSectionView::refresh();
    }

private:
    PillTabs* targets_;
    // Indexed by position rather than by name so that refresh can walk it alongside its list of
    // targets.
    std::array<NumberField*, 3> fields_{};
};

} // namespace

namespace PercentSectionViews {

PercentSectionView* compare(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent) {
    return new CompareView(model, std::move(scheduler), parent);
}

PercentSectionView* solve(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent) {
    return new SolveView(model, std::move(scheduler), parent);
}

} // namespace PercentSectionViews
