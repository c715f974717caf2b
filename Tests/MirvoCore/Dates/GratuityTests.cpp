/*
 * Checks the gratuity worked out from a first day, a last day, a monthly basic salary and unpaid
 * days. The tests look at the result of Gratuity::calculate, at the rows Gratuity::rows builds for
 * the same input, or at both. They share a Dubai calendar and one salary, so the expected amounts
 * can be followed by hand. The boundaries matter most: the first full year, the fifth year, the
 * cap, and the last unpaid day that still leaves some service.
 */
#include "DateTestSupport.h"

#include "MirvoCore/Dates/Gratuity.h"

#include <limits>

using Weight = ResultRow::Weight;

namespace {

// The daily rate is a thirtieth of this, 333.33 when shown. The shared dailyPay row and the
// amounts below depend on it.
const Decimal basic(10000);

class GratuityTest : public testing::Test {
protected:
    Calendar dubai = calendarIn("Asia/Dubai");

    // Noon of a day in the page's calendar, as the date fields give it.
    Instant day(std::int64_t year, int month, int dayOfMonth) const {
        // Dereferenced without a check, so the date must exist in the calendar. Noon keeps the
        // moment well away from midnight, where a clock change could leave a gap.
        return *dubai.date(year, month, dayOfMonth, 12);
    }
};

const ResultRow
    estimateNote("Note", "An estimate",
                 "UAE Labour Law, Article 51, private sector, on the last basic salary. Your final "
                 "settlement decides.",
                 Weight::detail);
const ResultRow dailyPay("A day's basic pay", "AED 333.33", "monthly basic ÷ 30", Weight::detail);

} // namespace

TEST_F(GratuityTest, FiveYears) {
    const auto result = Gratuity::calculate(day(2020, 1, 1), day(2024, 12, 31), basic, 0, dubai);
    ASSERT_TRUE(result);
    // Both the first and the last day count: two leap years and three common ones make 2 × 366 + 3
    // × 365 = 1827.
    EXPECT_EQ(result->serviceDays, 1827);
    EXPECT_EQ(result->years, Decimal(5));
    EXPECT_TRUE(result->eligible);
    EXPECT_EQ(result->firstDays, Decimal(105));
    EXPECT_EQ(result->laterDays, Decimal(0));
    EXPECT_FALSE(result->capped);
    // 5 × 21 = 105 days at a thirtieth of 10,000 make 35,000. With no days beyond the fifth year,
    // the "After 5 years" row is left out.
    const std::vector<ResultRow> expected{
        ResultRow("Gratuity", "AED 35,000.00", std::nullopt, Weight::headline),
        ResultRow("Service", "5 years", "1,827 days", Weight::primary),
        ResultRow("First 5 years", "AED 35,000.00", "105 days' basic pay (21 a year)", Weight::primary),
        dailyPay,
        estimateNote,
    };
    EXPECT_EQ(Gratuity::rows(day(2020, 1, 1), day(2024, 12, 31), basic, 0, dubai), expected);
}

TEST_F(GratuityTest, TenYearsRoundsUpInTheText) {
    // 5 × 21 + 5 × 30 = 255 days. Rounding the daily rate to 333.33 first would give 84,999.15, so
    // rounding has to wait until the text is made.
    const std::vector<ResultRow> expected{
        // 255 days × 333.333… is 84,999.99… before rounding.
        ResultRow("Gratuity", "AED 85,000.00", std::nullopt, Weight::headline),
        ResultRow("Service", "10 years", "3,652 days", Weight::primary),
        ResultRow("First 5 years", "AED 35,000.00", "105 days' basic pay (21 a year)", Weight::primary),
        ResultRow("After 5 years", "AED 50,000.00", "150 days' basic pay (30 a year)", Weight::primary),
        dailyPay,
        estimateNote,
    };
    EXPECT_EQ(Gratuity::rows(day(2014, 1, 1), day(2023, 12, 31), basic, 0, dubai), expected);
}

// 105 + 25 × 30 = 855 days would come to 285,000. The cap is 24 monthly salaries, 240,000, and it
// lowers the total but not the parts.
TEST_F(GratuityTest, ThirtyYearsAreCapped) {
    const auto result = Gratuity::calculate(day(1990, 1, 1), day(2019, 12, 31), basic, 0, dubai);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->years, Decimal(30));
    EXPECT_TRUE(result->capped);
    EXPECT_EQ(result->amount, Decimal(240000));
    const auto rows = Gratuity::rows(day(1990, 1, 1), day(2019, 12, 31), basic, 0, dubai);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0],
              ResultRow("Gratuity", "AED 240,000.00", "Capped at two years' basic pay", Weight::headline));
    // The parts show the amounts before the cap.
    EXPECT_EQ(rows[3], ResultRow("After 5 years", "AED 250,000.00", "750 days' basic pay (30 a year)",
                                 Weight::primary));
}

