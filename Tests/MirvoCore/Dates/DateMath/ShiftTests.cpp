/*
 * Checks how DateMath moves a date by signed amounts of mixed units and how it steps over
 * workdays. Shift cases run from terms through DateMath::shift to a landing day, and then to the
 * rows a reader sees. Workday cases call addWorkdays directly and compare it with fixed dates or
 * with walkWorkdays, a slow day-by-day reference. Days are compared as keys read in the options'
 * own calendar, so the zone given to the options also decides what is expected. Where whole
 * Instants are compared, the time of day has to match too.
 */
#include "DateMathTestSupport.h"

#include <limits>
#include <set>

using DateMath::Term;
using DateMath::Unit;
using Weight = ResultRow::Weight;

namespace {

// The two ends of the 64-bit range reach different failures: int64Max overflows when a second term
// is added, while int64Min has no positive counterpart and cannot be negated.
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

// Reads the day in the options' zone. The same instant can have another key in another zone, so
// base and result must both go through the same options.
std::string dayOf(Instant instant, const DateOptions& options) {
    return CalendarKit::dayKey(instant, options.calendar());
}

// The workday stepping as a plain walk of one calendar day at a time, to hold the fast one against.
Instant walkWorkdays(Instant date, std::int64_t count, const DateOptions& options) {
    // A count of zero returns the date untouched, even on a weekend or holiday.
    if (count == 0) {
        return date;
    }
    const Calendar calendar = options.calendar();
    // A set, so a holiday given twice takes away one workday. Keys are compared as text: one that
    // is not in the form dayKey writes matches no day.
    std::set<std::string> keys;
    for (const auto& holiday : options.holidays) {
        keys.insert(holiday.key);
    }
    const std::int64_t direction = count > 0 ? 1 : -1;
    // Negating the smallest 64-bit value would overflow, so callers must keep away from it; the
    // tests here pass small counts.
    std::int64_t left = count > 0 ? count : -count;
    // Bounds the walk when few or no days qualify. A count of 1 allows 3660 calendar days, a count
    // of 2 allows 3670. Expected dates in the tests below rest on this formula.
    const std::int64_t limit = 10 * left + 3650;
    std::int64_t steps = 0;
    Instant current = date;
    while (left > 0) {
        if (steps >= limit) {
            break;
        }
        // Stepping through the calendar instead of adding 86400 seconds keeps the local time
        // across clock changes. No next day means the calendar has ended, and the walk stays on
        // the last day reached.
        const auto next = calendar.adding(Calendar::Unit::day, direction, current);
        if (!next) {
            break;
        }
        current = *next;
        ++steps;
        // The test comes after the step, so the starting day is never counted. Friday + 1 with a
        // Saturday and Sunday weekend passes both days without lowering the count and ends on
        // Monday.
        if (!options.weekendRule.isWeekend(CalendarKit::weekday(current, calendar)) &&
            keys.count(CalendarKit::dayKey(current, calendar)) == 0) {
            --left;
        }
    }
    return current;
}

} // namespace

// The names stand in the order of allUnits and must have an entry for each of its units, because
// the loop takes its length from there. Parsing is exact: neither lower case, a singular nor an
// empty text is accepted.
TEST(DateMathShift, UnitsAndTheirRawValues) {
    const char* names[] = {"Years", "Months", "Weeks", "Days", "Workdays", "Hours", "Minutes", "Seconds"};
    for (std::size_t i = 0; i < DateMath::allUnits.size(); ++i) {
        EXPECT_EQ(DateMath::rawValue(DateMath::allUnits[i]), names[i]);
        EXPECT_EQ(DateMath::unitFromRaw(names[i]), DateMath::allUnits[i]);
    }
    EXPECT_EQ(DateMath::unitFromRaw("days"), std::nullopt);
    EXPECT_EQ(DateMath::unitFromRaw("Day"), std::nullopt);
    EXPECT_EQ(DateMath::unitFromRaw(""), std::nullopt);
    // Workdays have no calendar component, since their length depends on the weekend rule and the
    // holidays.
    EXPECT_EQ(DateMath::component(Unit::workdays), std::nullopt);
    EXPECT_EQ(DateMath::component(Unit::weeks), Calendar::Unit::week);

    const Term a(Unit::days, 3);
    const Term b(Unit::days, 3);
    EXPECT_NE(a, b); // each term has its own id
    // Equality covers id, unit and amount together, so a rebuilt term is equal only when all three
    // agree, and equal terms must hash alike.
    EXPECT_EQ(a, Term(a.id, Unit::days, 3));
    EXPECT_EQ(std::hash<Term>{}(a), std::hash<Term>{}(Term(a.id, Unit::days, 3)));
    EXPECT_NE(a, Term(a.id, Unit::days, 4));
}

