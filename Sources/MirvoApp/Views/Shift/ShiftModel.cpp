/*
 * Turns the amounts entered for a date shift into its result, its rows and its title. Changes go
 * through edit(), which clamps the amounts and emits changed() when something differs; the getters
 * then compute afresh from the inputs and the application model's settings, so no stored result
 * can go stale. terms() is the common source: result() moves the date by it and termSummary()
 * spells it out for the title.
 */
#include "MirvoApp/Views/Shift/ShiftModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"

#include <algorithm>
#include <utility>

namespace {

/// The years a date field can show and take back.
bool withinFieldYears(Instant date, const Calendar& calendar) {
    // A date the calendar cannot break into fields counts as outside, just as year 0 or year 10000
    // does.
    const auto fields = calendar.fields(date);
    return fields && fields->year >= 1 && fields->year <= 9999;
}

} // namespace

ShiftModel::ShiftModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), model_(model), scheduler_(std::move(scheduler)) {
    inputs_.base = scheduler_->now();
    // The application model's settings alter the result without any input changing, so its signal
    // is passed on as this model's own.
    connect(&model_, &AppModel::changed, this, &ShiftModel::changed);
}

void ShiftModel::keepInRange(ShiftInputs& inputs) {
    for (std::int64_t& amount : inputs.amounts) {
        amount = std::clamp(amount, -maxAmount, maxAmount);
    }
}

void ShiftModel::clearAll() {
    edit([](ShiftInputs& inputs) { inputs.amounts.fill(0); });
}

void ShiftModel::appear() {
    if (didInitialise_) {
        return;
    }
    // Stays set for good, so a later appearance keeps the date and amounts already entered.
    didInitialise_ = true;
    const Instant today = CalendarKit::startOfDay(scheduler_->now(), model_.calendar());
    edit([today](ShiftInputs& inputs) {
        inputs.base = today;
        inputs.amount(Unit::days) = 30;
    });
}

std::vector<DateMath::Term> ShiftModel::terms() const {
    std::vector<DateMath::Term> terms;
    for (const Unit unit : DateMath::allUnits) {
        if (const std::int64_t value = inputs_.amount(unit); value != 0) {
            terms.emplace_back(unit, value);
        }
    }
    return terms;
}

DateMath::ShiftResult ShiftModel::result() const {
    DateOptions options;
    options.weekendRule = model_.weekendRule();
    options.holidays = model_.holidays();
    options.timeZoneIdentifier = model_.timeZoneIdentifier();
    return DateMath::shift(inputs_.base, terms(), inputs_.subtracting, options);
}

std::vector<ResultRow> ShiftModel::rows() const {
    const DateMath::ShiftResult shifted = result();
    std::vector<ResultRow> rows = shifted.rows();
    // The year is judged in the calendar of the options the shift was made with, so the test and
    // the rows agree on the zone.
    if (withinFieldYears(shifted.result, shifted.options.calendar())) {
        return rows;
    }
    // What the rows say of the base and of the amounts stays; everything about the landing day goes.
    std::vector<ResultRow> kept;
    // Rows are recognised by their exact label, and one with any other label is dropped. The
    // labels here must therefore match those the shift result gives its rows.
    for (ResultRow& row : rows) {
        if (row.label == "Starting from" || row.label == "Added" || row.label == "Subtracted") {
            kept.push_back(std::move(row));
        } else if (row.label == "Result" || row.label == "Day of week" || row.label == "Short form" ||
                   row.label == "Net days moved") {
            row.value = "\u2014";
            row.note.reset();
            kept.push_back(std::move(row));
        }
    }
    return kept;
}

QString ShiftModel::termSummary() const {
    QStringList parts;
    for (const DateMath::Term& term : terms()) {
        parts.append(QString::number(term.amount) + u' ' + label(term.unit).toLower());
    }
    return parts.join(QStringLiteral(", "));
}

QString ShiftModel::title() const {
    return toQString(CalendarKit::fullDate(inputs_.base, model_.calendar())) +
           (inputs_.subtracting ? QStringLiteral(" \u2212 ") : QStringLiteral(" + ")) + termSummary();
}

QString ShiftModel::label(Unit unit) {
    return toQString(DateMath::rawValue(unit));
}
