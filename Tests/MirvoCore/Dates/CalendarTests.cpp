#include "DateTestSupport.h"

#include <array>
#include <cmath>
#include <limits>
#include <thread>

using Unit = Calendar::Unit;

namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

std::string at(const std::optional<Instant>& instant, const Calendar& calendar) {
    return instant ? CalendarKit::fullDateTime(*instant, calendar) : "absent";
}

} // namespace

TEST(Calendar, FieldsFollowTheApplicationSetUp) {
    const Calendar utc = calendarIn("UTC");
    struct Case {
        Instant at;
        int weekday, dayOfYear, weekOfYear, yearForWeekOfYear;
    } cases[] = {
        // ISO weeks: 3 January 2021 is a Sunday in week 53 of 2020; 30 December 2024 opens week 1 of 2025.
        {utcInstant(2021, 1, 3), 1, 3, 53, 2020},
        {utcInstant(2021, 1, 4), 2, 4, 1, 2021},
        {utcInstant(2024, 12, 30), 2, 365, 1, 2025},
        {utcInstant(2024, 12, 31, 23, 59, 59), 3, 366, 1, 2025},
        {utcInstant(2026, 3, 5, 9, 5, 7), 5, 64, 10, 2026},
    };
    for (const auto& c : cases) {
        const auto f = utc.fields(c.at);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->weekday, c.weekday) << c.at;
        EXPECT_EQ(f->dayOfYear, c.dayOfYear) << c.at;
        EXPECT_EQ(f->weekOfYear, c.weekOfYear) << c.at;
        EXPECT_EQ(f->yearForWeekOfYear, c.yearForWeekOfYear) << c.at;
        EXPECT_EQ(f->dayNumber, static_cast<std::int64_t>(std::floor(c.at / 86400)));
    }
    const auto f = utc.fields(utcInstant(2026, 3, 5, 9, 5, 7));
    EXPECT_EQ((std::array{f->year, f->month, f->day, f->hour, f->minute, f->second}),
              (std::array{2026, 3, 5, 9, 5, 7}));
}

TEST(Calendar, IsProlepticGregorian) {
    const Calendar utc = calendarIn("UTC");
    // No Julian calendar before 15 October 1582: the ten "missing" days exist and 1 January of year 1
    // is a Monday.
    const auto tenth = utc.date(1582, 10, 10);
    ASSERT_TRUE(tenth);
    EXPECT_EQ(CalendarKit::fullDate(*tenth, utc), "Sun, 10 Oct 1582");
    EXPECT_EQ(CalendarKit::dayCount(*utc.date(1582, 10, 4), *utc.date(1582, 10, 15), utc), 11);
    EXPECT_EQ(CalendarKit::fullDate(*utc.date(1, 1, 1), utc), "Mon, 01 Jan 0001");
    // Years count astronomically: year 0 is a leap year before year 1.
    EXPECT_EQ(CalendarKit::dayKey(*utc.date(0, 2, 29), utc), "0000-02-29");
    EXPECT_EQ(CalendarKit::dayCount(*utc.date(0, 12, 31), *utc.date(1, 1, 1), utc), 1);
    EXPECT_EQ(CalendarKit::dayKey(*utc.date(-5, 3, 1), utc), "-005-03-01");
}

TEST(Calendar, BuildingCarriesOverflowingFields) {
    const Calendar utc = calendarIn("UTC");
    struct Case {
        std::int64_t year, month, day;
        const char* key;
    } cases[] = {
        {2026, 13, 40, "2027-02-09"}, {2026, 2, 30, "2026-03-02"},  {2026, 0, 10, "2025-12-10"},
        {2026, 3, 0, "2026-02-28"},   {2024, -11, 1, "2023-01-01"}, {2026, 1, 365, "2026-12-31"},
    };
    for (const auto& c : cases) {
        const auto moment = utc.date(c.year, c.month, c.day);
        ASSERT_TRUE(moment) << c.key;
        EXPECT_EQ(CalendarKit::dayKey(*moment, utc), c.key);
    }
}

