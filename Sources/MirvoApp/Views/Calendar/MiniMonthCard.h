#pragma once

// One of the twelve small months of the calendar's year view: its card and where a click on it goes.

#include "MirvoApp/Views/Calendar/CalendarPageModel.h"

#include <QWidget>

class MiniMonthGrid;

/// A small month's card, drawn as the shared cards are (twelve of them are made with the year view, so
/// each is one widget around its grid): a click that lands on no day of the month opens the month.
class MiniMonthCard : public QWidget {
    Q_OBJECT

public:
    MiniMonthCard(CalendarPageModel& model, int month, QWidget* parent = nullptr);
    MiniMonthGrid* grid() const { return grid_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CalendarPageModel& model_;
    MiniMonthGrid* grid_;
};
