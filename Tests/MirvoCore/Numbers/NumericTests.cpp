/*
 * Checks how typed text becomes a decimal and how decimals are written, rounded, raised to powers
 * and divided. Most tests walk a table and add the input to the failure message, so a broken row
 * can be found without a debugger. Expected results are mostly text, which also catches stray
 * zeros or a lost sign. Results that may not exist go through show, while formatting functions
 * write an invalid value as a dash.
 */
#include "MirvoCore/Numbers/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Bad text in a table fails the test but lets it go on with an invalid decimal, so the remaining
// rows still run. ASSERT_TRUE cannot stand here, because it needs a function returning void.
Decimal dec(const char* text) {
    auto d = Decimal::fromString(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal::invalid());
}

std::string show(const std::optional<Decimal>& d) {
    return d ? d->toString() : "absent";
}

} // namespace

// Where both marks occur, the last one is the decimal mark: "1.234,5" is 1234.5. A lone comma
// groups when exactly three digits follow and a digit stands before it, so "1,234" and "0,500" are
// 1234 and 500, but "1,2345" is 1.2345 and ",123" is 0.123. A lone dot is a decimal mark even
// before three digits, and a repeated mark is grouping, as in "1.234.567".
TEST(NumParse, ExamplesOfTypedText) {
    struct Case {
        // A minus counts at the start or just inside the parentheses; later ones are dropped, so
        // "5-3" reads 53. Parentheses negate what they hold, which makes "(-12)" positive. Letters
        // are dropped too, so "1e5" is 15 and not an exponent.
        std::string typed;
        const char* expected; // "absent" for no number
    } cases[] = {
        {"1,234.5", "1234.5"},
        {"1.234,5", "1234.5"},
        {"1,5", "1.5"},
        {"1,234", "1234"},
        {"0,500", "500"},
        {"1,2345", "1.2345"},
        {",123", "0.123"},
        {"1.234", "1.234"},
        {"1.234.567", "1234567"},
        {"1,23,456", "123456"},
        {"12'345.6", "12345.6"},
        {"12\u2009345,67", "12345.67"},
        {"1 234", "1234"},
        {"(12)", "-12"},
        {"(-12)", "12"},
        {"()", "absent"},
        {"\u22125", "-5"},
        {"\u2013 5", "-5"},
        {"+5", "5"},
        {"5-", "5"},
        {"5-3", "53"},
        {"\u0663\u0664\u0665", "345"},
        {"\u0661\u0662\u066B\u0665", "125"},
        {"\uFF11\uFF12\uFF13", "123"},
        {"$1,234.50", "1234.5"},
        {"12 kg", "12"},
        {"1e5", "15"},
        {".5", "0.5"},
        {"1.", "1"},
        {"", "absent"},
        {"   ", "absent"},
        {"abc", "absent"},
        {"-", "absent"},
        {".", "absent"},
        // Edge cases that decide between a decimal mark and grouping.
        {"1,50", "1.5"},
        {"1,500", "1500"},
        {"1,5000", "1.5"},
        {"1.500", "1.5"},
        {"12.345,678", "12345.678"},
        {"12,345.678", "12345.678"},
        {"10-", "10"},
        {"1-0", "10"},
        // More of the steps: trimming, signs, folded digits and dropped characters.
        {"\n\t 42 \u2028", "42"},
        {"\u2014(7)", "-7"},       // a dash before the parenthesis keeps them from being a pair
        {"(\u06F1\u06F2)", "-12"}, // extended Arabic-Indic digits inside parentheses
        {"-0", "0"},
        {"(0)", "0"},
        {"\u00B2", "2"},        // a superscript two is folded
        {"\u00BD", "absent"},   // a vulgar fraction is dropped
        {"\u2469", "absent"},   // circled ten is dropped
        {"1\u00A0234", "1234"}, // a no-break space is dropped, not a separator
        {"50%", "50"},
        {"1e\u0301 2", "12"}, // a letter with a combining mark is one dropped character
        {"0001.2300", "1.23"},
        {"+-5", "5"},
        {"-+5", "-5"},
        {",", "absent"},
        {"1,", "1"},
        {"1,,5", "15"},
        {"'5", "5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(show(Num::parse(c.typed)), c.expected) << "typed: " << c.typed;
    }
}

// The first number has 39 digits and ends in 5, so the last kept digit goes up from 8 to 9 and a
// zero fills the place.
TEST(NumParse, LongAndHugeNumbers) {
    // More than 38 significant digits are rounded, half away from zero.
    EXPECT_EQ(show(Num::parse("123456789012345678901234567890123456785")),
              "123456789012345678901234567890123456790");
    // The limit counts significant digits, not places after the point, so one digit far to the
    // right survives unchanged.
    EXPECT_EQ(show(Num::parse("0.000000000000000000000000000000000000000001")),
              "0.000000000000000000000000000000000000000001");
    // Beyond the decimal's range there is no number rather than a wrong one.
    EXPECT_EQ(show(Num::parse("1" + std::string(200, '0'))), "absent");
    // The two ends of the range differ: a number too large is absent, one too small becomes 0.
    EXPECT_EQ(show(Num::parse("0." + std::string(200, '0') + "1")), "0");
}

// For string the places are a maximum and trailing zeros go, while money writes exactly that many:
// 1234.5 is "1,234.5" in one and "1,234.50" in the other. Ties round away from zero, and a
// negative value that rounds to zero loses its minus. Rounding comes before grouping, so
// 999.9999999 gains its comma as "1,000".
TEST(NumFormat, StringMoneyPercentAndInteger) {
    struct StringCase {
        const char* value;
        int places;
        bool grouping;
        const char* text;
    } strings[] = {
        {"1234.5", 2, true, "1,234.5"},
        {"1234.5", 2, false, "1234.5"},
        {"0.125", 2, true, "0.13"},
        {"-0.125", 2, true, "-0.13"},
        {"2.5", 0, true, "3"},
        {"-0.004", 2, true, "0"},
        {"1000000", 6, true, "1,000,000"},
        {"-1234567.891", 2, true, "-1,234,567.89"},
        {"999.9999999", 6, true, "1,000"},
        {"0.1", 0, true, "0"},
        {"100", 0, false, "100"},
    };
    for (const auto& c : strings) {
        EXPECT_EQ(Num::string(dec(c.value), c.places, c.grouping), c.text) << c.value;
    }

    struct MoneyCase {
        const char* value;
        const char* text;
    } money[] = {
        {"1234.5", "1,234.50"}, {"0.005", "0.01"}, {"-0.004", "0.00"},
        {"-0.005", "-0.01"},    {"0", "0.00"},     {"1234567", "1,234,567.00"},
    };
    for (const auto& c : money) {
        EXPECT_EQ(Num::money(dec(c.value), 2, true), c.text) << c.value;
    }
    EXPECT_EQ(Num::money(dec("1234.5"), 3, false), "1234.500");
    EXPECT_EQ(Num::money(dec("1.5"), 0, true), "2");

    // The plus sign is decided on the value before rounding, so 0.00001 reads "+0%" while a true
    // zero has no sign.
    struct PercentCase {
        const char* value;
        bool isSigned;
        const char* text;
    } percents[] = {
        {"12.5", true, "+12.5%"}, {"-3", true, "-3%"},      {"0", true, "0%"},
        {"0.00001", true, "+0%"}, {"12.5", false, "12.5%"}, {"1234.56789", false, "1,234.5679%"},
    };
    for (const auto& c : percents) {
        EXPECT_EQ(Num::percent(dec(c.value), 4, c.isSigned), c.text) << c.value;
    }

    EXPECT_EQ(Num::integer(1234567), "1,234,567");
    EXPECT_EQ(Num::integer(-1234), "-1,234");
    EXPECT_EQ(Num::integer(999), "999");
    // The smallest 64-bit value has no positive counterpart in its type, so code that negates
    // first and then groups the digits would overflow here.
    EXPECT_EQ(Num::integer(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
}

TEST(NumFormat, InvalidValueIsWrittenAsADash) {
    EXPECT_EQ(Num::string(Decimal::invalid(), 2), "—");
    EXPECT_EQ(Num::money(Decimal::invalid()), "—");
}

// Down and up move towards minus and plus infinity, not towards and away from zero: -1.5 goes down
// to -2 and up to -1. Plain sends a tie away from zero, and bankers sends it to the even digit, so
// 2.665 gives 2.66 but 2.675 gives 2.68. 2.6651 is past the tie and rises in both. More places
// than the value has add no zeros.
TEST(NumRound, TheFourModes) {
    using M = RoundingMode;
    struct Case {
        const char* value;
        int places;
        const char* plain;
        const char* down;
        const char* up;
        const char* bankers;
    } cases[] = {
        {"1.5", 0, "2", "1", "2", "2"},
        {"-1.5", 0, "-2", "-2", "-1", "-2"},
        {"2.5", 0, "3", "2", "3", "2"},
        {"-1.2", 0, "-1", "-2", "-1", "-1"},
        {"2.675", 2, "2.68", "2.67", "2.68", "2.68"},
        {"2.665", 2, "2.67", "2.66", "2.67", "2.66"},
        {"2.6651", 2, "2.67", "2.66", "2.67", "2.67"},
        {"0.001", 0, "0", "0", "1", "0"},
        {"-0.001", 0, "0", "-1", "0", "0"},
        {"0.0000001", 2, "0", "0", "0.01", "0"},
        {"1.25", 5, "1.25", "1.25", "1.25", "1.25"},
        {"1234", 0, "1234", "1234", "1234", "1234"},
    };
    for (const auto& c : cases) {
        const Decimal v = dec(c.value);
        EXPECT_EQ(Num::round(v, c.places, M::plain).toString(), c.plain) << c.value;
        EXPECT_EQ(Num::round(v, c.places, M::down).toString(), c.down) << c.value;
        EXPECT_EQ(Num::round(v, c.places, M::up).toString(), c.up) << c.value;
        EXPECT_EQ(Num::round(v, c.places, M::bankers).toString(), c.bankers) << c.value;
    }
}

TEST(NumPower, WholeAndRealExponents) {
    // Zero to the power zero is defined as 1, but a negative exponent takes a reciprocal, which
    // zero does not have.
    EXPECT_EQ(show(Num::power(dec("0"), 0)), "1");
    EXPECT_EQ(show(Num::power(dec("0"), -1)), "absent");
    EXPECT_EQ(show(Num::power(dec("2"), -2)), "0.25");
    EXPECT_EQ(show(Num::power(dec("1.5"), 3)), "3.375");
    EXPECT_EQ(show(Num::power(dec("-2"), 5)), "-32");
    EXPECT_EQ(show(Num::power(dec("3"), -1)), "0.33333333333333333333333333333333333333");
    // Each product is rounded before the next step, as the repeated multiplication does.
    EXPECT_EQ(show(Num::power(dec("1.0000000000000000001"), 2)), "1.0000000000000000002");
    EXPECT_EQ(show(Num::power(dec("10"), 200)), "absent"); // beyond the decimal's range
    // A huge exponent ends rather than multiplying for ever.
    EXPECT_EQ(show(Num::power(dec("1"), std::numeric_limits<std::int64_t>::max())), "1");
    // This exponent is even, so the result is 1, and its size cannot be held as a positive 64-bit
    // number.
    EXPECT_EQ(show(Num::power(dec("-1"), std::numeric_limits<std::int64_t>::min())), "1");
    EXPECT_EQ(show(Num::power(dec("0.5"), std::int64_t{1000000000000})), "0");
    // 2^40 is 1099511627776, the digits at the end of the result: with so small a step the power
    // grows almost as 1 + n × r, and the higher terms fall below the digits kept.
    EXPECT_EQ(show(Num::power(dec("1.0000000000000000000000000000000000001"), std::int64_t{1} << 40)),
              "1.0000000000000000000000001099511627776");

    // With a real exponent a negative base works when the exponent is whole, as in -8 to the 3.0.
    // The root of 8 comes back with far fewer digits than whole powers give, so the two kinds of
    // exponent are not interchangeable in precision.
    EXPECT_EQ(show(Num::power(dec("-8"), 0.5)), "absent");
    EXPECT_EQ(show(Num::power(dec("8"), 0.5)), "2.828427124746");
    EXPECT_EQ(show(Num::power(dec("-8"), 3.0)), "-512");
    EXPECT_EQ(show(Num::power(dec("0"), 0.5)), "absent");  // a zero base counts as not above zero
    EXPECT_EQ(show(Num::power(dec("0"), -1.0)), "absent"); // infinite
    EXPECT_EQ(show(Num::power(dec("2"), std::nan(""))), "absent");
    EXPECT_EQ(show(Num::power(dec("10"), 400.0)), "absent");
    EXPECT_EQ(show(Num::power(dec("1.1"), 2.0)), "1.21");
}

// Division keeps 38 significant digits and rounds the last, hence the final 7 of two thirds, and a
// zero divisor gives no result.
TEST(NumHelpers, DivideAbsAndDouble) {
    EXPECT_EQ(show(Num::divide(dec("1"), dec("0"))), "absent");
    EXPECT_EQ(show(Num::divide(dec("2"), dec("3"))), "0.66666666666666666666666666666666666667");
    EXPECT_EQ(show(Num::divide(dec("-10"), dec("4"))), "-2.5");
    EXPECT_EQ(Num::abs(dec("-3.5")).toString(), "3.5");
    EXPECT_EQ(Num::abs(dec("3.5")).toString(), "3.5");
    // The doubles are compared for exact equality, so the conversion must land on the same double
    // as the literal, not merely close to it.
    EXPECT_EQ(Num::toDouble(dec("0.1")), 0.1);
    EXPECT_EQ(Num::toDouble(dec("-123456.789")), -123456.789);
}
