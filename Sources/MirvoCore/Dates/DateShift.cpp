// Moving a date by spans and by workdays.

#include "MirvoCore/Dates/Civil.h"
#include "MirvoCore/Dates/DateMath.h"
#include "MirvoCore/Dates/DateMathSupport.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Text/RawValues.h"

#include <algorithm>
#include <limits>

using namespace DateMathSupport;
using Weight = ResultRow::Weight;

namespace DateMath {

// MARK: - Units and terms

namespace {

// One table serves both directions, `rawValue` and `unitFromRaw`, so the two cannot drift apart.
// `ShiftResult::rows` relies on each name starting with a capital letter.
constexpr auto unitNames = rawValues<Unit>({{Unit::years, "Years"},
                                            {Unit::months, "Months"},
                                            {Unit::weeks, "Weeks"},
                                            {Unit::days, "Days"},
                                            {Unit::workdays, "Workdays"},
                                            {Unit::hours, "Hours"},
                                            {Unit::minutes, "Minutes"},
                                            {Unit::seconds, "Seconds"}});

} // namespace

std::string_view rawValue(Unit unit) {
    return unitNames.raw(unit);
}

std::optional<Unit> unitFromRaw(std::string_view raw) {
    return unitNames.find(raw);
}

// `shift` dereferences the result for every unit except workdays, so another unit without a
// calendar counterpart would need its own branch there first.
std::optional<Calendar::Unit> component(Unit unit) {
    switch (unit) {
    case Unit::years:
        return Calendar::Unit::year;
    case Unit::months:
        return Calendar::Unit::month;
    case Unit::weeks:
        return Calendar::Unit::week;
    case Unit::days:
        return Calendar::Unit::day;
    case Unit::workdays:
        return std::nullopt;
    case Unit::hours:
        return Calendar::Unit::hour;
    case Unit::minutes:
        return Calendar::Unit::minute;
    case Unit::seconds:
        return Calendar::Unit::second;
    }
    return std::nullopt;
}

// The id takes part, as it does in equality: two terms of the same unit and amount are still
// different terms.
std::size_t Term::hash() const {
    std::size_t seed = std::hash<Uuid>{}(id);
    seed ^= std::hash<std::string_view>{}(rawValue(unit)) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    seed ^= std::hash<std::int64_t>{}(amount) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

// MARK: - Shift

ShiftResult shift(Instant base, const std::vector<Term>& terms, bool subtracting,
                  const DateOptions& options) {
    const Calendar calendar = options.calendar();
    ShiftResult shifted;
    Instant running = base;
    // The unit order, not the order of the terms, decides the steps. Summing first matters for
    // months: two terms of 1 month from 31 January make one step of 2 months to 31 March, whereas
    // two steps would pass through the end of February and lose the 31st.
    for (const Unit unit : allUnits) {
        std::int64_t sum = 0;
        bool fits = true;
        for (const Term& term : terms) {
            // One overflow gives up the whole unit, so a partly added sum is never applied; the
            // other units still run.
            if (term.unit == unit && __builtin_add_overflow(sum, term.amount, &sum)) {
                fits = false;
                break;
            }
        }
        // The most negative sum has no positive counterpart to subtract with.
        if (!fits || sum == 0 || (subtracting && sum == std::numeric_limits<std::int64_t>::min())) {
            continue;
        }
        const std::int64_t amount = subtracting ? -sum : sum;
        if (unit == Unit::workdays) {
            // Workdays start from the date that years, months, weeks and days have already
            // produced, and hours follow after them.
            running = addWorkdays(running, amount, options);
            continue;
        }
        const Calendar::Unit step = *component(unit);
        // The day of month is noted for years and months alone, since the smaller units change it
        // as a matter of course.
        const auto before =
            (unit == Unit::years || unit == Unit::months) ? calendar.fields(running) : std::nullopt;
        const auto moved = calendar.adding(step, amount, running);
        if (!moved) {
            continue;
        }
        if (before) {
            // A year or month step keeps the day of month unless the target month is too short: 31
            // January 2024 plus 1 month lands on 29 February, and 31 is recorded. Later steps
            // leave the record in place, even when they move the date on.
            if (const auto after = calendar.fields(*moved); after && after->day != before->day) {
                shifted.clampedFromDay = before->day;
            }
        }
        running = *moved;
    }
    shifted.base = base;
    shifted.result = running;
    shifted.terms = terms;
    shifted.subtracting = subtracting;
    shifted.options = options;
    shifted.daysMoved = CalendarKit::dayCount(base, running, calendar);
    return shifted;
}

std::vector<ResultRow> ShiftResult::rows() const {
    const Calendar calendar = options.calendar();
    std::vector<ResultRow> rows;
    rows.emplace_back("Result", CalendarKit::longDate(result, calendar), std::nullopt, Weight::headline);
    rows.emplace_back("Day of week", std::string(CalendarKit::longWeekday(result, calendar)), std::nullopt,
                      Weight::headline);
    rows.emplace_back("Short form", CalendarKit::fullDate(result, calendar));
    rows.emplace_back("Starting from", CalendarKit::longDate(base, calendar));
    std::string moved;
    // Terms appear in the order passed in and with their own signs; the direction is told by the
    // row's label alone.
    for (const Term& term : terms) {
        if (term.amount == 0) {
            continue;
        }
        if (!moved.empty()) {
            moved += ", ";
        }
        std::string name(rawValue(term.unit));
        // Lowers the first letter by ASCII arithmetic, "Days" to "days", which holds because the
        // unit names start with A to Z.
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
        moved += plain(term.amount) + " " + name;
    }
    rows.emplace_back(subtracting ? "Subtracted" : "Added", moved.empty() ? "nothing" : moved);
    rows.emplace_back("Net days moved", Num::integer(daysMoved));
    // Hour and minute decide whether the row appears, so a result at midnight goes without it.
    if (const auto f = calendar.fields(result); f && (f->hour != 0 || f->minute != 0)) {
        rows.emplace_back("Time of day", CalendarKit::clock(result, calendar, true));
    }
    if (clampedFromDay) {
        rows.emplace_back("Clamped to month end",
                          "day " + plain(*clampedFromDay) + " does not exist in that month",
                          "the result was pulled back to the last valid day", Weight::detail);
    }
    return rows;
}

// MARK: - Workdays

namespace {

// Negating as unsigned keeps the most negative value in range: it becomes 2^63, which a signed
// negation could not hold.
std::uint64_t magnitude(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

} // namespace

// Walks on day numbers alone and asks the calendar for a date once the number of days is known.
// `day` is the position, `steps` the calendar days walked and `remaining` the workdays still to
// find; each move must keep the three in step.
Instant addWorkdays(Instant date, std::int64_t count, const DateOptions& options) {
    if (count == 0) {
        return date;
    }
    const Calendar calendar = options.calendar();
    const auto first = calendar.fields(date);
    if (!first) {
        return date; // the calendar cannot place the date, so not even one step can be taken
    }
    const WeekendRule& rule = options.weekendRule;
    // Only holidays on weekdays of the working week take a workday away.
    std::vector<std::int64_t> holidays;
    for (const Holiday& holiday : options.holidays) {
        // Keys not in the calendar's own form are passed over; such a key could not equal a day's
        // key in `isWorkday` either.
        if (const auto day = dayNumberOfKey(holiday.key); day && !rule.isWeekend(weekdayOfDayNumber(*day))) {
            holidays.push_back(*day);
        }
    }
    // The binary searches below need sorted days. Duplicates do no harm, since the searches ask
    // for presence or for the nearest different day.
    std::sort(holidays.begin(), holidays.end());
    std::uint64_t perWeek = 0;
    for (int weekday = 1; weekday <= 7; ++weekday) {
        perWeek += rule.isWeekend(weekday) ? 0 : 1;
    }

    const std::int64_t direction = count > 0 ? 1 : -1;
    std::uint64_t remaining = magnitude(count);
    // A count of 5 may walk 10 × 5 + 3650 = 3700 days. A count too large for this sum takes the
    // highest value first and is then cut to 2^40.
    std::uint64_t limit = 0;
    if (__builtin_mul_overflow(remaining, std::uint64_t{10}, &limit) ||
        __builtin_add_overflow(limit, std::uint64_t{3650}, &limit)) {
        limit = std::numeric_limits<std::uint64_t>::max();
    }
    // The calendar ends long before 2^40 days (about three billion years): a walk that long stops at its
    // end in any case, and the day numbers stay far inside 64 bits.
    limit = std::min(limit, std::uint64_t{1} << 40);

    std::int64_t day = first->dayNumber;
    std::uint64_t steps = 0;
    // Looks strictly past the current day in the walking direction, so the distance is at least 1
    // and the subtraction of 1 in the jump cannot wrap. Without a holiday ahead the huge value
    // sets no bound.
    const auto distanceToNextHoliday = [&]() -> std::uint64_t {
        if (direction > 0) {
            const auto it = std::upper_bound(holidays.begin(), holidays.end(), day);
            return it == holidays.end() ? std::numeric_limits<std::uint64_t>::max()
                                        : static_cast<std::uint64_t>(*it - day);
        }
        const auto it = std::lower_bound(holidays.begin(), holidays.end(), day);
        return it == holidays.begin() ? std::numeric_limits<std::uint64_t>::max()
                                      : static_cast<std::uint64_t>(day - *(it - 1));
    };
    while (remaining > 0 && steps < limit) {
        // Leaving here also keeps the jump below from dividing by zero.
        if (perWeek == 0) {
            steps = limit; // no day is ever a workday: the walk would run to its limit
            break;
        }
        // Seven days without a holiday hold every weekday once, so `perWeek` workdays: whole weeks are
        // jumped while at least one workday is left to find after them.
        if (remaining > perWeek) {
            const std::uint64_t weeks =
                std::min({(remaining - 1) / perWeek, (distanceToNextHoliday() - 1) / 7, (limit - steps) / 7});
            if (weeks > 0) {
                day += direction * static_cast<std::int64_t>(weeks * 7);
                steps += weeks * 7;
                remaining -= weeks * perWeek;
                continue;
            }
        }
        // The step comes before the test, so the start day itself is never counted, and the walk
        // ends on the workday that brings `remaining` to 0.
        day += direction;
        ++steps;
        if (!rule.isWeekend(weekdayOfDayNumber(day)) &&
            !std::binary_search(holidays.begin(), holidays.end(), day)) {
            --remaining;
        }
    }

    // One move by all the days keeps the time of day of the start. A walk past the calendar's end stops at
    // the last day the calendar can reach.
    const auto reach = [&](std::uint64_t days) {
        return calendar.adding(Calendar::Unit::day, direction * static_cast<std::int64_t>(days), date);
    };
    if (const auto landed = reach(steps)) {
        return *landed;
    }
    // Halves the gap between `low`, which can be reached, and `high`, which cannot. If 8 days fail
    // and 5 is the furthest possible, the middles 4, 6 and 5 leave `low` at 5. When not even one
    // day can be added, `low` stays 0 and the start date is returned.
    std::uint64_t low = 0;
    std::uint64_t high = steps;
    while (high - low > 1) {
        const std::uint64_t middle = low + (high - low) / 2;
        (reach(middle) ? low : high) = middle;
    }
    return low == 0 ? date : *reach(low);
}

bool isWorkday(Instant date, const DateOptions& options) {
    const Calendar calendar = options.calendar();
    if (options.weekendRule.isWeekend(CalendarKit::weekday(date, calendar))) {
        return false;
    }
    // Holidays are matched by the text of the key, in the day the options' time zone gives for
    // this instant.
    const std::string key = CalendarKit::dayKey(date, calendar);
    return std::none_of(options.holidays.begin(), options.holidays.end(),
                        [&](const Holiday& holiday) { return holiday.key == key; });
}

} // namespace DateMath
