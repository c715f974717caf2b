/*
 * Measures the span between two dates in whole local days and turns the measurements into labelled
 * rows. The options supply the calendar, the weekend rule and the holidays. `duration` first puts
 * the two days in order and counts them; the weekend and holiday counts then run over that same
 * start and day count, so the workdays follow by subtraction. The filled `Duration` keeps a copy
 * of its options, from which `rows` later takes the calendar and the weekend wording.
 */
#include "MirvoCore/Dates/DateMath.h"

#include "MirvoCore/Dates/DateMathSupport.h"
#include "MirvoCore/Dates/TimeMath.h"
#include "MirvoCore/Numbers/Numeric.h"

#include <algorithm>
#include <set>

using namespace DateMathSupport;
using Weight = ResultRow::Weight;

// MARK: - DateOptions

Calendar DateOptions::calendar() const {
    return CalendarKit::calendar(timeZone());
}

TimeZone DateOptions::timeZone() const {
    return TimeZone::namedOrSystem(timeZoneIdentifier);
}

// Mixes in the same four fields that equality compares, so a field added to the struct belongs
// here too. The mixing depends on order, as equality does: the same holidays listed in another
// order make different options.
std::size_t DateOptions::hash() const {
    auto combine = [](std::size_t& seed, std::size_t value) {
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    std::size_t seed = std::hash<bool>{}(includeEndDate);
    combine(seed, weekendRule.hash());
    combine(seed, holidays.size());
    for (const Holiday& holiday : holidays) {
        combine(seed, holiday.hash());
    }
    combine(seed, std::hash<std::string>{}(timeZoneIdentifier));
    return seed;
}

namespace DateMath {

// MARK: - Days between

Duration duration(Instant from, Instant to, const DateOptions& options) {
    const Calendar calendar = options.calendar();
    // Cutting both instants to the start of their day drops the time of day: 23:00 to 01:00 the
    // next morning counts as one day, not as zero.
    const Instant a = CalendarKit::startOfDay(from, calendar);
    const Instant b = CalendarKit::startOfDay(to, calendar);

    Duration d;
    d.reversed = b < a;
    d.start = std::min(a, b);
    d.end = std::max(a, b);
    d.effectiveEnd = d.end;
    if (options.includeEndDate) {
        // Moves by a calendar day, not by 86400 seconds, so the end stays on a day boundary across
        // a clock change. One date given twice then counts 1 day instead of 0. If the calendar
        // cannot go further, the end day stays uncounted.
        d.effectiveEnd = calendar.adding(Calendar::Unit::day, 1, d.end).value_or(d.end);
    }
    d.options = options;
    d.totalDays = CalendarKit::dayCount(d.start, d.effectiveEnd, calendar);

    using CalendarUnit = Calendar::Unit;
    // A failed measurement comes back as one zero per unit, so the three indexes below still
    // exist.
    const auto breakdown = difference(calendar, d.start, d.effectiveEnd,
                                      {CalendarUnit::year, CalendarUnit::month, CalendarUnit::day});
    d.years = breakdown[0];
    d.months = breakdown[1];
    d.days = breakdown[2];
    // Measured with months as the sole unit, so years are folded in: 1 year and 2 months give 14
    // here.
    d.totalMonths = difference(calendar, d.start, d.effectiveEnd, {CalendarUnit::month})[0];

    d.weekendDays = countWeekendDays(d.start, d.totalDays, options.weekendRule, calendar);
    d.excludedHolidays = holidaysInRange(d.start, d.totalDays, options);
    // The holiday list already leaves out weekend days and repeated keys, so a holiday on a
    // weekend is not subtracted a second time.
    d.workdays = d.totalDays - d.weekendDays - static_cast<std::int64_t>(d.excludedHolidays.size());
    // Taken from the instants, not from the day count, so a day of 23 hours adds 82800 seconds.
    // The difference from `nominalSeconds` is what reveals a clock change.
    d.elapsedSeconds = roundedSeconds(d.effectiveEnd - d.start);
    d.totalWeeks = d.totalDays / 7;
    d.remainderDays = d.totalDays % 7;
    return d;
}

std::int64_t countWeekendDays(Instant from, std::int64_t days, const WeekendRule& rule,
                              const Calendar& calendar) {
    std::int64_t perWeek = 0;
    for (int weekday = 1; weekday <= 7; ++weekday) {
        perWeek += rule.isWeekend(weekday) ? 1 : 0;
    }
    if (days < 1 || perWeek == 0) {
        return 0;
    }
    // Whole weeks hold every weekday once; only the days past the last whole week are looked at.
    std::int64_t count = days / 7 * perWeek;
    // Day j of the range has weekday (j + first - 1) % 7 + 1, which wraps 7 back to 1. Ten days
    // from a Friday (6) with a Saturday and Sunday weekend: one whole week gives 2, the three days
    // left are 6, 7 and 1 and give 2 more, so 4.
    const int first = CalendarKit::weekday(from, calendar);
    for (std::int64_t j = 0; j < days % 7; ++j) {
        count += rule.isWeekend((j + first - 1) % 7 + 1) ? 1 : 0;
    }
    return count;
}

std::vector<Holiday> holidaysInRange(Instant start, std::int64_t days, const DateOptions& options) {
    if (days < 1 || options.holidays.empty()) {
        return {};
    }
    const Calendar calendar = options.calendar();
    // The first day after the range; it is excluded by the comparison below.
    const auto end = calendar.adding(Calendar::Unit::day, days, start);
    if (!end) {
        return {};
    }
    // Compared as local day numbers: the same as comparing the starts of the days, and one calendar
    // reading per holiday.
    const auto first = calendar.fields(start);
    const auto last = calendar.fields(*end);
    if (!first || !last) {
        return {};
    }
    // Holds views into the keys of `options.holidays`, which must stay unchanged while the loop
    // runs. A key is entered once its holiday is kept; repeats of a rejected key are simply
    // rejected again.
    std::set<std::string_view> taken;
    std::vector<Holiday> kept;
    for (const Holiday& holiday : options.holidays) {
        if (taken.count(holiday.key) > 0) {
            continue;
        }
        // A key in the calendar's own form is read without asking the calendar; any other goes through
        // its lenient parsing (which reads "-005-03-01" as year 5, so negative years take that road too).
        std::optional<std::int64_t> day =
            holiday.key.starts_with('-') ? std::nullopt : dayNumberOfKey(holiday.key);
        if (!day) {
            const auto parsed = CalendarKit::date(holiday.key, calendar);
            const auto fields = parsed ? calendar.fields(*parsed) : std::nullopt;
            day = fields ? std::optional(fields->dayNumber) : std::nullopt;
        }
        // The range is half open: with a first day number of 100 and 3 days, 100 to 102 pass and
        // 103 does not.
        if (!day || *day < first->dayNumber || *day >= last->dayNumber ||
            options.weekendRule.isWeekend(weekdayOfDayNumber(*day))) {
            continue;
        }
        taken.insert(holiday.key);
        kept.push_back(holiday);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Holiday& x, const Holiday& y) { return x.key < y.key; });
    return kept;
}

std::string Duration::calendarPhrase() const {
    std::vector<std::string> parts;
    if (years != 0) {
        parts.push_back(counted(plain(years), years, "year"));
    }
    if (months != 0) {
        parts.push_back(counted(plain(months), months, "month"));
    }
    // Zero parts are left out, but days step in when nothing else is there, so the phrase is never
    // empty: 1, 0, 3 gives "1 year, 3 days" and 0, 0, 0 gives "0 days".
    if (days != 0 || parts.empty()) {
        parts.push_back(counted(plain(days), days, "day"));
    }
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty()) {
            text += ", ";
        }
        text += part;
    }
    return text;
}

