/*
 * Places twelve month cards in a grid that adapts to the width, above a card of summary rows.
 * refresh() passes new content down to the existing widgets, while arrange() only moves the month
 * cards and runs on construction, resize and zoom change. columns_ remembers the last arrangement,
 * so a resize that leaves the column count alone costs next to nothing.
 */
#include "MirvoApp/Views/Calendar/YearView.h"

#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Calendar/CalendarLook.h"
#include "MirvoApp/Views/Calendar/MiniMonthCard.h"
#include "MirvoApp/Views/Calendar/MiniMonthGrid.h"
#include "MirvoApp/Views/Calendar/SummaryRow.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

YearView::YearView(CalendarPageModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("yearView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column, 16);

    monthsBox_ = new QWidget(this);
    monthsGrid_ = new QGridLayout(monthsBox_);
    monthsGrid_->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(monthsGrid_, 14);
    for (int m = 1; m <= 12; ++m) {
        // Months count from 1 and the array from 0, so January is months_[0]. The cards have a
        // parent but no place in the grid until arrange() runs.
        months_[std::size_t(m - 1)] = new MiniMonthCard(model_, m, monthsBox_);
    }
    column->addWidget(monthsBox_);

    summaryCard_ = new Card(QStringLiteral("The year at a glance"), QStringLiteral("tablecells"),
                            CalendarLook::tint(), this);
    QVBoxLayout* rows = summaryCard_->contentLayout();
    rows->setSpacing(0);
    Zoom::setSpacing(rows, 0);
    for (std::size_t i = 0; i < 12; ++i) {
        summaryRows_[i] = new SummaryRow(model_);
        rows->addWidget(summaryRows_[i]);
        dividers_[i] = PageParts::divider(0.35, summaryCard_);
        rows->addWidget(dividers_[i]);
    }
    column->addWidget(summaryCard_);
    // columns_ is still 0 here and the computed count is at least 1, so this first call always
    // places the cards.
    arrange();
}

void YearView::refresh() {
    for (MiniMonthCard* month : months_) {
        month->grid()->refresh();
    }
    // The twelve rows are fixed; if the model gives fewer summaries, the surplus rows and their
    // dividers are hidden.
    const std::vector<MonthSummary> summaries = model_.yearSummaries();
    for (std::size_t i = 0; i < summaryRows_.size(); ++i) {
        const bool shown = i < summaries.size();
        PageParts::setShown(summaryRows_[i], shown);
        // A divider after every row but the last.
        PageParts::setShown(dividers_[i], shown && i + 1 < summaries.size());
        if (shown) {
            summaryRows_[i]->setSummary(summaries[i]);
        }
    }
}

std::vector<SummaryRow*> YearView::summaryRows() const {
    std::vector<SummaryRow*> shown;
    for (SummaryRow* row : summaryRows_) {
        if (!row->isHidden()) {
            shown.push_back(row);
        }
    }
    return shown;
}

void YearView::arrange() {
    const double zoom = Zoom::of(this);
    const double gap = 14 * zoom;
    const double minimum = 210 * zoom;
    // n columns need n * 210 + (n - 1) * 14, so adding one gap to the width lets a plain division
    // give n. At zoom 1 a width of 900 gives 914 / 224, rounded down to 4 columns, which need 882.
    // The clamp keeps one column in a very narrow view, so the division below never has a zero
    // divisor.
    const int columns = std::clamp(int(std::floor((width() + gap) / (minimum + gap))), 1, 12);
    if (columns == columns_) {
        return;
    }
    columns_ = columns;
    // removeWidget() only takes a card out of the layout; it stays a child of monthsBox_ and is
    // placed again below.
    for (MiniMonthCard* month : months_) {
        monthsGrid_->removeWidget(month);
    }
    for (int i = 0; i < 12; ++i) {
        monthsGrid_->addWidget(months_[std::size_t(i)], i / columns, i % columns);
    }
    // All twelve columns are set, because a grid remembers the stretch of columns it no longer
    // uses. Going from 4 columns to 3 would otherwise leave an empty fourth one taking its share
    // of the width.
    for (int c = 0; c < 12; ++c) {
        monthsGrid_->setColumnStretch(c, c < columns ? 1 : 0);
    }
}

void YearView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

bool YearView::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent()) {
        // Forgets the arrangement, so that the cards are placed again even when the new zoom gives
        // the same column count.
        columns_ = 0;
        arrange();
    }
    return QWidget::event(event);
}
