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
    : QObject(parent), model_(model), start_(now), end_(now) {
    // The rows are counted in the application calendar: a new zone can move the days.
    connect(&model_, &AppModel::timeZoneIdentifierChanged, this, &GratuityModel::recompute);
    recompute();
}

void GratuityModel::setStart(Instant start) {
    if (start == start_) {
        return;
    }
    start_ = start;
    recompute();
}

void GratuityModel::setEnd(Instant end) {
    if (end == end_) {
        return;
    }
    end_ = end;
    recompute();
}

void GratuityModel::setBasicText(const QString& text) {
    if (text == basicText_) {
        return;
    }
    basicText_ = text;
    recompute();
}

void GratuityModel::setUnpaid(long long days) {
    days = std::clamp(days, 0LL, maxUnpaidDays);
    if (days == unpaid_) {
        return;
    }
    unpaid_ = days;
    recompute();
}

void GratuityModel::appear(Instant now) {
    if (didInitialise_) {
        return;
    }
    didInitialise_ = true;
    const Calendar calendar = model_.calendar();
    const Instant today = CalendarKit::startOfDay(now, calendar);
    end_ = today;
    const Instant base = calendar.adding(Calendar::Unit::year, -3, today).value_or(today);
    start_ = calendar.adding(Calendar::Unit::day, 1, base).value_or(today);
    recompute();
}

void GratuityModel::recompute() {
    rows_.clear();
    if (const auto basic = Num::parse(toStdString(basicText_))) {
        rows_ = Gratuity::rows(start_, end_, *basic, unpaid_, model_.calendar());
    }
    emit changed();
}

QString GratuityModel::emptyMessage() const {
    const Calendar calendar = model_.calendar();
    const auto first = calendar.fields(start_);
    const auto last = calendar.fields(end_);
    // Days are compared as the calculation compares them: as days of the application calendar.
    if (first && last && last->dayNumber < first->dayNumber) {
        return QStringLiteral("The last day comes before the first.");
    }
    const auto basic = Num::parse(toStdString(basicText_));
    const bool salaryGiven = basic && basic->signum() > 0;
    // Unpaid leave as long as the whole service leaves nothing to count; the salary is not to blame.
    if (salaryGiven && first && last && unpaid_ >= last->dayNumber - first->dayNumber + 1) {
        return QStringLiteral("The unpaid leave takes up the whole service.");
    }
    return QStringLiteral("Enter the basic salary.");
}
