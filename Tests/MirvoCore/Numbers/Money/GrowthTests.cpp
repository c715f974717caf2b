/*
 * Checks three calculations of PercentMath: growth between two values over a number of periods, a
 * chain of percentage steps, and the error of a measured value against an expected one. Each
 * returns a result object whose fields are compared first where precision matters, and whose
 * rows() are then compared as text. A figure that cannot be calculated is an empty optional.
 * Growth and compound rows leave such a figure out, while the percent error stays in place as a
 * dash.
 */
#include "MirvoCore/Numbers/PercentMath.h"
#include "RowText.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

// The compound rate is the ratio of end to start raised to 1/periods, less one: 1.21 to the power
// 1/2 is 1.1, so 10%. Doubling time is ln 2 / ln 1.1 = 7.27 periods and exists only when the rate
// is positive. The rate needs a positive start, a positive end and more than zero periods. Total
// change divides by the size of the start, so -100 to -50 is +50%, and it is missing only when the
// start is zero.
TEST(Growth, CompoundRateAndDoublingTime) {
    // The fields carry more digits than the rows, which round the rate to four decimals and the
    // doubling time to two.
    struct Case {
        const char* start;
        const char* end;
        const char* periods;
        const char* cagr;
        const char* doubling;
        Lines rows;
    } cases[] = {
        {"100",
         "121",
         "2",
         "10",
         "7.272541",
         {"Growth per period: +10%  (compound rate) [headline up]", "Total change: +21% [headline up]",
          "Start → End: 100 → 121 [primary neutral]", "Over: 2 periods [detail neutral]",
          "Doubles every: 7.27 periods  (at this compound rate) [detail neutral]"}},
        {"100",
         "150",
         "3",
         "14.47142426",
         "5.128534",
         {"Growth per period: +14.4714%  (compound rate) [headline up]", "Total change: +50% [headline up]",
          "Start → End: 100 → 150 [primary neutral]", "Over: 3 periods [detail neutral]",
          "Doubles every: 5.13 periods  (at this compound rate) [detail neutral]"}},
        {"100",
         "81",
         "2",
         "-10",
         "absent",
         {"Growth per period: -10%  (compound rate) [headline down]", "Total change: -19% [headline down]",
          "Start → End: 100 → 81 [primary neutral]", "Over: 2 periods [detail neutral]"}},
        // No growth: a rate of zero and no doubling.
        {"2500",
         "2500",
         "1.5",
         "0",
         "absent",
         {"Growth per period: 0%  (compound rate) [headline neutral]", "Total change: 0% [headline neutral]",
          "Start → End: 2,500 → 2,500 [primary neutral]", "Over: 1.5 periods [detail neutral]"}},
        {"0",
         "50",
         "2",
         "absent",
         "absent",
         {"Start → End: 0 → 50 [primary neutral]", "Over: 2 periods [detail neutral]"}},
        {"100",
         "-20",
         "2",
         "absent",
         "absent",
         {"Total change: -120% [headline down]", "Start → End: 100 → -20 [primary neutral]",
          "Over: 2 periods [detail neutral]"}},
        {"-100",
         "-50",
         "2",
         "absent",
         "absent",
         {"Total change: +50% [headline up]", "Start → End: -100 → -50 [primary neutral]",
          "Over: 2 periods [detail neutral]"}},
        {"100",
         "200",
         "0",
         "absent",
         "absent",
         {"Total change: +100% [headline up]", "Start → End: 100 → 200 [primary neutral]",
          "Over: 0 periods [detail neutral]"}},
    };
    for (const auto& c : cases) {
        const auto g = PercentMath::growth(dec(c.start), dec(c.end), dec(c.periods));
        EXPECT_EQ(show(g.cagr), c.cagr) << c.start << " → " << c.end;
        EXPECT_EQ(show(g.doublingPeriods), c.doubling) << c.start << " → " << c.end;
        EXPECT_EQ(rowLines(g.rows()), c.rows) << c.start << " → " << c.end;
    }
}

TEST(Growth, RatesTooSteepForDoublePrecisionAreLeftOut) {
    // The ratio 1e100 over a tiny fraction of a period overflows the double: no rate, no doubling.
    const auto steep = PercentMath::growth(1, dec("1e100"), dec("0.0001"));
    // One period in 10,000 means raising 1e100 to the power 10,000, far beyond a double. An
    // infinite rate must not reach the rows.
    EXPECT_EQ(steep.cagr, std::nullopt);
    EXPECT_EQ(steep.doublingPeriods, std::nullopt);
    // (1e100 − 1) × 100 rounded to 38 digits.
    EXPECT_EQ(show(steep.totalChange), "1" + std::string(102, '0'));
    // Total change, the two values and the number of periods do not depend on the rate, so they
    // remain.
    EXPECT_EQ(rowLines(steep.rows()).size(), 3u);
    // Over very many periods the rate rounds to nothing and nothing doubles.
    const auto slow = PercentMath::growth(100, 101, dec("1e15"));
    // 1% spread over 1e15 periods is about 1e-15 percent each, which rounds to 0. Doubling time
    // would then divide by the logarithm of 1, which is zero, so it is left out.
    EXPECT_EQ(show(slow.cagr), "0");
    EXPECT_EQ(slow.doublingPeriods, std::nullopt);
    // A start beyond the range times 100 gives no total change either.
    EXPECT_EQ(PercentMath::growth(dec("9e164"), 1, 1).totalChange, std::nullopt);
}

