/*
 * Checks finding weekdays in a calendar and measuring the distance between two moments. The finder
 * tests turn a position or a starting moment into days and compare their keys and clock times,
 * with emphasis on clock changes and impossible input. The span tests pass two local moments to
 * DateMath::span, then compare the signed seconds and the rows built from them. Calendar parts and
 * plain totals come from the same span but may disagree when a day does not last 24 hours.
 */
#include "DateMathTestSupport.h"

#include <array>
#include <limits>

using Weight = ResultRow::Weight;

// Positive positions count from the start of the month, negative ones from its end. March 2027 has
// five Mondays, so 5 and -1 both give the 29th, and -5 and 1 both give the 1st. February 2027 has
// four, so neither 5 nor -5 exists and no neighbouring month is used instead.
TEST(DateMathFinder, NthWeekdayOfAMonth) {
    const Calendar calendar = calendarIn("UTC");
    struct Case {
        std::int64_t n;
        // Weekdays run from 1 for Sunday to 7 for Saturday; 0 and 8 give no day. Months outside 1
        // to 12 and the year 0 are refused as well.
        int weekday, month;
        std::int64_t year;
        const char* day; // nullptr: none
    } cases[] = {
        {3, 2, 3, 2027, "2027-03-15"},
        {-1, 2, 3, 2027, "2027-03-29"},
        {1, 2, 3, 2027, "2027-03-01"},
        {5, 2, 3, 2027, "2027-03-29"},
        {-5, 2, 3, 2027, "2027-03-01"},
        {5, 2, 2, 2027, nullptr},
        {-5, 2, 2, 2027, nullptr},
        {1, 1, 2, 2026, "2026-02-01"},
        {5, 5, 2, 2024, "2024-02-29"},
        {0, 2, 3, 2027, nullptr},
        {1, 0, 3, 2027, nullptr},
        {1, 8, 3, 2027, nullptr},
        {1, 2, 0, 2027, nullptr},
        {1, 2, 13, 2027, nullptr},
        {1, 2, 3, 0, nullptr},
        {std::numeric_limits<std::int64_t>::min(), 2, 3, 2027, nullptr},
        {std::numeric_limits<std::int64_t>::max(), 2, 3, 2027, nullptr},
        {1, 2, 3, std::numeric_limits<std::int64_t>::max(), nullptr},
        {1, 2, 3, std::numeric_limits<std::int64_t>::min(), nullptr},
    };
    for (const auto& c : cases) {
        const auto found = DateMath::nthWeekday(c.n, c.weekday, c.month, c.year, calendar);
        // Names the inputs in each failure message, since several rows expect the same day or
        // none.
        const std::string what = std::to_string(c.n) + " " + std::to_string(c.weekday) + " " +
                                 std::to_string(c.month) + "/" + std::to_string(c.year);
        // Ends the test on a mismatch, so found is read below only when a day was both expected
        // and returned.
        ASSERT_EQ(found.has_value(), c.day != nullptr) << what;
        if (found) {
            EXPECT_EQ(CalendarKit::dayKey(*found, calendar), c.day) << what;
            EXPECT_EQ(CalendarKit::clock(*found, calendar, true), "00:00:00") << what;
        }
    }
}

TEST(DateMathFinder, ADayWithoutMidnightIsStillFound) {
    // São Paulo's clocks went from 00:00 to 01:00 on Sunday 4 November 2018: the skipped midnight is
    // placed one gap later, still on that day.
    const Calendar calendar = calendarIn("America/Sao_Paulo");
    // The first Sunday of November 2018. A search that insisted on 00:00 would find no such moment
    // on that day.
    const auto sunday = DateMath::nthWeekday(1, 1, 11, 2018, calendar);
    ASSERT_TRUE(sunday);
    EXPECT_EQ(CalendarKit::dayKey(*sunday, calendar), "2018-11-04");
    EXPECT_EQ(CalendarKit::clock(*sunday, calendar, true), "01:00:00");
}

