/*
 * Checks a decimal number type that keeps 38 significant digits and rounds halves away from zero.
 * Most operands are parsed by dec(), and results are largely compared as text, so a wrong last
 * digit shows. Malformed text gives an empty optional, whereas overflow and division by zero give
 * an invalid decimal that later operations carry along. The last test replays cases from a fixture
 * file through the same operators.
 */
#include "MirvoCore/Numbers/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

// Text that does not parse fails the test but still returns an invalid decimal, so the caller can
// go on. Text that parses to a value out of range, such as 1e200, passes this check and comes back
// invalid.
Decimal dec(const char* text) {
    auto d = Decimal::fromString(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal::invalid());
}

} // namespace

TEST(Decimal, ArithmeticIsExactWhenItFits) {
    // Results are written out in full, without exponents. At 1 the last kept place is 1e-37, so
    // adding 5e-38 is a tie and rounds up. Just below 1 the last place is 1e-38, so subtracting
    // 5e-39 is a tie that rounds back to 1, while 6e-39 leaves thirty-eight nines.
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* result;
    } cases[] = {
        {"0.1", '+', "0.2", "0.3"},
        {"1", '-', "1", "0"},
        {"-0.5", '+', "0.5", "0"},
        {"1.05", '*', "3", "3.15"},
        {"10", '/', "4", "2.5"},
        {"1", '/', "3", "0.33333333333333333333333333333333333333"},
        {"2", '/', "3", "0.66666666666666666666666666666666666667"},
        {"-2", '/', "3", "-0.66666666666666666666666666666666666667"},
        {"99999999999999999999999999999999999999", '+', "1", "100000000000000000000000000000000000000"},
        {"99999999999999999999999999999999999999", '+', "0.5", "100000000000000000000000000000000000000"},
        {"99999999999999999999999999999999999998", '+', "0.5", "99999999999999999999999999999999999999"},
        {"1", '+', "0.00000000000000000000000000000000000001", "1"},
        {"1", '+', "0.0000000000000000000000000000000000001", "1.0000000000000000000000000000000000001"},
        {"1", '+', "0.00000000000000000000000000000000000005", "1.0000000000000000000000000000000000001"},
        {"1", '-', "0.00000000000000000000000000000000000005", "0.99999999999999999999999999999999999995"},
        {"1", '-', "0.000000000000000000000000000000000000005", "1"},
        {"1", '-', "0.000000000000000000000000000000000000006", "0.99999999999999999999999999999999999999"},
        {"1", '-', "1e-100", "1"},
        {"1e20", '-', "1e-30", "100000000000000000000"},
        {"-1e20", '+', "1e-30", "-100000000000000000000"},
        {"12345678901234567890", '*', "12345678901234567890", "152415787532388367501905199875019052100"},
        {"0.1", '*', "0.1", "0.01"},
        {"7", '/', "7", "1"},
        {"1", '/', "12345678901234567890123",
         "0.000000000000000000000081000000729000006633903057361254495222"},
        {"123456789012345678901234567890", '/', "98765432109876543210987654321",
         "1.2499999886093750001423828124982202148"},
    };
    for (const auto& c : cases) {
        const Decimal a = dec(c.a), b = dec(c.b);
        Decimal r;
        switch (c.op) {
        case '+':
            r = a + b;
            break;
        case '-':
            r = a - b;
            break;
        case '*':
            r = a * b;
            break;
        // Division is the default branch, so any operator character other than plus, minus and
        // star divides.
        default:
            r = a / b;
            break;
        }
        EXPECT_EQ(r.toString(), c.result) << c.a << ' ' << c.op << ' ' << c.b;
    }
}

TEST(Decimal, ZeroHasNoSignAndEqualValuesAreEqual) {
    // Zero must come out unsigned by every route tried here: a sum, parsing, a product and
    // negation.
    EXPECT_EQ((dec("-1") + dec("1")).toString(), "0");
    EXPECT_FALSE((dec("-0.0")).isNegative());
    EXPECT_FALSE((dec("-1") * dec("0")).isNegative());
    EXPECT_FALSE((-Decimal()).isNegative());
    EXPECT_EQ(dec("1.50"), dec("1.5"));
    EXPECT_EQ(dec("100"), Decimal(100));
    // Equal values need equal hashes for use in unordered containers, so trailing zeros must not
    // affect the hash.
    EXPECT_EQ(dec("1.50").hash(), dec("1.5").hash());
    EXPECT_LT(dec("-2"), dec("-1.5"));
    EXPECT_LT(dec("0.999"), dec("1"));
    // Order follows the value and not the count of digits: 1e10 has one significant digit and the
    // other operand thirteen.
    EXPECT_GT(dec("1e10"), dec("999999999.9999"));
    EXPECT_LT(dec("-1e10"), dec("1e-10"));
}

