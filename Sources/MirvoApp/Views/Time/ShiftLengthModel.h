#pragma once

// The "Shift length" tab of the time page, without a widget: a shift's start and end, its unpaid
// break, and the standard day and hourly pay it may be measured against.

#include "MirvoCore/Dates/TimeMath.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <QObject>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

/// What the person set on the tab; every showing of the tab starts from these.
struct ShiftLengthInputs {
    TimeOfDay start{9, 0, 0};
    TimeOfDay end{17, 30, 0};
    /// Kept within 0 … 1440.
    long long breakMinutes = 60;
    bool applyRate = false;
    QString rateText = QStringLiteral("50");
    bool compareToStandardDay = true;
    QString standardHoursText = QStringLiteral("8");
};

class ShiftLengthModel final : public QObject {
    Q_OBJECT

public:
    explicit ShiftLengthModel(QObject* parent = nullptr);

    const ShiftLengthInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(ShiftLengthInputs&)`, keeps the break within its range and
    /// tells the page.
    template <class Change> void edit(Change&& change) {
        std::forward<Change>(change)(inputs_);
        keepInRange(inputs_);
        emit changed();
    }
    /// The start takes the end and the end the start.
    void swap();

    /// None only when the figures are beyond what can be counted (a standard day of 10^20 hours).
    std::optional<TimeMath::ClockDuration> result() const;
    /// The break takes more than the whole shift: no length, overtime or pay can be worked out.
    bool breakLongerThanShift() const;
    /// No rows for a break longer than the shift, instead of a negative length and pay.
    std::vector<ResultRow> rows() const;
    /// What the result list says when there are no rows (English).
    QString emptyText() const;
    /// "09:00:00 → 17:30:00".
    QString title() const;

signals:
    void changed();

private:
    static void keepInRange(ShiftLengthInputs& inputs);

    ShiftLengthInputs inputs_;
};
