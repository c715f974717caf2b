/*
 * Turns moments into local date fields and back, and moves or compares moments by calendar or
 * clock units, using one shared ICU calendar per zone. Work that needs ICU takes that calendar
 * through Locked, which creates it on first use and holds its mutex until the operation returns;
 * adding hours, minutes or seconds is plain arithmetic and takes no lock. Moments are
 * range-checked before ICU sees them and computed ones again afterwards, so failure comes back as
 * an empty optional. The mutex is not recursive: code holding a Locked uses the helpers readFields
 * and build, not another locking method.
 */
#include "MirvoCore/Dates/Calendar.h"

#include "MirvoCore/Dates/Civil.h"
#include "MirvoCore/Dates/TimeZoneData.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr double msPerSecond = 1000.0;
// Kept well inside ICU's own range (about ±5.8 million years), so that ICU never clamps a result
// to its limits: anything ICU would clamp lies beyond these bounds and gives no value here.
constexpr std::int64_t yearLimit = 4'000'000;
constexpr double secondsLimit = 1.26e14; // about 3.99 million years either side of 1970
constexpr int julianDayOf1970 = 2440588;

bool inRange(Instant instant) {
    return std::isfinite(instant) && std::fabs(instant) <= secondsLimit;
}

bool fitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

// Rounds down where C++ division rounds towards zero, which months below 1 need. For floorDiv(-1,
// 12) the quotient is 0 with remainder -1, the signs differ, and the result is -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

std::unique_ptr<icu::Calendar> applicationCalendar(const icu::TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU's calendar takes ownership of the zone it is given, so it gets a clone and the zone data
    // keeps its own.
    auto calendar =
        std::make_unique<icu::GregorianCalendar>(zone.clone(), icu::Locale("en_US_POSIX"), status);
    // Monday and four days together make the ISO 8601 week: 1 January 2021, a Friday, has only
    // three days of its week in 2021 and so falls in week 53 of 2020.
    calendar->setFirstDayOfWeek(UCAL_MONDAY);
    calendar->setMinimalDaysInFirstWeek(4);
    // Purely proleptic: the switch from the Julian calendar moves to before the calendar's range.
    calendar->setGregorianChange(-DBL_MAX, status);
    // Leniency lets build pass time fields that carry, such as hour 24 for midnight of the next
    // day.
    calendar->setLenient(true);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_LAST);
    return calendar;
}

// The zone's shared ICU calendar, held for one operation. Every operation sets the calendar's moment
// or fields afresh, so nothing carries over from one to the next.
class Locked {
public:
    // The lock is taken before the calendar is tested, so two threads cannot both create it. It is
    // released when the Locked goes out of scope, and the reference from operator* must not be
    // used after that.
    explicit Locked(const TimeZone::Data& data) : lock_(data.calendarLock) {
        if (!data.calendar) {
            data.calendar = applicationCalendar(*data.zone);
        }
        calendar_ = data.calendar.get();
    }
    icu::Calendar& operator*() const { return *calendar_; }

private:
    std::unique_lock<std::mutex> lock_;
    icu::Calendar* calendar_ = nullptr;
};

// The caller must hold the zone's lock. The fields come back as a copy, so they stay valid after
// the ICU calendar is set to another moment.
std::optional<Calendar::Fields> readFields(icu::Calendar& c, Instant instant) {
    if (!inRange(instant)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    // ICU calls do nothing once status holds a failure, so the single check after the last get
    // covers the whole run.
    c.setTime(instant * msPerSecond, status);
    Calendar::Fields f;
    f.year = c.get(UCAL_EXTENDED_YEAR, status);
    f.month = c.get(UCAL_MONTH, status) + 1;
    f.day = c.get(UCAL_DATE, status);
    f.hour = c.get(UCAL_HOUR_OF_DAY, status);
    f.minute = c.get(UCAL_MINUTE, status);
    f.second = c.get(UCAL_SECOND, status);
    f.weekday = c.get(UCAL_DAY_OF_WEEK, status);
    f.dayOfYear = c.get(UCAL_DAY_OF_YEAR, status);
    f.weekOfYear = c.get(UCAL_WEEK_OF_YEAR, status);
    f.yearForWeekOfYear = c.get(UCAL_YEAR_WOY, status);
    f.weekOfMonth = c.get(UCAL_WEEK_OF_MONTH, status);
    // ICU's Julian day changes at local midnight, so this counts local days: 1970-01-01 gives
    // 2440588 - 2440588 = 0, the day before gives -1.
    f.dayNumber = static_cast<std::int64_t>(c.get(UCAL_JULIAN_DAY, status)) - julianDayOf1970;
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return f;
}

} // namespace

