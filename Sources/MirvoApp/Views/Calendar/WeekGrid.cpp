/*
 * Shows one week as seven columns of heading and tile, with a line of counts below. The
 * constructor builds all widgets and leaves them without content; refresh() then fills them from
 * the model. The tiles, the counts and the week number all come from one WeekRow fetched there, so
 * they describe the same week.
 */
#include "MirvoApp/Views/Calendar/WeekGrid.h"

#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Calendar/CalendarLook.h"
#include "MirvoApp/Views/Calendar/CountChip.h"
#include "MirvoApp/Views/Calendar/DayTile.h"
#include "MirvoApp/Views/Calendar/GridText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

WeekGrid::WeekGrid(CalendarPageModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("weekView"));
    QVBoxLayout* column = CalendarLook::accentCardColumn(this);

    // Made without a parent; adding it to the column's layout below gives it one, and with that an
    // owner.
    auto* gridBox = new QWidget;
    auto* grid = new QGridLayout(gridBox);
    grid->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(grid, 8);
    for (int i = 0; i < 7; ++i) {
        auto* heading = new GridText(11, QFont::Bold, false, 16, gridBox);
        headings_.push_back(heading);
        grid->addWidget(heading, 0, i);
        auto* tile = new DayTile(model_, true, gridBox);
        tiles_.push_back(tile);
        grid->addWidget(tile, 1, i);
        // Equal stretch shares the extra width evenly among the seven days.
        grid->setColumnStretch(i, 1);
        grid->setColumnMinimumWidth(i, 0);
    }
    column->addWidget(gridBox);
    column->addWidget(PageParts::divider(0.4, this));

    auto* counts = new QWidget;
    auto* row = new QHBoxLayout(counts);
    row->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(row, 14);
    working_ = new CountChip(Theme::up(), counts);
    weekend_ = new CountChip(Theme::warning(), counts);
    holidays_ = new CountChip(CalendarLook::tint(), counts);
    row->addWidget(working_);
    row->addWidget(weekend_);
    row->addWidget(holidays_);
    // The stretch takes the spare width, which keeps the chips at the leading edge and pushes the
    // week number to the trailing one.
    row->addStretch(1);
    isoWeek_ = CalendarLook::captionLabel(counts);
    Theme::useSecondaryText(isoWeek_);
    row->addWidget(isoWeek_);
    column->addWidget(counts);
}

// Has to be called once after construction and again whenever the model's week changes, as nothing
// here listens to the model.
void WeekGrid::refresh() {
    const QStringList headings = model_.weekdayHeadings();
    for (std::size_t i = 0; i < headings_.size(); ++i) {
        // A missing heading becomes an empty string, since value() does not read past the end.
        headings_[i]->setText(headings.value(qsizetype(i)).toUpper());
    }
    const WeekRow row = model_.weekRow();
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        // tiles_ has a fixed seven entries while the row's length is the model's; a tile without a
        // day is hidden and keeps its old content, so row.days is never read out of range.
        PageParts::setShown(tiles_[i], i < row.days.size());
        if (i < row.days.size()) {
            tiles_[i]->setTile(model_.tile(row.days[i]));
        }
    }
    DayTile::setTabStop(tiles_);
    // Counted from the row already in hand instead of asking the model for the week again.
    const CalendarPageModel::WeekCounts counts = CalendarPageModel::counts(row);
    working_->setText(CalendarPageModel::countText(counts.working, QStringLiteral("Working")));
    weekend_->setText(CalendarPageModel::countText(counts.weekend, QStringLiteral("Weekend")));
    holidays_->setText(CalendarPageModel::countText(counts.holidays, QStringLiteral("Holidays")));
    isoWeek_->setText(CalendarPageModel::isoWeekText(row.isoWeek));
}
