#pragma once

// The days inside a small month of the calendar's year view, drawn in one piece so that twelve of them
// cost twelve widgets, not hundreds.

#include "MirvoApp/Views/Calendar/CalendarPageModel.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

/// The days of one small month, drawn in one piece: the name, the weekday letters and six rows.
class MiniMonthGrid : public QWidget {
    Q_OBJECT

public:
    MiniMonthGrid(CalendarPageModel& model, int month, QWidget* parent = nullptr);
    void refresh();
    int month() const { return month_; }
    const std::vector<std::optional<WeekRow>>& rows() const { return rows_; }
    /// Where a day's number is drawn (for tests: a click there opens the day).
    QRect dayRect(int row, int column) const;
    /// The font of the day numbers, and the side of today's circle: 16 points, or more when two
    /// digits would crowd it.
    static QFont dayFont(bool today, double zoom);
    static double todaySide(double zoom);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    /// The row and column of the day drawn at `at`; none between and around the days.
    std::optional<std::pair<int, int>> dayAt(QPoint at) const;
    /// Takes the zoom and the font heights again; the drawing and the hit tests read them many times.
    void measure();
    double rowTop(int row) const;
    double columnWidth() const;

    CalendarPageModel& model_;
    int month_;
    double zoom_ = 1;
    double nameHeight_ = 0;
    double lettersHeight_ = 0;
    QString name_;
    QStringList letters_;
    std::vector<std::optional<WeekRow>> rows_;
};
