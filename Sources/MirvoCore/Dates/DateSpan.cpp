// The weekday finder and the span between two date-times.

#include "MirvoCore/Dates/Civil.h"
#include "MirvoCore/Dates/DateMath.h"
#include "MirvoCore/Dates/DateMathSupport.h"
#include "MirvoCore/Dates/TimeMath.h"

#include <limits>

using namespace DateMathSupport;
using Weight = ResultRow::Weight;

namespace DateMath {

// MARK: - Weekday finder

std::optional<Instant> nthWeekday(std::int64_t n, int weekday, int month, std::int64_t year,
                                  const Calendar& calendar) {
    // Years this far out lie beyond the calendar anyway; refusing them keeps the day arithmetic exact.
    if (month < 1 || month > 12 || weekday < 1 || weekday > 7 || n == 0 || year > 100'000'000 ||
        year < -100'000'000) {
        // Counting starts at 1 from the front or -1 from the back, so an n of 0 names no day and
        // is refused with the bad months and weekdays.
        return std::nullopt;
    }
    std::vector<Instant> kept;
    // The weekday test runs on plain day numbers, which step by one through the month; the
    // calendar is asked only for the four or five days that match.
    const std::int64_t first = Civil::dayNumber(year, month, 1);
    const int length = Civil::daysInMonth(month, year);
    for (int day = 1; day <= length; ++day) {
        if (weekdayOfDayNumber(first + day - 1) != weekday) {
            continue;
        }
        // A day the calendar cannot form at midnight values is left out of the list, so n counts
        // only the days that could be formed.
        if (const auto moment = CalendarKit::makeDate(day, month, year, 0, 0, 0, calendar)) {
            kept.push_back(*moment);
        }
    }
    const auto count = static_cast<std::int64_t>(kept.size());
    if (n > 0 && n <= count) {
        return kept[static_cast<std::size_t>(n - 1)];
    }
    if (n < 0 && n >= -count) {
        // A negative n counts back from the end: with four days kept, -1 reads index 3 and -4
        // reads index 0.
        return kept[static_cast<std::size_t>(count + n)];
    }
    // Asking for the fifth such weekday in a month that has four ends here, as does -5.
    return std::nullopt;
}

std::vector<Instant> upcomingWeekdays(int weekday, Instant after, std::int64_t count,
                                      const Calendar& calendar) {
    // Each early return gives what has been gathered so far, so a caller can get fewer days than
    // it asked for, or none.
    std::vector<Instant> days;
    if (weekday < 1 || weekday > 7 || count < 1) {
        return days;
    }
    // The first such day lies within a week; every later one a week after the one before.
    Instant running = CalendarKit::startOfDay(after, calendar);
    // The day moves on before it is tested, so the day of `after` itself is not returned. If that
    // day already has the wanted weekday, the seventh step finds the one a week later.
    bool found = false;
    for (int step = 0; step < 7 && !found; ++step) {
        const auto next = calendar.adding(Calendar::Unit::day, 1, running);
        if (!next) {
            return days;
        }
        running = *next;
        found = CalendarKit::weekday(running, calendar) == weekday;
    }
    if (!found) {
        return days;
    }
    // Only the stored copy is taken to the start of its day; `running` stays as the calendar gave
    // it and remains the base for the next step.
    days.push_back(CalendarKit::startOfDay(running, calendar));
    while (static_cast<std::int64_t>(days.size()) < count) {
        const auto next = calendar.adding(Calendar::Unit::day, 7, running);
        if (!next) {
            // Where the calendar can go no further, the shorter list is still returned.
            break;
        }
        running = *next;
        days.push_back(CalendarKit::startOfDay(running, calendar));
    }
    return days;
}

// MARK: - Instant spans

InstantSpan span(Instant from, Instant to, const DateOptions& options) {
    using CalendarUnit = Calendar::Unit;
    const Calendar calendar = options.calendar();
    // The breakdown is taken from the earlier to the later moment, so its parts describe a forward
    // span whichever way round the arguments come. Swapping `from` and `to` leaves years to
    // seconds unchanged.
    const Instant low = to < from ? to : from;
    const Instant high = to < from ? from : to;
    // The parts are read back below by position, so the order of this unit list and the indices 0
    // to 5 must change together.
    const auto parts = difference(calendar, low, high,
                                  {CalendarUnit::year, CalendarUnit::month, CalendarUnit::day,
                                   CalendarUnit::hour, CalendarUnit::minute, CalendarUnit::second});
    InstantSpan result;
    result.start = from;
    result.end = to;
    result.options = options;
    // The total keeps the sign of the caller's order, unlike the parts.
    result.totalSeconds = roundedSeconds(to - from);
    result.years = parts[0];
    result.months = parts[1];
    result.days = parts[2];
    result.hours = parts[3];
    result.minutes = parts[4];
    result.seconds = parts[5];
    return result;
}

std::vector<ResultRow> InstantSpan::rows() const {
    const Calendar calendar = options.calendar();
    // `totalSeconds` never holds the most negative count (see roundedSeconds), so it has a magnitude.
    const std::int64_t t = totalSeconds < 0 ? -totalSeconds : totalSeconds;
    // Zero years, months and days are left out, while hours, minutes and seconds are written even
    // when zero. Two months, five hours, seven minutes and three seconds give "2mo 5h 07m 03s".
    std::string duration;
    if (years != 0) {
        duration += plain(years) + "y ";
    }
    if (months != 0) {
        duration += plain(months) + "mo ";
    }
    if (days != 0) {
        duration += plain(days) + "d ";
    }
    duration +=
        plain(hours) + "h " + DateText::padded(minutes, 2) + "m " + DateText::padded(seconds, 2) + "s";

    std::vector<ResultRow> rows;
    rows.emplace_back("Duration", std::move(duration), std::nullopt, Weight::headline);
    // This row and the totals below work from elapsed seconds, the row above from calendar parts.
    // They can differ: midnight to midnight over a day of 23 hours is one calendar day, but 82800
    // seconds and so 23 total hours.
    rows.emplace_back("Days, hours, minutes", TimeMath::dhms(t), std::nullopt, Weight::headline);
    rows.emplace_back("From", CalendarKit::fullDateTime(start, calendar));
    rows.emplace_back("To", CalendarKit::fullDateTime(end, calendar));
    rows.emplace_back("Total hours", decimalQuotient(t, 3600, 4));
    rows.emplace_back("Total minutes", decimalQuotient(t, 60, 2));
    rows.emplace_back("Total seconds", Num::integer(t));
    rows.emplace_back("Total days", decimalQuotient(t, 86400, 6), std::nullopt, Weight::detail);
    rows.emplace_back("Total weeks", decimalQuotient(t, 604800, 6), std::nullopt, Weight::detail);
    // The other figures are magnitudes, so a span that runs backwards needs this row to say so.
    if (reversed()) {
        rows.emplace_back("Direction", "The end is before the start", std::nullopt, Weight::detail);
    }
    return rows;
}

} // namespace DateMath
