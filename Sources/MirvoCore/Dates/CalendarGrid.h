#pragma once

// The periods of the calendar page laid out as grids: weekday headings, a week, the weeks of a month,
// the totals of each month of a year, the heading of the period shown and the step to the next one,
// and the styled export tables built from the same grids.

#include "MirvoCore/Dates/DataTable.h"
#include "MirvoCore/Dates/DateMath.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

enum class CalendarScope { day, week, month, year };

namespace CalendarScopes {
inline constexpr std::array<CalendarScope, 4> allCases = {CalendarScope::day, CalendarScope::week,
                                                          CalendarScope::month, CalendarScope::year};
std::string_view rawValue(CalendarScope scope); // also its id
std::optional<CalendarScope> fromRaw(std::string_view raw);
std::string_view title(CalendarScope scope);
} // namespace CalendarScopes

struct DayCell {
    std::string key;
    Instant date = 0;
    int dayNumber = 1;
    int monthNumber = 1;
    bool inPeriod = false;
    bool isToday = false;
    bool isWeekend = false;
    std::optional<std::string> holidayName;

    const std::string& id() const { return key; }
    bool isWorkday() const { return !isWeekend && !holidayName; }
    friend bool operator==(const DayCell&, const DayCell&) = default;
};

struct WeekRow {
    int isoWeek = 1;
    std::vector<DayCell> days; // seven, Monday first

    std::string id() const { return days.empty() ? std::to_string(isoWeek) : days.front().key; }
    friend bool operator==(const WeekRow&, const WeekRow&) = default;
};

struct MonthSummary {
    int month = 1;
    std::int64_t year = 0;
    std::string name;
    int totalDays = 0;
    std::int64_t workdays = 0;
    std::int64_t weekendDays = 0;
    std::int64_t holidays = 0;
    std::string firstWeekday;
    std::string lastWeekday;

    int id() const { return month; }
    friend bool operator==(const MonthSummary&, const MonthSummary&) = default;
};

namespace CalendarGrid {

inline constexpr int weekRowsPerMonth = 6;
/// Every calendar of the application starts its weeks on Monday (weekday 2).
inline constexpr int applicationFirstWeekday = 2;

/// Seven names beginning with the first weekday (Monday in the application calendar).
std::vector<std::string> weekdayHeadings(const Calendar& calendar, bool shortNames);
std::vector<std::string> weekdayHeadings(int firstWeekday, bool shortNames);

/// The start of the first day of the week that contains the instant.
Instant startOfWeek(Instant instant, const Calendar& calendar);

WeekRow week(Instant containing, const DateOptions& options, Instant today);
/// Four to six rows of whole weeks; empty when the month cannot be built.
std::vector<WeekRow> month(Instant containing, const DateOptions& options, Instant today);
/// Exactly six entries: the month's rows, then absent ones.
std::vector<std::optional<WeekRow>> paddedMonth(Instant containing, const DateOptions& options,
                                                Instant today);

std::optional<MonthSummary> summary(int month, std::int64_t year, const DateOptions& options);
std::vector<MonthSummary> year(std::int64_t year, const DateOptions& options);

/// "Monday, 5 January 2026", "Week 2 · Mon, 05 Jan 2026 – Sun, 11 Jan 2026", "January 2026", "2026".
std::string title(CalendarScope scope, Instant anchor, const DateOptions& options);
/// The anchor moved by `by` days, weeks, months (day clamped) or years; unchanged when impossible.
Instant shift(Instant anchor, CalendarScope scope, std::int64_t by, const DateOptions& options);

/// The period on screen as a styled table; `marked` and `note` serve the month scope.
DataTable table(CalendarScope scope, Instant anchor, const DateOptions& options, Instant today,
                const std::set<std::string>& marked = {}, std::string_view note = {});
/// A whole year, three months side by side (21 columns, 32 body rows).
DataTable yearTable(std::int64_t year, const std::optional<std::string>& caption, const DateOptions& options,
                    Instant today);
/// The year's months with their totals and a total row.
DataTable yearSummaryTable(std::int64_t year, const DateOptions& options);

} // namespace CalendarGrid
