// Saved exchange-rate tables against a real database file.

#include "MirvoCore/Store/RateTable.h"
#include "MirvoCore/Store/Store.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using StoreTest::RawDb;
using StoreTest::TempFolder;

namespace {

using Rows = std::vector<std::vector<std::string>>;

Decimal dec(std::string_view text) {
    return *Decimal::fromString(text);
}

// The default fetch time carries a fraction of .75, which saving cuts off. A table read back
// therefore equals one built with 1767225600.0, not one built from these defaults.
RateTable table(std::string base, std::map<std::string, Decimal> rates, Instant fetched = 1767225600.75,
                std::optional<Instant> updated = 1767139200.0, std::string source = "open.er-api.com") {
    RateTable t;
    t.base = std::move(base);
    t.rates = std::move(rates);
    t.fetchedAt = fetched;
    t.updatedAt = updated;
    t.source = std::move(source);
    return t;
}

// The order of the members matters: the folder must exist before url is formed, and url before the
// store opens it. Destruction runs the other way, so the store is gone before its folder is
// removed.
class RatesStore : public ::testing::Test {
protected:
    TempFolder temp;
    std::filesystem::path url = temp / "mirvo.sqlite";
    Store store{url};
};

} // namespace

TEST_F(RatesStore, SavedTableComesBackInUpperCaseWithWholeSeconds) {
    ASSERT_TRUE(store.saveRates(table("aed", {{"usd", dec("0.2723")},
                                              {"aed", dec("1")},
                                              {"Eur", dec("0.24987654321098765432109876543210987654")},
                                              {"jpy", dec("42.5")}})));

    // The raw rows show what is in the file, apart from how the store reads it. A rate kept as a
    // floating-point number would lose most of the 38 digits of the EUR rate, so they must all
    // appear here.
    EXPECT_EQ(
        RawDb(url).rows("SELECT base, code, rate, fetched_at, updated_at, source FROM rates ORDER BY code;"),
        (Rows{{"AED", "AED", "1", "1767225600", "1767139200", "open.er-api.com"},
              {"AED", "EUR", "0.24987654321098765432109876543210987654", "1767225600", "1767139200",
               "open.er-api.com"},
              {"AED", "JPY", "42.5", "1767225600", "1767139200", "open.er-api.com"},
              {"AED", "USD", "0.2723", "1767225600", "1767139200", "open.er-api.com"}}));

    for (const char* asked : {"aed", "AED", "Aed"}) {
        const auto read = store.rateTable(asked);
        ASSERT_TRUE(read.has_value()) << asked;
        EXPECT_EQ(*read, table("AED",
                               {{"AED", dec("1")},
                                {"EUR", dec("0.24987654321098765432109876543210987654")},
                                {"JPY", dec("42.5")},
                                {"USD", dec("0.2723")}},
                               1767225600.0, 1767139200.0));
    }
    // USD is a rate inside the AED table, not a saved base, and no table is derived for it.
    EXPECT_EQ(store.rateTable("USD"), std::nullopt);
}

TEST_F(RatesStore, TimesAreCutTowardZeroAndAMissingUpdateStaysMissing) {
    ASSERT_TRUE(store.saveRates(table("USD", {{"EUR", dec("0.9")}}, 1000.99, std::nullopt, "currency-api")));
    // -1.5 must become -1, where rounding down would give -2, and 12.999 becomes 12 rather than
    // 13.
    ASSERT_TRUE(store.saveRates(table("EUR", {{"USD", dec("1.1")}}, -1.5, 12.999)));
    EXPECT_EQ(RawDb(url).rows("SELECT base, fetched_at, updated_at FROM rates ORDER BY base;"),
              (Rows{{"EUR", "-1", "12"}, {"USD", "1000", "NULL"}}));

    const auto usd = store.rateTable("usd");
    ASSERT_TRUE(usd.has_value());
    EXPECT_EQ(usd->fetchedAt, 1000.0);
    EXPECT_EQ(usd->updatedAt, std::nullopt);
    EXPECT_EQ(usd->source, "currency-api");
    EXPECT_EQ(store.rateTable("eur")->updatedAt, 12.0);
}

TEST_F(RatesStore, SavingReplacesOnlyThatBase) {
    ASSERT_TRUE(
        store.saveRates(table("USD", {{"EUR", dec("0.9")}, {"GBP", dec("0.8")}, {"JPY", dec("150")}})));
    ASSERT_TRUE(store.saveRates(table("EUR", {{"USD", dec("1.1")}})));
    // The lower-case base names the same table, so its three rates give way to the one SAR row.
    // With the single EUR row that leaves two rows in all.
    ASSERT_TRUE(store.saveRates(table("usd", {{"SAR", dec("3.75")}}, 2000, std::nullopt, "currency-api")));

    EXPECT_EQ(store.rateTable("USD"),
              table("USD", {{"SAR", dec("3.75")}}, 2000, std::nullopt, "currency-api"));
    EXPECT_EQ(store.rateTable("EUR")->rates, (std::map<std::string, Decimal>{{"USD", dec("1.1")}}));
    EXPECT_EQ(RawDb(url).value("SELECT COUNT(*) FROM rates;"), "2");
}

