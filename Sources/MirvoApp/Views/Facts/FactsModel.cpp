#include "MirvoApp/Views/Facts/FactsModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Dates/Hijri.h"

#include <algorithm>
#include <utility>

FactsModel::FactsModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), model_(model), scheduler_(std::move(scheduler)), date_(scheduler_->now()) {
    connect(&model_, &AppModel::changed, this, &FactsModel::changed);
}

void FactsModel::setDate(Instant date) {
    date_ = date;
    emit changed();
}

void FactsModel::setHDay(long long day) {
    hDay_ = int(std::clamp(day, 1LL, 30LL));
    emit changed();
}

void FactsModel::setHMonth(int month) {
    hMonth_ = std::clamp(month, 1, 12);
    emit changed();
}

void FactsModel::setHYear(long long year) {
    hYear_ = int(std::clamp(year, 1369LL, 1494LL));
    emit changed();
}

void FactsModel::setOrdinal(int ordinal) {
    ordinal_ = ordinal == -1 ? -1 : std::clamp(ordinal, 1, 5);
    emit changed();
}

void FactsModel::setWeekday(int weekday) {
    weekday_ = std::clamp(weekday, 1, 7);
    emit changed();
}

void FactsModel::setFinderMonth(int month) {
    finderMonth_ = std::clamp(month, 1, 12);
    emit changed();
}

void FactsModel::setFinderYear(long long year) {
    finderYear_ = int(std::clamp(year, 1LL, 9999LL));
    emit changed();
}

Instant FactsModel::startOfToday() const {
    return CalendarKit::startOfDay(scheduler_->now(), model_.calendar());
}

void FactsModel::appear() {
    if (didInitialise_) {
        return;
    }
    didInitialise_ = true;
    const Calendar calendar = model_.calendar();
    date_ = startOfToday();
    if (const auto hijri = Hijri::date(date_, calendar)) {
        hYear_ = hijri->year;
    }
    const auto fields = calendar.fields(date_);
    finderYear_ = (fields ? fields->year : 2026) + 1;
    emit changed();
}

DateOptions FactsModel::options() const {
    DateOptions options;
    options.weekendRule = model_.weekendRule();
    options.holidays = model_.holidays();
    options.timeZoneIdentifier = model_.timeZoneIdentifier();
    return options;
}

DateMath::DayFacts FactsModel::facts() const {
    return DateMath::facts(date_, options(), startOfToday());
}

std::vector<ResultRow> FactsModel::rows() const {
    std::vector<ResultRow> facts = this->facts().rows();
    const std::vector<ResultRow> hijri = Hijri::rows(date_, model_.calendar());
    if (hijri.empty()) {
        return facts;
    }
    const auto split = facts.begin() + std::min<std::ptrdiff_t>(2, std::ptrdiff_t(facts.size()));
    std::vector<ResultRow> rows(facts.begin(), split);
    rows.push_back(hijri.front());
    rows.insert(rows.end(), split, facts.end());
    rows.insert(rows.end(), hijri.begin() + 1, hijri.end());
    return rows;
}

QString FactsModel::title() const {
    return fullDate(date_);
}

QString FactsModel::longDate(Instant date) const {
    return toQString(CalendarKit::longDate(date, model_.calendar()));
}

QString FactsModel::fullDate(Instant date) const {
    return toQString(CalendarKit::fullDate(date, model_.calendar()));
}

std::vector<FactsModel::StripDay> FactsModel::strip() const {
    const Calendar calendar = model_.calendar();
    const DateOptions options = this->options();
    const int w = CalendarKit::weekday(date_, calendar);
    const std::string chosen = CalendarKit::dayKey(date_, calendar);
    std::vector<StripDay> days;
    for (int i = 0; i < 7; ++i) {
        const auto day = calendar.adding(Calendar::Unit::day, 1 - w + i, date_);
        const auto fields = day ? calendar.fields(*day) : std::nullopt;
        if (!fields) {
            continue;
        }
        StripDay entry;
        entry.date = *day;
        entry.selected = CalendarKit::dayKey(*day, calendar) == chosen;
        entry.working = DateMath::isWorkday(*day, options);
        entry.weekday = toQString(CalendarKit::shortWeekday(*day, calendar)).toUpper();
        entry.number = QString::number(fields->day);
        entry.tip = dayTip(*day, entry.working);
        entry.longDate = longDate(*day);
        entry.fullDate = fullDate(*day);
        days.push_back(std::move(entry));
    }
    return days;
}

QString FactsModel::dayTip(Instant day, bool working) const {
    return longDate(day) + QStringLiteral(" \u2014 ") + Loc::t(working ? "working day" : "non-working day") +
           QStringLiteral(". ") + Loc::t("Click to select, right-click to copy.");
}

std::optional<Instant> FactsModel::hijriResult() const {
    return Hijri::gregorian(hDay_, hMonth_, hYear_, model_.calendar());
}

QString FactsModel::hijriMessage() const {
    return Localizer::fill(
        Loc::t("%@ %@ has no day %@, or the year is outside 1369 to 1494 AH (1950 to 2070)."),
        {toQString(Hijri::monthName(hMonth_)), QString::number(hYear_), QString::number(hDay_)});
}

QString FactsModel::ordinalLabel(int ordinal) {
    switch (ordinal) {
    case 1:
        return QStringLiteral("1st");
    case 2:
        return QStringLiteral("2nd");
    case 3:
        return QStringLiteral("3rd");
    case -1:
        return QStringLiteral("last");
    default:
        return QString::number(ordinal) + QStringLiteral("th");
    }
}

std::optional<Instant> FactsModel::finderResult() const {
    return DateMath::nthWeekday(ordinal_, weekday_, finderMonth_, finderYear_, model_.calendar());
}

QString FactsModel::finderMessage() const {
    return Localizer::fill(
        Loc::t("There is no %@ %@ in %@ %@."),
        {Loc::t(ordinalLabel(ordinal_)), toQString(CalendarKit::weekdayLong()[std::size_t(weekday_)]),
         toQString(CalendarKit::monthLong()[std::size_t(finderMonth_)]), QString::number(finderYear_)});
}

std::vector<Instant> FactsModel::nextFive() const {
    return DateMath::upcomingWeekdays(weekday_, date_, 5, model_.calendar());
}

QString FactsModel::nextFiveCaption() const {
    return Localizer::fill(Loc::t("Next five %@s after the date above"),
                           {toQString(CalendarKit::weekdayLong()[std::size_t(weekday_)])});
}

QString FactsModel::nextFiveText() const {
    QStringList lines;
    for (const Instant day : nextFive()) {
        lines.append(fullDate(day));
    }
    return lines.join(u'\n');
}