TEST(Calendar, StartOfDayIsTheFirstMomentThatExists) {
    // São Paulo moved its clocks from 00:00 to 01:00 on 4 November 2018: that day began at 01:00.
    const Calendar saoPaulo = calendarIn("America/Sao_Paulo");
    const Instant gapDayStart = utcInstant(2018, 11, 4, 3);
    EXPECT_EQ(saoPaulo.startOfDay(utcInstant(2018, 11, 4, 18)), gapDayStart);
    EXPECT_EQ(saoPaulo.startOfDay(gapDayStart), gapDayStart);
    EXPECT_EQ(CalendarKit::clock(gapDayStart, saoPaulo, true), "01:00:00");
    // Havana moves from 01:00 back to 00:00: that day's midnight comes twice, and the first counts.
    const Calendar havana = calendarIn("America/Havana");
    EXPECT_EQ(havana.startOfDay(utcInstant(2024, 11, 3, 5, 30)), utcInstant(2024, 11, 3, 4));
    EXPECT_EQ(havana.startOfDay(utcInstant(2024, 11, 3, 4)), utcInstant(2024, 11, 3, 4));
    // An ordinary day in a zone east of UTC starts on the previous UTC day.
    EXPECT_EQ(calendarIn("Asia/Tokyo").startOfDay(utcInstant(2026, 3, 5, 1)), utcInstant(2026, 3, 4, 15));
}

TEST(Calendar, AddingMovesByCalendarUnits) {
    const Calendar newYork = calendarIn("America/New_York");
    const Calendar saoPaulo = calendarIn("America/Sao_Paulo");
    struct Case {
        const Calendar& calendar;
        std::optional<Instant> from;
        Unit unit;
        std::int64_t amount;
        const char* expected;
    } cases[] = {
        // Months and years keep the day of the month, or take the month's last day.
        {newYork, newYork.date(2024, 1, 31, 10), Unit::month, 1, "Thu, 29 Feb 2024 · 10:00:00"},
        {newYork, newYork.date(2023, 1, 31, 10), Unit::month, 1, "Tue, 28 Feb 2023 · 10:00:00"},
        {newYork, newYork.date(2024, 3, 31, 10), Unit::month, -1, "Thu, 29 Feb 2024 · 10:00:00"},
        {newYork, newYork.date(2024, 2, 29, 10), Unit::year, 1, "Fri, 28 Feb 2025 · 10:00:00"},
        {newYork, newYork.date(2024, 2, 29, 10), Unit::year, 4, "Tue, 29 Feb 2028 · 10:00:00"},
        // Days and weeks keep the local time across a clock change …
        {newYork, newYork.date(2024, 3, 9, 12), Unit::day, 1, "Sun, 10 Mar 2024 · 12:00:00"},
        {newYork, newYork.date(2024, 3, 3, 12), Unit::week, 2, "Sun, 17 Mar 2024 · 12:00:00"},
        // … and land one gap length later where that time does not exist.
        {saoPaulo, saoPaulo.date(2018, 11, 3, 0, 30), Unit::day, 1, "Sun, 04 Nov 2018 · 01:30:00"},
        // Hours, minutes and seconds are elapsed time.
        {newYork, newYork.date(2024, 3, 10, 1, 30), Unit::hour, 1, "Sun, 10 Mar 2024 · 03:30:00"},
        {newYork, newYork.date(2024, 3, 10, 1, 30), Unit::minute, 90, "Sun, 10 Mar 2024 · 04:00:00"},
        // 01:30 comes twice on 3 November: the first one, and an hour later the second.
        {newYork, newYork.date(2024, 11, 3, 1, 30), Unit::second, 3600, "Sun, 03 Nov 2024 · 01:30:00"},
        {newYork, newYork.date(2024, 11, 3, 1, 30), Unit::second, -3600, "Sun, 03 Nov 2024 · 00:30:00"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.from);
        EXPECT_EQ(at(c.calendar.adding(c.unit, c.amount, *c.from), c.calendar), c.expected)
            << c.amount << " from " << at(c.from, c.calendar);
    }
    // The elapsed hour across the change of 10 March is 23 hours of the same local time.
    const Instant noon9 = *newYork.date(2024, 3, 9, 12);
    EXPECT_EQ(*newYork.adding(Unit::day, 1, noon9) - noon9, 23 * 3600);
}

