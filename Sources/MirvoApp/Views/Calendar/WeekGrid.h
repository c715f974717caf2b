#pragma once

// The calendar page's week view, one of the four views its scope strip switches between.

#include "MirvoApp/Views/Calendar/CalendarPageModel.h"

#include <QWidget>

#include <vector>

class CountChip;
class DayTile;
class GridText;
class QLabel;

/// The week view: a card of seven tall day tiles under their weekday names, with the counts of working
/// days, weekend days and holidays and the ISO week number. Built once and updated in place by
/// refresh(), so moving through weeks never rebuilds widgets.
class WeekGrid : public QWidget {
    Q_OBJECT

public:
    explicit WeekGrid(CalendarPageModel& model, QWidget* parent = nullptr);
    void refresh();

    const std::vector<DayTile*>& tiles() const { return tiles_; }

private:
    CalendarPageModel& model_;
    std::vector<GridText*> headings_;
    std::vector<DayTile*> tiles_;
    CountChip* working_;
    CountChip* weekend_;
    CountChip* holidays_;
    QLabel* isoWeek_;
};
