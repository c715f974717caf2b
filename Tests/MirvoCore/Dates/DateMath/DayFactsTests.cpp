/*
 * Checks the facts worked out for a single day and the age between two days, both as plain fields
 * and as the labelled rows made from them. Each test builds options for a zone, makes moments in
 * that zone's calendar, calls DateMath::facts or DateMath::age, and then compares the fields, the
 * rows, or both. Moments often carry a time of day on purpose, since results have to depend on the
 * local day alone. Tests of Arabic names hold a scoped switch while they run.
 */
#include "DateMathTestSupport.h"

using Weight = ResultRow::Weight;

TEST(DateMathFacts, PlaceInTheCalendar) {
    // Days remaining is the year's length less the day of the year: 1 January 2024 gives 366 - 1 =
    // 365. The ISO year can differ from the calendar year near its ends: 31 December 2024 lies in
    // week 1 of 2025, and 1 January 2021 in week 53 of 2020. The Julian day is the number that
    // begins at noon of the date, 2451545 for 1 January 2000.
    struct Case {
        int year, month, day;
        const char* weekday;
        int dayOfYear, remaining, isoWeek, isoYear, weekOfMonth, quarter, daysInMonth;
        bool leap;
        std::int64_t julianDay;
    } cases[] = {
        {2024, 1, 1, "Monday", 1, 365, 1, 2024, 1, 1, 31, true, 2460311},
        {2024, 12, 31, "Tuesday", 366, 0, 1, 2025, 5, 4, 31, true, 2460676},
        // The month's first week from Monday holds only three of its days: week 0.
        {2021, 1, 1, "Friday", 1, 364, 53, 2020, 0, 1, 31, false, 2459216},
        {2021, 1, 4, "Monday", 4, 361, 1, 2021, 1, 1, 31, false, 2459219},
        {2000, 1, 1, "Saturday", 1, 365, 52, 1999, 0, 1, 31, true, 2451545},
        {1858, 11, 17, "Wednesday", 321, 44, 46, 1858, 3, 4, 30, false, 2400001},
        // A month starting on a Thursday: its first week holds four of its days and counts.
        {2026, 1, 1, "Thursday", 1, 364, 1, 2026, 1, 1, 31, false, 2461042},
        {2026, 1, 5, "Monday", 5, 360, 2, 2026, 2, 1, 31, false, 2461046},
        {2026, 3, 31, "Tuesday", 90, 275, 14, 2026, 5, 1, 31, false, 2461131},
        {2026, 8, 15, "Saturday", 227, 138, 33, 2026, 2, 3, 31, false, 2461268},
        {2100, 2, 28, "Sunday", 59, 306, 8, 2100, 4, 1, 28, false, 2488128},
    };
    const DateOptions options = optionsIn("UTC");
    for (const auto& c : cases) {
        // The moment is 15:00, yet the date and Unix time expected below are those of midnight, so
        // facts() has to cut the moment down to the start of its day.
        const auto f =
            DateMath::facts(utcInstant(c.year, c.month, c.day, 15), options, utcInstant(2026, 1, 1));
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        EXPECT_EQ(f.date, utcInstant(c.year, c.month, c.day));
        EXPECT_EQ(f.weekdayLong, c.weekday);
        EXPECT_EQ(f.dayOfYear, c.dayOfYear);
        EXPECT_EQ(f.daysRemainingInYear, c.remaining);
        EXPECT_EQ(f.isoWeek, c.isoWeek);
        EXPECT_EQ(f.isoWeekYear, c.isoYear);
        EXPECT_EQ(f.weekOfMonth, c.weekOfMonth);
        EXPECT_EQ(f.quarter, c.quarter);
        EXPECT_EQ(f.daysInMonth, c.daysInMonth);
        EXPECT_EQ(f.isLeapYear, c.leap);
        EXPECT_EQ(f.julianDay, c.julianDay);
        EXPECT_EQ(f.unixTime, static_cast<std::int64_t>(utcInstant(c.year, c.month, c.day)));
    }
}