// Units are applied from the largest to the smallest, and the order shows in the result: 29
// February 2024 plus a year clamps to 28 February 2025, then a month gives 28 March. With the
// month first it would be 29 March 2025 and nothing would clamp.
TEST(DateMathShift, LandingDayAndClamping) {
    struct Case {
        int year, month, day;
        std::vector<std::pair<Unit, std::int64_t>> terms;
        bool subtracting;
        const char* result;
        // Signed, so a subtraction that lands earlier is negative: 31 March back to 28 February
        // 2025 is -31.
        std::int64_t daysMoved;
        // The day of the month that was lost, such as 31 when 31 January becomes 28 February;
        // empty when no step clamped.
        std::optional<int> clampedFrom;
    } cases[] = {
        {2025, 1, 31, {{Unit::months, 1}}, false, "2025-02-28", 28, 31},
        {2024, 1, 31, {{Unit::months, 1}}, false, "2024-02-29", 29, 31},
        {2025, 1, 15, {{Unit::months, 1}}, false, "2025-02-15", 31, std::nullopt},
        {2024, 2, 29, {{Unit::years, 1}}, false, "2025-02-28", 365, 29},
        // Years before months, whatever order the terms come in.
        {2024, 2, 29, {{Unit::months, 1}, {Unit::years, 1}}, false, "2025-03-28", 393, 29},
        {2025, 3, 31, {{Unit::months, 1}}, true, "2025-02-28", -31, 31},
        // One unit's terms are one step: 31 January + 2 months, not + 1 month twice.
        {2025, 1, 31, {{Unit::months, 1}, {Unit::months, 1}}, false, "2025-03-31", 59, std::nullopt},
        // Years first, then the month step clamps.
        {2025, 1, 31, {{Unit::months, 1}, {Unit::years, 1}}, false, "2026-02-28", 393, 31},
        {2026, 3, 5, {{Unit::weeks, 2}, {Unit::days, -3}}, false, "2026-03-16", 11, std::nullopt},
        {2026, 3, 5, {{Unit::days, 1}, {Unit::days, -1}}, false, "2026-03-05", 0, std::nullopt},
        {2026,
         3,
         5,
         {{Unit::hours, 36}, {Unit::minutes, -60}, {Unit::seconds, 3600}},
         false,
         "2026-03-06",
         1,
         std::nullopt},
        {2026, 3, 5, {}, false, "2026-03-05", 0, std::nullopt},
        {2026, 3, 5, {{Unit::years, 0}, {Unit::workdays, 0}}, true, "2026-03-05", 0, std::nullopt},
        // Days before workdays: Friday + 1 day is a Saturday, then 3 workdays.
        {2026, 3, 6, {{Unit::workdays, 3}, {Unit::days, 1}}, false, "2026-03-11", 5, std::nullopt},
    };
    // Berlin changes its clocks on 30 March 2025, so 31 January to 31 March is an hour short of 59
    // full days. The expected 59 therefore needs a count of calendar days, not elapsed seconds
    // divided by 86400.
    const DateOptions options = optionsIn("Europe/Berlin");
    for (const auto& c : cases) {
        // Each term built here gets an id of its own, so this one vector has to serve both the
        // call and the later comparison.
        std::vector<Term> terms;
        for (const auto& [unit, amount] : c.terms) {
            terms.emplace_back(unit, amount);
        }
        const Instant base = localInstant(options, c.year, c.month, c.day);
        const auto shifted = DateMath::shift(base, terms, c.subtracting, options);
        SCOPED_TRACE(dayOf(base, options) + " → " + c.result);
        EXPECT_EQ(dayOf(shifted.result, options), c.result);
        EXPECT_EQ(shifted.daysMoved, c.daysMoved);
        EXPECT_EQ(shifted.clampedFromDay, c.clampedFrom);
        EXPECT_EQ(shifted.base, base);
        // Terms compare by id as well, so the result must carry the given terms in their given
        // order, although amounts of one unit are summed for the calculation.
        EXPECT_EQ(shifted.terms, terms);
        EXPECT_EQ(shifted.subtracting, c.subtracting);
    }
}

