/*
 * Checks the calendar grid, its summaries, titles and shifts, and the tables exported from it,
 * against real dates whose weekdays and ISO weeks are known. The helpers fix the time zone and
 * weekend rule and turn plain dates into instants of that same calendar, so results do not depend
 * on the machine's zone. The current day is passed in as an argument, which lets a test place it
 * inside or outside the grid. Arabic names come from a process-wide flag that a small guard turns
 * on for part of a test.
 */
#include "MirvoCore/Dates/CalendarGrid.h"

#include <gtest/gtest.h>

namespace {

using Style = TableCell::Style;

DateOptions options(const WeekendRule& rule = WeekendRule::satSun(), std::vector<Holiday> holidays = {}) {
    DateOptions o;
    o.weekendRule = rule;
    o.holidays = std::move(holidays);
    // A fixed zone without daylight saving keeps midnight on the same instant wherever the tests
    // run.
    o.timeZoneIdentifier = "Asia/Dubai";
    return o;
}

Instant day(int y, int m, int d, int hour = 0) {
    // makeDate() takes day, month, year, the reverse of this helper's order. The date must exist,
    // because the result is dereferenced directly.
    return *CalendarKit::makeDate(d, m, y, hour, 0, 0, options().calendar());
}

// A row of the grid as "26-27-...(muted marks with parentheses)".
std::string text(const WeekRow& row) {
    std::string out;
    for (const DayCell& c : row.days) {
        out += (out.empty() ? "" : " ") +
               (c.inPeriod ? std::to_string(c.dayNumber) : "(" + std::to_string(c.dayNumber) + ")");
    }
    return out;
}

// Turns Arabic names on for the enclosing scope. The destructor sets the flag to false rather than
// to its earlier value, so guards must not be nested.
struct ArabicNames {
    ArabicNames() { CalendarKit::arabicNames = true; }
    ~ArabicNames() { CalendarKit::arabicNames = false; }
};

constexpr Instant kFarAway = 0; // "today" outside every grid below

} // namespace

TEST(CalendarScope, RawValues) {
    EXPECT_EQ(CalendarScopes::fromRaw("month"), CalendarScope::month);
    // Raw values are case-sensitive, and an unknown one gives no scope instead of a default.
    EXPECT_EQ(CalendarScopes::fromRaw("Month"), std::nullopt);
    EXPECT_EQ(CalendarScopes::title(CalendarScope::year), "Year");
    EXPECT_EQ(CalendarScopes::allCases.size(), 4u);
}

