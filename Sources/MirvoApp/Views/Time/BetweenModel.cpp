/*
 * Turns two days and two times of day into the span between them. No result is kept: rows() calls
 * result(), which combines each day with its time and reads the zone, weekend rule and holidays
 * afresh, so each call uses the current settings.
 */
#include "MirvoApp/Views/Time/BetweenModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Views/Time/DayAtTime.h"
#include "MirvoCore/Dates/CalendarKit.h"

BetweenModel::BetweenModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), model_(model), scheduler_(std::move(scheduler)) {
    inputs_.startDate = scheduler_->now();
    inputs_.endDate = inputs_.startDate;
    // Passed on as this model's own signal, because a changed setting can alter the span while the
    // inputs stay the same.
    connect(&model_, &AppModel::changed, this, &BetweenModel::changed);
}

void BetweenModel::swap() {
    // One edit() for both pairs, so listeners never see a half-swapped state.
    edit([](BetweenInputs& inputs) {
        std::swap(inputs.startDate, inputs.endDate);
        std::swap(inputs.startTime, inputs.endTime);
    });
}

void BetweenModel::appear() {
    if (didInitialise_) {
        return;
    }
    // Later appearances return above and keep the days chosen since.
    didInitialise_ = true;
    const Instant today = CalendarKit::startOfDay(scheduler_->now(), model_.calendar());
    edit([today](BetweenInputs& inputs) {
        inputs.startDate = today;
        inputs.endDate = today;
    });
}

Instant BetweenModel::combine(Instant date, const TimeOfDay& time) const {
    const Calendar calendar = model_.calendar();
    return dayAtTime(date, time, calendar, calendar);
}

DateMath::InstantSpan BetweenModel::result() const {
    DateOptions options;
    options.weekendRule = model_.weekendRule();
    options.holidays = model_.holidays();
    options.timeZoneIdentifier = model_.timeZoneIdentifier();
    return DateMath::span(combine(inputs_.startDate, inputs_.startTime),
                          combine(inputs_.endDate, inputs_.endTime), options);
}

std::vector<ResultRow> BetweenModel::rows() const {
    return result().rows();
}

QString BetweenModel::title() const {
    return QStringLiteral("Span between two date-times");
}
