/*
 * Holds the inputs of a days-between count and derives from them, on request, the rows and texts a
 * page shows. Changes to the inputs after construction go through edit(), which emits changed().
 * Nothing derived is stored: options(), rows() and the text methods read the inputs and
 * application settings afresh, so a listener should ask again after each changed().
 */
#include "MirvoApp/Views/Duration/DurationModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"

#include <utility>

DurationModel::DurationModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), model_(model), scheduler_(std::move(scheduler)) {
    inputs_.start = scheduler_->now();
    inputs_.end = inputs_.start;
    // Signal to signal: a change in the application model reaches listeners as this model's own
    // changed(), so they need only one connection.
    connect(&model_, &AppModel::changed, this, &DurationModel::changed);
}

Instant DurationModel::startOfToday() const {
    return CalendarKit::startOfDay(scheduler_->now(), model_.calendar());
}

void DurationModel::appear() {
    if (didInitialise_) {
        return;
    }
    // Set before the edit, so a listener that calls appear() again during changed() returns at
    // once.
    didInitialise_ = true;
    quickSpan(30);
}

void DurationModel::quickSpan(int days) {
    const Calendar calendar = model_.calendar();
    const Instant today = startOfToday();
    edit([&](DurationInputs& inputs) {
        inputs.start = today;
        // The end is reached through the calendar's day unit, not a fixed number of seconds. "1
        // year" is 365 days: from 1 March 2023 it gives 29 February 2024. If the calendar has no
        // answer, the span collapses to today.
        inputs.end = calendar.adding(Calendar::Unit::day, days, today).value_or(today);
    });
}

void DurationModel::swap() {
    // Unqualified, swap would find this member function instead of the standard one.
    edit([](DurationInputs& inputs) { std::swap(inputs.start, inputs.end); });
}

DateOptions DurationModel::options() const {
    DateOptions options;
    options.includeEndDate = inputs_.includeEndDate;
    options.weekendRule = model_.weekendRule();
    // With the toggle off, the holiday list keeps its default and the saved holidays stay out of
    // the count.
    if (inputs_.excludeHolidays) {
        options.holidays = model_.holidays();
    }
    options.timeZoneIdentifier = model_.timeZoneIdentifier();
    return options;
}

std::vector<ResultRow> DurationModel::rows() const {
    return DateMath::duration(inputs_.start, inputs_.end, options()).rows();
}

QString DurationModel::title() const {
    const Calendar calendar = model_.calendar();
    return toQString(CalendarKit::fullDate(inputs_.start, calendar) + " \u2192 " +
                     CalendarKit::fullDate(inputs_.end, calendar));
}

QString DurationModel::holidayCaption() const {
    const std::size_t count = model_.holidays().size();
    if (count == 0) {
        return QStringLiteral("No holidays saved yet \u2014 add them in Settings");
    }
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" holiday saved") : QStringLiteral(" holidays saved"));
}

bool DurationModel::holidayToggleEnabled() const {
    return !model_.holidays().empty();
}

QString DurationModel::weekendNote() const {
    QString note =
        Loc::t("Day counts follow calendar boundaries, so leap days and daylight-saving changes never "
               "shift the answer by a day. Weekends follow the rule set in Settings \u2014 currently %@.");
    // The rule's summary goes in after translation, so the looked-up text stays the same whatever
    // the rule is.
    return note.replace(QStringLiteral("%@"), toQString(model_.weekendRule().summary()));
}

const std::vector<DurationModel::QuickSpan>& DurationModel::quickSpans() {
    static const std::vector<QuickSpan> spans{
        {"Today", 0}, {"7 days", 7}, {"30 days", 30}, {"90 days", 90}, {"1 year", 365}};
    return spans;
}
