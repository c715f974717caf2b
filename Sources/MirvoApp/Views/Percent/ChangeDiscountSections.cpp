// The increase / decrease tab (one percentage up and down, and a chain of steps on a second card) and
// the discount tab (one discount or several stacked, with presets).

#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Percent/PercentParts.h"
#include "MirvoApp/Views/Percent/PercentSectionView.h"

#include <QFrame>
#include <QVBoxLayout>

namespace {

// The chain's lines are kept as widgets between refreshes. After each rebuild, shown_ holds one
// line for each entry of chainRows_, in the same order as they stand in linesLayout_.
class ChangeView final : public PercentSectionView {
public:
    ChangeView(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent)
        : PercentSectionView(model, PercentLook::moduleTint(), std::move(scheduler), parent) {
        QVBoxLayout* card =
            addCard(QStringLiteral("Apply a percentage"), QStringLiteral("plusminus.circle.fill"));
        auto* row = new WrappingRow(16);
        // The accessor is a generic lambda returning a reference, so the same one can be used on
        // const inputs to read the text and on mutable inputs to write it.
        row->addWidget(boundField(
            QStringLiteral("Value"), std::nullopt, std::nullopt, 180,
            [](auto& s) -> auto& { return s.change.valueText; }));
        row->addWidget(boundField(
            QStringLiteral("Percentage"), QStringLiteral("%"), std::nullopt, 130,
            [](auto& s) -> auto& { return s.change.percentText; }));
        card->addWidget(row);
        // Called between the two cards here, while the other sections call it after their last
        // card.
        addResults();

        QVBoxLayout* chain =
            addCard(QStringLiteral("Chain several changes"), QStringLiteral("arrow.triangle.branch"));
        auto* steps =
            new NumberFieldFree(QStringLiteral("Steps, separated by commas"), QStringLiteral("10, -5, 3"));
        Bind::field(
            steps->box(), model_, [](auto& s) -> auto& { return s.change.chainText; });
        chain->addWidget(steps);
        chain->addWidget(new InfoNote(QStringLiteral(
            "Percentages compound rather than add: +10% then \u221210% lands 1% below where it started. "
            "The chain shows the running value after every step.")));
        divider_ = PageParts::divider(0.4, this);
        chain->addWidget(divider_);
        lines_ = new QWidget(this);
        lines_->setObjectName(QStringLiteral("chainLines"));
        linesLayout_ = new QVBoxLayout(lines_);
        linesLayout_->setContentsMargins(0, 0, 0, 0);
        linesLayout_->setSpacing(0);
        chain->addWidget(lines_);
    }

    void refresh() override {
        // Runs before the early return below, so the base class is refreshed even when the chain
        // itself has not changed.
        PercentSectionView::refresh();
        std::vector<ResultRow> rows = inputs().change.chainRows();
        // The lines are rebuilt only when they change, not on every keystroke elsewhere.
        if (drawn_ && rows == chainRows_) {
            return;
        }
        drawn_ = true;
        // The new rows are moved from here, so everything below must read chainRows_ and not rows.
        chainRows_ = std::move(rows);
        // Lines are shown again in place where the weight allows; only the rest are made or removed.
        for (std::size_t i = 0; i < chainRows_.size(); ++i) {
            const bool headline = chainRows_[i].weight == ResultRow::Weight::headline;
            // A line can be reused only if it was built with the same headline state, as setRow is
            // not used to switch between the two. Say the lines are plain, plain, headline and the
            // new rows are plain, plain, plain, headline: the first two are updated, the third is
            // replaced, and the fourth is added.
            if (i < shown_.size() && shown_[i]->headline() == headline) {
                shown_[i]->setRow(chainRows_[i]);
                continue;
            }
            auto* line = new ChainLine(chainRows_[i], tint_, lines_);
            Zoom::refresh(line);
            if (i < shown_.size()) {
                linesLayout_->replaceWidget(shown_[i], line);
                // deleteLater leaves the old line alive until the event loop gets to it, so it is
                // hidden now to keep it from showing beside its replacement.
                shown_[i]->hide();
                shown_[i]->deleteLater();
                shown_[i] = line;
            } else {
                linesLayout_->addWidget(line);
                shown_.push_back(line);
            }
        }
        // Drops surplus lines from the end: with five shown and three rows, the fifth goes and
        // then the fourth. The loop above has already matched the first three.
        while (shown_.size() > chainRows_.size()) {
            ChainLine* line = shown_.back();
            shown_.pop_back();
            linesLayout_->removeWidget(line);
            line->hide();
            line->deleteLater();
        }
        // With no rows the divider goes along with the lines, so the card does not end in a stray
        // rule.
        divider_->setHidden(chainRows_.empty());
        lines_->setHidden(chainRows_.empty());
    }

private:
    QFrame* divider_;
    QWidget* lines_;
    QVBoxLayout* linesLayout_;
    // The rows last drawn, kept to be compared with the next ones.
    std::vector<ResultRow> chainRows_;
    // Plain pointers to children of lines_, which owns them; an entry has to leave this list when
    // its line is scheduled for deletion.
    std::vector<ChainLine*> shown_;
    // Tells "never drawn" from "drawn with no rows". Without it, a first refresh with an empty
    // chain would match the empty chainRows_ and return before hiding the divider and the
    // container.
    bool drawn_ = false;
};

class DiscountView final : public PercentSectionView {
public:
    DiscountView(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent)
        : PercentSectionView(model, PercentLook::toolTint(), std::move(scheduler), parent) {
        QVBoxLayout* card = addCard(QStringLiteral("Discount"), QStringLiteral("tag.fill"));
        auto* row = new WrappingRow(16);
        row->addWidget(boundField(
            QStringLiteral("List price"), std::nullopt, std::nullopt, 180,
            [](auto& s) -> auto& { return s.discount.priceText; }));
        NumberField* discount = boundField(
            QStringLiteral("Discount"), QStringLiteral("%"),
            QStringLiteral("Stack several with commas: 20, 10"), 180,
            [](auto& s) -> auto& { return s.discount.discountText; });
        // The field reads a list, as the section does: only a piece that is no number is reported.
        discount->setErrorRule(
            [](const QString& text) { return DiscountInputs::listShowsError(toStdString(text)); });
        row->addWidget(discount);
        card->addWidget(row);
        // The presets are copied into the row's own list, and each press hands its percentage to
        // the callback.
        card->addWidget(
            presetRow({DiscountInputs::presets.begin(), DiscountInputs::presets.end()}, [this](int percent) {
                // The percentage is captured by value, so the edit does not depend on the
                // callback's argument. The preset is applied to the inputs in the model, not typed
                // into the field.
                model_.edit([percent](PercentInputs& s) { s.discount.applyPreset(percent); });
            }));
        addResults();
    }
};

} // namespace

namespace PercentSectionViews {

// The concrete class is private to this source file, so callers work only through
// PercentSectionView. The scheduler is taken by value and moved along, which saves copying the
// shared pointer at each step.
PercentSectionView* change(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent) {
    return new ChangeView(model, std::move(scheduler), parent);
}

PercentSectionView* discount(PercentModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent) {
    return new DiscountView(model, std::move(scheduler), parent);
}

} // namespace PercentSectionViews
