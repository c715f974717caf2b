/*
 * Checks the Arabic wording of amounts against tables of expected sentences. Each table row names
 * a catalogue entry, an amount and the cheque style; expectArabic looks up the entry, parses the
 * amount, words it and compares the text. The tables are split by what drives the grammar:
 * masculine nouns, feminine nouns, sub-units and compound nouns, and numbers with no noun. The
 * last two tests cover the upper bound, where rounding can pass it, and the amounts that give no
 * text.
 */
#include "WordsTestSupport.h"

using WordsTest::amount;
using WordsTest::Case;
using WordsTest::entry;
using WordsTest::show;

namespace {

// Taking the array by reference lets N be deduced, so a table can grow without a count to
// maintain. show turns a missing result into "(absent)", so an amount that unexpectedly has no
// words fails as a text mismatch instead of dereferencing an empty optional.
template <std::size_t N> void expectArabic(const Case (&cases)[N]) {
    for (const Case& c : cases) {
        EXPECT_EQ(show(AmountWords::arabic(amount(c.amount), entry(c.code), c.cheque)), c.expected)
            << "\"" << c.code << "\" " << c.amount << (c.cheque ? " cheque" : "");
    }
}

} // namespace

TEST(ArabicAmountWords, MasculineCounts) {
    // The count picks the noun's form: 1 puts the noun before the number word, 2 is the dual noun
    // alone, 3 to 10 take the plural, 11 to 99 the accusative singular, and whole hundreds the
    // plain singular. Above 100 the last two digits decide, so 103 takes the plural like 3 and 150
    // the accusative like 50, while 101 and 102 take the singular. A dual number word loses its
    // final nun directly before a noun: 200 dirhams is shortened, but 201 keeps the full form.
    const Case cases[] = {
        {"AED", "1250.50", false, "ألف ومئتان وخمسون درهمًا وخمسون فلسًا"},
        {"AED", "1250.50", true, "فقط ألف ومئتان وخمسون درهمًا وخمسون فلسًا لا غير"},
        {"AED", "0", false, "صفر درهم"},
        {"AED", "1", false, "درهم واحد"},
        {"AED", "2", false, "درهمان"},
        {"AED", "3", false, "ثلاثة دراهم"},
        {"AED", "10", false, "عشرة دراهم"},
        {"AED", "11", false, "أحد عشر درهمًا"},
        {"AED", "21", false, "واحد وعشرون درهمًا"},
        {"AED", "100", false, "مئة درهم"},
        {"AED", "101", false, "مئة وواحد درهم"},
        {"AED", "102", false, "مئة واثنان درهم"},
        {"AED", "103", false, "مئة وثلاثة دراهم"},
        {"AED", "150", false, "مئة وخمسون درهمًا"},
        {"AED", "200", false, "مئتا درهم"},
        {"AED", "201", false, "مئتان وواحد درهم"},
        {"AED", "1000", false, "ألف درهم"},
        {"AED", "1200", false, "ألف ومئتا درهم"},
        {"AED", "1250", false, "ألف ومئتان وخمسون درهمًا"},
        {"AED", "2000", false, "ألفا درهم"},
        {"AED", "3000", false, "ثلاثة آلاف درهم"},
        {"AED", "11000", false, "أحد عشر ألف درهم"},
        {"AED", "11500", false, "أحد عشر ألفًا وخمسمئة درهم"},
        {"AED", "200000", false, "مئتا ألف درهم"},
        // The last group before the noun takes the singular even after 11 to 99.
        {"AED", "111000", false, "مئة وأحد عشر ألف درهم"},
        {"AED", "2000000", false, "مليونا درهم"},
        {"AED", "999999999999.99", false,
         "تسعمئة وتسعة وتسعون مليارًا وتسعمئة وتسعة وتسعون مليونًا وتسعمئة وتسعة وتسعون ألفًا وتسعمئة "
         "وتسعة وتسعون درهمًا وتسعة وتسعون فلسًا"},
    };
    expectArabic(cases);
}

TEST(ArabicAmountWords, FeminineCounts) {
    // With a feminine noun, 3 to 10 use the form without taa marbuta, and in 11 to 13 and 18 the
    // ten gains one. The accusative noun carries its fathatan on the taa marbuta itself, with no
    // added alef. In the 5.10 row each unit follows its own gender: a masculine five, then a
    // feminine ten.
    const Case cases[] = {
        {"LBP", "1", false, "ليرة واحدة"},
        {"LBP", "2", false, "ليرتان"},
        {"LBP", "3", false, "ثلاث ليرات"},
        {"LBP", "8", false, "ثماني ليرات"},
        {"LBP", "10", false, "عشر ليرات"},
        {"LBP", "11", false, "إحدى عشرة ليرةً"},
        {"LBP", "12", false, "اثنتا عشرة ليرةً"},
        {"LBP", "13", false, "ثلاث عشرة ليرةً"},
        {"LBP", "18", false, "ثماني عشرة ليرةً"},
        {"LBP", "21", false, "إحدى وعشرون ليرةً"},
        {"LBP", "22", false, "اثنتان وعشرون ليرةً"},
        // Only the last group agrees with the noun; thousands stay masculine.
        {"LBP", "3003", false, "ثلاثة آلاف وثلاث ليرات"},
        {"min", "3", false, "ثلاث دقائق"},
        // A masculine main unit with a feminine sub-unit.
        {"SAR", "5.10", false, "خمسة ريالات وعشر هللات"},
    };
    expectArabic(cases);
}

