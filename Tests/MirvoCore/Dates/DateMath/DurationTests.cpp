/*
 * Checks the span between two days: its length in days, weeks and months, the split into weekend
 * days, workdays and holidays, and the difference that clock changes make. Most of the tests pass
 * two local moments and a set of options to DateMath::duration and compare both the fields and the
 * rows built from them. The weekend count and the holiday filter are also called directly, which
 * allows lengths far beyond a real range. The last test covers equality and hashing of the options
 * themselves.
 */
#include "DateMathTestSupport.h"

#include <limits>

using Weight = ResultRow::Weight;

namespace {

struct Day {
    int year, month, day;
};

} // namespace

TEST(DateMathDuration, CountsAndBreakdown) {
    // No holidays are given, so weekend days and workdays add up to the total in each case. Months
    // are counted before days and cut back to the month's end: 31 January to 28 February 2023 is
    // "1 month", and one day later is "1 month, 1 day". Total weeks is the day count over 7 with
    // up to four decimals, trailing zeros dropped: 9 days give 1.2857 and 28 days give 4.
    struct Case {
        Day from, to;
        bool includeEnd;
        std::int64_t totalDays;
        const char* phrase;
        std::int64_t totalMonths, weekendDays, workdays;
        bool reversed;
        const char* weeksAndDays;
        const char* totalWeeks;
    } cases[] = {
        {{2026, 3, 5}, {2026, 3, 5}, false, 0, "0 days", 0, 0, 0, false, "0 weeks 0 days", "0"},
        {{2026, 3, 5}, {2026, 3, 5}, true, 1, "1 day", 0, 0, 1, false, "0 weeks 1 day", "0.1429"},
        // Reversed: measured from 1 to 10 March, the included day being the later one, given first.
        {{2026, 3, 10}, {2026, 3, 1}, false, 9, "9 days", 0, 3, 6, true, "1 week 2 days", "1.2857"},
        {{2026, 3, 10}, {2026, 3, 1}, true, 10, "10 days", 0, 3, 7, true, "1 week 3 days", "1.4286"},
        {{2023, 1, 31},
         {2023, 3, 1},
         false,
         29,
         "1 month, 1 day",
         1,
         8,
         21,
         false,
         "4 weeks 1 day",
         "4.1429"},
        {{2023, 1, 31}, {2023, 2, 28}, false, 28, "1 month", 1, 8, 20, false, "4 weeks 0 days", "4"},
        {{2024, 2, 29},
         {2025, 2, 28},
         false,
         365,
         "1 year",
         12,
         104,
         261,
         false,
         "52 weeks 1 day",
         "52.1429"},
        // Monday 2 March to Monday 9 March 2026.
        {{2026, 3, 2}, {2026, 3, 9}, false, 7, "7 days", 0, 2, 5, false, "1 week 0 days", "1"},
        {{2024, 1, 1},
         {2025, 3, 4},
         false,
         428,
         "1 year, 2 months, 3 days",
         14,
         122,
         306,
         false,
         "61 weeks 1 day",
         "61.1429"},
        {{1900, 1, 1},
         {2000, 1, 1},
         false,
         36524,
         "100 years",
         1200,
         10434,
         26090,
         false,
         "5,217 weeks 5 days",
         "5,217.7143"},
    };
    for (const auto& c : cases) {
        const DateOptions options = optionsIn("UTC", WeekendRule::satSun(), {}, c.includeEnd);
        // Times of day play no part: only the days count.
        const auto d =
            DateMath::duration(localInstant(options, c.from.year, c.from.month, c.from.day, 18, 30),
                               localInstant(options, c.to.year, c.to.month, c.to.day, 6, 15), options);
        SCOPED_TRACE(std::to_string(c.from.year) + "-" + std::to_string(c.from.month) + "-" +
                     std::to_string(c.from.day) + " → " + std::to_string(c.to.year) + "-" +
                     std::to_string(c.to.month) + "-" + std::to_string(c.to.day) +
                     (c.includeEnd ? " incl." : ""));
        EXPECT_EQ(d.totalDays, c.totalDays);
        EXPECT_EQ(d.calendarPhrase(), c.phrase);
        EXPECT_EQ(d.totalMonths, c.totalMonths);
        EXPECT_EQ(d.weekendDays, c.weekendDays);
        EXPECT_EQ(d.workdays, c.workdays);
        EXPECT_EQ(d.reversed, c.reversed);
        // The whole weeks and the remainder must rebuild the total: 36,524 days are 5,217 weeks
        // and 5 days.
        EXPECT_EQ(d.totalWeeks * 7 + d.remainderDays, d.totalDays);
        // UTC has no clock changes, so real and nominal length agree, also when the end day is
        // counted or the range is reversed.
        EXPECT_EQ(d.elapsedSeconds, d.nominalSeconds());
        EXPECT_FALSE(d.hasDSTShift());
        const auto rows = d.rows();
        EXPECT_EQ(findRow(rows, "Weeks and days")->value, c.weeksAndDays);
        EXPECT_EQ(findRow(rows, "Total weeks")->value, c.totalWeeks);
        EXPECT_EQ(findRow(rows, "Direction") != nullptr, c.reversed);
        if (c.reversed) {
            // The row exists for a reversed range and is then the last one.
            EXPECT_EQ(rows.back().label, "Direction");
        }
    }
}

