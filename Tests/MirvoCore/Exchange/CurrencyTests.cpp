#include "MirvoCore/Exchange/Currency.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
    for (const auto& c : cases) {
        EXPECT_EQ(t.ageDescription(t.fetchedAt + c.seconds), c.text) << c.seconds;
    }
    EXPECT_FALSE(t.isStale(t.fetchedAt + 86400));
    EXPECT_TRUE(t.isStale(t.fetchedAt + 86400.001));
}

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

TEST(RateParser, PrimaryReplies) {
    struct Case {
        const char* reply;
        const char* rates; // "refused" or the table's rates as CODE=rate
    } cases[] = {
        {R"({"result":"success","base_code":"aed","rates":{"AED":1,"USD":0.2723}})", "AED=1 USD=0.2723"},
        {R"({"result":"success","base_code":"AED","rates":{"USD":0.2723}})", "AED=1 USD=0.2723"},
        {R"({"result":"success","base_code":"AED","rates":{"AED":2,"usd":"3.6725"}})", "AED=2 USD=3.6725"},
        {R"({"result":"success","base_code":"X","rates":{"A":1e-7,"B":null,"C":{},"D":[],"E":"n/a","F":"$1,234.5"}})",
         "A=0.0000001 F=1234.5 X=1"},
        {R"({"result":"success","base_code":"X","rates":{"A":"2.5 dirham","B":"  7"}})", "A=2.5 B=7 X=1"},
        {R"({"result":"success","base_code":"X","rates":{"A":12345678901234567890}})",
         "A=12345678901234567000 X=1"},
        // Rates of zero or below are no rates: the base then comes in at 1.
        {R"({"result":"success","base_code":"X","rates":{"X":0,"A":-2,"B":"-1","C":2}})", "C=2 X=1"},
        {R"({"result":"success","base_code":"X","rates":{"A":0}})", "refused"},
        {R"({"result":"error","base_code":"AED","rates":{"USD":0.2723}})", "refused"},
        {R"({"base_code":"AED","rates":{"USD":0.2723}})", "refused"},
        {R"({"result":true,"base_code":"AED","rates":{"USD":0.2723}})", "refused"},
        {R"({"result":"success","base_code":"","rates":{"USD":0.2723}})", "refused"},
        {R"({"result":"success","base_code":5,"rates":{"USD":0.2723}})", "refused"},
        {R"({"result":"success","base_code":"AED","rates":{"USD":null,"EUR":[1]}})", "refused"},
        {R"({"result":"success","base_code":"AED","rates":[1,2]})", "refused"},
        {R"([{"result":"success"}])", "refused"},
        {R"("success")", "refused"},
        {"", "refused"},
        {"{not json", "refused"},
    };
    for (const auto& c : cases) {
        const auto table = RateParser::parsePrimary(c.reply);
        std::string got = "refused";
        if (table) {
            got.clear();
            for (const auto& [code, rate] : table->rates) {
                got += (got.empty() ? "" : " ") + code + "=" + rate.toString();
            }
            EXPECT_EQ(table->source, "open.er-api.com");
        }
        EXPECT_EQ(got, c.rates) << c.reply;
    }
}

TEST(RateParser, PrimaryPublicationTime) {
    struct Case {
        const char* field;
        std::optional<double> updatedAt;
    } cases[] = {
        {R"(,"time_last_update_unix":86400)", 86400},
        {R"(,"time_last_update_unix":0)", std::nullopt},
        {R"(,"time_last_update_unix":-5)", std::nullopt},
        {R"(,"time_last_update_unix":"86400")", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string reply =
            std::string(R"({"result":"success","base_code":"AED","rates":{"USD":1})") + c.field + "}";
        const auto table = RateParser::parsePrimary(reply);
        ASSERT_TRUE(table) << reply;
        EXPECT_EQ(table->updatedAt, c.updatedAt) << reply;
        EXPECT_EQ(table->base, "AED");
    }
}

TEST(RateParser, FallbackReplies) {
    // The date is the start of the day in UTC whatever zone the computer runs in.
    for (const char* zone : {"Asia/Tokyo", "America/Los_Angeles"}) {
        setenv("TZ", zone, 1);
        const auto table =
            RateParser::parseCurrencyApi(R"({"date":"2024-03-05","aed":{"usd":0.2723,"eur":"0.25"}})", "AED");
        ASSERT_TRUE(table);
        EXPECT_EQ(table->base, "AED");
        EXPECT_EQ(table->source, "currency-api");
        EXPECT_EQ(table->updatedAt, std::optional<double>(1709596800));
        EXPECT_EQ(table->rates.size(), 3u);
        EXPECT_EQ(show(table->rate("AED")), "1");
        EXPECT_EQ(show(table->rate("EUR")), "0.25");
    }
    EXPECT_EQ(RateParser::parseCurrencyApi(R"({"date":"2024-03-05","AED":{"usd":1}})", "AED"), std::nullopt);
    EXPECT_EQ(RateParser::parseCurrencyApi(R"({"aed":{"usd":1}})", ""), std::nullopt);
    EXPECT_EQ(RateParser::parseCurrencyApi(R"({"aed":{"usd":null}})", "aed"), std::nullopt);
    for (const char* date : {R"("date":"soon",)", R"("date":20240305,)", ""}) {
        const auto table =
            RateParser::parseCurrencyApi(std::string("{") + date + R"("aed":{"usd":1}})", "aed");
        ASSERT_TRUE(table) << date;
        EXPECT_EQ(table->updatedAt, std::nullopt) << date;
        EXPECT_EQ(table->base, "AED");
    }
}
