/*
 * Checks the price calculations built on percentages: stacked discounts, tax, tips split between
 * people, and margin against markup. The calculations keep unrounded decimals, and their rows
 * round money to two places, so tests compare fields with toString for exact values and rowLines
 * for what is displayed. Tip rounding is the exception, since it changes the total itself. Rows
 * that do not apply are left out in some cases and shown as a dash in others, and the row counts
 * fix which. No state passes between tests.
 */
#include "MirvoCore/Numbers/PercentMath.h"
#include "RowText.h"

#include <gtest/gtest.h>

#include <limits>

using PercentMath::SplitRounding;
using Lines = std::vector<std::string>;

// Each discount multiplies what the previous one left: 100 × 0.8 × 0.9 = 72, so the effective
// discount is 28%. The comparison row sets this against the plain sum, 20 + 10 = 30, a gap of 2
// points.
TEST(PriceDiscount, StackedDiscountsApplyToAShrinkingBase) {
    EXPECT_EQ(rowLines(PercentMath::discount(100, {20, 10}).rows()),
              (Lines{
                  "You pay: 72.00 [headline neutral]",
                  "You save: 28.00 [headline neutral]",
                  "Effective discount: 28% [primary neutral]",
                  "Original price: 100.00 [detail neutral]",
                  "Stacked discounts: 20% then 10% [primary neutral]",
                  "Not the same as 30%: gap of 2 pp  (stacked discounts apply to a shrinking base) [detail "
                  "neutral]",
                  "You pay this share of list: 72% [detail neutral]",
              }));
    const auto three = PercentMath::discount(dec("1234.5"), {dec("12.5"), dec("0.333333"), 50});
    // The final price keeps its full digits and is cut to cents in the rows alone. Rounding it
    // after each discount would change this value.
    EXPECT_EQ(three.finalPrice.toString(), "538.2934393003125");
    EXPECT_EQ(rowLines(three.rows())[4],
              "Stacked discounts: 12.5% then 0.333333% then 50% [primary neutral]");
    // The plain sum is 62.833333 and the effective discount about 56.395833, which leaves the gap
    // of 6.4375. The gap is taken from the unrounded figures.
    EXPECT_EQ(rowLines(three.rows())[5],
              "Not the same as 62.8333%: gap of 6.4375 pp  (stacked discounts apply to a shrinking base) "
              "[detail neutral]");
}

TEST(PriceDiscount, OneOrNoDiscountAndAZeroPrice) {
    EXPECT_EQ(rowLines(PercentMath::discount(dec("49.99"), {}).rows()),
              (Lines{
                  "You pay: 49.99 [headline neutral]",
                  "You save: 0.00 [headline neutral]",
                  "Effective discount: 0% [primary neutral]",
                  "Original price: 49.99 [detail neutral]",
                  "You pay this share of list: 100% [detail neutral]",
              }));
    // One discount gives as many rows as none: the list of stacked discounts and the comparison
    // with their sum need at least two.
    EXPECT_EQ(PercentMath::discount(80, {25}).rows().size(), 5u);
    // With a price of zero there is nothing to divide the saving by, so the effective percent is
    // set to 0 and not to the 75 that 50 then 50 would give. The gap row then compares the sum of
    // 100 with that 0.
    const auto free = PercentMath::discount(0, {50, 50});
    EXPECT_EQ(free.effectivePercent.toString(), "0");
    EXPECT_EQ(rowLines(free.rows())[5], "Not the same as 100%: gap of 100 pp  (stacked discounts apply to a "
                                        "shrinking base) [detail neutral]");
}

