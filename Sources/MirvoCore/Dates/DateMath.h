#pragma once

// The day-based date calculations: days between two dates with their workdays, moving a date by
// spans and workdays, the facts of one day and ages, the weekday finder and the span between two
// date-times. All of them count local calendar days in the time zone the options name, so a day is
// one day whatever its length in hours.
//
// Counts are 64-bit. No sum or product here can wrap: amounts that cannot be applied leave the date
// where it was, and the workday stepping jumps over whole weeks, so any count returns at once.

#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Dates/Holiday.h"
#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Dates/TimeZone.h"
#include "MirvoCore/Dates/WeekendRule.h"
#include "MirvoCore/Numbers/ResultRow.h"
#include "MirvoCore/Text/Uuid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What every day-based date calculation and the calendar grids run under.
struct DateOptions {
    bool includeEndDate = false;
    WeekendRule weekendRule;
    std::vector<Holiday> holidays; // in the caller's order; one day key may occur more than once
    std::string timeZoneIdentifier;

    /// The application calendar in the named zone, or in the system zone when the identifier names none.
    Calendar calendar() const;
    TimeZone timeZone() const;

    friend bool operator==(const DateOptions&, const DateOptions&) = default;
    std::size_t hash() const;
};

template <> struct std::hash<DateOptions> {
    std::size_t operator()(const DateOptions& options) const noexcept { return options.hash(); }
};

namespace DateMath {

// MARK: - Days between

/// The days between two dates, split up every way the days-between page shows them.
struct Duration {
    Instant start = 0;        // start of the earlier day
    Instant end = 0;          // start of the later day
    Instant effectiveEnd = 0; // exclusive end of the counted days: `end`, or the day after when it counts
    bool reversed = false;    // the end day given lies before the start day given
    DateOptions options;
    std::int64_t totalDays = 0;
    std::int64_t years = 0; // calendar breakdown from `start` to `effectiveEnd`
    std::int64_t months = 0;
    std::int64_t days = 0;
    std::int64_t totalMonths = 0; // whole calendar months
    std::int64_t totalWeeks = 0;
    std::int64_t remainderDays = 0;
    std::int64_t workdays = 0;
    std::int64_t weekendDays = 0;
    std::vector<Holiday> excludedHolidays; // on workdays of the range, one per day key, by key
    std::int64_t elapsedSeconds = 0;       // real seconds, clock changes included

    /// 24-hour days.
    std::int64_t nominalSeconds() const { return totalDays * 86400; }
    /// A clock change lies inside the range.
    bool hasDSTShift() const { return nominalSeconds() != elapsedSeconds; }
    /// "1 year, 2 months, 3 days", "5 days", "0 days".
    std::string calendarPhrase() const;
    std::vector<ResultRow> rows() const;

    friend bool operator==(const Duration&, const Duration&) = default;
};

/// Never fails: the two dates are swapped when the end comes first.
Duration duration(Instant from, Instant to, const DateOptions& options);

/// The weekend days among the `days` days that begin with the day of `from`, at the same cost for any
/// number of days.
std::int64_t countWeekendDays(Instant from, std::int64_t days, const WeekendRule& rule,
                              const Calendar& calendar);

/// The holidays that take a workday away from the `days` days beginning with the day of `start`: one per
/// day key (the first listed), none on a weekend day, sorted by key. Malformed keys are skipped.
std::vector<Holiday> holidaysInRange(Instant start, std::int64_t days, const DateOptions& options);

// MARK: - Moving dates

/// The units a date moves by, in the order `shift` applies them. An enumeration cannot hold members in
/// C++: `Unit.allCases` is `allUnits`, `Unit(rawValue:)` is `unitFromRaw`, and `rawValue`, `id` and
/// `component` are functions of the unit.
enum class Unit { years, months, weeks, days, workdays, hours, minutes, seconds };

inline constexpr std::array<Unit, 8> allUnits{Unit::years,    Unit::months, Unit::weeks,   Unit::days,
                                              Unit::workdays, Unit::hours,  Unit::minutes, Unit::seconds};
/// "Years", "Months", "Weeks", "Days", "Workdays", "Hours", "Minutes", "Seconds": also the unit's id.
std::string_view rawValue(Unit unit);
inline std::string_view id(Unit unit) {
    return rawValue(unit);
}
/// Exactly one of the eight raw values, case-sensitive.
std::optional<Unit> unitFromRaw(std::string_view raw);
/// The calendar unit it moves by; none for workdays.
std::optional<Calendar::Unit> component(Unit unit);

/// One amount of one unit the user asked to move by.
struct Term {
    Uuid id;
    Unit unit = Unit::days;
    std::int64_t amount = 0; // may be negative or zero

    /// A term with a fresh random id.
    Term(Unit termUnit, std::int64_t termAmount) : id(Uuid::random()), unit(termUnit), amount(termAmount) {}
    Term(Uuid termId, Unit termUnit, std::int64_t termAmount)
        : id(termId), unit(termUnit), amount(termAmount) {}