std::vector<ResultRow> Duration::rows() const {
    const Calendar calendar = options.calendar();
    std::vector<ResultRow> rows;
    rows.emplace_back("Total days", Num::integer(totalDays),
                      options.includeEndDate ? "end date included" : "end date not included",
                      Weight::headline);
    rows.emplace_back("Calendar breakdown", calendarPhrase(), std::nullopt, Weight::headline);

    std::string workdayNote = "weekend: " + options.weekendRule.summary();
    if (!excludedHolidays.empty()) {
        const auto count = static_cast<std::int64_t>(excludedHolidays.size());
        workdayNote += ", " + counted(plain(count), count, "holiday") + " excluded";
    }
    rows.emplace_back("Workdays", Num::integer(workdays), std::move(workdayNote), Weight::headline);
    rows.emplace_back("From", CalendarKit::longDate(start, calendar));
    rows.emplace_back("To", CalendarKit::longDate(end, calendar));
    rows.emplace_back("Weeks and days", counted(Num::integer(totalWeeks), totalWeeks, "week") + " " +
                                            counted(plain(remainderDays), remainderDays, "day"));
    // The same days as a fraction: 10 days read "1 week 3 days" in the row above and come to
    // 1.4286 here.
    rows.emplace_back("Total weeks", decimalQuotient(totalDays, 7, 4));
    rows.emplace_back("Total months", Num::integer(totalMonths), "whole calendar months");
    rows.emplace_back("Weekend days", Num::integer(weekendDays));
    if (!excludedHolidays.empty()) {
        std::string names;
        for (const Holiday& holiday : excludedHolidays) {
            if (!names.empty()) {
                names += ", ";
            }
            names += holiday.name;
        }
        const auto count = static_cast<std::int64_t>(excludedHolidays.size());
        rows.emplace_back("Holidays in range", std::move(names),
                          counted(plain(count), count, "working day") + " removed");
    }
    // Nominal 24-hour days: the calendar's range keeps these far inside 64 bits.
    rows.emplace_back("Hours", Num::integer(totalDays * 24), std::nullopt, Weight::detail);
    rows.emplace_back("Minutes", Num::integer(totalDays * 1440), std::nullopt, Weight::detail);
    rows.emplace_back("Seconds", Num::integer(nominalSeconds()), std::nullopt, Weight::detail);
    // Two days that include one of 23 hours last 169200 seconds against a nominal 172800, a shift
    // of -3600. The sign is written separately, so `hms` is handed the magnitude 3600.
    if (const std::int64_t shift = elapsedSeconds - nominalSeconds(); shift != 0) {
        rows.emplace_back(
            "Daylight-saving shift", (shift > 0 ? "+" : "\u2212") + TimeMath::hms(shift > 0 ? shift : -shift),
            "real elapsed time is " + TimeMath::dhms(elapsedSeconds) + " in " + options.timeZoneIdentifier,
            Weight::detail);
    }
    // `start` and `end` were swapped into order by `duration`, so this row alone tells that the
    // dates were given the other way round.
    if (reversed) {
        rows.emplace_back("Direction", "End date is before start date", "counts are shown as magnitudes",
                          Weight::detail);
    }
    return rows;
}

} // namespace DateMath
