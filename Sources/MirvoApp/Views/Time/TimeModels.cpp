/*
 * Holds the time page's state and works out its answers without a widget. Setters store a value
 * and emit changed; result(), rows() and title() compute from the current fields at each call, so
 * there is no cached answer to invalidate. The between and zone models also read the application
 * model's settings and pass its changed signal on as their own. The first appear() of each
 * replaces the dates set in its constructor.
 */
#include "MirvoApp/Views/Time/TimeModels.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Store/Store.h"

#include <algorithm>
#include <array>
#include <utility>

// MARK: - Tabs

namespace {

constexpr std::array<std::pair<TimeTab, std::string_view>, 3> tabNames{
    {{TimeTab::shift, "shift"}, {TimeTab::between, "between"}, {TimeTab::zones, "zones"}}};

} // namespace

std::string_view rawValue(TimeTab tab) {
    for (const auto& [value, name] : tabNames) {
        if (value == tab) {
            return name;
        }
    }
    // Reached only by a value outside the enum; it gives the same default as appear().
    return "shift";
}

std::optional<TimeTab> timeTabFromRaw(std::string_view raw) {
    for (const auto& [value, name] : tabNames) {
        if (name == raw) {
            return value;
        }
    }
    return std::nullopt;
}

TimeModel::TimeModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {}

void TimeModel::setTab(TimeTab tab) {
    tab_ = tab;
    // A failed write is not reported: the tab shown is still the one chosen.
    model_.store().setSetting(settingKey, rawValue(tab));
    // Sent after tab_ is set, because listeners read the new tab through tab(). It is sent even
    // when the tab is the same as before.
    emit tabChanged();
}

void TimeModel::appear() {
    const auto stored = model_.store().setting(settingKey);
    const TimeTab tab = stored ? timeTabFromRaw(*stored).value_or(TimeTab::shift) : TimeTab::shift;
    // The comparison spares a write and a signal on an ordinary return to the page. With "weeks"
    // stored while zones is shown, the tab becomes shift and "shift" is written; if shift is
    // already shown, "weeks" stays stored.
    if (tab != tab_) {
        setTab(tab);
    }
}

// MARK: - Shift length

ShiftLengthModel::ShiftLengthModel(QObject* parent) : QObject(parent) {}

void ShiftLengthModel::setStart(const TimeOfDay& time) {
    start_ = time;
    emit changed();
}

void ShiftLengthModel::setEnd(const TimeOfDay& time) {
    end_ = time;
    emit changed();
}

void ShiftLengthModel::setBreakMinutes(long long minutes) {
    // Out-of-range values are pulled to the nearest bound, not refused: -5 becomes 0 and 2000
    // becomes 1440.
    breakMinutes_ = std::clamp(minutes, 0LL, 1440LL);
    emit changed();
}

void ShiftLengthModel::setApplyRate(bool on) {
    applyRate_ = on;
    emit changed();
}

void ShiftLengthModel::setRateText(const QString& text) {
    rateText_ = text;
    emit changed();
}

void ShiftLengthModel::setCompareToStandardDay(bool on) {
    compareToStandardDay_ = on;
    emit changed();
}

void ShiftLengthModel::setStandardHoursText(const QString& text) {
    standardHoursText_ = text;
    emit changed();
}

void ShiftLengthModel::swap() {
    std::swap(start_, end_);
    emit changed();
}

std::optional<TimeMath::ClockDuration> ShiftLengthModel::result() const {
    // An option that is off is passed as none, while its text stays for when it is switched on
    // again. Text that Num::parse finds no number in has the same effect as the option being off.
    const std::optional<Decimal> rate = applyRate_ ? Num::parse(toStdString(rateText_)) : std::nullopt;
    const std::optional<Decimal> standard =
        compareToStandardDay_ ? Num::parse(toStdString(standardHoursText_)) : std::nullopt;
    return TimeMath::duration(start_, end_, breakMinutes_, rate, standard);
}

bool ShiftLengthModel::breakLongerThanShift() const {
    const auto shift = result();
    // The net length is what remains after the break: one hour less 90 minutes is -1800 seconds. A
    // missing result does not count as a long break, so emptyText() then gives the general
    // message.
    return shift && shift->netSeconds < 0;
}