TEST(DateMathDuration, RowsOfARangeWithHolidays) {
    // Thursday 1 January to Thursday 15 January 2026: New Year's Day on a Thursday is taken off, a
    // holiday on Saturday 3 January changes nothing, the second entry for 1 January keeps the first name,
    // and a malformed key is passed over.
    const DateOptions options = optionsIn("Asia/Dubai", WeekendRule::satSun(),
                                          {{"2026-01-13", "Staff day"},
                                           {"2026-01-01", "New Year"},
                                           {"2026-01-03", "Saturday off"},
                                           {"2026-01-01", "Duplicate"},
                                           {"abc", "Broken"},
                                           {"2026-01-15", "End day"}});
    // 1 to 14 January holds ten weekdays and four weekend days; the holidays on the 1st and the
    // 13th leave 8 workdays. The holiday on the 15th is the uncounted end day and stays out.
    const auto d =
        DateMath::duration(localInstant(options, 2026, 1, 1), localInstant(options, 2026, 1, 15), options);
    // The list comes back ordered by date, although the 13th was given first.
    EXPECT_EQ(d.excludedHolidays,
              (std::vector<Holiday>{{"2026-01-01", "New Year"}, {"2026-01-13", "Staff day"}}));
    EXPECT_EQ(ResultRow::plainText(d.rows()),
              "Total days: 14  (end date not included)\n"
              "Calendar breakdown: 14 days\n"
              "Workdays: 8  (weekend: Sun + Sat, 2 holidays excluded)\n"
              "From: Thursday, 1 January 2026\n"
              "To: Thursday, 15 January 2026\n"
              "Weeks and days: 2 weeks 0 days\n"
              "Total weeks: 2\n"
              "Total months: 0  (whole calendar months)\n"
              "Weekend days: 4\n"
              "Holidays in range: New Year, Staff day  (2 working days removed)\n"
              "Hours: 336\n"
              "Minutes: 20,160\n"
              "Seconds: 1,209,600");
    const auto rows = d.rows();
    EXPECT_EQ(rows[0].weight, Weight::headline);
    EXPECT_EQ(rows[3].weight, Weight::primary);
    EXPECT_EQ(rows.back().weight, Weight::detail);

    // With the end day counted its holiday is taken off too.
    DateOptions included = options;
    included.includeEndDate = true;
    // Counting the 15th adds a weekday and a holiday at once, so the workdays stay at 8 while the
    // total rises to 15.
    const auto withEnd =
        DateMath::duration(localInstant(options, 2026, 1, 1), localInstant(options, 2026, 1, 15), included);
    EXPECT_EQ(withEnd.totalDays, 15);
    EXPECT_EQ(withEnd.excludedHolidays.size(), 3U);
    EXPECT_EQ(withEnd.workdays, 8);
    EXPECT_EQ(findRow(withEnd.rows(), "Workdays")->note, "weekend: Sun + Sat, 3 holidays excluded");
    EXPECT_EQ(findRow(withEnd.rows(), "Total days")->note, "end date included");

    // One holiday: singular words.
    const DateOptions one = optionsIn("UTC", WeekendRule::none(), {{"2026-01-02", "Bridge day"}});
    // Seven days with no weekend less one holiday give 6 workdays.
    const auto single = DateMath::duration(localInstant(one, 2026, 1, 1), localInstant(one, 2026, 1, 8), one);
    EXPECT_EQ(single.workdays, 6);
    EXPECT_EQ(findRow(single.rows(), "Workdays")->note, "weekend: No weekend, 1 holiday excluded");
    EXPECT_EQ(findRow(single.rows(), "Holidays in range")->note, "1 working day removed");
}