TEST(CalendarGrid, HeadingsAndStartOfWeek) {
    const Calendar calendar = options().calendar();
    EXPECT_EQ(CalendarGrid::weekdayHeadings(calendar, true),
              (std::vector<std::string>{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
    EXPECT_EQ(CalendarGrid::weekdayHeadings(calendar, false).front(), "Monday");
    EXPECT_EQ(CalendarGrid::weekdayHeadings(calendar, false).back(), "Sunday");
    // This overload takes the first weekday as a number, where 1 is Sunday.
    EXPECT_EQ(CalendarGrid::weekdayHeadings(1, true).front(), "Sun");
    // A Sunday closes its week, so 1 August goes back six days to 26 July. The hour is dropped as
    // well: 15:00 becomes midnight.
    EXPECT_EQ(CalendarGrid::startOfWeek(day(2021, 8, 1, 15), calendar), day(2021, 7, 26)); // a Sunday
    EXPECT_EQ(CalendarGrid::startOfWeek(day(2021, 7, 26, 9), calendar), day(2021, 7, 26)); // a Monday
}

TEST(CalendarGrid, MonthsOfFourAndSixRows) {
    // February 2021 starts on a Monday and has 28 days, so it fills exactly four rows with no days
    // from other months.
    const auto february = CalendarGrid::month(day(2021, 2, 10), options(), kFarAway);
    ASSERT_EQ(february.size(), 4u);
    std::vector<int> weeks;
    for (const auto& row : february) {
        weeks.push_back(row.isoWeek);
        for (const auto& c : row.days) {
            EXPECT_TRUE(c.inPeriod);
        }
    }
    EXPECT_EQ(weeks, (std::vector<int>{5, 6, 7, 8}));
    // The padded form has six rows here, with empty optionals standing in for the missing weeks,
    // so rows 4 and 5 hold nothing.
    const auto padded = CalendarGrid::paddedMonth(day(2021, 2, 10), options(), kFarAway);
    ASSERT_EQ(padded.size(), 6u);
    EXPECT_TRUE(padded[3]);
    EXPECT_FALSE(padded[4]);
    EXPECT_FALSE(padded[5]);

    // 1 August 2021 is a Sunday, so six July days come first: 6 + 31 = 37 cells need six rows, and
    // the 42 places leave five for September. Asking with the 31st shows that the day within the
    // month does not matter.
    const auto august = CalendarGrid::month(day(2021, 8, 31), options(), kFarAway);
    ASSERT_EQ(august.size(), 6u);
    EXPECT_EQ(text(august.front()), "(26) (27) (28) (29) (30) (31) 1");
    EXPECT_EQ(text(august.back()), "30 31 (1) (2) (3) (4) (5)");
    EXPECT_EQ(august.front().days.front().key, "2021-07-26");
    EXPECT_EQ(august.front().id(), "2021-07-26");
}

TEST(CalendarGrid, CellsCarryWeekendHolidayAndToday) {
    const auto o =
        options(WeekendRule::satSun(),
                {{"2021-08-07", "Saturday fair"}, {"2021-08-07", "Second name"}, {"2021-08-10", "Founders"}});
    // Row 0 holds only 1 August, so row 1 is 2 to 8 August with Saturday the 7th at index 5, and
    // row 2 starts on the 9th with Tuesday the 10th at index 1. Today is given as 18:00 and must
    // still match its day cell.
    const auto rows = CalendarGrid::month(day(2021, 8, 1), o, day(2021, 8, 10, 18));
    const DayCell& saturday = rows[1].days[5];
    EXPECT_EQ(saturday.key, "2021-08-07");
    EXPECT_TRUE(saturday.isWeekend);
    EXPECT_EQ(saturday.holidayName, "Saturday fair"); // the first listed wins
    EXPECT_FALSE(saturday.isWorkday());
    const DayCell& tuesday = rows[2].days[1];
    EXPECT_TRUE(tuesday.isToday);
    EXPECT_EQ(tuesday.holidayName, "Founders");
    // A weekend holiday is not counted; two holidays on one key count once.
    const auto s = CalendarGrid::summary(8, 2021, o);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->holidays, 1);
    // August 2021 has five Sundays (1, 8, 15, 22, 29) and four Saturdays (7, 14, 21, 28). Only the
    // holiday on Tuesday the 10th takes away a further workday, which leaves 21.
    EXPECT_EQ(s->weekendDays, 9);
    EXPECT_EQ(s->workdays, 31 - 9 - 1);
}

TEST(CalendarGrid, SummariesTitlesAndShifts) {
    const auto february = CalendarGrid::summary(2, 2021, options());
    ASSERT_TRUE(february);
    // The numbers are 28 days, split into 20 workdays and 8 weekend days, with no holidays; the
    // last two fields are the weekdays of the first and last day.
    EXPECT_EQ(*february, (MonthSummary{2, 2021, "February", 28, 20, 8, 0, "Mon", "Sun"}));
    // A month or year out of range gives no summary instead of rolling over into a neighbouring
    // one.
    EXPECT_EQ(CalendarGrid::summary(13, 2021, options()), std::nullopt);
    EXPECT_EQ(CalendarGrid::summary(1, 0, options()), std::nullopt);
    EXPECT_EQ(CalendarGrid::year(2026, options()).size(), 12u);

    const auto o = options();
    // 1 January 2021 is a Friday. ISO weeks belong to the year of their Thursday, here 31 December
    // 2020, so the day falls in week 53.
    EXPECT_EQ(CalendarGrid::title(CalendarScope::week, day(2021, 1, 1), o),
              "Week 53 \u00B7 Mon, 28 Dec 2020 \u2013 Sun, 03 Jan 2021");
    EXPECT_EQ(CalendarGrid::week(day(2021, 1, 1), o, kFarAway).isoWeek, 53);
    EXPECT_EQ(CalendarGrid::title(CalendarScope::day, day(2026, 1, 5), o), "Monday, 5 January 2026");
    EXPECT_EQ(CalendarGrid::title(CalendarScope::month, day(2026, 1, 5), o), "January 2026");
    EXPECT_EQ(CalendarGrid::title(CalendarScope::year, day(2026, 1, 5), o), "2026");
    {
        ArabicNames arabic;
        EXPECT_EQ(CalendarGrid::title(CalendarScope::month, day(2026, 1, 5), o), "يناير 2026");
    }

    // Where the target month is too short, the day is cut to its last one: 31 January becomes 28
    // February, and 29 February 2024 becomes 28 February 2025. The hour is kept.
    EXPECT_EQ(CalendarGrid::shift(day(2021, 1, 31, 10), CalendarScope::month, 1, o), day(2021, 2, 28, 10));
    EXPECT_EQ(CalendarGrid::shift(day(2024, 2, 29), CalendarScope::year, 1, o), day(2025, 2, 28));
    EXPECT_EQ(CalendarGrid::shift(day(2024, 3, 10, 7), CalendarScope::week, -1, o), day(2024, 3, 3, 7));
    EXPECT_EQ(CalendarGrid::shift(day(2024, 3, 10, 7), CalendarScope::day, 0, o), day(2024, 3, 10, 7));
}

TEST(CalendarExport, MonthTables) {
    const auto february = CalendarGrid::table(CalendarScope::month, day(2021, 2, 1), options(), kFarAway);
    EXPECT_EQ(february.title, "February 2021");
    ASSERT_EQ(february.headerCells.size(), 8u);
    EXPECT_EQ(february.header(),
              (std::vector<std::string>{"Week", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
    ASSERT_EQ(february.bodyRows.size(), 4u);
    // The week number takes column 0, so Monday is column 1 and Sunday column 7 in the rows below.
    EXPECT_EQ(february.bodyRows[0][0].text, "W5");
    EXPECT_EQ(february.bodyRows[3][0].text, "W8");
    EXPECT_EQ(february.tsv().find('('), std::string::npos);

    // August 2021 with 31 July marked, today on 5 August (also marked) and a note.
    const auto august = CalendarGrid::table(CalendarScope::month, day(2021, 8, 1), options(), day(2021, 8, 5),
                                            {"2021-07-31", "2021-08-05", "2021-09-05"}, "  Trip\n ");
    const auto& first = august.bodyRows.front();
    // Columns 1 to 5 are Monday 26 to Friday 30 July, hence 25 + i. The cell text is the bare
    // number, and the parentheses appear only in the plain form.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(first[static_cast<std::size_t>(i)].text, std::to_string(25 + i));
        EXPECT_EQ(first[static_cast<std::size_t>(i)].plain, "(" + std::to_string(25 + i) + ")");
        EXPECT_EQ(first[static_cast<std::size_t>(i)].style, Style::muted);
    }
    EXPECT_EQ(first[6].plain, "(31)");
    // The mark replaces the muted style, but the plain text keeps its parentheses.
    EXPECT_EQ(first[6].style, Style::marked); // a marked day of the month before
    EXPECT_EQ(august.bodyRows[1][4].text, "5");
    EXPECT_EQ(august.bodyRows[1][4].style, Style::today); // marked but today
    EXPECT_EQ(august.bodyRows[1][6].style, Style::weekend);
    const auto& lastWeek = august.bodyRows[5];
    EXPECT_EQ(lastWeek[7].plain, "(5)");
    // 5 September is outside the month and also a Sunday, so a mark outranks both the muted and
    // the weekend style.
    EXPECT_EQ(lastWeek[7].style, Style::marked);
    // The note is trimmed and added as a last row with one cell that spans all eight columns.
    const auto& note = august.bodyRows.back();
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0], TableCell("Trip", "Trip", Style::total, 8));

    const auto blankNote =
        CalendarGrid::table(CalendarScope::month, day(2021, 8, 1), options(), kFarAway, {}, " \n\t");
    // A note that is blank after trimming adds no row, so only the six weeks remain.
    EXPECT_EQ(blankNote.bodyRows.size(), 6u);
}

TEST(CalendarExport, DayAndWeekTables) {
    const auto o = options(WeekendRule::satSun(), {{"2021-01-02", "New year break"}});
    const auto plain = CalendarGrid::table(CalendarScope::day, day(2021, 1, 4), o, kFarAway);
    // The day table follows the rows of DateMath::facts, so its length is compared with those
    // instead of a fixed number.
    const auto facts = DateMath::facts(day(2021, 1, 4), o, kFarAway).rows();
    ASSERT_EQ(plain.bodyRows.size(), facts.size());
    EXPECT_EQ(plain.header(), (std::vector<std::string>{"Detail", "Value"}));
    EXPECT_EQ(plain.bodyRows[0][0].text, facts[0].label);
    EXPECT_EQ(plain.bodyRows[0][0].style, Style::header);

    const auto holiday = CalendarGrid::table(CalendarScope::day, day(2021, 1, 2), o, kFarAway);
    // A holiday adds one row, at index 3. The facts were taken for another day, so this relies on
    // both days having the same number of them.
    ASSERT_EQ(holiday.bodyRows.size(), facts.size() + 1);
    EXPECT_EQ(holiday.bodyRows[3][0].text, "Holiday");
    EXPECT_EQ(holiday.bodyRows[3][1], TableCell("New year break", "New year break", Style::holiday));

    // The week runs from 28 December to 3 January, which puts Friday the 1st at row 4 and Saturday
    // the 2nd at row 5.
    const auto weekTable = CalendarGrid::table(CalendarScope::week, day(2021, 1, 1), o, day(2021, 1, 1));
    EXPECT_EQ(weekTable.title, "Week 53 \u00B7 Mon, 28 Dec 2020 \u2013 Sun, 03 Jan 2021");
    ASSERT_EQ(weekTable.bodyRows.size(), 7u);
    const auto& friday = weekTable.bodyRows[4];
    EXPECT_EQ(friday[0].text, "Friday");
    EXPECT_EQ(friday[1].text, "Fri, 01 Jan 2021");
    EXPECT_EQ(friday[2].text, "Working");
    EXPECT_EQ(friday[0].style, Style::today);
    const auto& saturday = weekTable.bodyRows[5];
    // The holiday falls on a weekend day: the third column still says Weekend, and the fourth
    // names the holiday.
    EXPECT_EQ(saturday[2].text, "Weekend");
    EXPECT_EQ(saturday[3].text, "New year break");
    EXPECT_EQ(saturday[3].style, Style::holiday);
    EXPECT_EQ(weekTable.bodyRows[6][0].style, Style::weekend);
}

TEST(CalendarExport, YearTables) {
    const auto t = CalendarGrid::yearTable(2026, std::nullopt, options(), kFarAway);
    EXPECT_EQ(t.title, "2026");
    EXPECT_TRUE(t.headerCells.empty());
    // Months stand three across in four bands. A band takes eight rows: the titles, a row of 21
    // cells and six week rows, so 4 x 8 = 32.
    ASSERT_EQ(t.bodyRows.size(), 32u);
    EXPECT_EQ(t.bodyRows[0][0], TableCell("January", "January", Style::title, 7));
    EXPECT_EQ(t.bodyRows[1].size(), 21u);
    EXPECT_EQ(t.columnCount(), 21u);
    // February 2026 begins on a Sunday: its first row holds only the 1st, in the Sunday column.
    EXPECT_EQ(t.bodyRows[2][7 + 6].text, "1");
    // February is the second month in its band, so it starts at column 7, and its Sunday is column
    // 7 + 6 = 13.
    EXPECT_EQ(t.bodyRows[2][7 + 6].style, Style::weekend);
    // A month of five rows leaves its sixth row empty.
    for (int k = 0; k < 7; ++k) {
        // Row 7 is the sixth week row of the first band. The cells are present but blank, which
        // keeps the months beside each other aligned.
        EXPECT_EQ(t.bodyRows[7][static_cast<std::size_t>(7 + k)], TableCell(""));
    }
    const auto yearScope = CalendarGrid::table(CalendarScope::year, day(2026, 6, 1), options(), kFarAway);
    EXPECT_EQ(yearScope.title, "2026");
    EXPECT_EQ(yearScope.bodyRows.size(), 32u);

    const auto summary = CalendarGrid::yearSummaryTable(2026, options());
    EXPECT_EQ(summary.title, "2026 \u2014 month by month");
    // Twelve months and the total row.
    ASSERT_EQ(summary.bodyRows.size(), 13u);
    std::vector<std::string> total;
    for (const auto& c : summary.bodyRows.back()) {
        total.push_back(c.text);
        EXPECT_EQ(c.style, Style::total);
    }
    // 2026 starts and ends on a Thursday, so it has 52 full weekends, 104 days, and 365 - 104 =
    // 261 workdays. The last two columns have nothing to add up and stay blank.
    EXPECT_EQ(total, (std::vector<std::string>{"Total", "365", "261", "104", "0", "", ""}));
}

TEST(CalendarExport, ArabicTablesDifferOnlyInNames) {
    // The English table must be built before the guard below turns the flag on, or both tables
    // would carry Arabic names.
    const auto english = CalendarGrid::table(CalendarScope::month, day(2021, 2, 1), options(), kFarAway);
    ArabicNames arabic;
    const auto translated = CalendarGrid::table(CalendarScope::month, day(2021, 2, 1), options(), kFarAway);
    EXPECT_EQ(translated.bodyRows, english.bodyRows);
    EXPECT_NE(translated.title, english.title);
    EXPECT_EQ(translated.headerCells[0].text, "Week");
    // The weekday names are indexed by weekday number with Sunday as 1, so the Monday column uses
    // entry 2. Month names likewise have January at 1.
    EXPECT_EQ(translated.headerCells[1].text, CalendarKit::weekdayShort()[2]);
    const auto summary = CalendarGrid::yearSummaryTable(2026, options());
    EXPECT_EQ(summary.bodyRows[0][0].text, CalendarKit::monthLong()[1]);
    EXPECT_EQ(summary.bodyRows.back()[1].text, "365");
}