// Tax is a share of the net, so its share of the gross is smaller: 5 ÷ 105 = 4.7619%.
TEST(PriceTax, FromNetAndFromGross) {
    EXPECT_EQ(rowLines(PercentMath::taxFromNet(100, 5).rows()),
              (Lines{
                  "Gross (incl. tax): 105.00 [headline neutral]",
                  "Tax at 5%: 5.00 [headline neutral]",
                  "Net (excl. tax): 100.00 [primary neutral]",
                  "Tax as share of gross: 4.7619% [detail neutral]",
              }));
    // Going back divides by 1 + rate ÷ 100: 105 ÷ 1.05 = 100. At a rate of -100 that divisor is
    // zero and there is no result, so the optional must be tested before its fields are read.
    const auto back = PercentMath::taxFromGross(105, 5);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->net.toString(), "100");
    EXPECT_EQ(back->tax.toString(), "5");
    EXPECT_EQ(back->rate.toString(), "5");
    EXPECT_EQ(PercentMath::taxFromGross(50, -100), std::nullopt);
    // Nothing to share: the last row cannot be computed.
    EXPECT_EQ(rowLines(PercentMath::taxFromNet(0, dec("7.5")).rows())[3],
              "Tax as share of gross: — [detail neutral]");
    EXPECT_EQ(rowLines(PercentMath::taxFromNet(0, dec("7.5")).rows())[1],
              "Tax at 7.5%: 0.00 [headline neutral]");
}

// Rounding a person up goes to whole units and then rebuilds the rest from the new share: 115 ÷ 3
// = 38.33 becomes 39, the total 3 × 39 = 117 and the tip 17, which is 2 above the exact 15.
// Rounding the total works the other way: 101.50 with 15.225 tip is 116.725, raised to 117, so the
// tip becomes 15.50 and the extra 0.275 reads 0.28. The bill itself stays as entered.
TEST(PriceTip, EachRoundingOfTheSplit) {
    struct Case {
        const char* bill;
        const char* rate;
        std::int64_t people;
        SplitRounding rounding;
        Lines rows;
    } cases[] = {
        {"100",
         "15",
         3,
         SplitRounding::exact,
         {"Total to pay: 115.00 [headline neutral]", "Tip at 15%: 15.00 [headline neutral]",
          "Each of 3 pays: 38.33 [headline neutral]", "Tip per person: 5.00 [primary neutral]",
          "Bill before tip: 100.00 [detail neutral]"}},
        {"100",
         "15",
         3,
         SplitRounding::roundPersonUp,
         {"Total to pay: 117.00 [headline neutral]", "Tip at 15%: 17.00 [headline neutral]",
          "Each of 3 pays: 39.00 [headline neutral]", "Tip per person: 5.67 [primary neutral]",
          "Bill before tip: 100.00 [detail neutral]",
          "Rounded up by: 2.00  (extra on top of the exact tip) [detail neutral]"}},
        {"100",
         "15",
         3,
         SplitRounding::roundTotalUp,
         {"Total to pay: 115.00 [headline neutral]", "Tip at 15%: 15.00 [headline neutral]",
          "Each of 3 pays: 38.33 [headline neutral]", "Tip per person: 5.00 [primary neutral]",
          "Bill before tip: 100.00 [detail neutral]"}},
        {"101.50",
         "15",
         2,
         SplitRounding::roundTotalUp,
         {"Total to pay: 117.00 [headline neutral]", "Tip at 15%: 15.50 [headline neutral]",
          "Each of 2 pays: 58.50 [headline neutral]", "Tip per person: 7.75 [primary neutral]",
          "Bill before tip: 101.50 [detail neutral]",
          "Rounded up by: 0.28  (extra on top of the exact tip) [detail neutral]"}},
        // Zero or one payer: the whole total is one person's, and the split rows go.
        {"80",
         "12.5",
         0,
         SplitRounding::roundPersonUp,
         {"Total to pay: 90.00 [headline neutral]", "Tip at 12.5%: 10.00 [headline neutral]",
          "Bill before tip: 80.00 [detail neutral]"}},
        {"80.40",
         "12.5",
         -4,
         SplitRounding::roundPersonUp,
         {"Total to pay: 91.00 [headline neutral]", "Tip at 12.5%: 10.60 [headline neutral]",
          "Bill before tip: 80.40 [detail neutral]",
          "Rounded up by: 0.55  (extra on top of the exact tip) [detail neutral]"}},
    };
    for (const auto& c : cases) {
        const auto result = PercentMath::tip(dec(c.bill), dec(c.rate), c.people, c.rounding);
        EXPECT_EQ(rowLines(result.rows()), c.rows) << c.bill << " " << PercentMath::rawValue(c.rounding);
    }
    // For a single payer the share equals the total, 80 + 10 = 90, and is still filled in although
    // its row is not shown.
    const auto single = PercentMath::tip(80, dec("12.5"), 1, SplitRounding::exact);
    EXPECT_EQ(single.people, 1);
    EXPECT_EQ(single.perPerson.toString(), "90");
}

