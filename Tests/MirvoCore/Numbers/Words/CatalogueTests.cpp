/*
 * Checks the catalogue of units that amounts can be worded in: its order, headings, places,
 * sub-units, Arabic noun forms and largest amount. Most tests walk AmountWords::currencies() and
 * apply one rule to each entry, so a new entry is checked as soon as it joins the list. Exact
 * sizes and positions are pinned as well, so adding or moving an entry means updating those
 * numbers here. The last test reads the catalogue from several threads.
 */
#include "WordsTestSupport.h"

#include <algorithm>
#include <map>
#include <set>
#include <thread>
#include <unordered_set>
#include <vector>

using AmountWords::Money;
using WordsTest::amount;
using WordsTest::entry;

TEST(AmountCatalogue, EntriesInPickerOrder) {
    const auto& list = AmountWords::currencies();
    ASSERT_EQ(list.size(), 69u);
    EXPECT_EQ(list.front().code, "AED");
    EXPECT_EQ(list.front().label, "UAE dirham (AED)");
    EXPECT_EQ(list.back().code, "shr");

    // Index 3 is position 4. This entry has an empty code, which is how the wording tests ask for
    // a number without a unit.
    const Money& plain = list[3];
    EXPECT_EQ(plain.code, "");
    EXPECT_EQ(plain.label, "Just the number");
    EXPECT_EQ(plain.group, "");
    EXPECT_EQ(plain.kind, Money::Kind::number);
    EXPECT_EQ(plain.places, 3);
    EXPECT_EQ(plain.ar, AmountWords::Noun{});
    EXPECT_FALSE(plain.arSub.has_value());

    // Positions 1-3 and 5-30 are currencies, 31-32 percentages, the rest measures.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Positions count from 1, to match the ranges named above: "pct" at index 30 is position
        // 31. Position 4 has to be tested first, because it would also pass the currency test of
        // 30 or less.
        const auto position = i + 1;
        const Money::Kind expected = position == 4    ? Money::Kind::number
                                     : position <= 30 ? Money::Kind::currency
                                     : position <= 32 ? Money::Kind::percent
                                                      : Money::Kind::measure;
        EXPECT_EQ(list[i].kind, expected) << list[i].code;
        if (position > 30) {
            EXPECT_EQ(list[i].places, 3) << list[i].code;
            EXPECT_TRUE(list[i].en.subOne.empty() && list[i].en.subMany.empty()) << list[i].code;
            EXPECT_FALSE(list[i].arSub.has_value()) << list[i].code;
        }
    }
    EXPECT_EQ(list[30].code, "pct");
    EXPECT_EQ(list[31].code, "permille");
    EXPECT_EQ(list[32].code, "km");
}

TEST(AmountCatalogue, GroupsAsThePickerShowsThem) {
    // The first heading is empty and holds only the plain number. The order counts, since the
    // whole vector is compared.
    const std::vector<std::string> headings = {"",        "Currencies", "Percentages", "Distance",    "Area",
                                               "Weight",  "Volume",     "Time",        "Temperature", "Speed",
                                               "Counting"};
    EXPECT_EQ(AmountWords::groups(), headings);

    std::map<std::string, int> counts;
    for (const auto& money : AmountWords::currencies()) {
        EXPECT_NE(std::find(headings.begin(), headings.end(), money.group), headings.end()) << money.code;
        ++counts[money.group];
    }
    std::vector<int> sizes;
    for (const auto& heading : headings) {
        // A heading without entries reads as 0 here and fails the comparison below. The sizes add
        // up to the 69 entries: 29 currencies, the plain number and 39 others.
        sizes.push_back(counts[heading]);
    }
    EXPECT_EQ(sizes, (std::vector<int>{1, 29, 2, 8, 4, 5, 3, 7, 2, 2, 6}));
}

TEST(AmountCatalogue, CurrenciesHaveSubUnitsExactlyWhenTheyKeepPlaces) {
    // These currencies are worded at 0 places, so an amount is rounded to whole units and nothing
    // is left for a sub-unit to name. Every other currency needs both English sub-unit forms,
    // because the count chooses between them.
    const std::set<std::string> wholeOnly = {"LBP", "SYP", "IQD", "YER", "JPY"};
    for (const auto& money : AmountWords::currencies()) {
        if (money.kind != Money::Kind::currency) {
            continue;
        }
        EXPECT_EQ(money.group, "Currencies");
        if (wholeOnly.count(money.code)) {
            EXPECT_EQ(money.places, 0) << money.code;
            EXPECT_TRUE(money.en.subOne.empty() && money.en.subMany.empty()) << money.code;
            EXPECT_FALSE(money.arSub.has_value()) << money.code;
        } else {
            EXPECT_TRUE(money.places == 2 || money.places == 3) << money.code;
            EXPECT_FALSE(money.en.subOne.empty() || money.en.subMany.empty()) << money.code;
            EXPECT_TRUE(money.arSub.has_value()) << money.code;
        }
    }
    EXPECT_EQ(entry("KWD").places, 3);
    EXPECT_EQ(entry("OMR").places, 3);
    EXPECT_EQ(entry("SAR").places, 2);
}

