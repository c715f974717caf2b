#pragma once

// The typed date entry of the date pages: day, month and year boxes, a button that opens the month
// grid in a pop-over, Today, and under them a chip with the weekday and the long date that copies the
// long date on a click, with "Not a real date" beside it while the typed numbers make no date.
//
// The date belongs to the page: setDate() is the page's side of the binding and dateChanged() the
// control's. What the user types stays as typed (a day typed as 7 is not rewritten as 07); a date set
// from outside, by Today or by the pop-over rewrites the three boxes zero-padded.

#include "MirvoApp/Base/Scheduler.h"
#include "MirvoCore/Dates/CalendarKit.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>

class CopyMark;
class MonthPicker;
class QLabel;
class QLineEdit;
class QPushButton;
class SymbolView;

class DateInput : public QWidget {
    Q_OBJECT

public:
    /// `clock` gives "today" and the check mark's wait; without one, the system clock and Qt timers.
    DateInput(QString label, Instant date, Calendar calendar, QColor tint, QWidget* parent = nullptr,
              std::shared_ptr<Scheduler> scheduler = nullptr);

    Instant date() const { return date_; }
    /// The page's side of the binding: a new value rewrites the three boxes; never emits.
    void setDate(Instant date);
    const Calendar& calendar() const { return calendar_; }
    /// Works in `calendar` from now on; pages call it whenever the application's calendar changes (its
    /// time zone). The day the boxes show stays the day meant: the date moves to that day and time of
    /// day in the new calendar and dateChanged() hands it to the page, so a westward change never
    /// leaves the page a moment that falls on the day before. What was typed stays as typed.
    void setCalendar(Calendar calendar);

    bool invalid() const { return invalid_; }
    bool copied() const;
    bool pickerShown() const;
    /// Opens or closes the month grid below the calendar button.
    void setPickerShown(bool shown);
    /// The pop-over's picker while it exists.
    MonthPicker* picker() const { return picker_; }
    /// The pop-over window (for pictures of the open picker).
    QWidget* popover() const { return popover_; }

signals:
    void dateChanged(Instant date);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* field(const QString& name, const QString& placeholder, double width);
    void sync(Instant date);
    void commit();
    void write(Instant date, bool keepTexts);
    void refreshChip();
    void copy();
    Instant now() const;

    Instant date_;
    Calendar calendar_;
    QColor tint_;
    std::shared_ptr<Scheduler> scheduler_;
    bool invalid_ = false;
    bool syncing_ = false;

    QLineEdit* day_;
    QLineEdit* month_;
    QLineEdit* year_;
    QPushButton* calendarButton_;
    QAbstractButton* chip_;
    QLabel* weekday_;
    QLabel* longDate_;
    SymbolView* copyIcon_;
    QWidget* warning_;
    CopyMark* mark_;
    QWidget* popover_ = nullptr;
    MonthPicker* picker_ = nullptr;
};
