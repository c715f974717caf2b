/*
 * Supplies the shared frame of a percentage tab and picks the section that fills it. The
 * constructor lays out an empty column; a section then appends its inputs with addCard and its
 * list with addResults, so the order of the calls is the order on screen. From then on refresh
 * carries the model's title and rows into that list. The make function hands a tab to its maker,
 * names the finished widget and refreshes it once, so it is returned already showing the model.
 */
#include "MirvoApp/Views/Percent/PercentSectionView.h"

#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QVBoxLayout>

namespace PercentLook {

QColor toolTint() {
    static const QColor tint = QColor::fromRgbF(0.12F, 0.62F, 0.35F, 1.0F);
    return tint;
}

QColor moduleTint() {
    return Module(Module::percent).tint().color();
}

} // namespace PercentLook

// The model is held by reference, so it must outlive the section.
PercentSectionView::PercentSectionView(PercentModel& model, QColor tint, std::shared_ptr<Scheduler> scheduler,
                                       QWidget* parent)
    : QWidget(parent), model_(model), tint_(std::move(tint)), scheduler_(std::move(scheduler)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column_, 18);
}

// The layout given back is the card's own, not the section's column: fields added to it land
// inside the card.
QVBoxLayout* PercentSectionView::addCard(const QString& title, const QString& symbol) {
    auto* card = new Card(title, symbol, tint_, this);
    column_->addWidget(card);
    return card->contentLayout();
}

// The empty message is read here once; refresh renews only the title and the rows.
void PercentSectionView::addResults() {
    results_ = new ResultList(model_.appModel(), tint_, model_.emptyMessage(), Module::percent,
                              model_.title(), this, scheduler_);
    column_->addWidget(results_);
}

void PercentSectionView::refresh() {
    // Without addResults there is no list, and a refresh leaves the section as it is.
    if (results_) {
        // The title first: the rows may start an automatic save, which takes the title of that moment.
        results_->setTitle(model_.title());
        results_->setRows(model_.rows());
    }
}

namespace PercentSectionViews {

PercentSectionView* make(PercentTab tab, PercentModel& model, std::shared_ptr<Scheduler> scheduler,
                         QWidget* parent) {
    PercentSectionView* view = nullptr;
    switch (tab) {
    case PercentTab::compare:
        view = compare(model, std::move(scheduler), parent);
        break;
    case PercentTab::solve:
        view = solve(model, std::move(scheduler), parent);
        break;
    case PercentTab::change:
        view = change(model, std::move(scheduler), parent);
        break;
    case PercentTab::discount:
        view = discount(model, std::move(scheduler), parent);
        break;
    case PercentTab::tax:
        view = tax(model, std::move(scheduler), parent);
        break;
    case PercentTab::tip:
        view = tip(model, std::move(scheduler), parent);
        break;
    case PercentTab::margin:
        view = margin(model, std::move(scheduler), parent);
        break;
    case PercentTab::growth:
        view = growth(model, std::move(scheduler), parent);
        break;
    case PercentTab::tolerance:
        view = tolerance(model, std::move(scheduler), parent);
        break;
    }
    view->setObjectName(QStringLiteral("section-%1").arg(toQString(PercentTabs::rawValue(tab))));
    // This waits until the section is fully constructed, because a virtual call from the base
    // constructor would miss the override of the concrete section.
    view->refresh();
    return view;
}

} // namespace PercentSectionViews