TEST(DateMathFacts, Rows) {
    const DateOptions options = optionsIn("Asia/Dubai", WeekendRule::friSat());
    // From 23:59 on 2 March to 17:45 on 5 March is less than three times 24 hours, but the row
    // says "in 3 days" because calendar days are counted. Midnight in Dubai is 20:00 UTC on the
    // day before, which gives the timestamp 1772654400. That number is printed without separators,
    // unlike the Julian day.
    const auto f = DateMath::facts(localInstant(options, 2026, 3, 5, 17, 45), options,
                                   localInstant(options, 2026, 3, 2, 23, 59));
    EXPECT_EQ(ResultRow::plainText(f.rows()), "Day of week: Thursday  (Thu)\n"
                                              "Date: Thursday, 5 March 2026\n"
                                              "Working day: Yes  (weekend: Fri + Sat)\n"
                                              "Day of year: 64 of 365  (301 days left in the year)\n"
                                              "ISO week: Week 10 of 2026  (ISO-8601, weeks start Monday)\n"
                                              "Week of month: 1\n"
                                              "Quarter: Q1\n"
                                              "Days in month: 31\n"
                                              "Leap year: No\n"
                                              "Relative to today: in 3 days\n"
                                              "Unix timestamp: 1772654400  (seconds at local midnight)\n"
                                              "Julian day number: 2,461,105");
    const auto rows = f.rows();
    // Stops the test on a wrong count, as the fixed indexes below would otherwise read past the
    // end.
    ASSERT_EQ(rows.size(), 12U);
    EXPECT_EQ(rows[2].weight, Weight::headline);
    EXPECT_EQ(rows[3].weight, Weight::primary);
    EXPECT_EQ(rows[10].weight, Weight::detail);
    EXPECT_EQ(rows[11].weight, Weight::detail);

    // One day left; the last day of a leap year.
    const auto eve =
        DateMath::facts(localInstant(options, 2024, 12, 30), options, localInstant(options, 2024, 12, 30));
    // 30 December is day 365 of 366, so one day is left and the note takes the singular "day".
    EXPECT_EQ(findRow(eve.rows(), "Day of year")->note, "1 day left in the year");
    EXPECT_EQ(findRow(eve.rows(), "Day of year")->value, "365 of 366");
}

// Zero, one and larger distances each have their own wording in both directions, and large counts
// get thousands separators. The offset of -36525 days leads to 5 March 1926, a full hundred years
// with 25 leap days.
TEST(DateMathFacts, RelativeToToday) {
    const DateOptions options = optionsIn("America/Sao_Paulo");
    const Instant today = localInstant(options, 2026, 3, 5, 8);
    struct Case {
        int offset;
        const char* text;
    } cases[] = {{0, "Today"},       {1, "in 1 day"},         {2, "in 2 days"},           {-1, "1 day ago"},
                 {-2, "2 days ago"}, {1500, "in 1,500 days"}, {-36525, "36,525 days ago"}};
    for (const auto& c : cases) {
        // Adding calendar days rather than multiples of 86,400 seconds keeps the target on the
        // intended local day even where the zone's offset changed in between.
        const Instant day = *options.calendar().adding(Calendar::Unit::day, c.offset, today);
        const auto f = DateMath::facts(day, options, today);
        EXPECT_EQ(f.daysFromToday, c.offset);
        EXPECT_EQ(findRow(f.rows(), "Relative to today")->value, c.text);
    }
}

// Local midnight lies before the epoch east of Greenwich and after it to the west: three hours
// ahead gives -10800, five hours behind gives 18000. A negative value must come out with its sign
// and without separators.
TEST(DateMathFacts, UnixTimeOfLocalMidnight) {
    struct Case {
        const char* zone;
        std::int64_t unix;
        const char* text;
    } cases[] = {{"UTC", 0, "0"}, {"Asia/Riyadh", -10800, "-10800"}, {"America/New_York", 18000, "18000"}};
    for (const auto& c : cases) {
        const DateOptions options = optionsIn(c.zone);
        const auto f = DateMath::facts(localInstant(options, 1970, 1, 1, 12), options, 0);
        EXPECT_EQ(f.unixTime, c.unix) << c.zone;
        EXPECT_EQ(findRow(f.rows(), "Unix timestamp")->value, c.text) << c.zone;
    }
}

