/*
 * Lays out a fixed set of week rows once and then fills or hides them as the month changes. The
 * constructor makes the headings, week numbers and tiles; refresh() asks the model for the month's
 * weeks, pushes them into those widgets and records in weeks_ how many rows are in use. tiles()
 * and weekNumbers() read the widgets back up to that count, so they are empty before the first
 * refresh().
 */
#include "MirvoApp/Views/Calendar/MonthGrid.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Calendar/CalendarLook.h"
#include "MirvoApp/Views/Calendar/DayTile.h"
#include "MirvoApp/Views/Calendar/GridText.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

MonthGrid::MonthGrid(CalendarPageModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("monthView"));
    QVBoxLayout* column = CalendarLook::accentCardColumn(this);

    // One grid holds the week-number column and the seven day columns, so their rows line up.
    auto* gridBox = new QWidget;
    auto* grid = new QGridLayout(gridBox);
    grid->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(grid, 8);
    auto* wk = new GridText(10, QFont::Bold, true, 16, gridBox);
    wk->setText(Loc::t("WK"));
    Zoom::setFixedWidth(wk, 28);
    grid->addWidget(wk, 0, 0);
    for (int i = 0; i < 7; ++i) {
        auto* heading = new GridText(11, QFont::Bold, false, 16, gridBox);
        headings_.push_back(heading);
        // Column 0 belongs to the week numbers and row 0 to the headings, hence the + 1 on days
        // and weeks. Only the day columns stretch, so they share the extra width equally.
        grid->addWidget(heading, 0, i + 1);
        grid->setColumnStretch(i + 1, 1);
    }
    // Enough rows for the longest month are made here, as refresh() never adds any.
    for (int r = 0; r < CalendarGrid::weekRowsPerMonth; ++r) {
        auto* number = new GridText(11, QFont::DemiBold, true, 60, gridBox);
        Zoom::setFixedWidth(number, 28);
        weekLabels_.push_back(number);
        grid->addWidget(number, r + 1, 0);
        std::vector<DayTile*> tiles;
        for (int i = 0; i < 7; ++i) {
            auto* tile = new DayTile(model_, false, gridBox);
            tiles.push_back(tile);
            grid->addWidget(tile, r + 1, i + 1);
        }
        rows_.push_back(std::move(tiles));
    }
    column->addWidget(gridBox);
}

void MonthGrid::refresh() {
    const QStringList headings = model_.weekdayHeadings();
    for (std::size_t i = 0; i < headings_.size(); ++i) {
        // value() gives an empty string past the end of the list, so a short list blanks a heading
        // instead of reading out of range.
        headings_[i]->setText(headings.value(qsizetype(i)).toUpper());
    }
    const std::vector<WeekRow> weeks = model_.monthRows();
    // Capped by the rows that exist, so that loops up to weeks_ stay inside rows_ and weekLabels_.
    // With 5 weeks, weeks_ is 5 and the rows from index 5 on are hidden.
    weeks_ = int(std::min<std::size_t>(weeks.size(), rows_.size()));
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const bool shown = r < weeks.size();
        GridText* number = weekLabels_[r];
        PageParts::setShown(number, shown);
        if (shown) {
            number->setText(QString::number(weeks[r].isoWeek));
        }
        for (std::size_t i = 0; i < rows_[r].size(); ++i) {
            DayTile* tile = rows_[r][i];
            // The test of shown comes first and guards weeks[r], which does not exist for an
            // unused row.
            const bool has = shown && i < weeks[r].days.size();
            PageParts::setShown(tile, has);
            if (has) {
                tile->setTile(model_.tile(weeks[r].days[i]));
            }
        }
    }
    // The tiles are gathered across all rows, hidden ones included, so that the tab stop is set
    // for the month as a whole and not week by week. This follows the loop above, when the tiles
    // have their new content.
    std::vector<DayTile*> all;
    for (const auto& row : rows_) {
        all.insert(all.end(), row.begin(), row.end());
    }
    DayTile::setTabStop(all);
}

std::vector<DayTile*> MonthGrid::tiles() const {
    std::vector<DayTile*> shown;
    for (int r = 0; r < weeks_; ++r) {
        for (DayTile* tile : rows_[std::size_t(r)]) {
            // isHidden() is about the tile's own state, so the answer also holds while the window
            // is not on screen; isVisible() would be false then.
            if (!tile->isHidden()) {
                shown.push_back(tile);
            }
        }
    }
    return shown;
}

QStringList MonthGrid::weekNumbers() const {
    QStringList numbers;
    for (int r = 0; r < weeks_; ++r) {
        numbers.append(weekLabels_[std::size_t(r)]->text());
    }
    return numbers;
}
