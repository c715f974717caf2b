/*
 * Turns two days, a typed salary and unpaid leave into gratuity rows, or into a message saying why
 * there are none. Edits, the first appearance and a zone change all end in recompute(), which
 * rebuilds the rows from the current inputs and emits changed(). The message is worked out on
 * request from those same inputs, so it needs no state of its own.
 */
#include "MirvoApp/Views/Gratuity/GratuityModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Dates/Gratuity.h"
#include "MirvoCore/Numbers/Numeric.h"

#include <algorithm>
#include <optional>

const QString& GratuityModel::ruleNote() {
    static const QString note = QStringLiteral(
        "UAE Labour Law (Federal Decree-Law 33 of 2021, Article 51), private sector: after one full year, "
        "21 days' basic pay for each of the first five years and 30 days' for each year after, part-years "
        "in proportion, at most two years' pay. A day's pay is the monthly basic ÷ 30. Unpaid leave "
        "doesn't count as service.");
    return note;
}

GratuityModel::GratuityModel(AppModel& model, Instant now, QObject* parent)
    : QObject(parent), model_(model), inputs_{now, now} {
    // The rows are counted in the application calendar: a new zone can move the days.
    connect(&model_, &AppModel::timeZoneIdentifierChanged, this, &GratuityModel::recompute);
    recompute();
}

void GratuityModel::keepInRange(GratuityInputs& inputs) {
    inputs.unpaid = std::clamp(inputs.unpaid, 0LL, maxUnpaidDays);
}

void GratuityModel::appear(Instant now) {
    if (didInitialise_) {
        return;
    }
    // Set before recompute() emits, so a listener that calls back into this method returns at
    // once.
    didInitialise_ = true;
    const Calendar calendar = model_.calendar();
    const Instant today = CalendarKit::startOfDay(now, calendar);
    inputs_.end = today;
    // Both end days count as service: for 15 March 2025 the start is 16 March 2022, exactly three
    // years.
    const Instant base = calendar.adding(Calendar::Unit::year, -3, today).value_or(today);
    inputs_.start = calendar.adding(Calendar::Unit::day, 1, base).value_or(today);
    recompute();
}

void GratuityModel::recompute() {
    // Cleared first, so a salary that doesn't parse leaves no rows from the earlier inputs.
    rows_.clear();
    if (const auto basic = Num::parse(toStdString(inputs_.basicText))) {
        rows_ = Gratuity::rows(inputs_.start, inputs_.end, *basic, inputs_.unpaid, model_.calendar());
    }
    emit changed();
}

QString GratuityModel::emptyMessage() const {
    const Calendar calendar = model_.calendar();
    const auto first = calendar.fields(inputs_.start);
    const auto last = calendar.fields(inputs_.end);
    // Days are compared as the calculation compares them: as days of the application calendar.
    if (first && last && last->dayNumber < first->dayNumber) {
        return QStringLiteral("The last day comes before the first.");
    }
    const auto basic = Num::parse(toStdString(inputs_.basicText));
    // Both ends count: 1 to 10 March is 10 days, so 10 unpaid days use it up and 9 don't.
    const bool salaryGiven = basic && basic->signum() > 0;
    // Unpaid leave as long as the whole service leaves nothing to count; the salary is not to blame.
    if (salaryGiven && first && last && inputs_.unpaid >= last->dayNumber - first->dayNumber + 1) {
        return QStringLiteral("The unpaid leave takes up the whole service.");
    }
    return QStringLiteral("Enter the basic salary.");
}
