#pragma once

// The month grid for picking one day: a header that moves between months and takes a typed or
// stepped year, six weeks of day cells under the weekday headings, and a footer with Today and the
// Hijri date of the picked day. The picked date belongs to the caller: setDate() is the caller's side
// of the binding, dateChanged() the picker's, and done() follows every pick (the date input closes its
// pop-over on it). The shown month moves only by showing, the arrows, the menu, the year box and the
// stepper, never by a change of the date.

#include "MirvoApp/Base/Scheduler.h"
#include "MirvoCore/Dates/CalendarKit.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QToolButton;
class MonthDayButton;

class MonthPicker : public QWidget {
    Q_OBJECT

public:
    static constexpr int firstYear = 1900;
    static constexpr int lastYear = 2100;
    static constexpr int cellCount = 42;

    /// Without a scheduler "today" is read from the system clock.
    MonthPicker(Instant date, Calendar calendar, QColor tint, QWidget* parent = nullptr,
                std::shared_ptr<Scheduler> scheduler = nullptr);

    Instant date() const { return date_; }
    /// The caller's side of the binding: redraws the cells, leaves the shown month, never emits.
    void setDate(Instant date);
    const Calendar& calendar() const { return calendar_; }
    /// Works in `calendar` from now on (callers follow the application's time-zone setting). The picked
    /// day stays the day it was: the date moves to that day and time of day in the new calendar, and
    /// dateChanged() says so when that changed the date. The shown month stays.
    void setCalendar(Calendar calendar);

    int shownMonth() const { return month_; }
    int shownYear() const { return year_; }
    /// Shows the month of `date` (also done each time the picker is shown).
    void showMonth(Instant date);
    /// Moves the shown month by `months`; nothing when the calendar cannot.
    void step(int months);
    /// Puts the focus on the grid's Tab stop (the picked day, else the first of the month shown), as the
    /// date input does when it opens the picker.
    void focusDays();
    /// The one day of the grid that Tab stops on.
    QWidget* dayStop() const;

    /// The 42 days of the grid of a month: from the start of the week holding its first day, six
    /// rows; none when the first of the month cannot be built.
    static std::vector<Instant> days(int month, std::int64_t year, const Calendar& calendar);
    /// Spaces and tabs trimmed, then ASCII digits with an optional leading "+" or "-", nothing else.
    static std::optional<long long> wholeNumber(const QString& text);
    /// The moment with the same local date and time in `to` as `date` has in `from`; none when `to`
    /// cannot build it (then a control keeps its moment as it is).
    static std::optional<Instant> sameLocalTime(Instant date, const Calendar& from, const Calendar& to);

signals:
    void dateChanged(Instant date);
    void done();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The parts, made by the constructor from the top down.
    /// The month arrows, the month menu and the year with its stepper.
    QLayout* makeHeader();
    void makeYearField();
    QWidget* makeYearStepper();
    /// The weekday headings over the 42 day cells.
    QLayout* makeDayGrid();
    /// Today and the Hijri line.
    QLayout* makeFooter();

    /// The year `by` years on from the one shown, within the picker's range.
    void stepYear(int by);
    void setShown(int month, std::int64_t year);
    void takeYear();
    void pick(Instant day);
    void refreshCells();
    std::vector<QWidget*> cellWidgets() const;
    /// The shown cell of `day`, if any.
    MonthDayButton* cellOf(Instant day) const;
    /// The picked day's cell, else the first of the month's.
    MonthDayButton* stopCell() const;
    /// An arrow key on `from`: the focus goes `days` days on, into the next or previous month if needed.
    void moveFocus(MonthDayButton* from, int days);
    Instant now() const;

    Instant date_;
    Calendar calendar_;
    QColor tint_;
    std::shared_ptr<Scheduler> scheduler_;
    int month_ = 1;
    std::int64_t year_ = 2026;
    std::vector<Instant> days_;

    QComboBox* monthMenu_;
    QLineEdit* yearField_;
    QToolButton* yearUp_;
    QToolButton* yearDown_;
    std::vector<MonthDayButton*> cells_;
    QLabel* hijri_;
};