TEST(DateMathDuration, WeekendCountMatchesAWalkForEveryStartAndLength) {
    const Calendar utc = calendarIn("UTC");
    // The last two rules are edge cases: one makes each day a weekend day, the other holds numbers
    // outside 1 to 7, of which only 3 can match a weekday.
    const WeekendRule rules[] = {WeekendRule::satSun(),
                                 WeekendRule::friSat(),
                                 WeekendRule::friOnly(),
                                 WeekendRule::none(),
                                 WeekendRule({1, 2, 3, 4, 5, 6, 7}),
                                 WeekendRule({0, 3, 9})};
    for (const auto& rule : rules) {
        for (int start = 0; start < 7; ++start) {
            const Instant first = utcInstant(2026, 3, 1 + start); // 1 March 2026 is a Sunday
            std::int64_t walked = 0;
            // Lengths from 0 to 30 cover several whole weeks as well as every possible remainder.
            for (std::int64_t n = 0; n <= 30; ++n) {
                // Compared before day n is added, so `walked` holds the weekend days among the n
                // days from the start; the start day counts and the day after the range does not.
                EXPECT_EQ(DateMath::countWeekendDays(first, n, rule, utc), walked)
                    << rule.toJson() << " start " << start << " n " << n;
                // Weekday numbers run from 1 for Sunday. `start` is 0 on a Sunday, so the sum
                // modulo 7 plus 1 is the weekday of day n: start 5 and n 2 give 1, a Sunday.
                walked += rule.isWeekend((start + n) % 7 + 1) ? 1 : 0;
            }
        }
    }
    // A negative length counts as empty.
    EXPECT_EQ(DateMath::countWeekendDays(utcInstant(2026, 3, 1), -5, WeekendRule::satSun(), utc), 0);
    // The largest count costs the same and cannot wrap.
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    // With seven weekend days in the week the answer must equal the length itself.
    EXPECT_EQ(
        DateMath::countWeekendDays(utcInstant(2026, 3, 1), most, WeekendRule({1, 2, 3, 4, 5, 6, 7}), utc),
        most);
}

TEST(DateMathDuration, HolidaysInRangeTakeOnlyWorkdaysOfTheRange) {
    // The weekend is Friday and Saturday, so the entry for Friday the 6th is dropped. Of the two
    // entries for the 10th the first is kept, the one for the 4th lies before the range, and an
    // empty key is passed over.
    const DateOptions options = optionsIn("UTC", WeekendRule::friSat(),
                                          {{"2026-03-06", "Friday"},
                                           {"2026-03-10", "Late"},
                                           {"2026-3-8", "Loose key"},
                                           {"2026-03-04", "Before"},
                                           {"2026-03-10", "Late again"},
                                           {"", "Empty"},
                                           {"2026-03-05", "Inside"}});
    const Instant start = utcInstant(2026, 3, 5);
    // Five days from the 5th end with the 9th. The key without leading zeros is still understood
    // as 8 March and is returned as it was written.
    EXPECT_EQ(DateMath::holidaysInRange(start, 5, options),
              (std::vector<Holiday>{{"2026-03-05", "Inside"}, {"2026-3-8", "Loose key"}}));
    EXPECT_EQ(DateMath::holidaysInRange(start, 6, options).size(), 3U);
    // The sixth day brings in the 10th, which comes before the 8th here: the order is that of the
    // key text, and "2026-0" sorts before "2026-3".
    EXPECT_EQ(DateMath::holidaysInRange(start, 6, options)[1], (Holiday{"2026-03-10", "Late"}));
    EXPECT_TRUE(DateMath::holidaysInRange(start, 0, options).empty());
    // A length that leads beyond the calendar gives an empty list, even though the start day
    // itself is in the holiday list.
    EXPECT_TRUE(DateMath::holidaysInRange(start, std::numeric_limits<std::int64_t>::max(), options).empty());
}

TEST(DateMathDuration, DaylightSavingShiftRow) {
    // The shift is the real length less the nominal one. In London the clocks go forward on 30
    // March 2025, so seven days last 604,800 - 3,600 seconds, which is 6 days and 23 hours. A null
    // value means that no row is expected. The negative values carry the minus sign U+2212, not a
    // hyphen.
    struct Case {
        const char* zone;
        Day from, to;
        std::int64_t shift;
        const char* value;
        const char* note;
    } cases[] = {
        {"Europe/London",
         {2025, 3, 29},
         {2025, 4, 5},
         -3600,
         "\u22121h 00m 00s",
         "real elapsed time is 6 days, 23h 00m 00s in Europe/London"},
        {"Europe/London",
         {2025, 10, 20},
         {2025, 10, 27},
         3600,
         "+1h 00m 00s",
         "real elapsed time is 7 days, 1h 00m 00s in Europe/London"},
        // Both changes of one year cancel out.
        {"Europe/London", {2025, 1, 1}, {2026, 1, 1}, 0, nullptr, nullptr},
        {"UTC", {2025, 3, 29}, {2025, 4, 5}, 0, nullptr, nullptr},
        // Lord Howe's half-hour change.
        {"Australia/Lord_Howe",
         {2025, 10, 1},
         {2025, 10, 10},
         -1800,
         "\u22120h 30m 00s",
         "real elapsed time is 8 days, 23h 30m 00s in Australia/Lord_Howe"},
    };
    for (const auto& c : cases) {
        const DateOptions options = optionsIn(c.zone);
        const auto d = DateMath::duration(localInstant(options, c.from.year, c.from.month, c.from.day),
                                          localInstant(options, c.to.year, c.to.month, c.to.day), options);
        SCOPED_TRACE(c.zone);
        EXPECT_EQ(d.elapsedSeconds - d.nominalSeconds(), c.shift);
        EXPECT_EQ(d.hasDSTShift(), c.shift != 0);
        const auto rows = d.rows();
        const ResultRow* row = findRow(rows, "Daylight-saving shift");
        // Stops here if the row's presence differs from what the case expects, so a row that is
        // found has texts to be compared with.
        ASSERT_EQ(row != nullptr, c.value != nullptr);
        if (row) {
            EXPECT_EQ(row->value, c.value);
            EXPECT_EQ(row->note, c.note);
            EXPECT_EQ(row->weight, Weight::detail);
        }
    }
}