// Amounts beyond what the calendar can form give no value: never a wrapped or clamped date.
TEST(Calendar, RefusesWhatItCannotForm) {
    const Calendar utc = calendarIn("UTC");
    const Instant now = utcInstant(2026, 3, 5);
    struct Case {
        Unit unit;
        std::int64_t amount;
    } refused[] = {
        {Unit::day, 2147483647},   {Unit::day, -2147483648LL},
        {Unit::day, 2147483648LL}, {Unit::day, int64Max},
        {Unit::day, int64Min},     {Unit::week, 400'000'000},
        {Unit::month, int64Min},   {Unit::month, 60'000'000},
        {Unit::year, 5'000'000},   {Unit::year, int64Max},
        {Unit::hour, int64Max},    {Unit::minute, int64Min},
        {Unit::second, int64Max},  {Unit::second, 200'000'000'000'000LL},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(utc.adding(c.unit, c.amount, now)) << static_cast<int>(c.unit) << " " << c.amount;
    }
    // Large amounts within the range still work and come back.
    const auto far = utc.adding(Unit::day, 1'000'000'000, now);
    ASSERT_TRUE(far);
    const Civil::Date farDate = Civil::date(Civil::dayNumber(2026, 3, 5) + 1'000'000'000);
    EXPECT_EQ(CalendarKit::dayKey(*far, utc), "2739933-03-08");
    EXPECT_EQ((Civil::Date{2739933, 3, 8}), farDate);
    EXPECT_EQ(utc.adding(Unit::day, -1'000'000'000, *far), now);

    for (const Instant odd :
         {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(utc.fields(odd));
        EXPECT_FALSE(utc.startOfDay(odd));
        EXPECT_FALSE(utc.adding(Unit::day, 1, odd));
        EXPECT_FALSE(utc.difference(odd, now, {Unit::day}));
    }
    EXPECT_FALSE(utc.date(5'000'000, 1, 1));
    EXPECT_FALSE(utc.date(int64Max, int64Max, int64Max));
    EXPECT_FALSE(utc.date(int64Min, 1, 1));
    EXPECT_FALSE(utc.date(2026, 1, int64Max));
    EXPECT_FALSE(utc.date(2026, 1, 1, int64Max));
}

TEST(Calendar, DifferenceIsGreedyFromTheLargestUnit) {
    const Calendar utc = calendarIn("UTC");
    const Instant a = *utc.date(2024, 1, 31, 10);
    const Instant b = *utc.date(2025, 3, 1, 9, 30, 15);
    using V = std::vector<std::int64_t>;
    // 31 Jan 2024 + 1 year + 1 month = 28 Feb 2025 10:00, then 23 h 30 min 15 s to go.
    EXPECT_EQ(
        utc.difference(a, b, {Unit::year, Unit::month, Unit::day, Unit::hour, Unit::minute, Unit::second}),
        (V{1, 1, 0, 23, 30, 15}));
    EXPECT_EQ(utc.difference(a, b, {Unit::month}), (V{13}));
    // 395 calendar days, the last not whole (09:30 is before 10:00).
    EXPECT_EQ(utc.difference(a, b, {Unit::week, Unit::day}), (V{56, 2}));
    // Backwards: 1 March 2025 09:30 − 1 year − 1 month is 1 February 2024 09:30; one day more would
    // pass 31 January 10:00.
    EXPECT_EQ(utc.difference(b, a, {Unit::year, Unit::month, Unit::day, Unit::hour}), (V{-1, -1, 0, -23}));
    // A day across a clock change is one day, not 23 hours.
    const Calendar newYork = calendarIn("America/New_York");
    EXPECT_EQ(
        newYork.difference(*newYork.date(2024, 3, 9), *newYork.date(2024, 3, 10), {Unit::day, Unit::hour}),
        (V{1, 0}));
}

TEST(Calendar, CopiesWorkOnAnyThread) {
    const Calendar berlin = calendarIn("Europe/Berlin");
    std::vector<std::string> expected;
    for (int i = 0; i < 400; ++i) {
        expected.push_back(CalendarKit::fullDateTime(utcInstant(2000, 1, 1) + i * 86399.5, berlin));
    }
    std::vector<std::thread> threads;
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t, copy = berlin] {
            for (int round = 0; round < 5; ++round) {
                for (int i = 0; i < 400; ++i) {
                    if (CalendarKit::fullDateTime(utcInstant(2000, 1, 1) + i * 86399.5, copy) !=
                        expected[i]) {
                        ++mismatches[t];
                    }
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, (std::vector<int>{0, 0, 0, 0}));
}