TEST(DateMathFacts, WorkingDay) {
    // 1 March 2026 is a Sunday, so the 6th and 7th are the Friday and Saturday of the weekend, and
    // the 8th is a working Sunday. The 10th is a Tuesday and is off through the holiday list
    // alone.
    const DateOptions options = optionsIn("UTC", WeekendRule::friSat(), {{"2026-03-10", "Tuesday off"}});
    struct Case {
        int day;
        const char* value;
    } cases[] = {{6, "No"}, {7, "No"}, {8, "Yes"}, {10, "No"}};
    for (const auto& c : cases) {
        const auto f = DateMath::facts(utcInstant(2026, 3, c.day), options, 0);
        EXPECT_EQ(findRow(f.rows(), "Working day")->value, c.value) << c.day;
    }
}

TEST(DateMathFacts, NamesFollowTheLanguageSwitch) {
    // Stays in force to the end of the test, so both facts() and rows() run under the Arabic
    // names. The row labels and the word "weekend" remain English; the day names change, and they
    // are joined by the Arabic "and" instead of a plus sign.
    const ScopedNames arabic(true);
    const DateOptions options = optionsIn("UTC", WeekendRule::friSat());
    const auto f = DateMath::facts(utcInstant(2026, 3, 6), options, 0);
    EXPECT_EQ(f.weekdayLong, "الجمعة");
    EXPECT_EQ(f.weekdayShort, "جمعة");
    EXPECT_EQ(findRow(f.rows(), "Working day")->note, "weekend: جمعة وسبت");
}

TEST(DateMathAge, BreakdownTotalsAndNextBirthday) {
    // Age is counted in whole years, then whole months, then days, with a missing day cut back to
    // the month's end. From 31 January 2000 to 29 February 2024 this gives 24 years up to 31
    // January, one month cut back to the 29th, and 0 days. The birthday follows another rule for
    // 29 February: on 28 February 2025 the age already reads 25 years while the birthday is still
    // a day away.
    struct Case {
        Civil::Date birth, on;
        const char* age;
        const char* next;     // value of the "Next birthday" row
        const char* nextNote; // its note
        std::int64_t totalDays;
        const char* nextDay;
    } cases[] = {
        {{1990, 5, 10},
         {2025, 5, 10},
         "35 years, 0 months, 0 days",
         "Today \U0001F389",
         "turning 35, on a Saturday",
         12784,
         "2025-05-10"},
        {{1990, 5, 10},
         {2025, 5, 11},
         "35 years, 0 months, 1 days",
         "in 364 days",
         "turning 36, on a Sunday",
         12785,
         "2026-05-10"},
        {{2000, 2, 29},
         {2025, 2, 28},
         "25 years, 0 months, 0 days",
         "in 1 day",
         "turning 25, on a Saturday",
         9131,
         "2025-03-01"},
        // 1 March stands for the missing 29 February, and is the birthday itself on that day.
        {{2000, 2, 29},
         {2025, 3, 1},
         "25 years, 0 months, 1 days",
         "Today \U0001F389",
         "turning 25, on a Saturday",
         9132,
         "2025-03-01"},
        {{2000, 2, 29},
         {2027, 3, 2},
         "27 years, 0 months, 2 days",
         "in 364 days",
         "turning 28, on a Tuesday",
         9863,
         "2028-02-29"},
        {{2000, 1, 31},
         {2024, 2, 29},
         "24 years, 1 months, 0 days",
         "in 337 days",
         "turning 25, on a Friday",
         8795,
         "2025-01-31"},
        // A reference before the birth counts backwards.
        {{2025, 5, 10},
         {2024, 3, 1},
         "-1 years, -2 months, -9 days",
         "in 70 days",
         "turning -1, on a Friday",
         -435,
         "2024-05-10"},
    };
    const DateOptions options = optionsIn("Europe/Paris");
    for (const auto& c : cases) {
        // Birth at 22:00 and reference at 07:00: on the birthday itself the last 24 hours are not
        // full, yet the age must be 35 years because times of day are dropped.
        const auto result = DateMath::age(localInstant(options, c.birth.year, c.birth.month, c.birth.day, 22),
                                          localInstant(options, c.on.year, c.on.month, c.on.day, 7), options);
        SCOPED_TRACE(c.age);
        const auto rows = result.rows();
        EXPECT_EQ(findRow(rows, "Age")->value, c.age);
        // Guards the dereferences below, since this row can be absent.
        ASSERT_NE(findRow(rows, "Next birthday"), nullptr);
        EXPECT_EQ(findRow(rows, "Next birthday")->value, c.next);
        EXPECT_EQ(findRow(rows, "Next birthday")->note, c.nextNote);
        EXPECT_EQ(result.totalDays, c.totalDays);
        // Integer division cuts toward zero, also for a reference before the birth: -435 days give
        // -62 weeks.
        EXPECT_EQ(result.totalWeeks, c.totalDays / 7);
        ASSERT_TRUE(result.nextBirthday);
        EXPECT_EQ(CalendarKit::dayKey(*result.nextBirthday, options.calendar()), c.nextDay);
    }
}

