#pragma once

// One day of the calendar's week grid (tall, 96 points) or month grid (60 points), drawn in one piece:
// the day of the month (on a tinted circle for today), a dot for a holiday, the Hijri day, and under
// them the Hijri month's name, the holiday, the event and the kind of day as the tile's height allows.
// Its fill shows holidays, weekends and marks; its border the selected and the marked day; days outside
// the period shown are faded. Clicks and the context menu go to the page's model. A grid's tiles are one
// stop of the Tab key: the arrows move the focus a day and a week, into the period before or after past
// the days shown, and Space or Enter choose the focused day as a click does.

#include "MirvoApp/Views/Calendar/CalendarPageModel.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <vector>

class DayTile : public QWidget {
    Q_OBJECT

public:
    DayTile(CalendarPageModel& model, bool tall, QWidget* parent = nullptr);

    void setTile(CalendarPageModel::Tile tile);
    const CalendarPageModel::Tile& tile() const { return tile_; }

    /// The fill of a tile that is not marked: holidays orange, weekends and other days grey.
    static QColor background(const DayCell& cell, bool dark);

    /// The side of today's circle around a day number set in `font`: `minimum` (the design's size), or
    /// more when the corners of two digits would come nearer its edge than a fifth of the font's size.
    static double badgeSide(const QFont& font, double minimum);
    /// The day number's font in a tile.
    static QFont numberFont(bool tall, bool today, double zoom);
    /// The side of the frame the day number is centred in (and today's circle fills): every tile of a
    /// size takes the one for two digits, so their lines stay level.
    static double numberSide(bool tall, double zoom);

    /// Makes one of a grid's tiles the one Tab stops on: the focused tile, else the selected day's, else
    /// the first of the period.
    static void setTabStop(const std::vector<DayTile*>& tiles);

    /// The tile's context menu, built from the model at the moment it opens.
    void fillMenu(class QMenu& menu);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    /// The tiles of this tile's grid.
    std::vector<QWidget*> siblings() const;

    CalendarPageModel& model_;
    bool tall_;
    bool pressed_ = false;
    CalendarPageModel::Tile tile_;
};
