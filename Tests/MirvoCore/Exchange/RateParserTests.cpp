/*
 * Feeds hand-written JSON replies to the parsers of the two rate providers and checks the table or
 * the refusal that comes back. Both parsers are handed the fetch time and put it in the table,
 * while the time of publication comes from the reply and may be missing. Codes come out in
 * capitals, the base gets a rate of 1 when the reply has no usable one, and a reply without a
 * usable rate gives no table.
 */
#include "MirvoCore/Exchange/RateParser.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

/// When the replies were fetched: every table carries it.
constexpr Instant fetched = 1'700'000'123.5;

std::string show(const std::optional<Decimal>& d) {
    return d ? d->toString() : "nothing";
}

} // namespace

TEST(RateParser, PrimaryReplies) {
    // The filled-in base does not count as a usable rate: a lone A at 0 with base X is refused
    // although X=1 could be added. A base rate the reply does give is kept, as with AED at 2. The
    // unquoted 20-digit number comes out as 17 significant digits followed by zeros, so a number
    // of that length is not kept exactly.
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
        const auto table = RateParser::parsePrimary(c.reply, fetched);
        std::string got = "refused";
        if (table) {
            got.clear();
            for (const auto& [code, rate] : table->rates) {
                // The expected strings are in ascending code order, so this depends on the table's
                // rates being sorted: X comes last even where it was filled in.
                got += (got.empty() ? "" : " ") + code + "=" + rate.toString();
            }
            EXPECT_EQ(table->source, "open.er-api.com");
            EXPECT_EQ(table->fetchedAt, fetched);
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
        // Each field brings its own leading comma, so a row without the field still gives valid
        // JSON once the brace is closed.
        const std::string reply =
            std::string(R"({"result":"success","base_code":"AED","rates":{"USD":1})") + c.field + "}";
        const auto table = RateParser::parsePrimary(reply, fetched);
        ASSERT_TRUE(table) << reply;
        EXPECT_EQ(table->updatedAt, c.updatedAt) << reply;
        EXPECT_EQ(table->base, "AED");
    }
}

TEST(RateParser, FallbackReplies) {
    // The date is the start of the day in UTC whatever zone the computer runs in.
    for (const char* zone : {"Asia/Tokyo", "America/Los_Angeles"}) {
        setenv("TZ", zone, 1);
        const auto table = RateParser::parseCurrencyApi(
            R"({"date":"2024-03-05","aed":{"usd":0.2723,"eur":"0.25"}})", "AED", fetched);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->base, "AED");
        EXPECT_EQ(table->source, "currency-api");
        EXPECT_EQ(table->fetchedAt, fetched);
        // 1709596800 is 19787 whole days of 86400 seconds. Local midnight would be 32400 less in
        // Tokyo and 28800 more in Los Angeles, so a parser using the computer's zone fails in both
        // passes.
        EXPECT_EQ(table->updatedAt, std::optional<double>(1709596800));
        EXPECT_EQ(table->rates.size(), 3u);
        EXPECT_EQ(show(table->rate("AED")), "1");
        EXPECT_EQ(show(table->rate("EUR")), "0.25");
    }
    // The rates are looked up under the base in lower case, so a reply keyed AED is refused even
    // though the base was asked for as AED.
    EXPECT_EQ(RateParser::parseCurrencyApi(R"({"date":"2024-03-05","AED":{"usd":1}})", "AED", fetched),
              std::nullopt);
    EXPECT_EQ(RateParser::parseCurrencyApi(R"({"aed":{"usd":1}})", "", fetched), std::nullopt);
    EXPECT_EQ(RateParser::parseCurrencyApi(R"({"aed":{"usd":null}})", "aed", fetched), std::nullopt);
    // The date is optional: unreadable text, a number or no date at all leaves updatedAt empty and
    // keeps the rates.
    for (const char* date : {R"("date":"soon",)", R"("date":20240305,)", ""}) {
        const auto table =
            RateParser::parseCurrencyApi(std::string("{") + date + R"("aed":{"usd":1}})", "aed", fetched);
        ASSERT_TRUE(table) << date;
        EXPECT_EQ(table->updatedAt, std::nullopt) << date;
        EXPECT_EQ(table->base, "AED");
    }
}