std::vector<ResultRow> ShiftLengthModel::rows() const {
    const auto shift = result();
    // Zero is allowed: a break exactly as long as the shift still has rows.
    return shift && shift->netSeconds >= 0 ? shift->rows() : std::vector<ResultRow>{};
}

QString ShiftLengthModel::emptyText() const {
    return breakLongerThanShift() ? QStringLiteral("The break is longer than the shift.")
                                  : QStringLiteral("Enter values above to see results.");
}

QString ShiftLengthModel::title() const {
    // The title uses 24-hour time whatever the application's clock setting is.
    return toQString(start_.display24() + " \u2192 " + end_.display24());
}

// MARK: - Between two date-times

BetweenModel::BetweenModel(AppModel& model, TimeClock now, QObject* parent)
    : QObject(parent), model_(model), now_(std::move(now)), startDate_(now_()), endDate_(startDate_) {
    // A new calendar, holiday list, weekend rule or zone can alter the span without any setter
    // being called. The initialisers above rely on the order of the fields: now_ is filled before
    // startDate_ calls it, and endDate_ copies startDate_.
    connect(&model_, &AppModel::changed, this, &BetweenModel::changed);
}

void BetweenModel::setStartDate(Instant date) {
    startDate_ = date;
    emit changed();
}

void BetweenModel::setStartTime(const TimeOfDay& time) {
    startTime_ = time;
    emit changed();
}

void BetweenModel::setEndDate(Instant date) {
    endDate_ = date;
    emit changed();
}

void BetweenModel::setEndTime(const TimeOfDay& time) {
    endTime_ = time;
    emit changed();
}

void BetweenModel::swap() {
    // Both pairs are exchanged before the one signal, so no listener sees a date joined with the
    // other end's time.
    std::swap(startDate_, endDate_);
    std::swap(startTime_, endTime_);
    emit changed();
}

void BetweenModel::appear() {
    // Later appearances keep the dates the person has chosen.
    if (didInitialise_) {
        return;
    }
    didInitialise_ = true;
    startDate_ = CalendarKit::startOfDay(now_(), model_.calendar());
    endDate_ = startDate_;
    emit changed();
}

namespace {

/// The day of `date` in `dayCalendar` at the wall-clock time `time` in `clockCalendar`.
Instant dayAtTime(Instant date, const TimeOfDay& time, const Calendar& dayCalendar,
                  const Calendar& clockCalendar) {
    // The day is read in one calendar and the moment built in another. Midnight on 10 March in
    // Dubai is still 9 March in New York, so reading the day in the clock's calendar could give
    // the day before.
    const auto fields = dayCalendar.fields(date);
    const std::int64_t year = fields ? fields->year : 2026;
    const std::int64_t month = fields ? fields->month : 1;
    const std::int64_t day = fields ? fields->day : 1;
    return CalendarKit::makeDate(day, month, year, time.hour, time.minute, time.second, clockCalendar)
        .value_or(date);
}

} // namespace

Instant BetweenModel::combine(Instant date, const TimeOfDay& time) const {
    // One calendar serves both steps, so the day and the clock time are in the same zone.
    const Calendar calendar = model_.calendar();
    return dayAtTime(date, time, calendar, calendar);
}

DateMath::InstantSpan BetweenModel::result() const {
    // The options are gathered afresh at each call, so changed settings apply to the next result.
    // The two ends go on in the order entered, without sorting.
    DateOptions options;
    options.weekendRule = model_.weekendRule();
    options.holidays = model_.holidays();
    options.timeZoneIdentifier = model_.timeZoneIdentifier();
    return DateMath::span(combine(startDate_, startTime_), combine(endDate_, endTime_), options);
}

std::vector<ResultRow> BetweenModel::rows() const {
    return result().rows();
}

QString BetweenModel::title() const {
    return QStringLiteral("Span between two date-times");
}

// MARK: - Time zones