TEST(DateMathDuration, AnUnknownZoneCountsInTheSystemZone) {
    // Sets the system zone that the unknown identifier falls back to, and has to stay alive
    // through the calls below.
    const ScopedTz tz("Europe/London");
    const DateOptions options = optionsIn("Not/AZone");
    EXPECT_EQ(options.timeZone().identifier(), "Europe/London");
    const DateOptions london = optionsIn("Europe/London");
    // Both moments are local midnights of a known London calendar. Seven days and a shift then
    // show that the fallback also counts in London time.
    const auto d =
        DateMath::duration(localInstant(london, 2025, 3, 29), localInstant(london, 2025, 4, 5), options);
    EXPECT_EQ(d.totalDays, 7);
    EXPECT_TRUE(d.hasDSTShift());
    // The note quotes the identifier as it was given.
    EXPECT_EQ(findRow(d.rows(), "Daylight-saving shift")->note,
              "real elapsed time is 6 days, 23h 00m 00s in Not/AZone");
}

TEST(DateMathDuration, DaysAreLocalToTheZone) {
    // 23:30 UTC on 1 March is already 2 March in Dubai.
    const DateOptions dubai = optionsIn("Asia/Dubai");
    // The range runs from 03:30 on 2 March to 16:00 on 3 March in Dubai, which is one day; by UTC
    // dates it would be two.
    const auto d = DateMath::duration(utcInstant(2026, 3, 1, 23, 30), utcInstant(2026, 3, 3, 12), dubai);
    EXPECT_EQ(d.totalDays, 1);
    // Midnight of 2 March in Dubai, four hours ahead of UTC.
    EXPECT_EQ(d.start, utcInstant(2026, 3, 1, 20));
}

TEST(DateMathDuration, ArabicNamesInTheRows) {
    // Held until the end of the test, so the result and its rows are both made under the switch.
    // Labels stay English; weekday and month names, and the comma between them, turn Arabic.
    const ScopedNames arabic(true);
    const DateOptions options = optionsIn("UTC", WeekendRule::friSat());
    const auto rows = DateMath::duration(utcInstant(2026, 3, 5), utcInstant(2026, 3, 12), options).rows();
    EXPECT_EQ(findRow(rows, "From")->value, "الخميس، 5 مارس 2026");
    EXPECT_EQ(findRow(rows, "Workdays")->note, "weekend: جمعة وسبت");
}

TEST(DateOptions, EqualityAndHash) {
    // The order of weekend days plays no part in equality, and equal options must hash alike to
    // work as keys in unordered containers.
    const DateOptions a = optionsIn("UTC", WeekendRule({7, 1}), {{"2026-01-01", "A"}, {"2026-01-02", "B"}});
    const DateOptions b = optionsIn("UTC", WeekendRule({1, 7}), {{"2026-01-01", "A"}, {"2026-01-02", "B"}});
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<DateOptions>{}(a), std::hash<DateOptions>{}(b));
    // The order of holidays does count, unlike that of the weekend days.
    const DateOptions swapped =
        optionsIn("UTC", WeekendRule({1, 7}), {{"2026-01-02", "B"}, {"2026-01-01", "A"}});
    EXPECT_NE(a, swapped);
    // Zones are compared by identifier, so two names for the same clock make the options unequal.
    EXPECT_NE(a, optionsIn("Etc/UTC", WeekendRule({1, 7}), a.holidays));
    DateOptions included = a;
    included.includeEndDate = true;
    EXPECT_NE(a, included);
}