TEST(AmountCatalogue, IdentityIsTheCodeAlone) {
    std::unordered_set<Money> seen;
    for (const auto& money : AmountWords::currencies()) {
        EXPECT_EQ(money.id(), money.code);
        // insert compares by Money's own equality, so a false second means two entries share a
        // code.
        EXPECT_TRUE(seen.insert(money).second) << "duplicate code " << money.code;
    }

    // A copy, because entry returns a reference to the shared catalogue, which has to stay
    // unchanged for the other tests.
    Money renamed = entry("AED");
    renamed.label = "something else";
    renamed.places = 0;
    renamed.ar.one = "x";
    EXPECT_EQ(renamed, entry("AED"));
    // Equal values must hash alike, or the lookup in the set below could miss the renamed copy.
    EXPECT_EQ(std::hash<Money>{}(renamed), std::hash<Money>{}(entry("AED")));
    EXPECT_EQ(seen.count(renamed), 1u);

    Money recoded = entry("AED");
    recoded.code = "SAR";
    // Every field but the code still comes from AED, yet the copy equals SAR.
    EXPECT_EQ(recoded, entry("SAR"));
    EXPECT_FALSE(entry("AED") == entry("SAR"));
}

// Accusative forms carry fathatan before a final alef or after a taa marbuta, never elsewhere; a
// misplaced mark is the likeliest slip in a table of Arabic nouns.
TEST(AmountCatalogue, FathatanSitsWhereTheAccusativeCallsForIt) {
    // The marks and letters are UTF-8 strings of two bytes each, so the positions below are byte
    // offsets and the steps use size() rather than 1.
    const std::string fathatan = "\u064B";
    const std::string alef = "\u0627";
    const std::string taaMarbuta = "\u0629";
    auto check = [&](const AmountWords::Noun& noun, const std::string& code) {
        // Only the "many" form is accusative, so the other three may not hold the mark at all.
        for (const std::string* form : {&noun.one, &noun.two, &noun.few}) {
            EXPECT_EQ(form->find(fathatan), std::string::npos) << code << " " << *form;
        }
        // The search goes on past the first mark, because a noun with an adjective carries one on
        // each word, as the "many" form of GBP does.
        for (auto at = noun.many.find(fathatan); at != std::string::npos;
             at = noun.many.find(fathatan, at + 1)) {
            const bool beforeAlef = noun.many.compare(at + fathatan.size(), alef.size(), alef) == 0;
            const bool afterTaa =
                at >= taaMarbuta.size() &&
                noun.many.compare(at - taaMarbuta.size(), taaMarbuta.size(), taaMarbuta) == 0;
            EXPECT_TRUE(beforeAlef || afterTaa) << code << " " << noun.many;
        }
    };
    for (const auto& money : AmountWords::currencies()) {
        check(money.ar, money.code);
        if (money.arSub) {
            check(*money.arSub, money.code);
        }
    }
}

TEST(AmountCatalogue, SpotCheckedNouns) {
    EXPECT_EQ(entry("SAR").arSub->one, "هللة");
    EXPECT_TRUE(entry("SAR").arSub->feminine);
    EXPECT_FALSE(entry("SAR").ar.feminine);
    EXPECT_EQ(entry("GBP").ar.many, "جنيهًا إسترلينيًا");
    EXPECT_EQ(entry("s").ar.few, "ثوانٍ");
    EXPECT_EQ(entry("f").ar.two, "درجتا فهرنهايت");
    EXPECT_EQ(entry("c").ar.many, "درجةً مئويةً");
    // Percentages fill only the first form and use it for every count, so the empty forms are
    // intended.
    EXPECT_EQ(entry("pct").ar, (AmountWords::Noun{"بالمئة", "", "", "", false}));
    EXPECT_EQ(entry("TRY").en.subMany, "kuruş");
    EXPECT_EQ(entry("permille").label, "Per mille (‰)");
    EXPECT_EQ(entry("c").label, "Degrees Celsius (°C)");
}

TEST(AmountCatalogue, LargestAmountIsTheInclusiveBound) {
    EXPECT_EQ(AmountWords::largest(), amount("999999999999.99"));
    EXPECT_EQ(AmountWords::largest().toString(), "999999999999.99");
    // The bound holds for every entry, including those with 0 places, where the largest amount
    // itself rounds up to 1000000000000.
    for (const auto& money : AmountWords::currencies()) {
        EXPECT_TRUE(AmountWords::english(AmountWords::largest(), money, false).has_value()) << money.code;
        EXPECT_TRUE(AmountWords::arabic(AmountWords::largest(), money, false).has_value()) << money.code;
        EXPECT_FALSE(AmountWords::english(amount("999999999999.991"), money, false).has_value())
            << money.code;
        EXPECT_FALSE(AmountWords::arabic(amount("999999999999.991"), money, false).has_value()) << money.code;
    }
}

// The first uses may come from several threads at once; each must see the whole catalogue.
TEST(AmountCatalogue, FirstUseFromSeveralThreads) {
    // Both vectors get their full size before any thread starts. Each thread then writes only its
    // own element, so no lock is needed and nothing is reallocated meanwhile.
    std::vector<std::size_t> sizes(8);
    std::vector<std::string> words(8);
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            // i is captured by value, because the loop moves on while the thread runs.
            threads.emplace_back([&, i] {
                sizes[i] = AmountWords::currencies().size() + AmountWords::groups().size();
                words[i] = WordsTest::show(
                    AmountWords::arabic(amount("1250.5"), AmountWords::currencies()[0], false));
            });
        }
    }
    // The jthreads joined when the vector left its scope, so every result is written by now. 80 is
    // the 69 entries plus the 11 headings.
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(sizes[i], 80u);
        EXPECT_EQ(words[i], words[0]);
    }
}
