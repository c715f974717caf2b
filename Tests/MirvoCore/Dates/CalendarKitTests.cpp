/*
 * Checks the date helpers of CalendarKit against fixed expectations: day keys and their parsing,
 * validated building of dates, month lengths, day counts, name tables and finished texts. Most
 * tests build a Calendar for a named zone, walk a table of cases and compare exact strings or
 * instants, so a change of padding or punctuation fails here. The zones are picked for their clock
 * changes, since a day there may lack its midnight or last 23 or 25 hours. Two kinds of failure
 * are told apart: parsing and building give no value, while the text helpers turn an unplaceable
 * instant into a text of zeros. Tests that read names hold a ScopedNames object while they
 * compare, as the language is a switch outside the calls.
 */
#include "DateTestSupport.h"

#include <limits>

namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();

} // namespace

// The year is padded to four digits but not cut to them: 987 reads "0987", while 12345 keeps its
// five digits.
TEST(CalendarKit, DayKeysAreTheLocalDay) {
    const Calendar berlin = calendarIn("Europe/Berlin");
    struct Case {
        Instant at;
        const char* key;
    } cases[] = {
        {utcInstant(2026, 3, 5, 12), "2026-03-05"},
        {utcInstant(987, 1, 1, 12), "0987-01-01"},
        // 23:30 UTC is already the next day in Berlin.
        {utcInstant(2026, 3, 5, 23, 30), "2026-03-06"},
        {utcInstant(12345, 6, 7, 12), "12345-06-07"},
        // A moment the calendar cannot place reads as zeros.
        {1e300, "0000-00-00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalendarKit::dayKey(c.at, berlin), c.key) << c.at;
    }
}

// The key is split at "-", empty pieces are dropped and exactly three numbers must remain, so
// "2026-03" and "2026-03-05-01" both fail. Carrying then works on the numbers: February 2026 has
// 28 days, so day 33 is 5 March, and month 15 of 2025 is March 2026. One plus sign before a number
// is accepted, but spaces, letters and digits outside ASCII are not.
TEST(CalendarKit, ParsesDayKeys) {
    const Calendar kolkata = calendarIn("Asia/Kolkata");
    // Kolkata is 5 h 30 min ahead of UTC, which is 5 * 3600 + 30 * 60 = 19800 seconds, so its 5
    // March starts at 18:30 UTC on 4 March.
    const Instant fifthOfMarch = utcInstant(2026, 3, 5) - 19800; // midnight in Kolkata
    struct Case {
        const char* key;
        std::optional<Instant> start;
    } cases[] = {
        {"2026-03-05", fifthOfMarch},
        {"2026-3-5", fifthOfMarch},
        {"2026--03-05", fifthOfMarch},
        // Empty pieces are dropped wherever they are, so a leading "-" is no sign.
        {"-2026-03-05-", fifthOfMarch},
        {"+2026-+03-+5", fifthOfMarch},
        {"0002026-003-005", fifthOfMarch},
        // The numbers go to the calendar unchecked and carry over.
        {"2026-02-33", fifthOfMarch},
        {"2025-15-05", fifthOfMarch},
        {"2026-03", std::nullopt},
        {"2026-03-05-01", std::nullopt},
        {"", std::nullopt},
        {"---", std::nullopt},
        {"2026-03-05 ", std::nullopt},
        {" 2026-03-05", std::nullopt},
        {"2026-O3-05", std::nullopt},
        {"2026-03-0x5", std::nullopt},
        {"2026-+-03", std::nullopt},
        {"2026-++3-05", std::nullopt},
        {"2026-3.0-05", std::nullopt},
        {"2026-٠٣-05", std::nullopt},
        // Beyond 64 bits, and beyond what the calendar can form.
        {"99999999999999999999-01-01", std::nullopt},
        {"2147483648-01-01", std::nullopt},
        {"2026-01-9223372036854775807", std::nullopt},
    };
    for (const auto& c : cases) {
        // The quotes in the failure message make a leading or trailing space in the key visible.
        EXPECT_EQ(CalendarKit::date(c.key, kolkata), c.start) << '"' << c.key << '"';
    }
}

TEST(CalendarKit, DayKeyOfADayWithoutMidnightGivesItsFirstMoment) {
    // São Paulo's clocks jumped from 00:00 to 01:00 on 4 November 2018.
    const Calendar saoPaulo = calendarIn("America/Sao_Paulo");
    const auto start = CalendarKit::date("2018-11-04", saoPaulo);
    ASSERT_TRUE(start);
    // Midnight at the old offset of UTC-3 would have been 03:00 UTC, and at that same instant the
    // clocks already showed 01:00 at UTC-2.
    EXPECT_EQ(*start, utcInstant(2018, 11, 4, 3));
    EXPECT_EQ(CalendarKit::fullDateTime(*start, saoPaulo), "Sun, 04 Nov 2018 · 01:00:00");
    EXPECT_EQ(CalendarKit::startOfDay(utcInstant(2018, 11, 4, 20), saoPaulo), *start);
    // Key and parse go round.
    EXPECT_EQ(CalendarKit::dayKey(*start, saoPaulo), "2018-11-04");
}

// Unlike a parsed day key, nothing carries over here: 29 February 2025 or hour 24 gives no value
// instead of the next day. Year 0 is refused although year -44 is accepted. The huge numbers must
// be refused too, not narrowed into a date that looks valid.
TEST(CalendarKit, MakeDateValidates) {
    const Calendar utc = calendarIn("UTC");
    struct Case {
        std::int64_t day, month, year, hour, minute, second;
        std::optional<Instant> expected;
    } cases[] = {
        {29, 2, 2024, 0, 0, 0, utcInstant(2024, 2, 29)},
        {29, 2, 2000, 23, 59, 59, utcInstant(2000, 2, 29, 23, 59, 59)},
        {5, 3, 2026, 9, 5, 7, utcInstant(2026, 3, 5, 9, 5, 7)},
        {1, 1, -44, 0, 0, 0, utcInstant(-44, 1, 1)},
        {29, 2, 2025, 0, 0, 0, std::nullopt},
        {29, 2, 1900, 0, 0, 0, std::nullopt},
        {31, 4, 2026, 0, 0, 0, std::nullopt},
        {1, 1, 0, 0, 0, 0, std::nullopt},
        {0, 1, 2026, 0, 0, 0, std::nullopt},
        {1, 0, 2026, 0, 0, 0, std::nullopt},
        {1, 13, 2026, 0, 0, 0, std::nullopt},
        {1, 1, 2026, 24, 0, 0, std::nullopt},
        {1, 1, 2026, -1, 0, 0, std::nullopt},
        {1, 1, 2026, 0, 60, 0, std::nullopt},
        {1, 1, 2026, 0, -1, 0, std::nullopt},
        {1, 1, 2026, 0, 0, 60, std::nullopt},
        {1, 1, 2026, 0, 0, -1, std::nullopt},
        {1, 1, 1'000'000'000'000, 0, 0, 0, std::nullopt},
        {1, 1, int64Max, 0, 0, 0, std::nullopt},
        {int64Max, 1, 2026, 0, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalendarKit::makeDate(c.day, c.month, c.year, c.hour, c.minute, c.second, utc), c.expected)
            << c.day << "." << c.month << "." << c.year << " " << c.hour << ":" << c.minute << ":"
            << c.second;
    }
}

TEST(CalendarKit, MakeDateFallsBackToNoonWhenTheTimeLandsOnAnotherDay) {
    // Samoa skipped 30 December 2011 altogether: midnight of that day lands on the 31st, so the
    // noon of the asked day is built instead (which the calendar also places on the 31st).
    const Calendar apia = calendarIn("Pacific/Apia");
    const auto made = CalendarKit::makeDate(30, 12, 2011, 0, 0, 0, apia);
    ASSERT_TRUE(made);
    // The caller gets a value whose day differs from the one asked for, so a result alone does not
    // prove that the day exists in that zone.
    EXPECT_EQ(CalendarKit::fullDateTime(*made, apia), "Sat, 31 Dec 2011 · 12:00:00");
    // A skipped time that stays on its day is kept, one gap length later.
    const Calendar saoPaulo = calendarIn("America/Sao_Paulo");
    // 00:30 falls in the missing hour and moves to 01:30, still on 4 November, so the noon
    // fallback does not apply.
    const auto gap = CalendarKit::makeDate(4, 11, 2018, 0, 30, 0, saoPaulo);
    ASSERT_TRUE(gap);
    EXPECT_EQ(CalendarKit::fullDateTime(*gap, saoPaulo), "Sun, 04 Nov 2018 · 01:30:00");
}

// The Gregorian rule runs on through year 0 and below: 0 and -400 divide by 400 and are leap
// years, -100 divides by 100 but not by 400 and is not. A month outside 1 to 12 has 0 days, which
// callers can use as the sign of a bad month.
TEST(CalendarKit, MonthLengthsAndLeapYears) {
    struct Case {
        std::int64_t month, year;
        int days;
    } cases[] = {
        {2, 1900, 28},  {2, 2000, 29},  {2, 2024, 29}, {2, 2025, 28}, {2, 0, 29},    {2, -4, 29},
        {2, -100, 28},  {1, 2025, 31},  {4, 2025, 30}, {7, 2025, 31}, {8, 2025, 31}, {9, 2025, 30},
        {11, 2025, 30}, {12, 2025, 31}, {0, 2025, 0},  {13, 2025, 0}, {-1, 2025, 0}, {int64Max, 2025, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalendarKit::daysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
    }
    EXPECT_TRUE(CalendarKit::isLeapYear(2024));
    EXPECT_TRUE(CalendarKit::isLeapYear(2000));
    EXPECT_FALSE(CalendarKit::isLeapYear(1900));
    EXPECT_FALSE(CalendarKit::isLeapYear(2026));
    EXPECT_TRUE(CalendarKit::isLeapYear(-400));
}

// What counts is the change of local date, not elapsed time divided by 24 hours: 23:30 to 00:15 is
// 45 minutes but one day, and 00:00 to 23:59 of the next day is still one. For the long span, 26
// years give 26 * 365 + 7 leap days = 9497, and 1 January to 5 March adds 63, which makes 9560.
TEST(CalendarKit, DayCountCountsCalendarDays) {
    const Calendar newYork = calendarIn("America/New_York");
    struct Case {
        std::optional<Instant> from, to;
        std::int64_t days;
    } cases[] = {
        // Across the 23-hour day of 10 March 2024 and the 25-hour day of 3 November 2024.
        {newYork.date(2024, 3, 9, 23, 30), newYork.date(2024, 3, 10, 0, 15), 1},
        {newYork.date(2024, 3, 10, 0, 0), newYork.date(2024, 3, 11, 23, 59), 1},
        {newYork.date(2024, 3, 11, 0, 0), newYork.date(2024, 3, 10, 23, 59), -1},
        {newYork.date(2024, 11, 3, 0, 0), newYork.date(2024, 11, 4, 0, 0), 1},
        {newYork.date(2024, 3, 5, 23, 59), newYork.date(2024, 3, 5, 0, 0), 0},
        {newYork.date(2000, 1, 1), newYork.date(2026, 3, 5), 9560},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.from && c.to);
        EXPECT_EQ(CalendarKit::dayCount(*c.from, *c.to, newYork), c.days);
    }
    // An instant that cannot be placed gives 0, the same answer as two moments on one day.
    EXPECT_EQ(CalendarKit::dayCount(0, 1e300, newYork), 0);
}

TEST(CalendarKit, NameTablesFollowTheSwitch) {
    {
        const ScopedNames english(false);
        // Entry 0 is an empty filler, so the calendar's numbers index the tables directly: weekday
        // 1 is Sunday and 7 is Saturday, month 9 is September.
        EXPECT_EQ(CalendarKit::weekdayShort()[0], "");
        EXPECT_EQ(CalendarKit::weekdayShort()[1], "Sun");
        EXPECT_EQ(CalendarKit::weekdayLong()[7], "Saturday");
        EXPECT_EQ(CalendarKit::monthLong()[9], "September");
        EXPECT_EQ(CalendarKit::monthShort()[9], "Sep");
        EXPECT_EQ(CalendarKit::monthShort()[12], "Dec");
    }
    const ScopedNames arabic(true);
    EXPECT_EQ(CalendarKit::weekdayShort()[2], "اثنين");
    EXPECT_EQ(CalendarKit::weekdayLong()[6], "الجمعة");
    EXPECT_EQ(CalendarKit::monthLong()[4], "أبريل");
    // Arabic has no separate short month names here, so both tables must be equal.
    EXPECT_EQ(CalendarKit::monthShort(), CalendarKit::monthLong());
    EXPECT_EQ(CalendarKit::monthShort()[0], "");
}

TEST(CalendarKit, DateTextsInBothLanguages) {
    const Calendar tokyo = calendarIn("Asia/Tokyo");
    const Instant moment = utcInstant(2026, 3, 5, 0, 5, 7); // 09:05:07 in Tokyo, a Thursday
    {
        const ScopedNames english(false);
        EXPECT_EQ(CalendarKit::fullDate(moment, tokyo), "Thu, 05 Mar 2026");
        EXPECT_EQ(CalendarKit::longDate(moment, tokyo), "Thursday, 5 March 2026");
        EXPECT_EQ(CalendarKit::fullDateTime(moment, tokyo), "Thu, 05 Mar 2026 · 09:05:07");
        EXPECT_EQ(CalendarKit::shortWeekday(moment, tokyo), "Thu");
        EXPECT_EQ(CalendarKit::longWeekday(moment, tokyo), "Thursday");
        EXPECT_EQ(CalendarKit::weekday(moment, tokyo), 5);
        // The long form pads neither day nor year, while the full form writes two digits for the
        // day and at least four for the year.
        EXPECT_EQ(CalendarKit::longDate(utcInstant(987, 1, 1, 12), tokyo), "Monday, 1 January 987");
        // The numbers read as zeros, but weekday and month fall back to the first real name, not
        // to the empty entry 0.
        EXPECT_EQ(CalendarKit::fullDate(1e300, tokyo), "Sun, 00 Jan 0000");
    }
    const ScopedNames arabic(true);
    EXPECT_EQ(CalendarKit::fullDate(moment, tokyo), "خميس، 05 مارس 2026");
    EXPECT_EQ(CalendarKit::longDate(moment, tokyo), "الخميس، 5 مارس 2026");
    EXPECT_EQ(CalendarKit::fullDateTime(moment, tokyo), "خميس، 05 مارس 2026 · 09:05:07");
    EXPECT_EQ(CalendarKit::shortWeekday(moment, tokyo), "خميس");
    // Clocks are the same in both languages.
    EXPECT_EQ(CalendarKit::clock(moment, tokyo, true), "09:05:07");
    EXPECT_EQ(CalendarKit::clock12(moment, tokyo), "9:05:07 AM");
}

// Hours 0 and 12 are both written as 12 on the 12-hour clock, and 13 becomes 1 without a leading
// zero. Leaving out the seconds cuts and does not round: 23:59:59 stays 23:59.
TEST(CalendarKit, ClockTexts) {
    const Calendar utc = calendarIn("UTC");
    struct Case {
        int hour, minute, second;
        const char* clock24;
        const char* clock;
        const char* clock12;
    } cases[] = {
        {0, 0, 0, "00:00:00", "00:00", "12:00:00 AM"},    {12, 0, 0, "12:00:00", "12:00", "12:00:00 PM"},
        {0, 30, 0, "00:30:00", "00:30", "12:30:00 AM"},   {13, 5, 9, "13:05:09", "13:05", "1:05:09 PM"},
        {9, 5, 7, "09:05:07", "09:05", "9:05:07 AM"},     {23, 59, 59, "23:59:59", "23:59", "11:59:59 PM"},
        {11, 59, 59, "11:59:59", "11:59", "11:59:59 AM"},
    };
    for (const auto& c : cases) {
        const Instant at = utcInstant(2026, 3, 5, c.hour, c.minute, c.second);
        EXPECT_EQ(CalendarKit::clock(at, utc, true), c.clock24);
        EXPECT_EQ(CalendarKit::clock(at, utc, false), c.clock);
        EXPECT_EQ(CalendarKit::clock12(at, utc), c.clock12);
    }
    // The zeros of an unplaceable instant look exactly like a real midnight.
    EXPECT_EQ(CalendarKit::clock12(1e300, utc), "12:00:00 AM");
    EXPECT_EQ(CalendarKit::clock(1e300, utc, true), "00:00:00");
}