TEST_F(RatesStore, CodesThatCollideOnceUpperCasedKeepTheOldTable) {
    const auto old = table("USD", {{"EUR", dec("0.9")}, {"GBP", dec("0.8")}});
    ASSERT_TRUE(store.saveRates(old));

    // USD and usd are different keys of the map but one code once upper-cased, so the two rows
    // collide on the unique key. Whatever the save had changed by then must be undone, which is
    // why EUR and GBP are still expected below.
    EXPECT_FALSE(
        store.saveRates(table("USD", {{"USD", dec("1")}, {"usd", dec("1")}, {"AED", dec("3.6725")}})));
    ASSERT_TRUE(store.lastError().has_value());
    EXPECT_NE(store.lastError()->find("UNIQUE"), std::string::npos) << *store.lastError();
    EXPECT_EQ(store.rateTable("USD"), table("USD", old.rates, 1767225600.0, 1767139200.0));

    // The failed save left no transaction open behind it.
    EXPECT_TRUE(store.saveRates(table("USD", {{"AED", dec("3.6725")}})));
    EXPECT_EQ(store.rateTable("USD")->rates, (std::map<std::string, Decimal>{{"AED", dec("3.6725")}}));
}

TEST_F(RatesStore, EmptyTableDeletesTheBase) {
    ASSERT_TRUE(store.saveRates(table("USD", {{"EUR", dec("0.9")}})));
    // Saving no rates leaves no rows, and a base without rows reads as no table rather than as an
    // empty one.
    EXPECT_TRUE(store.saveRates(table("USD", {})));
    EXPECT_EQ(store.rateTable("USD"), std::nullopt);
    EXPECT_EQ(RawDb(url).value("SELECT COUNT(*) FROM rates;"), "0");
}

TEST_F(RatesStore, RatesThatDoNotReadAreLeftOut) {
    ASSERT_TRUE(store.saveRates(table("USD", {{"EUR", dec("0.9")}, {"GBP", dec("0.8")}})));
    ASSERT_TRUE(store.saveRates(table("XAU", {{"USD", dec("2400")}})));
    RawDb db(url);
    // The bad texts go in through the second connection because saveRates takes Decimal values.
    // USD only loses its EUR rate, but XAU loses the one rate it had and so reads as no table.
    db.exec("UPDATE rates SET rate = 'lots' WHERE code = 'EUR';");
    db.exec("UPDATE rates SET rate = '' WHERE base = 'XAU';");

    const auto usd = store.rateTable("USD");
    ASSERT_TRUE(usd.has_value());
    EXPECT_EQ(usd->rates, (std::map<std::string, Decimal>{{"GBP", dec("0.8")}}));
    EXPECT_EQ(store.rateTable("XAU"), std::nullopt);
}

TEST_F(RatesStore, ReadersNeverSeeHalfAReplacedTable) {
    // The rate service saves from a background thread while pages read on the main thread.
    constexpr int kCodes = 60;
    std::atomic<bool> done{false};
    std::atomic<int> failedSaves{0};
    std::thread saver([&] {
        // In each round every rate equals the round number, and so does the fetch time. A read
        // that mixed two rounds would show a wrong number of codes or a rate that differs from
        // fetchedAt.
        for (int round = 1; round <= 40; ++round) {
            std::map<std::string, Decimal> rates;
            for (int c = 0; c < kCodes; ++c) {
                rates["C" + std::to_string(100 + c)] = dec(std::to_string(round));
            }
            if (!store.saveRates(table("USD", rates, round))) {
                ++failedSaves;
            }
        }
        done = true;
    });
    int reads = 0;
    // The second condition forces at least one pass when the saver finishes first. A read may also
    // find nothing, before the first round is saved, and is then skipped.
    while (!done || reads == 0) {
        if (const auto read = store.rateTable("USD")) {
            ASSERT_EQ(read->rates.size(), static_cast<std::size_t>(kCodes));
            for (const auto& [code, rate] : read->rates) {
                ASSERT_EQ(rate, dec(std::to_string(static_cast<int>(read->fetchedAt)))) << code;
            }
        }
        // The reading thread writes as well, so the saver meets a competing writer and not just
        // readers.
        store.addHistory(HistoryEntry{0, 1, "converter", "t", "s", "d", false});
        ++reads;
    }
    // Only after the join is round 40 certain to be the last one saved, and failedSaves final.
    saver.join();
    EXPECT_EQ(failedSaves.load(), 0) << store.lastError().value_or("");
    EXPECT_EQ(store.rateTable("USD")->fetchedAt, 40.0);
}

TEST_F(RatesStore, FailuresGiveTheirFailureValues) {
    // With the table gone, a read gives the same nullopt as for a base never saved, and only
    // lastError tells the two apart. The file itself is not damaged, so the integrity check still
    // answers ok.
    RawDb(url).exec("DROP TABLE rates;");
    EXPECT_FALSE(store.saveRates(table("USD", {{"EUR", dec("0.9")}})));
    EXPECT_EQ(store.rateTable("USD"), std::nullopt);
    EXPECT_NE(store.lastError().value_or("").find("no such table: rates"), std::string::npos);
    EXPECT_EQ(store.integrityCheck(), "ok");
}
