#pragma once

// The shared entry for a time of day: a caption, hour, minute and second boxes, an AM/PM choice in
// the 12-hour form, a "Now" button, and below them the same time in the other clock form. The time
// belongs to the page: setTime() is the page's side of the binding and timeChanged() the control's.
// Every edit is turned into a whole TimeOfDay at once, so the boxes, the choice and the caption never
// disagree.
//
//     auto* start = new TimeInput(QStringLiteral("Start"), TimeOfDay(9, 0, 0), model.clock24(), tint);
//     connect(start, &TimeInput::timeChanged, page, [](const TimeOfDay& t) { ... });

#include "MirvoApp/Base/Scheduler.h"
#include "MirvoCore/Dates/TimeMath.h"

#include <QColor>
#include <QString>
#include <QWidget>

class IntField;
class QAbstractButton;
class QHBoxLayout;
class QLabel;

class TimeInput : public QWidget {
    Q_OBJECT

public:
    /// "Now" reads `scheduler`'s now, the run's when none is given.
    TimeInput(QString label, TimeOfDay time, bool use24Hour, QColor tint, QWidget* parent = nullptr,
              std::shared_ptr<Scheduler> scheduler = nullptr);

    const TimeOfDay& time() const { return time_; }
    /// The page's side of the binding; never emits timeChanged.
    void setTime(const TimeOfDay& time);
    bool use24Hour() const { return use24Hour_; }
    /// Changes only the presentation: the stored time stays.
    void setUse24Hour(bool use24Hour);

signals:
    void timeChanged(const TimeOfDay& time);

private:
    /// The time of day of the scheduler's now in the system's time zone (not the application's).
    TimeOfDay now() const;
    void buildHourField();
    void refresh();
    void write(const TimeOfDay& time);
    void hourTyped(long long value);
    void halfChosen(bool pm);

    QString label_;
    TimeOfDay time_;
    bool use24Hour_;
    QColor tint_;
    std::shared_ptr<Scheduler> scheduler_;
    QHBoxLayout* row_ = nullptr;
    IntField* hour_ = nullptr;
    IntField* minute_ = nullptr;
    IntField* second_ = nullptr;
    QWidget* halves_ = nullptr;
    QAbstractButton* am_ = nullptr;
    QAbstractButton* pm_ = nullptr;
    QLabel* caption_ = nullptr;
};
