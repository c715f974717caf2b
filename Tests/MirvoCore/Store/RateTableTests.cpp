/*
 * Checks rate lookup, conversion and age wording on an in-memory table, with no database behind
 * it. A conversion divides by the source rate and multiplies by the target rate, so the cases
 * include a missing code, a zero rate and a result too large for Decimal.
 */
#include "MirvoCore/Store/RateTable.h"

#include <gtest/gtest.h>

namespace {

Decimal dec(const char* text) {
    return *Decimal::fromString(text);
}

RateTable aedTable() {
    return RateTable{"AED", {{"AED", dec("1")}, {"USD", dec("0.2723")}}, 1000, std::nullopt, "test"};
}

std::string show(const std::optional<Decimal>& d) {
    return d ? d->toString() : "nothing";
}

} // namespace

TEST(RateTable, LookupAndConversion) {
    const RateTable t = aedTable();
    EXPECT_EQ(show(t.rate("usd")), "0.2723");
    EXPECT_EQ(show(t.rate("USD")), "0.2723");
    EXPECT_EQ(show(t.rate("EUR")), "nothing");
    EXPECT_EQ(show(RateTable{}.rate("AED")), "nothing");
    EXPECT_EQ(show(t.convert(dec("100"), "AED", "USD")), "27.23");
    EXPECT_EQ(t.convert(dec("100"), "USD", "AED"), dec("100") / dec("0.2723") * dec("1"));
    EXPECT_EQ(show(t.convert(dec("100"), "AED", "EUR")), "nothing");
    // A zero rate is refused only as the divisor: from XXX there is no answer, while 1 AED to XXX
    // is 1 / 1 * 0 = 0.
    RateTable zero = t;
    zero.rates["XXX"] = Decimal{};
    EXPECT_EQ(show(zero.convert(dec("1"), "XXX", "AED")), "nothing");
    EXPECT_EQ(show(zero.convert(dec("1"), "AED", "XXX")), "0");
    zero.rates["BIG"] = dec("1e100");
    EXPECT_EQ(show(zero.convert(dec("1e100"), "AED", "BIG")), "nothing"); // beyond the decimal range
}

TEST(RateTable, AgeTextsAndStaleness) {
    RateTable t = aedTable();
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "just now"},
        {59, "just now"},
        {60, "1 minute ago"},
        {119, "1 minute ago"},
        {120, "2 minutes ago"},
        {3599, "59 minutes ago"},
        {3600, "1 hour ago"},
        {7199, "1 hour ago"},
        {86399, "23 hours ago"},
        {86400, "1 day ago"},
        {172800, "2 days ago"},
        {-5000, "just now"},
        {45 * 86400 + 7, "45 days ago"},
        {1000 * 86400.0, "1000 days ago"},
    };
    // Ages are cut down to whole units, so 119 seconds is still 1 minute, and a time before the
    // fetch reads as just now.
    for (const auto& c : cases) {
        EXPECT_EQ(t.ageDescription(t.fetchedAt + c.seconds), c.text) << c.seconds;
    }
    // The limit itself is still fresh; staleness starts just past 86400 seconds.
    EXPECT_FALSE(t.isStale(t.fetchedAt + 86400));
    EXPECT_TRUE(t.isStale(t.fetchedAt + 86400.001));
}
