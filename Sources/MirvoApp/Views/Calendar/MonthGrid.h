#pragma once

// The calendar page's month view, one of the four views its scope strip switches between.

#include "MirvoApp/Views/Calendar/CalendarPageModel.h"

#include <QStringList>
#include <QWidget>

#include <vector>

class DayTile;
class GridText;

/// The month view: a card of the month's four to six weeks of day tiles, with a column of ISO week
/// numbers. Built once and updated in place by refresh(), so moving through months never rebuilds
/// widgets.
class MonthGrid : public QWidget {
    Q_OBJECT

public:
    explicit MonthGrid(CalendarPageModel& model, QWidget* parent = nullptr);
    void refresh();

    /// The tiles of the weeks shown, row by row (hidden rows left out).
    std::vector<DayTile*> tiles() const;
    /// The ISO week numbers shown, top to bottom.
    QStringList weekNumbers() const;

private:
    CalendarPageModel& model_;
    std::vector<GridText*> headings_;
    std::vector<GridText*> weekLabels_;
    std::vector<std::vector<DayTile*>> rows_;
    int weeks_ = 0;
};