TEST(PriceTip, TheRoundingRowOnlyWhenTheTotalWasReallyRaised) {
    // The exact split rounds the total to cents: 0.105 becomes 0.11, a remainder of 0.005 that reads
    // "0.01" but is no rounding up; 0.104 leaves −0.004.
    const auto exactUp = PercentMath::tip(dec("0.1"), 5, 1, SplitRounding::exact);
    // The adjustment is the total to pay minus the unrounded total, 0.11 − 0.105, and may be
    // negative. It stays in the field even when no row reports it.
    EXPECT_EQ(exactUp.roundingAdjustment.toString(), "0.005");
    // A single payer's answer has three rows: total, tip and bill. A fourth would be the rounding
    // row.
    EXPECT_EQ(rowLines(exactUp.rows()).size(), 3u);
    const auto exactDown = PercentMath::tip(dec("0.1"), 4, 1, SplitRounding::exact);
    EXPECT_EQ(exactDown.roundingAdjustment.toString(), "-0.004");
    EXPECT_EQ(rowLines(exactDown.rows()).size(), 3u);
    // Rounding up by less than half a cent shows nothing either.
    const auto tiny = PercentMath::tip(dec("99.996"), 0, 1, SplitRounding::roundTotalUp);
    // The total goes from 99.996 to 100, a raise of 0.004 that would read as 0.00.
    EXPECT_EQ(tiny.roundingAdjustment.toString(), "0.004");
    EXPECT_EQ(rowLines(tiny.rows()).size(), 3u);
    // A whole total cannot be raised.
    EXPECT_EQ(rowLines(PercentMath::tip(100, 20, 4, SplitRounding::roundPersonUp).rows()).size(), 5u);
}

TEST(PriceTip, HugeInputsGiveDashesNotOverflow) {
    const auto r = PercentMath::tip(dec("9e164"), 200, std::numeric_limits<std::int64_t>::max(),
                                    SplitRounding::roundPersonUp);
    const Lines lines = rowLines(r.rows());
    // Five rows means the split rows are present, as the count is above one, and the rounding row
    // is not, as there is no valid total to compare. The head count is still written in full,
    // without grouping.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Total to pay: — [headline neutral]");
    EXPECT_EQ(lines[2], "Each of 9223372036854775807 pays: — [headline neutral]");
    const auto many =
        PercentMath::tip(10, 10, std::numeric_limits<std::int64_t>::max(), SplitRounding::roundPersonUp);
    // The exact total of 11 over so many people is a tiny share that rounds up to 1, so the new
    // total equals the number of people. The product must be formed in decimals, as it is later
    // written with cents.
    EXPECT_EQ(many.perPerson.toString(), "1");
    EXPECT_EQ(rowLines(many.rows())[0], "Total to pay: 9,223,372,036,854,775,807.00 [headline neutral]");
}