TEST(DateMathFinder, UpcomingWeekdays) {
    const Calendar calendar = calendarIn("Europe/London");
    // The start is itself a Friday, yet the first Friday expected is a week later: the starting
    // day is left out. Its 18:30 must not carry over, as the results are starts of days.
    const Instant friday = *calendar.date(2026, 3, 6, 18, 30);
    const auto fridays = DateMath::upcomingWeekdays(6, friday, 3, calendar);
    ASSERT_EQ(fridays.size(), 3U);
    const char* expected[] = {"2026-03-13", "2026-03-20", "2026-03-27"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(CalendarKit::dayKey(fridays[i], calendar), expected[i]);
        EXPECT_EQ(fridays[i], CalendarKit::startOfDay(fridays[i], calendar));
    }
    // Across the spring change the days still start at midnight.
    const auto sundays = DateMath::upcomingWeekdays(1, friday, 5, calendar);
    // Five Sundays from 8 March end on 5 April, after the change of 29 March. Adding four weeks as
    // fixed seconds would give 01:00 instead of midnight.
    ASSERT_EQ(sundays.size(), 5U);
    EXPECT_EQ(CalendarKit::dayKey(sundays[0], calendar), "2026-03-08");
    EXPECT_EQ(CalendarKit::dayKey(sundays[4], calendar), "2026-04-05");
    EXPECT_EQ(CalendarKit::clock(sundays[4], calendar, true), "00:00:00");
    EXPECT_EQ(CalendarKit::dayKey(DateMath::upcomingWeekdays(7, friday, 1, calendar)[0], calendar),
              "2026-03-07");

    // A count of zero or less and a weekday outside 1 to 7 give an empty list, not an error.
    EXPECT_TRUE(DateMath::upcomingWeekdays(6, friday, 0, calendar).empty());
    EXPECT_TRUE(DateMath::upcomingWeekdays(6, friday, -3, calendar).empty());
    EXPECT_TRUE(DateMath::upcomingWeekdays(0, friday, 3, calendar).empty());
    EXPECT_TRUE(DateMath::upcomingWeekdays(8, friday, 3, calendar).empty());
}

TEST(DateMathSpan, PartsAndTotals) {
    struct Moment {
        int year, month, day, hour, minute, second;
    };
    // Texts: duration, days-hours-minutes, total hours, minutes, seconds, days, weeks.
    struct Case {
        const char* zone;
        Moment from, to;
        // Negative when the end comes first. The texts carry no sign: -30 seconds still reads "0h
        // 00m 30s", with a Direction row beside it.
        std::int64_t totalSeconds;
        // Duration counts calendar units, whereas the second text divides the seconds into 24-hour
        // days. Across London's change, noon to noon is "1d" in the first and "23h" in the second,
        // from 82,800 seconds. Totals are rounded and lose trailing zeros: 30 seconds are 0.0083
        // hours.
        std::array<const char*, 7> texts;
    } cases[] = {
        {"UTC",
         {2026, 3, 5, 10, 0, 0},
         {2026, 3, 5, 9, 59, 30},
         -30,
         {"0h 00m 30s", "0h 00m 30s", "0.0083", "0.5", "30", "0.000347", "0.00005"}},
        {"UTC",
         {2026, 3, 5, 10, 0, 0},
         {2026, 3, 6, 10, 0, 1},
         86401,
         {"1d 0h 00m 01s", "1 day, 0h 00m 01s", "24.0003", "1,440.02", "86,401", "1.000012", "0.142859"}},
        {"UTC",
         {2026, 3, 5, 10, 0, 0},
         {2026, 3, 5, 10, 0, 0},
         0,
         {"0h 00m 00s", "0h 00m 00s", "0", "0", "0", "0", "0"}},
        // London springs forward on 29 March 2026: one calendar day, 23 hours.
        {"Europe/London",
         {2026, 3, 28, 12, 0, 0},
         {2026, 3, 29, 12, 0, 0},
         82800,
         {"1d 0h 00m 00s", "23h 00m 00s", "23", "1,380", "82,800", "0.958333", "0.136905"}},
        {"Asia/Tokyo",
         {2025, 1, 15, 8, 0, 0},
         {2026, 3, 18, 12, 5, 6},
         36907506,
         {"1y 2mo 3d 4h 05m 06s", "427 days, 4h 05m 06s", "10,252.085", "615,125.1", "36,907,506",
          "427.170208", "61.024315"}},
        // Whole months between: no days part.
        {"UTC",
         {2026, 1, 31, 0, 0, 0},
         {2026, 2, 28, 0, 0, 0},
         2419200,
         {"1mo 0h 00m 00s", "28 days, 0h 00m 00s", "672", "40,320", "2,419,200", "28", "4"}},
    };
    // Each label belongs to the text at the same index in a case, so the two lists must keep one
    // order.
    const char* labels[] = {"Duration",      "Days, hours, minutes", "Total hours", "Total minutes",
                            "Total seconds", "Total days",           "Total weeks"};
    for (const auto& c : cases) {
        const DateOptions options = optionsIn(c.zone);
        const Instant from = localInstant(options, c.from.year, c.from.month, c.from.day, c.from.hour,
                                          c.from.minute, c.from.second);
        const Instant to =
            localInstant(options, c.to.year, c.to.month, c.to.day, c.to.hour, c.to.minute, c.to.second);
        const auto span = DateMath::span(from, to, options);
        SCOPED_TRACE(c.texts[0]);
        EXPECT_EQ(span.totalSeconds, c.totalSeconds);
        // The ends stay as they were given, even when reversed; they are not swapped into time
        // order.
        EXPECT_EQ(span.start, from);
        EXPECT_EQ(span.end, to);
        EXPECT_EQ(span.reversed(), c.totalSeconds < 0);
        const auto rows = span.rows();
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(findRow(rows, labels[i])->value, c.texts[i]) << labels[i];
        }
        // The row must be missing for an equal pair as well, since zero seconds is not reversed.
        EXPECT_EQ(findRow(rows, "Direction") != nullptr, span.reversed());
    }
}