TEST_F(GratuityTest, NotDueBeforeAFullYear) {
    // 1 January to 30 June 2024 is 182 days, counting both ends. The days to go are measured
    // against 365 even in a leap year: 365 - 182 = 183.
    const std::vector<ResultRow> half{
        ResultRow("Gratuity", "Not due yet", "It starts after one full year of service: 183 days or so to go",
                  Weight::headline),
        ResultRow("Service", "0.5 years", "182 days", Weight::primary),
    };
    EXPECT_EQ(Gratuity::rows(day(2024, 1, 1), day(2024, 6, 30), basic, 0, dubai), half);
    // Ten unpaid days shorten the service to 172 days and move the due date by the same ten, to
    // 193. The service text becomes 172 / 365, shown as 0.47.
    const auto unpaid = Gratuity::rows(day(2024, 1, 1), day(2024, 6, 30), basic, 10, dubai);
    ASSERT_EQ(unpaid.size(), 2u);
    EXPECT_EQ(unpaid[0].note, "It starts after one full year of service: 193 days or so to go");
    EXPECT_EQ(unpaid[1],
              ResultRow("Service", "0.47 years", "172 days, unpaid leave left out", Weight::primary));

    // One day of service; the count to go never falls below 1.
    const auto single = Gratuity::calculate(day(2024, 5, 5), day(2024, 5, 5), basic, 0, dubai);
    ASSERT_TRUE(single);
    // A start and end on the same day make one day of service, not zero, and give a result that is
    // not eligible rather than no result.
    EXPECT_EQ(single->serviceDays, 1);
    EXPECT_FALSE(single->eligible);
    EXPECT_EQ(single->amount, Decimal(0));
    const auto almost = Gratuity::rows(day(2023, 1, 1), day(2023, 12, 30), basic, 0, dubai);
    EXPECT_EQ(almost[0].note, "It starts after one full year of service: 1 day or so to go");
    EXPECT_EQ(almost[1].note, "364 days");
}

TEST_F(GratuityTest, ExactlyOneYear) {
    // 365 days in a leap year: no whole year, 365 days left over, so exactly one year.
    const auto leap = Gratuity::calculate(day(2024, 1, 1), day(2024, 12, 30), basic, 0, dubai);
    ASSERT_TRUE(leap);
    EXPECT_EQ(leap->serviceDays, 365);
    EXPECT_EQ(leap->years, Decimal(1));
    EXPECT_TRUE(leap->eligible);
    const auto rows = Gratuity::rows(day(2024, 1, 1), day(2024, 12, 30), basic, 0, dubai);
    // One year earns 21 days: 21 × 10,000 / 30 = 7,000.
    EXPECT_EQ(rows[0].value, "AED 7,000.00");
    EXPECT_EQ(rows[1], ResultRow("Service", "1 year", "365 days", Weight::primary));
    // From 29 February the anniversary in a common year is 28 February.
    const auto leapDay = Gratuity::calculate(day(2020, 2, 29), day(2021, 2, 27), basic, 0, dubai);
    ASSERT_TRUE(leapDay);
    EXPECT_EQ(leapDay->years, Decimal(1));
}

TEST_F(GratuityTest, RefusesInvalidInput) {
    // Each row must be refused by calculate and give no rows at all, not a row with an error text.
    // The start of 1e300 is a moment far outside any calendar date.
    struct Case {
        Instant start, end;
        Decimal salary;
        std::int64_t unpaid;
    } cases[] = {
        {day(2024, 5, 5), day(2024, 5, 4), basic, 0},
        {day(2020, 1, 1), day(2024, 1, 1), Decimal(0), 0},
        {day(2020, 1, 1), day(2024, 1, 1), Decimal(-1), 0},
        {day(2020, 1, 1), day(2024, 1, 1), Decimal::invalid(), 0},
        {day(2020, 1, 1), day(2024, 1, 1), basic, -1},
        // Unpaid days that leave no day of service.
        {day(2024, 5, 5), day(2024, 5, 5), basic, 1},
        {day(2020, 1, 1), day(2024, 1, 1), basic, 1462},
        {day(2020, 1, 1), day(2024, 1, 1), basic, std::numeric_limits<std::int64_t>::max()},
        {1e300, day(2024, 1, 1), basic, 0},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Gratuity::calculate(c.start, c.end, c.salary, c.unpaid, dubai));
        EXPECT_TRUE(Gratuity::rows(c.start, c.end, c.salary, c.unpaid, dubai).empty());
    }
    // 1 January 2020 to 1 January 2024 holds 1462 days with both ends. Taking off 1461 leaves one
    // day and is accepted, while 1462 in the table above leaves none.
    EXPECT_TRUE(Gratuity::calculate(day(2020, 1, 1), day(2024, 1, 1), basic, 1461, dubai));
}

TEST_F(GratuityTest, DaysAreTheCalendarsDays) {
    // The same two moments are other days in another zone: 02:00 UTC on 1 January is still
    // 31 December in New York.
    const Instant start = utcInstant(2024, 1, 1, 2);
    const Instant end = utcInstant(2024, 6, 30, 12);
    // Dubai is already at 06:00 on 1 January at the start, and the end falls on 30 June in both
    // zones, so New York counts one day more.
    EXPECT_EQ(Gratuity::calculate(start, end, basic, 0, dubai)->serviceDays, 182);
    EXPECT_EQ(Gratuity::calculate(start, end, basic, 0, calendarIn("America/New_York"))->serviceDays, 183);
    // A first day whose midnight a clock change skipped still counts whole, and so does its year.
    const Calendar saoPaulo = calendarIn("America/Sao_Paulo");
    // The first day begins at 01:00. By the local clock, the time from there to the midnight after
    // the last day is an hour short of 365 days, so rounding down would lose a day and with it the
    // full year.
    const auto gapStart = Gratuity::calculate(*saoPaulo.date(2018, 11, 4, 12),
                                              *saoPaulo.date(2019, 11, 3, 12), basic, 0, saoPaulo);
    ASSERT_TRUE(gapStart);
    EXPECT_EQ(gapStart->serviceDays, 365);
    EXPECT_EQ(gapStart->years, Decimal(1));
}