// The loop runs over the library's list and indexes the texts beside it, so both need the same
// length and order. The texts are matched exactly, capitals included, so rewording a label also
// changes which raw values are recognised.
TEST(PriceSplitRounding, RawValuesAreTheDisplayTexts) {
    const char* texts[] = {"Exact", "Round each person up", "Round total up"};
    for (std::size_t i = 0; i < PercentMath::allSplitRoundings.size(); ++i) {
        EXPECT_EQ(PercentMath::rawValue(PercentMath::allSplitRoundings[i]), texts[i]);
        EXPECT_EQ(PercentMath::splitRoundingFromRaw(texts[i]), PercentMath::allSplitRoundings[i]);
    }
    EXPECT_EQ(PercentMath::splitRoundingFromRaw("exact"), std::nullopt);
}

// The same profit is divided by two bases: 40 ÷ 100 is the margin and 40 ÷ 60 = 66.6667% the
// markup. They differ by 26.6667 points. The profit row alone carries an up or down tone; a
// negative margin stays neutral.
TEST(PriceMargin, ProfitMarginAndMarkup) {
    EXPECT_EQ(
        rowLines(PercentMath::margin(60, 100).rows()),
        (Lines{
            "Profit: 40.00 [headline up]",
            "Margin: 40%  (profit ÷ selling price) [headline neutral]",
            "Markup: 66.6667%  (profit ÷ cost) [headline neutral]",
            "Cost: 60.00 [detail neutral]",
            "Selling price: 100.00 [detail neutral]",
            "Margin and markup differ by: 26.6667 pp  (the same profit, measured against different bases) "
            "[detail neutral]",
            "Price ÷ cost: ×1.666667 [detail neutral]",
        }));
    // A cost of zero leaves the markup as a dash and drops the two rows that need it, the
    // difference and the price to cost ratio. The margin still divides by the price and is 100%.
    EXPECT_EQ(rowLines(PercentMath::margin(0, 100).rows()),
              (Lines{
                  "Profit: 100.00 [headline up]",
                  "Margin: 100%  (profit ÷ selling price) [headline neutral]",
                  "Markup: —  (profit ÷ cost) [headline neutral]",
                  "Cost: 0.00 [detail neutral]",
                  "Selling price: 100.00 [detail neutral]",
              }));
    const Lines loss = rowLines(PercentMath::margin(80, 50).rows());
    EXPECT_EQ(loss[0], "Profit: -30.00 [headline down]");
    EXPECT_EQ(loss[1], "Margin: -60%  (profit ÷ selling price) [headline neutral]");
    EXPECT_EQ(loss[2], "Markup: -37.5%  (profit ÷ cost) [headline neutral]");
    // No profit: margin and markup agree, so the row comparing them goes.
    const Lines even = rowLines(PercentMath::margin(40, 40).rows());
    // Six is the full set of seven less the comparison, which moves the ratio from index 6 to 5.
    ASSERT_EQ(even.size(), 6u);
    EXPECT_EQ(even[0], "Profit: 0.00 [headline neutral]");
    EXPECT_EQ(even[5], "Price ÷ cost: ×1 [detail neutral]");
    // A zero price leaves out the margin.
    EXPECT_EQ(rowLines(PercentMath::margin(25, 0).rows())[1],
              "Margin: —  (profit ÷ selling price) [headline neutral]");
}

// A margin is a share of the unknown price, so the cost is divided by 1 − margin ÷ 100: 60 ÷ 0.6 =
// 100, and for -50, 60 ÷ 1.5 = 40. At 100 the divisor is zero and no price exists. A markup is a
// share of the cost, so 60 × 1.5 = 90 needs no division and returns a plain decimal.
TEST(PriceMargin, PriceForAWantedMarginOrMarkup) {
    EXPECT_EQ(show(PercentMath::priceForMargin(60, 40)), "100");
    EXPECT_EQ(show(PercentMath::priceForMargin(60, 100)), "absent");
    EXPECT_EQ(show(PercentMath::priceForMargin(60, -50)), "40");
    EXPECT_EQ(PercentMath::priceForMarkup(60, 50).toString(), "90");
    EXPECT_EQ(PercentMath::priceForMarkup(dec("19.99"), 0).toString(), "19.99");
}