std::optional<Calendar::Fields> Calendar::fields(Instant instant) const {
    const Locked c(*zone_.data_);
    return readFields(*c, instant);
}

namespace {

// Builds a moment from fields whose date part is already normalised; time fields may carry.
std::optional<Instant> build(icu::Calendar& c, const Civil::Date& date, std::int64_t hour,
                             std::int64_t minute, std::int64_t second, UCalendarWallTimeOption skipped) {
    if (!fitsInt32(hour) || !fitsInt32(minute) || !fitsInt32(second)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    // Drops the fields of the previous operation, which ICU could otherwise weigh against the new
    // ones when it resolves the date.
    c.clear();
    c.set(UCAL_EXTENDED_YEAR, static_cast<std::int32_t>(date.year));
    c.set(UCAL_MONTH, date.month - 1);
    c.set(UCAL_DATE, date.day);
    c.set(UCAL_HOUR_OF_DAY, static_cast<std::int32_t>(hour));
    c.set(UCAL_MINUTE, static_cast<std::int32_t>(minute));
    c.set(UCAL_SECOND, static_cast<std::int32_t>(second));
    c.set(UCAL_MILLISECOND, 0);
    const UCalendarWallTimeOption usual = c.getSkippedWallTimeOption();
    // Set only around getTime, because ICU resolves the fields there and not in set. The usual
    // option is restored before any return, since the calendar is shared with later operations.
    c.setSkippedWallTimeOption(skipped);
    const UDate ms = c.getTime(status);
    c.setSkippedWallTimeOption(usual);
    const Instant result = ms / msPerSecond;
    if (U_FAILURE(status) || !inRange(result)) {
        return std::nullopt;
    }
    return result;
}

// Carries an out-of-range month and day into the year and month; absent beyond the calendar's years.
std::optional<Civil::Date> normalisedDate(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Numbers this large cannot land within the calendar's years; refusing them first also keeps the
    // arithmetic below far from overflow.
    if (year > 3 * yearLimit || year < -3 * yearLimit || month > 36 * yearLimit || month < -36 * yearLimit ||
        day > 1200 * yearLimit || day < -1200 * yearLimit) {
        return std::nullopt;
    }
    // Month 0 of 2024 gives floorDiv(-1, 12) = -1, so the year becomes 2023 and the month -1 + 12
    // + 1 = 12. Month 13 gives a carry of 1 and month 1.
    const std::int64_t carried = year + floorDiv(month - 1, 12);
    const int firstMonth = static_cast<int>(month - 1 - floorDiv(month - 1, 12) * 12) + 1;
    // Days are counted from the first of the month, so day 0 lands on the last day of the month
    // before and day 32 of January on 1 February.
    const Civil::Date date = Civil::date(Civil::dayNumber(carried, firstMonth, 1) + (day - 1));
    if (date.year > yearLimit || date.year < -yearLimit) {
        return std::nullopt;
    }
    return date;
}

UCalendarDateFields icuField(Calendar::Unit unit) {
    switch (unit) {
    case Calendar::Unit::year:
        return UCAL_EXTENDED_YEAR;
    case Calendar::Unit::month:
        return UCAL_MONTH;
    case Calendar::Unit::week:
        return UCAL_WEEK_OF_YEAR;
    case Calendar::Unit::day:
        return UCAL_DATE;
    case Calendar::Unit::hour:
        return UCAL_HOUR_OF_DAY;
    case Calendar::Unit::minute:
        return UCAL_MINUTE;
    case Calendar::Unit::second:
        return UCAL_SECOND;
    }
    return UCAL_SECOND;
}

std::optional<std::int64_t> elapsedSeconds(Calendar::Unit unit) {
    switch (unit) {
    case Calendar::Unit::hour:
        return 3600;
    case Calendar::Unit::minute:
        return 60;
    case Calendar::Unit::second:
        return 1;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<Instant> Calendar::date(std::int64_t year, std::int64_t month, std::int64_t day,
                                      std::int64_t hour, std::int64_t minute, std::int64_t second) const {
    const auto normalised = normalisedDate(year, month, day);
    if (!normalised) {
        return std::nullopt;
    }
    const Locked c(*zone_.data_);
    return build(*c, *normalised, hour, minute, second, UCAL_WALLTIME_LAST);
}

std::optional<Instant> Calendar::startOfDay(Instant instant) const {
    const Locked c(*zone_.data_);
    const auto f = readFields(*c, instant);
    if (!f) {
        return std::nullopt;
    }
    // If clocks jump from 23:30 to 00:30, midnight does not exist. This option gives 00:30, the
    // day's first moment, where the usual one would give 01:00.
    return build(*c, Civil::Date{f->year, f->month, f->day}, 0, 0, 0, UCAL_WALLTIME_NEXT_VALID);
}

std::optional<Instant> Calendar::adding(Unit unit, std::int64_t amount, Instant instant) const {
    if (!inRange(instant)) {
        return std::nullopt;
    }
    if (const auto seconds = elapsedSeconds(unit)) {
        std::int64_t delta = 0;
        if (__builtin_mul_overflow(amount, *seconds, &delta)) {
            return std::nullopt;
        }
        const Instant result = instant + static_cast<double>(delta);
        return inRange(result) ? std::optional(result) : std::nullopt;
    }
    // ICU adds 32-bit amounts and works out a month or year sum in 32 bits: an amount that could
    // overflow there is refused here, and is far beyond the calendar's years anyway.
    std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    if (unit == Unit::year) {
        limit = 3 * yearLimit;
    } else if (unit == Unit::month) {
        limit = 36 * yearLimit;
    } else if (unit == Unit::week) {
        limit = std::numeric_limits<std::int32_t>::max() / 7;
    }
    if (amount > limit || amount < -limit) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    const Locked locked(*zone_.data_);
    icu::Calendar& c = *locked;
    c.setTime(instant * msPerSecond, status);
    if (unit == Unit::week) {
        // A week is moved as seven days. The limit above keeps the product within 32 bits:
        // 306783378 * 7 = 2147483646.
        c.add(UCAL_DATE, static_cast<std::int32_t>(amount * 7), status);
    } else {
        c.add(icuField(unit), static_cast<std::int32_t>(amount), status);
    }
    const Instant result = c.getTime(status) / msPerSecond;
    if (U_FAILURE(status) || !inRange(result)) {
        return std::nullopt;
    }
    return result;
}

std::optional<std::vector<std::int64_t>> Calendar::difference(Instant from, Instant to,
                                                              std::initializer_list<Unit> units) const {
    if (!inRange(from) || !inRange(to)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    const Locked locked(*zone_.data_);
    icu::Calendar& c = *locked;
    c.setTime(from * msPerSecond, status);
    const UDate target = to * msPerSecond;
    std::vector<std::int64_t> amounts;
    for (const Unit unit : units) {
        if (const auto seconds = elapsedSeconds(unit)) {
            const UDate now = c.getTime(status);
            const double unitMs = static_cast<double>(*seconds) * msPerSecond;
            // Truncation towards zero keeps the running moment from passing the target in either
            // direction: -90 minutes in hours and minutes gives -1 and then -30.
            const double n = std::trunc((target - now) / unitMs);
            c.setTime(now + n * unitMs, status);
            amounts.push_back(static_cast<std::int64_t>(n));
        } else if (unit == Unit::week) {
            // fieldDifference also moves the calendar forward by the count it returns, so the next
            // unit measures only what is left. From 31 January 00:00 to 1 March 12:00 in a common
            // year, months, days and hours give 1, 1 and 12, by way of 28 February.
            amounts.push_back(c.fieldDifference(target, UCAL_WEEK_OF_YEAR, status));
        } else {
            // ICU fails rather than overflow when the count exceeds 32 bits.
            amounts.push_back(c.fieldDifference(target, icuField(unit), status));
        }
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
    }
    return amounts;
}