TEST(ArabicAmountWords, SubUnitsAndCompoundNouns) {
    // Currencies round to their places before wording: at two places 0.005 becomes 0.01, one fils,
    // and 0.004 becomes zero, worded in the main unit. A zero main part is left out when there are
    // sub-units. Measures and percentages have no sub-unit, so their fraction is read after a
    // point word and the noun stays singular. In the speed rows only the first noun changes with
    // the count; the "per hour" tail is fixed.
    const Case cases[] = {
        {"AED", "0.5", false, "خمسون فلسًا"},
        {"AED", "0.01", false, "فلس واحد"},
        {"AED", "1.01", false, "درهم واحد وفلس واحد"},
        {"AED", "0.005", false, "فلس واحد"},
        {"AED", "0.004", false, "صفر درهم"},
        {"KWD", "1.5", false, "دينار واحد وخمسمئة فلس"},
        {"kmh", "1", false, "كيلومتر واحد في الساعة"},
        {"kmh", "2", false, "كيلومتران في الساعة"},
        {"kmh", "3", false, "ثلاثة كيلومترات في الساعة"},
        {"kmh", "11", false, "أحد عشر كيلومترًا في الساعة"},
        {"km", "0", false, "صفر كيلومتر"},
        {"km", "2", false, "كيلومتران"},
        {"km", "1.5", false, "واحد فاصلة خمسة كيلومتر"},
        // The plain reading stays masculine for a feminine noun.
        {"c", "21.5", false, "واحد وعشرون فاصلة خمسة درجة مئوية"},
        {"pct", "12", false, "اثنا عشر بالمئة"},
        {"pct", "12.5", false, "اثنا عشر فاصلة خمسة بالمئة"},
        {"pct", "100", false, "مئة بالمئة"},
        {"permille", "2.5", false, "اثنان فاصلة خمسة بالألف"},
    };
    expectArabic(cases);
}

TEST(ArabicAmountWords, PlainNumbers) {
    // After the point, leading zeros are read one by one and the remaining digits as a single
    // number: 1.005 is one, point, zero, zero, five, while 0.125 ends in one hundred twenty-five.
    // With no noun following, 200 and 2500 keep the full dual ending and 11000 takes the
    // accusative thousand. 200000 is still shortened, because the word for thousand follows it.
    const Case cases[] = {
        {"", "0", false, "صفر"},
        {"", "1.5", false, "واحد فاصلة خمسة"},
        {"", "1.05", false, "واحد فاصلة صفر خمسة"},
        {"", "1.005", false, "واحد فاصلة صفر صفر خمسة"},
        {"", "0.125", false, "صفر فاصلة مئة وخمسة وعشرون"},
        {"", "1250.5", false, "ألف ومئتان وخمسون فاصلة خمسة"},
        {"", "13", false, "ثلاثة عشر"},
        {"", "22", false, "اثنان وعشرون"},
        {"", "101", false, "مئة وواحد"},
        {"", "125", false, "مئة وخمسة وعشرون"},
        {"", "200", false, "مئتان"},
        {"", "1250", false, "ألف ومئتان وخمسون"},
        {"", "2500", false, "ألفان وخمسمئة"},
        {"", "3000", false, "ثلاثة آلاف"},
        {"", "11000", false, "أحد عشر ألفًا"},
        {"", "100000", false, "مئة ألف"},
        {"", "101000", false, "مئة وواحد ألف"},
        {"", "110000", false, "مئة وعشرة ألف"},
        {"", "111000", false, "مئة وأحد عشر ألفًا"},
        {"", "200000", false, "مئتا ألف"},
        {"", "1000001", false, "مليون وواحد"},
        {"", "10000000", false, "عشرة ملايين"},
    };
    expectArabic(cases);
}

// An amount at 0 places from 999,999,999,999.5 up to the bound rounds to one thousand billion; it is
// worded as the English words count it.
TEST(ArabicAmountWords, OneThousandBillionAtZeroPlaces) {
    const Case cases[] = {
        {"LBP", "999999999999.5", false, "ألف مليار ليرة"},
        {"LBP", "999999999999.99", true, "فقط ألف مليار ليرة لا غير"},
        {"JPY", "999999999999.5", false, "ألف مليار ين"},
        {"IQD", "999999999999.7", false, "ألف مليار دينار"},
        {"LBP", "999999999999.4", false,
         "تسعمئة وتسعة وتسعون مليارًا وتسعمئة وتسعة وتسعون مليونًا وتسعمئة وتسعة وتسعون ألفًا وتسعمئة "
         "وتسع وتسعون ليرةً"},
    };
    expectArabic(cases);
}

TEST(ArabicAmountWords, OutsideTheRangeGivesNoText) {
    // The range is checked on the amount as given, before rounding. At two places -0.001 would
    // round to zero and 999999999999.991 to the bound itself, yet both give no text, with or
    // without the cheque style.
    for (const char* text : {"-0.01", "-0.001", "-1", "999999999999.991", "1000000000000", "1e20"}) {
        for (const char* code : {"AED", "LBP", "", "kmh", "pct"}) {
            EXPECT_FALSE(AmountWords::arabic(amount(text), entry(code), false).has_value())
                << text << " " << code;
            EXPECT_FALSE(AmountWords::arabic(amount(text), entry(code), true).has_value())
                << text << " " << code;
        }
    }
    EXPECT_FALSE(AmountWords::arabic(Decimal::invalid(), entry("AED"), false).has_value());
}