TEST(DateMathSpan, Rows) {
    const DateOptions options = optionsIn("Asia/Kolkata");
    // The end is a day, an hour, 5 minutes and 7 seconds earlier: 86,400 + 3,907 = 90,307 seconds.
    // From still shows the later moment, as it was passed in.
    const auto span = DateMath::span(localInstant(options, 2026, 3, 6, 9, 5, 7),
                                     localInstant(options, 2026, 3, 5, 8), options);
    EXPECT_EQ(ResultRow::plainText(span.rows()), "Duration: 1d 1h 05m 07s\n"
                                                 "Days, hours, minutes: 1 day, 1h 05m 07s\n"
                                                 "From: Fri, 06 Mar 2026 · 09:05:07\n"
                                                 "To: Thu, 05 Mar 2026 · 08:00:00\n"
                                                 "Total hours: 25.0853\n"
                                                 "Total minutes: 1,505.12\n"
                                                 "Total seconds: 90,307\n"
                                                 "Total days: 1.04522\n"
                                                 "Total weeks: 0.149317\n"
                                                 "Direction: The end is before the start");
    // Weights are checked by position, so a new or moved row shifts these indexes. Total seconds
    // is at 6, Total days at 7, and Direction comes last at 9.
    const auto rows = span.rows();
    EXPECT_EQ(rows[1].weight, Weight::headline);
    EXPECT_EQ(rows[2].weight, Weight::primary);
    EXPECT_EQ(rows[6].weight, Weight::primary);
    EXPECT_EQ(rows[7].weight, Weight::detail);
    EXPECT_EQ(rows[9].weight, Weight::detail);
}

// Instants count in seconds with fractions. 2.5 becomes 3 and -2.5 becomes -3, so swapping the
// ends changes only the sign; rounding halves to even would give 2.
TEST(DateMathSpan, HalfSecondsRoundAwayFromZero) {
    const DateOptions options = optionsIn("UTC");
    EXPECT_EQ(DateMath::span(100.0, 102.5, options).totalSeconds, 3);
    EXPECT_EQ(DateMath::span(102.5, 100.0, options).totalSeconds, -3);
    EXPECT_EQ(DateMath::span(100.0, 100.4, options).totalSeconds, 0);
}