TEST(DateMathAge, Rows) {
    const DateOptions options = optionsIn("UTC");
    // The totals follow from 12,784 days: 1,826 whole weeks with two days dropped, and 24 times as
    // many hours. The months are 35 times 12.
    const auto result = DateMath::age(utcInstant(1990, 5, 10), utcInstant(2025, 5, 10), options);
    EXPECT_EQ(ResultRow::plainText(result.rows()),
              "Age: 35 years, 0 months, 0 days\n"
              "Born on a: Thursday\n"
              "Next birthday: Today \U0001F389  (turning 35, on a Saturday)\n"
              "Total days lived: 12,784\n"
              "Total weeks: 1,826\n"
              "Total months: 420\n"
              "Total hours: 306,816");
    const auto rows = result.rows();
    EXPECT_EQ(rows[2].weight, Weight::headline);
    EXPECT_EQ(rows[3].weight, Weight::primary);
    EXPECT_EQ(rows.back().weight, Weight::detail);
}

TEST(DateMathAge, NoNextBirthdayBeyondTheCalendar) {
    // On the calendar's last day a birthday on the first of the next month cannot be built, and its row
    // is left out.
    const DateOptions options = optionsIn("UTC");
    const Calendar calendar = options.calendar();
    // Bisection for the last day the calendar can reach, counted from the epoch. `reachable` is a
    // count that can be added and `beyond` one taken to fail; the loop keeps this true and ends
    // when the two are neighbours.
    std::int64_t reachable = 0;
    std::int64_t beyond = std::int64_t{1} << 31;
    while (beyond - reachable > 1) {
        // The conditional below picks which of the two bounds is overwritten with the middle.
        const std::int64_t middle = (reachable + beyond) / 2;
        (calendar.adding(Calendar::Unit::day, middle, 0) ? reachable : beyond) = middle;
    }
    const Instant last = *calendar.adding(Calendar::Unit::day, reachable, 0);
    // The remainder turns December into January. The first of the following month lies after the
    // last day whichever month that is, so the next birthday falls outside the calendar.
    const int nextMonth = calendar.fields(last)->month % 12 + 1;
    const auto result = DateMath::age(utcInstant(2000, nextMonth, 1), last, options);
    EXPECT_FALSE(result.nextBirthday);
    EXPECT_FALSE(result.daysToNextBirthday);
    EXPECT_FALSE(result.nextBirthdayWeekday);
    EXPECT_FALSE(result.turningAge);
    EXPECT_EQ(findRow(result.rows(), "Next birthday"), nullptr);
    // One row fewer than the seven of an ordinary age result.
    EXPECT_EQ(result.rows().size(), 6U);
}
