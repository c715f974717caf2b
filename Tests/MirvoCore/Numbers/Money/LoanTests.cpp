#include "MirvoCore/Numbers/Money.h"
#include "RowText.h"

#include <gtest/gtest.h>

#include <limits>

using Loan::RateKind;
using Lines = std::vector<std::string>;

TEST(Loan, FlatAndReducingRows) {
    struct Case {
        const char* amount;
        const char* rate;
        std::int64_t months;
        RateKind kind;
        Lines rows;
    } cases[] = {
        {"100000",
         "3",
         60,
         RateKind::flat,
         {"Monthly payment: 1,916.67  (60 payments) [headline neutral]",
          "Total paid: 115,000.00 [primary neutral]",
          "Total interest: 15,000.00  (13.04% of what you pay) [primary neutral]",
          "Real yearly rate: 5.64%  (A flat 3% charges interest on the whole amount for the whole term: the "
          "same as "
          "5.64% on a normal (reducing) loan) [primary neutral]"}},
        {"100000",
         "3",
         60,
         RateKind::reducing,
         {"Monthly payment: 1,796.87  (60 payments) [headline neutral]",
          "Total paid: 107,812.14 [primary neutral]",
          "Total interest: 7,812.14  (7.25% of what you pay) [primary neutral]"}},
        {"12000",
         "0",
         24,
         RateKind::reducing,
         {"Monthly payment: 500.00  (24 payments) [headline neutral]",
          "Total paid: 12,000.00 [primary neutral]",
          "Total interest: 0.00  (0% of what you pay) [primary neutral]"}},
        // No interest at a flat rate: a real rate of 0 without any search.
        {"12000",
         "0",
         24,
         RateKind::flat,
         {"Monthly payment: 500.00  (24 payments) [headline neutral]",
          "Total paid: 12,000.00 [primary neutral]",
          "Total interest: 0.00  (0% of what you pay) [primary neutral]",
          "Real yearly rate: 0%  (A flat 0% charges interest on the whole amount for the whole term: the "
          "same as 0% "
          "on a normal (reducing) loan) [primary neutral]"}},
        // One month: the count is not made singular, and flat and real rates agree; at a tie the search
        // ends a hair below it, which the rounding keeps below.
        {"5000",
         "7.125",
         1,
         RateKind::flat,
         {"Monthly payment: 5,029.69  (1 payments) [headline neutral]",
          "Total paid: 5,029.69 [primary neutral]",
          "Total interest: 29.69  (0.59% of what you pay) [primary neutral]",
          "Real yearly rate: 7.12%  (A flat 7.125% charges interest on the whole amount for the whole term: "
          "the same as 7.12% on a normal (reducing) loan) [primary neutral]"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rowLines(Loan::rows(dec(c.amount), dec(c.rate), c.months, c.kind)), c.rows)
            << c.amount << " at " << c.rate << " " << Loan::rawValue(c.kind);
    }
}

TEST(Loan, ResultKeepsFullPrecision) {
    const auto flat = Loan::calculate(100000, 3, 60, RateKind::flat);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->monthly.toString(), "1916.6666666666666666666666666666666667");
    EXPECT_EQ(show(flat->realRate), "5.64");
    const auto reducing = Loan::calculate(100000, 3, 60, RateKind::reducing);
    ASSERT_TRUE(reducing);
    EXPECT_EQ(reducing->realRate, std::nullopt);
    // The total is rounded to ten places, the instalment is not.
    EXPECT_EQ(reducing->totalPaid, reducing->totalPaid.rounded(10));
    EXPECT_NE(reducing->monthly, reducing->monthly.rounded(10));
    EXPECT_EQ(reducing->totalInterest, reducing->totalPaid - 100000);
}

TEST(Loan, LimitsOfTheInput) {
    struct Case {
        const char* amount;
        const char* rate;
        std::int64_t months;
        bool accepted;
    } cases[] = {
        {"1000", "5", 600, true},
        {"1000", "5", 601, false},
        {"1000", "5", 0, false},
        {"1000", "5", -12, false},
        {"1000", "100", 12, true},
        {"1000", "100.01", 12, false},
        {"1000", "-0.01", 12, false},
        {"0", "5", 12, false},
        {"-1000", "5", 12, false},
        {"1000", "5", std::numeric_limits<std::int64_t>::max(), false},
        {"1000", "5", std::numeric_limits<std::int64_t>::min(), false},
        // Amounts near the top of the decimal range overflow: no result rather than a wrong one.
        {"9e164", "50", 600, false},
    };
    for (const auto& c : cases) {
        for (RateKind kind : Loan::allRateKinds) {
            EXPECT_EQ(Loan::calculate(dec(c.amount), dec(c.rate), c.months, kind).has_value(), c.accepted)
                << c.amount << " " << c.rate << " " << c.months << " " << Loan::rawValue(kind);
            EXPECT_EQ(Loan::rows(dec(c.amount), dec(c.rate), c.months, kind).empty(), !c.accepted);
        }
    }
    // The harshest accepted loan still finds its real rate inside the search interval.
    const auto harsh = Loan::calculate(1000, 100, 600, RateKind::flat);
    ASSERT_TRUE(harsh);
    EXPECT_EQ(show(harsh->realRate), "102");
}

TEST(Loan, PaymentAndRealRate) {
    EXPECT_EQ(show(Loan::payment(1200, 0, 12)), "100");
    EXPECT_EQ(show(Loan::payment(1200, 0, 0)), "absent");
    EXPECT_EQ(show(Loan::payment(1000, dec("0.01"), 1)), "1010");
    // A rate so small that (1 + r)^n is 1 to 38 digits has no annuity.
    EXPECT_EQ(show(Loan::payment(1000, dec("1e-40"), 12)), "absent");
    // An instalment that pays no interest has a real rate of 0.
    EXPECT_EQ(show(Loan::realRate(1200, 100, 12)), "0");
    EXPECT_EQ(show(Loan::realRate(1200, 99, 12)), "0");
    // The rate that gives the reducing instalment back.
    const auto monthly = Loan::payment(100000, dec("0.005"), 60);
    ASSERT_TRUE(monthly);
    EXPECT_EQ(show(Loan::realRate(100000, *monthly, 60)), "6");
}

TEST(Loan, RateKinds) {
    EXPECT_EQ(Loan::allRateKinds[0], RateKind::reducing);
    EXPECT_EQ(Loan::label(RateKind::reducing), "Reducing balance");
    EXPECT_EQ(Loan::label(RateKind::flat), "Flat rate");
    EXPECT_EQ(Loan::rateKindFromRaw("flat"), RateKind::flat);
    EXPECT_EQ(Loan::rateKindFromRaw("reducing"), RateKind::reducing);
    EXPECT_EQ(Loan::rateKindFromRaw("Flat rate"), std::nullopt);
}