// Follows one shift into its text. 31 January + 1 month clamps to 28 February, -2 days gives
// Wednesday 26 February, and 10 workdays give 12 March, 40 days after the start. The "Added" row
// keeps the order of the input, not the order of calculation, and leaves out the zero term.
TEST(DateMathShift, Rows) {
    const DateOptions options = optionsIn("UTC");
    const auto shifted = DateMath::shift(
        utcInstant(2025, 1, 31, 14, 30),
        {Term(Unit::months, 1), Term(Unit::days, 0), Term(Unit::workdays, 10), Term(Unit::days, -2)}, false,
        options);
    EXPECT_EQ(ResultRow::plainText(shifted.rows()),
              "Result: Wednesday, 12 March 2025\n"
              "Day of week: Wednesday\n"
              "Short form: Wed, 12 Mar 2025\n"
              "Starting from: Friday, 31 January 2025\n"
              "Added: 1 months, 10 workdays, -2 days\n"
              "Net days moved: 40\n"
              "Time of day: 14:30:00\n"
              "Clamped to month end: day 31 does not exist in that month  "
              "(the result was pulled back to the last valid day)");
    const auto rows = shifted.rows();
    EXPECT_EQ(rows[1].weight, Weight::headline);
    EXPECT_EQ(rows[2].weight, Weight::primary);
    EXPECT_EQ(rows.back().weight, Weight::detail);

    // The subtracting flag chooses the label even when no amount is left to show. At midnight
    // there is no time row, and findRow gives nullptr for a missing row.
    const auto nothing =
        DateMath::shift(utcInstant(2025, 1, 31), {Term(Unit::days, 0)}, true, options).rows();
    EXPECT_EQ(findRow(nothing, "Subtracted")->value, "nothing");
    EXPECT_EQ(findRow(nothing, "Net days moved")->value, "0");
    EXPECT_EQ(findRow(nothing, "Time of day"), nullptr);

    // Only the hour and minute decide whether the time of day is shown.
    const auto late =
        DateMath::shift(utcInstant(2025, 1, 31), {Term(Unit::seconds, 30)}, false, options).rows();
    // The result is 00:00:30, whose hour and minute are both zero, so the row stays away despite
    // the seconds.
    EXPECT_EQ(findRow(late, "Time of day"), nullptr);
    const auto later =
        DateMath::shift(utcInstant(2025, 1, 31), {Term(Unit::minutes, 1)}, false, options).rows();
    EXPECT_EQ(findRow(later, "Time of day")->value, "00:01:00");
    EXPECT_EQ(findRow(later, "Added")->value, "1 minutes");
}

TEST(DateMathShift, HoursAreElapsedTimeAcrossAClockChange) {
    // London springs forward on 30 March 2025: a day keeps 09:00, 24 hours land at 10:00.
    const DateOptions london = optionsIn("Europe/London");
    const Instant base = localInstant(london, 2025, 3, 29, 9);
    const Calendar calendar = london.calendar();
    const auto day = DateMath::shift(base, {Term(Unit::days, 1)}, false, london);
    const auto hours = DateMath::shift(base, {Term(Unit::hours, 24)}, false, london);
    EXPECT_EQ(CalendarKit::clock(day.result, calendar, true), "09:00:00");
    EXPECT_EQ(CalendarKit::clock(hours.result, calendar, true), "10:00:00");
    // Both landings fall on 30 March, so the move counts as one day although the local clock
    // advanced by 25 hours.
    EXPECT_EQ(hours.daysMoved, 1);
}

// A unit whose amount cannot be used is skipped by itself. Subtracting int64Min years would need
// its negation, which does not fit, so 2 days are still taken off and 5 March becomes 3 March.
// int64Min + 1 years fits in 64 bits but lies far outside the calendar. For weeks, int64Max / 7 +
// 1 is the first count whose number of days no longer fits.
TEST(DateMathShift, AmountsThatCannotBeAppliedLeaveTheDate) {
    const DateOptions options = optionsIn("UTC");
    const Instant base = utcInstant(2026, 3, 5);
    struct Case {
        std::vector<std::pair<Unit, std::int64_t>> terms;
        bool subtracting;
        const char* result;
    } cases[] = {
        // A sum beyond 64 bits skips its unit; the other units still apply.
        {{{Unit::days, int64Max}, {Unit::days, 1}, {Unit::months, 1}}, false, "2026-04-05"},
        {{{Unit::years, int64Min}, {Unit::days, 2}}, true, "2026-03-03"},
        {{{Unit::years, int64Min + 1}, {Unit::days, 2}}, false, "2026-03-07"},
        {{{Unit::seconds, int64Max}}, false, "2026-03-05"},
        {{{Unit::hours, int64Min}}, false, "2026-03-05"},
        {{{Unit::weeks, int64Max / 7 + 1}}, false, "2026-03-05"},
        {{{Unit::workdays, int64Min}}, true, "2026-03-05"},
    };
    for (const auto& c : cases) {
        std::vector<Term> terms;
        for (const auto& [unit, amount] : c.terms) {
            terms.emplace_back(unit, amount);
        }
        EXPECT_EQ(dayOf(DateMath::shift(base, terms, c.subtracting, options).result, options), c.result);
    }
}

