#include "MirvoApp/Views/Duration/DurationModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"

#include <utility>

DurationModel::DurationModel(AppModel& model, Clock now, QObject* parent)
    : QObject(parent), model_(model), now_(std::move(now)), start_(now_()), end_(start_) {
    connect(&model_, &AppModel::changed, this, &DurationModel::changed);
}

void DurationModel::setStart(Instant date) {
    start_ = date;
    emit changed();
}

void DurationModel::setEnd(Instant date) {
    end_ = date;
    emit changed();
}

void DurationModel::setIncludeEndDate(bool on) {
    includeEndDate_ = on;
    emit changed();
}

void DurationModel::setExcludeHolidays(bool on) {
    excludeHolidays_ = on;
    emit changed();
}

Instant DurationModel::startOfToday() const {
    return CalendarKit::startOfDay(now_(), model_.calendar());
}

void DurationModel::appear() {
    if (didInitialise_) {
        return;
    }
    didInitialise_ = true;
    quickSpan(30);
}

void DurationModel::quickSpan(int days) {
    const Calendar calendar = model_.calendar();
    start_ = startOfToday();
    end_ = calendar.adding(Calendar::Unit::day, days, start_).value_or(start_);
    emit changed();
}

void DurationModel::swap() {
    std::swap(start_, end_);
    emit changed();
}

DateOptions DurationModel::options() const {
    DateOptions options;
    options.includeEndDate = includeEndDate_;
    options.weekendRule = model_.weekendRule();
    if (excludeHolidays_) {
        options.holidays = model_.holidays();
    }
    options.timeZoneIdentifier = model_.timeZoneIdentifier();
    return options;
}

std::vector<ResultRow> DurationModel::rows() const {
    return DateMath::duration(start_, end_, options()).rows();
}

QString DurationModel::title() const {
    const Calendar calendar = model_.calendar();
    return toQString(CalendarKit::fullDate(start_, calendar) + " \u2192 " +
                     CalendarKit::fullDate(end_, calendar));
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
    return note.replace(QStringLiteral("%@"), toQString(model_.weekendRule().summary()));
}

const std::vector<DurationModel::QuickSpan>& DurationModel::quickSpans() {
    static const std::vector<QuickSpan> spans{
        {"Today", 0}, {"7 days", 7}, {"30 days", 30}, {"90 days", 90}, {"1 year", 365}};
    return spans;
}
