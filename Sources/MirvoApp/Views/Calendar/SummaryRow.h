#pragma once

// A row of the year view's summary of months, drawn as one widget so that the year view stays quick
// to build and to move through.

#include "MirvoApp/Views/Calendar/CalendarPageModel.h"

#include <QString>
#include <QWidget>

#include <optional>

/// One month of "The year at a glance", drawn in one piece: the name and the days at the leading edge,
/// the working days, weekend days and holidays at the trailing edge. A click opens the month with its
/// first day selected.
class SummaryRow : public QWidget {
    Q_OBJECT

public:
    explicit SummaryRow(CalendarPageModel& model, QWidget* parent = nullptr);
    void setSummary(const MonthSummary& summary);
    int month() const { return month_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    CalendarPageModel& model_;
    int month_ = 1;
    QString name_;
    QString days_;
    QString working_;
    QString weekend_;
    std::optional<QString> holidays_;
};