TEST(DateMathWorkdays, SteppingOverWeekendsAndHolidays) {
    struct Case {
        // A reference can hold a temporary rule here because brace initialisation of the array
        // extends the temporary's life to that of cases. Filling a Case in another way, such as in
        // a constructor or by push_back, could leave it dangling.
        const WeekendRule& rule;
        std::vector<Holiday> holidays;
        Civil::Date from;
        std::int64_t count;
        const char* result;
    } cases[] = {
        {WeekendRule::satSun(), {}, {2026, 3, 6}, 1, "2026-03-09"}, // Friday → Monday
        {WeekendRule::satSun(), {{"2026-03-09", "Bank holiday"}}, {2026, 3, 6}, 1, "2026-03-10"}, // → Tuesday
        {WeekendRule::satSun(), {}, {2026, 3, 9}, -1, "2026-03-06"}, // Monday → Friday
        {WeekendRule::satSun(), {}, {2026, 3, 7}, 0, "2026-03-07"},  // Saturday stays
        {WeekendRule::satSun(), {}, {2026, 3, 7}, 1, "2026-03-09"},
        {WeekendRule::friSat(), {}, {2026, 3, 5}, 1, "2026-03-08"}, // Thursday → Sunday
        {WeekendRule::satSun(), {}, {2026, 3, 2}, 5, "2026-03-09"},
        {WeekendRule::satSun(), {}, {2026, 3, 2}, 260, "2027-03-01"},
        // A holiday on a weekend day or written in another form takes nothing away.
        {WeekendRule::satSun(),
         {{"2026-03-07", "Sat"}, {"2026-3-9", "Loose"}},
         {2026, 3, 6},
         1,
         "2026-03-09"},
        // No weekday is a workday: the walk gives up after 3660 days.
        {WeekendRule({1, 2, 3, 4, 5, 6, 7}), {}, {2026, 3, 5}, 1, "2036-03-12"},
        // No weekend: every day counts.
        {WeekendRule::none(), {}, {2026, 3, 5}, -2, "2026-03-03"},
    };
    for (const auto& c : cases) {
        // The start is 09:15, not midnight, so the clock check below also shows that the time of
        // day survives the steps, including the case that gives up after 3660 days.
        const DateOptions options = optionsIn("Asia/Riyadh", c.rule, c.holidays);
        const Instant from = localInstant(options, c.from.year, c.from.month, c.from.day, 9, 15);
        const Instant result = DateMath::addWorkdays(from, c.count, options);
        EXPECT_EQ(dayOf(result, options), c.result) << dayOf(from, options) << " + " << c.count;
        EXPECT_EQ(CalendarKit::clock(result, options.calendar(), true), "09:15:00");
    }
}

TEST(DateMathWorkdays, HolidaysCoveringEveryWorkdayStopAtTheLimit) {
    std::vector<Holiday> holidays;
    const Calendar utc = calendarIn("UTC");
    // Closes the 4000 days after the start, more than the 3670 a count of 2 may search. Adding
    // 86400 seconds per day is exact in UTC, which has no clock changes.
    for (int i = 1; i <= 4000; ++i) {
        holidays.emplace_back(utcInstant(2026, 1, 1) + i * 86400.0, "Closed", utc);
    }
    const DateOptions options = optionsIn("UTC", WeekendRule::none(), holidays);
    const Instant from = utcInstant(2026, 1, 1);
    // No open day lies within 3670 days, so the result is the day where the search stopped, itself
    // a holiday, and not the starting date.
    EXPECT_EQ(DateMath::addWorkdays(from, 2, options), from + 3670 * 86400.0);
    EXPECT_EQ(DateMath::addWorkdays(from, 2, options), walkWorkdays(from, 2, options));
}

