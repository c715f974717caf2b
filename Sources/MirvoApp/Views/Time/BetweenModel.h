#pragma once

// The "Between two date-times" tab of the time page, without a widget: two days, each with a time of
// day, and the span between them counted with the application model's calendar, zone, weekend rule
// and holidays.

#include "MirvoCore/Dates/DateMath.h"
#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Dates/TimeMath.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <QObject>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class AppModel;
class Scheduler;

/// What the person set on the tab; both days start at "now", then at the start of today on the first
/// appearance.
struct BetweenInputs {
    Instant startDate = 0;
    TimeOfDay startTime{8, 30, 0};
    Instant endDate = 0;
    TimeOfDay endTime{17, 30, 0};
};

class BetweenModel final : public QObject {
    Q_OBJECT

public:
    BetweenModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);

    AppModel& appModel() const { return model_; }
    const BetweenInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(BetweenInputs&)` and tells the page.
    template <class Change> void edit(Change&& change) {
        std::forward<Change>(change)(inputs_);
        emit changed();
    }
    /// Both dates and both times change places, in one step.
    void swap();
    /// The first appearance puts both dates at the start of today.
    void appear();

    /// The day of `date` in the application calendar at the time of day `time`: that day at noon when a
    /// clock change skips the time, `date` itself when nothing can be built.
    Instant combine(Instant date, const TimeOfDay& time) const;
    DateMath::InstantSpan result() const;
    std::vector<ResultRow> rows() const;
    /// "Span between two date-times".
    QString title() const;

signals:
    void changed();

private:
    AppModel& model_;
    std::shared_ptr<Scheduler> scheduler_;
    BetweenInputs inputs_;
    bool didInitialise_ = false;
};
