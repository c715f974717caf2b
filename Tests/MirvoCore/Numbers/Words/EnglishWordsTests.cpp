/*
 * Checks the English wording of amounts with one table of expected sentences and one set of
 * amounts that give no text. Each row passes through the shared lookup and parsing helpers into
 * AmountWords::english, and the result is compared as a whole string, capital letter and cheque
 * ending included. The table mixes currencies, percentages, measures and plain numbers, because
 * each kind treats a fraction in its own way.
 */
#include "WordsTestSupport.h"

using WordsTest::amount;
using WordsTest::Case;
using WordsTest::entry;
using WordsTest::show;

TEST(EnglishAmountWords, WordedAmounts) {
    // A currency rounds half up to its places and can carry: 2.345 gives two dirhams and
    // thirty-five fils, 1.999 becomes 2.00 and loses its fils, and 1234.5 at 0 places becomes
    // 1235. Other kinds read up to three decimals digit by digit after "point", so 0.125 ends in
    // "one two five", where Arabic reads one number. The singular needs a rounded value of exactly
    // one: 1.0004 ft becomes 1.000 and gives "foot", while 1.5 km and 1000001 dirhams are plural.
    // "And" appears only between main unit and sub-unit.
    const Case cases[] = {
        {"AED", "1250.50", false, "One thousand two hundred fifty dirhams and fifty fils"},
        {"AED", "1250.50", true, "One thousand two hundred fifty dirhams and fifty fils only"},
        {"AED", "0", false, "Zero dirhams"},
        {"AED", "0", true, "Zero dirhams only"},
        {"AED", "0.5", false, "Fifty fils"},
        {"AED", "1", false, "One dirham"},
        {"AED", "0.01", false, "One fils"},
        {"AED", "1.01", false, "One dirham and one fils"},
        {"KWD", "1.5", false, "One dinar and five hundred fils"},
        {"KWD", "0.001", false, "One fils"},
        {"LBP", "1234.5", false, "One thousand two hundred thirty-five pounds"},
        {"AED", "0.005", false, "One fils"},
        {"AED", "0.004", false, "Zero dirhams"},
        {"AED", "2.345", false, "Two dirhams and thirty-five fils"},
        {"AED", "1.999", false, "Two dirhams"},
        {"", "1250.5", false, "One thousand two hundred fifty point five"},
        {"", "1.05", false, "One point zero five"},
        {"", "1.005", false, "One point zero zero five"},
        {"", "0.125", false, "Zero point one two five"},
        {"", "0", false, "Zero"},
        {"pct", "12.5", false, "Twelve point five percent"},
        {"pct", "12", false, "Twelve percent"},
        {"pct", "0.5", false, "Zero point five percent"},
        {"pct", "1", false, "One percent"},
        {"permille", "2.5", false, "Two point five per mille"},
        {"km", "1", false, "One kilometre"},
        {"km", "1.5", false, "One point five kilometres"},
        {"km", "2", false, "Two kilometres"},
        {"km", "0", false, "Zero kilometres"},
        {"kmh", "1", false, "One kilometre per hour"},
        {"c", "21.5", false, "Twenty-one point five degrees Celsius"},
        {"ft", "1", false, "One foot"},
        {"ft", "1.0004", false, "One foot"},
        {"ppl", "3", false, "Three people"},
        {"AED", "999999999999.99", false,
         "Nine hundred ninety-nine billion nine hundred ninety-nine million nine hundred ninety-nine "
         "thousand "
         "nine hundred ninety-nine dirhams and ninety-nine fils"},
        {"AED", "1000001", false, "One million one dirhams"},
        {"AED", "2000", false, "Two thousand dirhams"},
        {"AED", "2000000003", false, "Two billion three dirhams"},
        {"AED", "105", false, "One hundred five dirhams"},
        {"AED", "20", false, "Twenty dirhams"},
        {"GBP", "1.01", false, "One pound and one penny"},
        {"GBP", "2.02", false, "Two pounds and two pence"},
        {"CAD", "1", false, "One Canadian dollar"},
        {"TRY", "0.02", false, "Two kuruş"},
        {"SAR", "5.10", false, "Five riyals and ten halalas"},
        {"JPY", "1", true, "One yen only"},
        // An amount at 0 places that rounds up past the bound still counts in billions.
        {"LBP", "999999999999.5", false, "One thousand billion pounds"},
        {"JPY", "999999999999.99", true, "One thousand billion yen only"},
        {"LBP", "999999999999.4", false,
         "Nine hundred ninety-nine billion nine hundred ninety-nine million nine hundred ninety-nine "
         "thousand "
         "nine hundred ninety-nine pounds"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(AmountWords::english(amount(c.amount), entry(c.code), c.cheque)), c.expected)
            << c.code << " " << c.amount << (c.cheque ? " cheque" : "");
    }
}

TEST(EnglishAmountWords, OutsideTheRangeGivesNoText) {
    // The amount is compared with the range before it is rounded, so -0.001 gives no text although
    // it would round to zero. The cheque style makes no difference.
    for (const char* text : {"-0.01", "-0.001", "-1", "999999999999.991", "1000000000000", "1e20"}) {
        for (const char* code : {"AED", "LBP", "", "km", "pct"}) {
            EXPECT_FALSE(AmountWords::english(amount(text), entry(code), false).has_value())
                << text << " " << code;
            EXPECT_FALSE(AmountWords::english(amount(text), entry(code), true).has_value())
                << text << " " << code;
        }
    }
    // An invalid Decimal gives an absent result, like an amount out of range.
    EXPECT_FALSE(AmountWords::english(Decimal::invalid(), entry("AED"), false).has_value());
    // Zero written with a sign is still zero.
    EXPECT_EQ(show(AmountWords::english(amount("-0"), entry("AED"), false)), "Zero dirhams");
}
