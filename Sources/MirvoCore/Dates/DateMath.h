#pragma once

// The day-based date calculations: days between two dates with their workdays, moving a date by
// spans and workdays, the facts of one day and ages, the weekday finder and the span between two
// date-times. All of them count local calendar days in the time zone the options name, so a day is
// one day whatever its length in hours.
//
// Counts are 64-bit. No sum or product here can wrap: amounts that cannot be applied leave the date
// where it was, and the workday stepping jumps over whole weeks, so any count returns at once.

#include "MirvoCore/Dates/CalendarConfig.h"
#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Dates/Zones.h"
#include "MirvoCore/Notes/Note.h" // Uuid
#include "MirvoCore/Numbers/ResultRow.h"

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

} // namespace DateMath