// Each step applies to the result of the one before: 100 rises to 110, then loses 10% of 110 and
// ends at 99. The sum of the steps is 0% and the true change -1%, so the note says they are 1
// point apart.
TEST(Compound, StepsCompoundAndDoNotAdd) {
    EXPECT_EQ(
        rowLines(PercentMath::compound(100, {10, -10}).rows()),
        (Lines{
            "Final value: 99 [headline neutral]",
            "Cumulative change: -1% [headline down]",
            "Adding the steps up gives: 0%  (off by 1 pp — percentages compound, they don't add) [detail "
            "neutral]",
            "After step 1 (+10%): 110 [detail neutral]",
            "After step 2 (-10%): 99 [detail neutral]",
        }));
    const auto three = PercentMath::compound(dec("1000"), {dec("5"), dec("5"), dec("5")});
    EXPECT_EQ(three.end.toString(), "1157.625");
    // 1.05 cubed is 1.157625. The gap in the note is the sum minus the true change, 15 − 15.7625 =
    // -0.7625, so it is negative when adding understates the growth.
    EXPECT_EQ(show(three.cumulativePercent), "15.7625");
    EXPECT_EQ(three.naiveSum.toString(), "15");
    EXPECT_EQ(rowLines(three.rows())[2],
              "Adding the steps up gives: +15%  (off by -0.7625 pp — percentages compound, they don't add) "
              "[detail neutral]");
    // One value is kept after each step and the start is not among them, so index 1 is 1000 ×
    // 1.05² = 1102.5. The size check is fatal because of that access.
    ASSERT_EQ(three.running.size(), 3u);
    EXPECT_EQ(three.running[1].toString(), "1102.5");
}

// Without steps the change is a plain 0%. From a start of zero no percentage can be formed, so
// both the cumulative row and the row comparing it with the sum drop out, while the final value
// and the single steps stay.
TEST(Compound, NoStepsOrAZeroStart) {
    EXPECT_EQ(
        rowLines(PercentMath::compound(100, {}).rows()),
        (Lines{
            "Final value: 100 [headline neutral]",
            "Cumulative change: 0% [headline neutral]",
            "Adding the steps up gives: 0%  (off by 0 pp — percentages compound, they don't add) [detail "
            "neutral]",
        }));
    EXPECT_EQ(rowLines(PercentMath::compound(0, {}).rows()), (Lines{"Final value: 0 [headline neutral]"}));
    EXPECT_EQ(rowLines(PercentMath::compound(0, {50}).rows()),
              (Lines{"Final value: 0 [headline neutral]", "After step 1 (+50%): 0 [detail neutral]"}));
}

TEST(Tolerance, ErrorsAndTheVerdict) {
    // Expected 50 and measured 51 stay fixed, an error of 1/50 = 2%, so only the tolerance decides
    // the verdict.
    const auto withTolerance = [](const char* tolerance) {
        return rowLines(PercentMath::tolerance(50, 51, dec(tolerance)).rows());
    };
    EXPECT_EQ(withTolerance("5"),
              (Lines{
                  "Percent error: 2%  (|measured − expected| ÷ |expected|) [headline neutral]",
                  "Absolute error: 1 [primary neutral]",
                  "Signed deviation: 1  (over) [primary up]",
                  "Against ±5% tolerance: PASS [headline up]",
              }));
    EXPECT_EQ(withTolerance("1").back(), "Against ±1% tolerance: FAIL [headline down]");
    EXPECT_EQ(withTolerance("2").back(), "Against ±2% tolerance: PASS [headline up]"); // equality is within
    // Without a tolerance there is nothing to judge, and the verdict row is left out.
    EXPECT_EQ(rowLines(PercentMath::tolerance(50, 51, std::nullopt).rows()).size(), 3u);

    // Absolute values keep the percentage meaningful for negative numbers: 0.5 / 8 is 6.25%, equal
    // to the tolerance and so a pass. The deviation keeps its sign, and -8.5 lies under -8.
    const auto under = rowLines(PercentMath::tolerance(dec("-8"), dec("-8.5"), dec("6.25")).rows());
    EXPECT_EQ(under, (Lines{
                         "Percent error: 6.25%  (|measured − expected| ÷ |expected|) [headline neutral]",
                         "Absolute error: 0.5 [primary neutral]",
                         "Signed deviation: -0.5  (under) [primary down]",
                         "Against ±6.25% tolerance: PASS [headline up]",
                     }));
    EXPECT_EQ(rowLines(PercentMath::tolerance(3, 3, std::nullopt).rows())[2],
              "Signed deviation: 0  (over) [primary neutral]");
}

// The error would be divided by zero, so it is absent, and with it the verdict, even though a
// tolerance of 10 was given. The absolute error and the deviation need no division and are still
// shown.
TEST(Tolerance, AZeroExpectedValueHasNoPercentError) {
    const auto r = PercentMath::tolerance(0, 2, dec("10"));
    EXPECT_EQ(r.percentError, std::nullopt);
    EXPECT_EQ(r.withinTolerance, std::nullopt);
    EXPECT_EQ(rowLines(r.rows()),
              (Lines{
                  "Percent error: —  (|measured − expected| ÷ |expected|) [headline neutral]",
                  "Absolute error: 2 [primary neutral]",
                  "Signed deviation: 2  (over) [primary up]",
              }));
}