TEST(Decimal, RangeLimits) {
    // Largest and smallest magnitudes that exist.
    const Decimal largest = dec("9.9999999999999999999999999999999999999e164");
    EXPECT_TRUE(largest.isValid());
    // Going past the largest magnitude makes the result invalid; it is not clamped to the largest
    // value.
    EXPECT_FALSE((largest * Decimal(10)).isValid());
    EXPECT_FALSE((largest + largest).isValid());
    EXPECT_TRUE(dec("1e-128").isValid());
    // Values below the smallest step of 1e-128 are rounded to it: a tenth of a step becomes 0 and
    // six tenths become a whole step.
    EXPECT_EQ(dec("1e-129").toString(), "0");
    EXPECT_EQ(dec("6e-129").toString(), dec("1e-128").toString());
    EXPECT_EQ((dec("1e-100") * dec("1e-100")).toString(), "0");
    EXPECT_FALSE(dec("1e200").isValid());
    // The invalid decimal carries through every operation.
    const Decimal bad = Decimal::invalid();
    EXPECT_FALSE((bad + Decimal(1)).isValid());
    EXPECT_FALSE((Decimal(1) * bad).isValid());
    EXPECT_FALSE((Decimal(1) / Decimal(0)).isValid());
    EXPECT_FALSE((bad.rounded(2)).isValid());
    // An invalid operand compares as unordered, so it is neither less nor greater than a number.
    EXPECT_TRUE((bad <=> Decimal(1)) == std::partial_ordering::unordered);
}

TEST(Decimal, TextAndDoubleConversions) {
    EXPECT_EQ(dec("000123.4500").toString(), "123.45");
    EXPECT_EQ(dec("1e3").toString(), "1000");
    EXPECT_EQ(dec("-1.5E-3").toString(), "-0.0015");
    EXPECT_EQ(Decimal::fromString("1.2.3"), std::nullopt);
    EXPECT_EQ(Decimal::fromString("abc"), std::nullopt);
    EXPECT_EQ(Decimal::fromString(""), std::nullopt);
    EXPECT_EQ(Decimal::fromString("1e"), std::nullopt);

    // The default precision hides the binary error of the double; asking for 17 significant digits
    // brings it out.
    EXPECT_EQ(Decimal::fromDouble(0.1)->toString(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(0.1, 17)->toString(), "0.10000000000000001");
    EXPECT_EQ(Decimal::fromDouble(-2.5e-7)->toString(), "-0.00000025");
    // Infinity gives no decimal at all, while the finite 1e300 gives one that is present but out
    // of range and therefore invalid.
    EXPECT_EQ(Decimal::fromDouble(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_FALSE(Decimal::fromDouble(1e300)->isValid());
    EXPECT_EQ(dec("123.456").toDouble(), 123.456);
    EXPECT_EQ(dec("1e-128").toDouble(), 1e-128);

    // The magnitude 9223372036854775808 fits int64 only with a minus sign, so converting the
    // magnitude first and negating it afterwards would overflow.
    EXPECT_EQ(dec("-9223372036854775808").toInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(dec("9223372036854775808").toInt64(), std::nullopt);
    // A fraction is refused, not truncated.
    EXPECT_EQ(dec("1.5").toInt64(), std::nullopt);
    EXPECT_EQ(dec("1200").toInt64(), 1200);
}

// Cases made by an independent decimal implementation at 38 digits, half away from zero.
TEST(Decimal, AgreesWithAReferenceOnGeneratedCases) {
    // MIRVO_TEST_DATA has to be defined by the build and name the directory that holds the
    // fixture.
    std::ifstream in(std::string(MIRVO_TEST_DATA) + "/decimal-cases.txt");
    ASSERT_TRUE(in) << "missing fixture";
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string a, op, b, eq, expected;
        // A line holds five blank-separated fields, in the manner of "1 / 4 = 0.25". The fourth is
        // read only to reach the expected result.
        fields >> a >> op >> b >> eq >> expected;
        const Decimal x = dec(a.c_str()), y = dec(b.c_str());
        // As in the table test, an operator other than plus, minus and star means division.
        const Decimal r = op == "+" ? x + y : op == "-" ? x - y : op == "*" ? x * y : x / y;
        EXPECT_EQ(r.toString(), expected) << line;
        ++checked;
    }
    // Without this check an empty or cut-off fixture would pass, because the loop would have
    // nothing to compare.
    EXPECT_GT(checked, 1000);
}