TEST(DateMathWorkdays, JumpsGiveTheSameDayAsAWalk) {
    // Holidays spread unevenly, some in runs, some on weekends, some given twice, one malformed.
    std::vector<Holiday> holidays;
    const Calendar cairo = calendarIn("Africa/Cairo");
    // A Saturday, so under some of the rules below the start is itself a weekend day. Holidays lie
    // on both sides of it, for counts in either direction.
    const Instant start = *cairo.date(2025, 12, 20, 13, 0, 0);
    for (int i = 0; i < 120; ++i) {
        // Spreads offsets from -400 up to at most 1099 days in a fixed pattern, so a failure can
        // be repeated. Some coincide: i = 5 and i = 55 both give 525.
        const int offset = (i * i * 37) % 1500 - 400;
        holidays.emplace_back(*cairo.adding(Calendar::Unit::day, offset, start), "H", cairo);
    }
    holidays.emplace_back("2026-02-30", "Not a day");
    holidays.emplace_back(holidays.front());
    // Weeks of five, six, seven and one workday. Weekday 1 is Sunday, so the last rule leaves
    // Sunday as its single workday.
    const WeekendRule rules[] = {WeekendRule::satSun(), WeekendRule::friSat(), WeekendRule::friOnly(),
                                 WeekendRule::none(), WeekendRule({2, 3, 4, 5, 6, 7})};
    // Small counts sit around the length of a working week, where a jump by whole weeks is easily
    // a day off. Even 1200 Sundays take about 8400 days plus the holidays, below the limit of
    // 15650, so the comparison is about real landings.
    const std::int64_t counts[] = {1, -1, 2, 4, 5, 6, 7, -7, 13, 50, -64, 250, 333, -400, 999, 1200};
    for (const auto& rule : rules) {
        const DateOptions options{false, rule, holidays, "Africa/Cairo"};
        for (const std::int64_t count : counts) {
            EXPECT_EQ(DateMath::addWorkdays(start, count, options), walkWorkdays(start, count, options))
                << rule.toJson() << " " << count;
        }
    }
}

TEST(DateMathWorkdays, HugeCountsReturnAtOnce) {
    const DateOptions options = optionsIn("UTC", WeekendRule::satSun(), {{"2026-03-09", "Holiday"}});
    // A Friday. Whole weeks from it end on a Friday again; the closed Monday costs one workday,
    // and the next one is the Monday after, hence the 3 extra days.
    const Instant from = utcInstant(2026, 3, 6);
    // A million workdays: 200,000 weeks, less the holiday.
    EXPECT_EQ(dayOf(DateMath::addWorkdays(from, 1'000'000, options), options),
              dayOf(from + (1'400'000.0 + 3) * 86400, options));
    // Beyond the calendar's end the walk stops at the last day it can reach, in either direction.
    const Instant last = DateMath::addWorkdays(from, int64Max, options);
    // int64Min goes in as a direction of its own here. In shift with subtracting set, the same
    // amount cannot be negated and leaves the date alone.
    const Instant first = DateMath::addWorkdays(from, int64Min, options);
    // Millions of years away, so the call really reached the calendar's end and did not stop early
    // near the start.
    EXPECT_GT(last, from + 3.0e6 * 365 * 86400);
    EXPECT_LT(first, from - 3.0e6 * 365 * 86400);
    const Calendar calendar = options.calendar();
    EXPECT_EQ(calendar.adding(Calendar::Unit::day, 1, last), std::nullopt);
    EXPECT_EQ(calendar.adding(Calendar::Unit::day, -1, first), std::nullopt);
    // No workday at all and the largest count: the same end.
    const DateOptions closed = optionsIn("UTC", WeekendRule({1, 2, 3, 4, 5, 6, 7}));
    // With a count this large the search limit lies beyond the calendar, so the end of the
    // calendar decides the result, whether or not workdays exist.
    EXPECT_EQ(DateMath::addWorkdays(from, int64Max, closed), last);
}

TEST(DateMathWorkdays, IsWorkday) {
    // Thursday the 5th, Sunday the 8th and Wednesday the 11th are open. The holiday on Friday the
    // 6th falls on a weekend day and changes nothing, while the one on Tuesday the 10th closes an
    // ordinary workday.
    const DateOptions options = optionsIn("UTC", WeekendRule::friSat(),
                                          {{"2026-03-10", "Tuesday off"}, {"2026-03-06", "Friday off"}});
    struct Case {
        int day;
        bool workday;
    } cases[] = {{5, true}, {6, false}, {7, false}, {8, true}, {10, false}, {11, true}};
    for (const auto& c : cases) {
        // One minute before midnight still belongs to the same day, so the answer depends on the
        // calendar day and not on the hour.
        EXPECT_EQ(DateMath::isWorkday(utcInstant(2026, 3, c.day, 23, 59), options), c.workday) << c.day;
    }
}
