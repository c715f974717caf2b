/*
 * Pins the English and Arabic currency names, with the catalogue's own key set driving the loops
 * in both tests. The English lookup falls back to the code in capitals when it has no name, while
 * the Arabic lookup answers with nothing, so that a caller can see the gap and take the name from
 * elsewhere.
 */
#include "MirvoCore/Exchange/Currency.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(CurrencyCatalogue, NamesAndPopularCodes) {
    EXPECT_EQ(CurrencyCatalogue::names().size(), 166u);
    EXPECT_EQ(CurrencyCatalogue::name("usd"), "US Dollar");
    EXPECT_EQ(CurrencyCatalogue::name("xyz"), "XYZ");
    EXPECT_EQ(CurrencyCatalogue::name(""), "");
    EXPECT_EQ(CurrencyCatalogue::name("XCG"), "Xchange");
    EXPECT_EQ(CurrencyCatalogue::name("STN"), "São Tomé & Príncipe Dobra");
    const std::vector<std::string> popular = {"AED", "USD", "EUR", "GBP", "SAR", "JOD",
                                              "EGP", "INR", "PKR", "PHP", "JPY", "CNY"};
    EXPECT_EQ(CurrencyCatalogue::popular(), popular);
    for (const auto& code : popular) {
        EXPECT_TRUE(CurrencyCatalogue::names().count(code)) << code;
    }
    for (const auto& [code, name] : CurrencyCatalogue::names()) {
        EXPECT_EQ(code.size(), 3u);
        EXPECT_FALSE(name.empty()) << code;
    }
}

TEST(CurrencyCatalogue, ArabicNamesComeFromTheLocaleData) {
    EXPECT_EQ(CurrencyCatalogue::arabicName("AED"), "درهم إماراتي");
    EXPECT_EQ(CurrencyCatalogue::arabicName("usd"), "دولار أمريكي");
    // No name of its own: nothing, never the code given back as a name.
    EXPECT_EQ(CurrencyCatalogue::arabicName("XYZ"), std::nullopt);
    EXPECT_EQ(CurrencyCatalogue::arabicName(""), std::nullopt);
    EXPECT_EQ(CurrencyCatalogue::arabicName("DOLLAR"), std::nullopt);
    // The codes the data does not name; the interface's translation table names them instead.
    std::vector<std::string> unnamed;
    for (const auto& [code, name] : CurrencyCatalogue::names()) {
        if (!CurrencyCatalogue::arabicName(code)) {
            unnamed.push_back(code);
        }
    }
    // Vectors compare in order, so this also needs names() to iterate by ascending code; a hashed
    // container could fail here with the same ten codes. Locale data that learns one of these
    // names shortens the list and fails the test too.
    EXPECT_EQ(unnamed, (std::vector<std::string>{"CLF", "FOK", "GGP", "IMP", "JEP", "KID", "SLE", "TVD",
                                                 "XCG", "ZWG"}));
}
