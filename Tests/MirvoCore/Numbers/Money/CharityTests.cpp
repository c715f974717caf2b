/*
 * Checks a percentage due on what someone owns after debts, with an optional threshold below which
 * nothing is due. Charity::calculate gives unrounded figures, and Charity::rows words them with
 * two decimals. The cases cover the edges where the two could mislead: debts above assets, wealth
 * equal to the threshold, nothing owned, and sums too large for a Decimal.
 */
#include "MirvoCore/Numbers/Money.h"
#include "RowText.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

TEST(Charity, RowsWithAndWithoutAThreshold) {
    const std::optional<Decimal> none;
    // Whether there are rows depends on the assets before debts: a total of zero or below gives
    // none, while 35,000 with 40,000 owed still gives rows with wealth held at 0.00. The threshold
    // row appears only for a threshold above zero.
    struct Case {
        std::vector<Decimal> assets;
        const char* debts;
        const char* rate;
        std::optional<Decimal> threshold;
        Lines rows;
    } cases[] = {
        {{5000, 30000},
         "0",
         "2.5",
         none,
         {"Charity: 875.00  (2.5% of what you own) [headline neutral]",
          "What you own: 35,000.00 [primary neutral]"}},
        {{5000, 30000},
         "0",
         "2.5",
         dec("40000"),
         {"Charity: 0.00  (Below the threshold you set) [headline neutral]",
          "What you own: 35,000.00 [primary neutral]", "Threshold: 40,000.00 [detail neutral]"}},
        // Equal to the threshold is not below it.
        {{5000, 30000},
         "0",
         "2.5",
         dec("35000"),
         {"Charity: 875.00  (2.5% of what you own) [headline neutral]",
          "What you own: 35,000.00 [primary neutral]", "Threshold: 35,000.00 [detail neutral]"}},
        {{5000, 30000},
         "40000",
         "2.5",
         none,
         {"Charity: 0.00  (2.5% of what you own) [headline neutral]",
          "What you own: 0.00  (after 40,000.00 owed) [primary neutral]"}},
        {{5000, 30000},
         "40000",
         "2.5",
         dec("1"),
         {"Charity: 0.00  (Below the threshold you set) [headline neutral]",
          "What you own: 0.00  (after 40,000.00 owed) [primary neutral]",
          "Threshold: 1.00 [detail neutral]"}},
        // A threshold of 0 is no threshold.
        {{dec("1234.56")},
         "234.56",
         "0.125",
         dec("0"),
         {"Charity: 1.25  (0.125% of what you own) [headline neutral]",
          "What you own: 1,000.00  (after 234.56 owed) [primary neutral]"}},
        {{0, 0}, "0", "2.5", dec("100"), {}},
        {{}, "0", "2.5", none, {}},
        {{-50}, "0", "2.5", none, {}},
        // Negative amounts count as they stand.
        {{1000, -200},
         "0",
         "-2.5",
         none,
         {"Charity: -20.00  (-2.5% of what you own) [headline neutral]",
          "What you own: 800.00 [primary neutral]"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rowLines(Charity::rows(c.assets, dec(c.debts), dec(c.rate), c.threshold)), c.rows)
            << c.debts << " " << c.rate;
    }
}

// 1000.10 + 0.05 is 1000.15, and 2.5% of that is 25.00375; rounding to two decimals belongs to the
// rows.
TEST(Charity, CalculateGivesTheUnroundedFigures) {
    const auto r = Charity::calculate({dec("1000.10"), dec("0.05")}, 0, dec("2.5"), std::nullopt);
    EXPECT_EQ(r.wealth.toString(), "1000.15");
    EXPECT_EQ(r.due.toString(), "25.00375");
    EXPECT_FALSE(r.belowThreshold);
    // Debts of 500 against 100 would leave -400, so wealth stops at 0 and nothing is due. A
    // negative threshold does not mark the result as below it.
    const auto owing = Charity::calculate({100}, 500, dec("2.5"), dec("-10"));
    EXPECT_EQ(owing.wealth.toString(), "0");
    EXPECT_EQ(owing.due.toString(), "0");
    EXPECT_FALSE(owing.belowThreshold);
}

TEST(Charity, AssetsBeyondTheDecimalRangeAreNotNothing) {
    // Two of these add up to 1.8e165, which no Decimal holds. The invalid sum must neither be
    // raised to 0 nor count as below 100, since either would state that nothing is due; the rows
    // show a dash instead.
    const Decimal huge = dec("9e164");
    const auto r = Charity::calculate({huge, huge}, 0, dec("2.5"), dec("100"));
    EXPECT_FALSE(r.wealth.isValid());
    EXPECT_FALSE(r.belowThreshold);
    EXPECT_EQ(rowLines(Charity::rows({huge, huge}, 0, dec("2.5"), dec("100"))),
              (Lines{"Charity: —  (2.5% of what you own) [headline neutral]",
                     "What you own: — [primary neutral]", "Threshold: 100.00 [detail neutral]"}));
}