ZoneModel::ZoneModel(AppModel& model, TimeClock now, std::string systemZone, QObject* parent)
    : QObject(parent), model_(model), now_(std::move(now)), systemZone_(std::move(systemZone)), date_(now_()),
      sourceZone_(systemZone_) {
    connect(&model_, &AppModel::changed, this, &ZoneModel::changed);
}

void ZoneModel::setDate(Instant date) {
    date_ = date;
    emit changed();
}

void ZoneModel::setTime(const TimeOfDay& time) {
    time_ = time;
    emit changed();
}

void ZoneModel::setSourceZone(const std::string& identifier) {
    sourceZone_ = identifier;
    emit changed();
}

void ZoneModel::setTargetZone(const std::string& identifier) {
    targetZone_ = identifier;
    emit changed();
}

void ZoneModel::swap() {
    std::swap(sourceZone_, targetZone_);
    emit changed();
}

void ZoneModel::appear() {
    if (didInitialise_) {
        return;
    }
    didInitialise_ = true;
    // The source is set before the comparison, which must see the zone from the settings. With
    // Europe/London there, the default target would be the same zone and becomes "UTC"; with
    // Asia/Dubai it stays Europe/London.
    date_ = CalendarKit::startOfDay(now_(), model_.calendar());
    sourceZone_ = model_.timeZoneIdentifier();
    if (targetZone_ == sourceZone_) {
        targetZone_ = "UTC";
    }
    emit changed();
}

QStringList ZoneModel::commonZones(const std::string& systemZone) {
    static constexpr std::array<std::string_view, 15> table{
        "Asia/Dubai",      "Europe/London",       "Europe/Paris", "Europe/Berlin",    "America/New_York",
        "America/Chicago", "America/Los_Angeles", "Asia/Riyadh",  "Asia/Karachi",     "Asia/Kolkata",
        "Asia/Singapore",  "Asia/Hong_Kong",      "Asia/Tokyo",   "Australia/Sydney", "UTC"};
    QStringList zones;
    for (const std::string_view identifier : table) {
        // Identifiers the system does not know are left out, so the list can be shorter than the
        // table.
        if (TimeZone::named(identifier)) {
            zones.append(toQString(identifier));
        }
    }
    // The check prevents a double entry: Asia/Tokyo keeps its place in the list, while
    // Europe/Madrid is put first.
    if (!zones.contains(toQString(systemZone))) {
        zones.prepend(toQString(systemZone));
    }
    return zones;
}

const QStringList& ZoneModel::commonZones() {
    // Built once, so a system zone changed during the run does not alter this list.
    static const QStringList zones = commonZones(TimeZone::system().identifier());
    return zones;
}

QStringList ZoneModel::zoneChoices() const {
    // The shared list fits only when this model's zone is the system's present one; for another
    // zone, such as one pinned by a test, a list is built at each call.
    return systemZone_ == TimeZone::system().identifier() ? commonZones() : commonZones(systemZone_);
}

namespace {

/// The zone an identifier names, or the system's own zone when it names none.
TimeZone zoneOrSystem(const std::string& identifier, const std::string& systemZone) {
    if (auto zone = TimeZone::named(identifier)) {
        return *zone;
    }
    return TimeZone::namedOrSystem(systemZone);
}

} // namespace

Instant ZoneModel::instant() const {
    // Only the clock time belongs to the source zone; the day is read in the application calendar,
    // the one appear() uses to set date_.
    const Calendar source = CalendarKit::calendar(zoneOrSystem(sourceZone_, systemZone_));
    return dayAtTime(date_, time_, model_.calendar(), source);
}

TimeMath::ZoneConversion ZoneModel::result() const {
    // The source goes through the same fallback as in instant(), so an unknown identifier gives
    // the same zone in both places.
    return TimeMath::convert(instant(), zoneOrSystem(sourceZone_, systemZone_),
                             zoneOrSystem(targetZone_, systemZone_));
}

std::vector<ResultRow> ZoneModel::rows() const {
    return result().rows();
}

QString ZoneModel::title() const {
    // Shows the identifiers as stored, even where result() falls back to the system's zone.
    return toQString(sourceZone_ + " \u2192 " + targetZone_);
}
