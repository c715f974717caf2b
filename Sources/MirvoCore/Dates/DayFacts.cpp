// The facts of one calendar day, and ages.

#include "MirvoCore/Dates/Civil.h"
#include "MirvoCore/Dates/DateMath.h"
#include "MirvoCore/Dates/DateMathSupport.h"
#include "MirvoCore/Numbers/Numeric.h"

#include <cmath>

using namespace DateMathSupport;
using Weight = ResultRow::Weight;

namespace DateMath {

namespace {

std::string yesNo(bool value) {
    return value ? "Yes" : "No";
}

// The name tables are read by weekday number from 1 to 7, so their slot 0 is not used here. A
// number outside that range gives an empty text, not a read past the array.
std::string entry(const std::array<std::string_view, 8>& names, int weekday) {
    return weekday >= 1 && weekday <= 7 ? std::string(names[static_cast<std::size_t>(weekday)])
                                        : std::string();
}

} // namespace

// MARK: - Day facts

DayFacts facts(Instant date, const DateOptions& options, Instant today) {
    const Calendar calendar = options.calendar();
    DayFacts facts;
    // The rest of the method reads this start of day and not `date`, so two moments of one local
    // day give the same facts.
    facts.date = CalendarKit::startOfDay(date, calendar);
    facts.options = options;
    const auto f = calendar.fields(facts.date);
    const std::int64_t y = f ? f->year : 0;
    const int m = f ? f->month : 1;
    const int day = f ? f->day : 1;
    const int w = f ? f->weekday : 1;

    facts.weekdayNumber = w;
    facts.dayOfYear = f ? f->dayOfYear : 0;
    facts.isLeapYear = CalendarKit::isLeapYear(y);
    // The day itself is not counted as remaining: day 60 of a leap year leaves 366 - 60 = 306.
    facts.daysRemainingInYear = 365 + (facts.isLeapYear ? 1 : 0) - facts.dayOfYear;

    // Fliegel and Van Flandern, every division truncating.
    const std::int64_t a = (14 - m) / 12;
    // `a` is 1 in January and February and 0 otherwise, so the year is counted from March and the
    // leap day falls at its end. For 1 January 2000, `a` is 1, the year 6799 and the month 10, and
    // the sum is 1 + 306 + 2481635 + 1699 - 67 + 16 - 32045 = 2451545.
    const std::int64_t julianYear = y + 4800 - a;
    const std::int64_t julianMonth = m + 12 * a - 3;
    facts.julianDay = day + (153 * julianMonth + 2) / 5 + 365 * julianYear + julianYear / 4 -
                      julianYear / 100 + julianYear / 400 - 32045;

    facts.weekdayShort = entry(CalendarKit::weekdayShort(), w);
    facts.weekdayLong = entry(CalendarKit::weekdayLong(), w);
    facts.isoWeek = f ? f->weekOfYear : 0;
    // The ISO week's year is kept apart from the calendar year because the days around 1 January
    // can belong to a week of the neighbouring year.
    facts.isoWeekYear = f ? f->yearForWeekOfYear : y;
    if (f) {
        // Position of the month's first day in a week from Monday (0) to Sunday (6); the first week
        // counts as week 1 only when it holds at least four days of the month.
        const int firstWeekday = ((w - 1 - (day - 1)) % 7 + 7) % 7 + 1;
        // Weekdays run from Sunday (1) to Saturday (7), so adding 5 modulo 7 turns Monday into 0
        // and Sunday into 6. If the 15th is a Wednesday (4), the first is one too, and `s` is 2.
        const int s = (firstWeekday + 5) % 7;
        // With `s` at 2 the 15th gives 16 / 7 = 2, plus 1 because the first week holds five days:
        // week 3. A month that starts on a Friday has `s` at 4 and only three days in its first
        // week, so its first day is in week 0.
        facts.weekOfMonth = (day + s - 1) / 7 + (7 - s >= 4 ? 1 : 0);
    }
    facts.quarter = (m - 1) / 3 + 1;
    facts.daysInMonth = CalendarKit::daysInMonth(m, y);
    facts.isWorkday = isWorkday(facts.date, options);
    // Converting an infinite or undefined number to an integer has no defined result in C++, so
    // such a date gives 0 instead.
    facts.unixTime = std::isfinite(facts.date) ? static_cast<std::int64_t>(std::trunc(facts.date)) : 0;
    // Counted from today to the date, so a positive number lies ahead and a negative one behind;
    // `rows` picks its wording by this sign.
    facts.daysFromToday = CalendarKit::dayCount(today, facts.date, calendar);
    return facts;
}

std::vector<ResultRow> DayFacts::rows() const {
    // Built from the options stored with the facts, so the long date is written in the same
    // calendar the facts were worked out in.
    const Calendar calendar = options.calendar();
    std::vector<ResultRow> rows;
    rows.emplace_back("Day of week", weekdayLong, weekdayShort, Weight::headline);
    rows.emplace_back("Date", CalendarKit::longDate(date, calendar), std::nullopt, Weight::headline);
    rows.emplace_back("Working day", yesNo(isWorkday), "weekend: " + options.weekendRule.summary(),
                      Weight::headline);
    rows.emplace_back("Day of year", plain(dayOfYear) + " of " + (isLeapYear ? "366" : "365"),
                      counted(plain(daysRemainingInYear), daysRemainingInYear, "day") + " left in the year");
    rows.emplace_back("ISO week", "Week " + plain(isoWeek) + " of " + plain(isoWeekYear),
                      "ISO-8601, weeks start Monday");
    rows.emplace_back("Week of month", plain(weekOfMonth));
    rows.emplace_back("Quarter", "Q" + plain(quarter));
    rows.emplace_back("Days in month", plain(daysInMonth));
    rows.emplace_back("Leap year", yesNo(isLeapYear));
    std::string relative = "Today";
    if (daysFromToday > 0) {
        relative = "in " + counted(Num::integer(daysFromToday), daysFromToday, "day");
    } else if (daysFromToday < 0) {
        // The day difference is bounded by the calendar's range, so its magnitude fits.
        relative = counted(Num::integer(-daysFromToday), daysFromToday, "day") + " ago";
    }
    rows.emplace_back("Relative to today", std::move(relative));
    rows.emplace_back("Unix timestamp", plain(unixTime), "seconds at local midnight", Weight::detail);
    rows.emplace_back("Julian day number", Num::integer(julianDay), std::nullopt, Weight::detail);
    return rows;
}

// MARK: - Age

namespace {

// The first day after `after` that falls on the birthday: where the year lacks the day (29 February),
// the next day that exists (1 March) stands for it.
std::optional<Civil::Date> nextBirthdayAfter(std::int64_t after, int month, int day) {
    // Two years are enough to search: either this year's birthday is still ahead, or next year's
    // is, which is later than any day of this year.
    const Civil::Date from = Civil::date(after);
    for (std::int64_t year = from.year; year <= from.year + 1; ++year) {
        std::int64_t candidate = 0;
        if (day <= Civil::daysInMonth(month, year)) {
            candidate = Civil::dayNumber(year, month, day);
        } else {
            // The month's last day plus one is the day that stands in. For a birth on 29 February,
            // 2023 gives 28 February plus one, 1 March.
            candidate = Civil::dayNumber(year, month, Civil::daysInMonth(month, year)) + 1;
        }
        // The comparison is strict, so a birthday that falls on `after` itself is passed over.
        // `age` allows for this by searching from the day before.
        if (candidate > after) {
            return Civil::date(candidate);
        }
    }
    return std::nullopt;
}

} // namespace

// Both moments are first reduced to the start of their local day, so the time of birth has no
// effect on the age. The plain counts are filled in before the birthday search, and a search that
// fails still returns them.
AgeResult age(Instant birth, Instant on, const DateOptions& options) {
    using CalendarUnit = Calendar::Unit;
    const Calendar calendar = options.calendar();
    AgeResult result;
    result.birth = CalendarKit::startOfDay(birth, calendar);
    result.reference = CalendarKit::startOfDay(on, calendar);
    const auto breakdown = difference(calendar, result.birth, result.reference,
                                      {CalendarUnit::year, CalendarUnit::month, CalendarUnit::day});
    result.years = breakdown[0];
    result.months = breakdown[1];
    result.days = breakdown[2];
    result.totalDays = CalendarKit::dayCount(result.birth, result.reference, calendar);
    // Asked for in months alone, so that the years are folded in: 2 years and 3 months give 27.
    result.totalMonths = difference(calendar, result.birth, result.reference, {CalendarUnit::month})[0];
    result.totalWeeks = result.totalDays / 7;
    result.bornOn = std::string(CalendarKit::longWeekday(result.birth, calendar));

    const auto born = calendar.fields(result.birth);
    // The search begins one day before the reference, so that a birthday on the reference day
    // itself is found, 0 days away. Where the calendar has no day before, the reference day is
    // used.
    const Instant dayBefore =
        calendar.adding(CalendarUnit::day, -1, result.reference).value_or(result.reference);
    const auto searchFrom = calendar.fields(dayBefore);
    if (!born || !searchFrom) {
        // The birthday fields stay unset on this return and the next one, and `rows` then leaves
        // its birthday row out.
        return result;
    }
    const auto next = nextBirthdayAfter(searchFrom->dayNumber, born->month, born->day);
    // The day is formed at noon and then taken to its start, because a clock change can skip
    // midnight but leaves noon in place.
    const auto noon = next ? calendar.date(next->year, next->month, next->day, 12) : std::nullopt;
    const auto start = noon ? calendar.startOfDay(*noon) : std::nullopt;
    if (!start) {
        return result;
    }
    result.nextBirthday = *start;
    result.daysToNextBirthday = CalendarKit::dayCount(result.reference, *start, calendar);
    result.nextBirthdayWeekday = std::string(CalendarKit::longWeekday(*start, calendar));
    // Measured at the birthday and not at the reference day. On the birthday itself it equals
    // `years`; before it, it is one more.
    result.turningAge = difference(calendar, result.birth, *start, {CalendarUnit::year})[0];
    return result;
}

std::vector<ResultRow> AgeResult::rows() const {
    std::vector<ResultRow> rows;
    // The words stay plural for every count.
    rows.emplace_back("Age", plain(years) + " years, " + plain(months) + " months, " + plain(days) + " days",
                      std::nullopt, Weight::headline);
    rows.emplace_back("Born on a", bornOn, std::nullopt, Weight::headline);
    // `age` sets these four together or not at all.
    if (nextBirthday && daysToNextBirthday && nextBirthdayWeekday && turningAge) {
        const std::int64_t away = *daysToNextBirthday;
        rows.emplace_back("Next birthday",
                          away == 0 ? "Today \U0001F389" : "in " + counted(Num::integer(away), away, "day"),
                          "turning " + plain(*turningAge) + ", on a " + *nextBirthdayWeekday,
                          Weight::headline);
    }
    rows.emplace_back("Total days lived", Num::integer(totalDays));
    rows.emplace_back("Total weeks", Num::integer(totalWeeks));
    rows.emplace_back("Total months", Num::integer(totalMonths));
    // Each calendar day counts as 24 hours here, whatever clock changes fell within the life.
    rows.emplace_back("Total hours", Num::integer(totalDays * 24), std::nullopt, Weight::detail);
    return rows;
}

} // namespace DateMath