    friend bool operator==(const Term&, const Term&) = default;
    std::size_t hash() const;
};

/// Where a date lands after the terms were added or subtracted.
struct ShiftResult {
    Instant base = 0;
    Instant result = 0;
    std::vector<Term> terms; // as passed in, zero amounts included
    bool subtracting = false;
    DateOptions options;
    std::int64_t daysMoved = 0;        // calendar days from the day of `base` to that of `result`
    std::optional<int> clampedFromDay; // the day of month a year or month step could not keep

    std::vector<ResultRow> rows() const;

    friend bool operator==(const ShiftResult&, const ShiftResult&) = default;
};

/// Applies the terms unit by unit, years first and seconds last, all terms of one unit as a single step.
/// A step the calendar cannot take, or whose summed amount does not fit in 64 bits, leaves the date where
/// it was. Never fails.
ShiftResult shift(Instant base, const std::vector<Term>& terms, bool subtracting, const DateOptions& options);

/// The date `count` workdays later (earlier for a negative count), at the same time of day: the same day a
/// walk of one day at a time would reach. The walk gives up after 10 × |count| + 3650 days (no workday may
/// exist at all) and at the end of the calendar, returning the day reached.
Instant addWorkdays(Instant date, std::int64_t count, const DateOptions& options);

/// Not a weekend day and no holiday's key is the day's key.
bool isWorkday(Instant date, const DateOptions& options);

// MARK: - Day facts and age

/// Everything the facts page tells about one calendar day.
struct DayFacts {
    Instant date = 0; // start of the day
    DateOptions options;
    int weekdayNumber = 1; // 1 = Sunday … 7 = Saturday
    std::string weekdayShort;
    std::string weekdayLong;
    int dayOfYear = 0;
    int daysRemainingInYear = 0;
    int isoWeek = 0;
    std::int64_t isoWeekYear = 0;
    int weekOfMonth = 0; // 0 … 5; days before the first Monday are week 0 when that week is short
    int quarter = 1;
    int daysInMonth = 0;
    bool isLeapYear = false;
    bool isWorkday = false;
    std::int64_t julianDay = 0;
    std::int64_t unixTime = 0; // of the start of the day
    std::int64_t daysFromToday = 0;

    std::vector<ResultRow> rows() const;

    friend bool operator==(const DayFacts&, const DayFacts&) = default;
};

/// Never fails: fields the calendar cannot give fall back to year 0, month 1, day 1, weekday 1.
DayFacts facts(Instant date, const DateOptions& options, Instant today);

/// An age in years, months and days, with totals and the next birthday.
struct AgeResult {
    Instant birth = 0;     // start of the birth day
    Instant reference = 0; // start of the day the age is taken on
    std::int64_t years = 0;
    std::int64_t months = 0;
    std::int64_t days = 0;
    std::int64_t totalDays = 0;
    std::int64_t totalWeeks = 0;
    std::int64_t totalMonths = 0;
    std::string bornOn;
    // All four set or all none.
    std::optional<Instant> nextBirthday; // on or after the reference day; 1 March stands for 29 February
    std::optional<std::int64_t> daysToNextBirthday;
    std::optional<std::string> nextBirthdayWeekday;
    std::optional<std::int64_t> turningAge;

    std::vector<ResultRow> rows() const;

    friend bool operator==(const AgeResult&, const AgeResult&) = default;
};

/// Never fails; a reference day before the birth gives negative counts.
AgeResult age(Instant birth, Instant on, const DateOptions& options);

// MARK: - Weekday finder and instant spans

/// The n-th day of the month that falls on the weekday (1 = Sunday … 7 = Saturday); a negative n counts
/// from the end (−1 is the last). None for a weekday or month out of range, n = 0, or too few such days.
/// The day is built as `CalendarKit::makeDate` builds it at 00:00:00.
std::optional<Instant> nthWeekday(std::int64_t n, int weekday, int month, std::int64_t year,
                                  const Calendar& calendar);

/// The starts of the next `count` days after the day of `after` that fall on the weekday; never the day
/// of `after` itself. Empty for a weekday out of range or a count below 1.
std::vector<Instant> upcomingWeekdays(int weekday, Instant after, std::int64_t count,
                                      const Calendar& calendar);

/// The time between two date-times in calendar units and in totals.
struct InstantSpan {
    Instant start = 0; // as passed in
    Instant end = 0;
    DateOptions options;
    std::int64_t totalSeconds = 0; // negative when `end` lies before `start`
    // From the earlier to the later date-time, largest unit first; never negative.
    std::int64_t years = 0;
    std::int64_t months = 0;
    std::int64_t days = 0;
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;

    bool reversed() const { return end < start; }
    std::vector<ResultRow> rows() const;

    friend bool operator==(const InstantSpan&, const InstantSpan&) = default;
};

/// Never fails; reversed date-times are measured from the earlier to the later.
InstantSpan span(Instant from, Instant to, const DateOptions& options);

} // namespace DateMath

template <> struct std::hash<DateMath::Term> {
    std::size_t operator()(const DateMath::Term& term) const noexcept { return term.hash(); }
};
