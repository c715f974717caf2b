/*
 * Checks the rules by which CurrencyRates fetches, keeps and reports a table, with no page and no
 * network. A test attaches a fake source, which may start a refresh, answers the promise which
 * that refresh left behind, and waits for the outcome to come back to the main thread before
 * reading the table and the failure. Without that wait the old state could still be seen.
 */
#include "Support/PageFixture.h"

#include "CurrencyTestSupport.h"

#include <memory>

namespace {

using namespace CurrencyTest;

class Rates : public PageTest::PageFixture {
protected:
    // Declared before rates and so destroyed after it: the functions of the source capture this
    // object and must not be called once it is gone.
    FakeRates fake;
    std::shared_ptr<CurrencyRates> rates = CurrencyRates::make(scheduler);

    // index picks the refresh to answer, counted from 0 in the order they started; each can be
    // answered once.
    void finish(RateResult result, std::size_t index = 0) {
        fake.answer(std::move(result), index);
        EXPECT_TRUE(waitUntil([&] { return !rates->isRefreshing(); }));
    }
};

} // namespace

TEST_F(Rates, ASavedTableIsRefreshedQuietlyOnlyWhenMoreThanADayOld) {
    // The limit is strict: at exactly 86400 seconds a table still counts as fresh, at 86401 it
    // does not. An age of -600, a table dated ten minutes ahead of the clock, starts no refresh
    // either.
    const struct {
        double age;
        bool refreshes;
    } cases[] = {{86401, true}, {86400, false}, {3600, false}, {-600, false}};
    for (const auto& c : cases) {
        FakeRates source;
        source.saved = ratesAt(scheduler->now() - c.age);
        auto live = CurrencyRates::make(scheduler);
        live->attach(source.source(), "AED");
        EXPECT_EQ(live->table(), source.saved) << c.age; // shown at once
        EXPECT_EQ(live->isRefreshing(), c.refreshes) << c.age;
        EXPECT_EQ(source.refreshes.size(), c.refreshes ? 1u : 0u) << c.age;
        if (c.refreshes) {
            // The quiet refresh fails: nothing is said, the saved table stays.
            source.answer(offline);
            ASSERT_TRUE(waitUntil([&] { return !live->isRefreshing(); }));
            EXPECT_EQ(live->failure(), std::nullopt);
            EXPECT_EQ(live->table(), source.saved);
        }
    }
}

TEST_F(Rates, WithNothingSavedTheFirstRefreshesFailureIsShownAndALaterSuccessIsUsed) {
    rates->attach(fake.source(), "AED");
    EXPECT_EQ(rates->table(), std::nullopt);
    ASSERT_EQ(fake.refreshes.size(), 1u);
    EXPECT_TRUE(rates->isRefreshing());
    finish(offline);
    EXPECT_EQ(rates->failure(), offline.message);

    // Another appearance of the tab neither fetches nor replaces the source.
    FakeRates other;
    other.saved = ratesAt(scheduler->now());
    rates->attach(other.source(), "AED");
    EXPECT_EQ(rates->table(), std::nullopt);
    EXPECT_TRUE(other.refreshes.empty());
    EXPECT_EQ(fake.refreshes.size(), 1u);

    rates->refresh("AED", true);
    EXPECT_EQ(rates->failure(), std::nullopt); // cleared as the refresh starts
    const RateTable fresh = ratesAt(scheduler->now());
    finish(fresh, 1);
    EXPECT_EQ(rates->table(), fresh);
    EXPECT_EQ(rates->failure(), std::nullopt);
}

TEST_F(Rates, ARequestedRefreshRunsOnceAndItsFailureIsShownBesideTheSavedTable) {
    fake.saved = ratesAt(scheduler->now() - 3600);
    rates->refresh("AED", true); // before attaching: nothing to ask
    EXPECT_FALSE(rates->isRefreshing());
    rates->attach(fake.source(), "AED");
    EXPECT_TRUE(fake.refreshes.empty());

    rates->refresh("AED", true);
    rates->refresh("AED", true);
    // A quiet request made during a requested refresh does not silence that refresh's failure.
    rates->refresh("AED", false);
    EXPECT_EQ(fake.refreshes.size(), 1u);
    finish(offline);
    EXPECT_EQ(rates->failure(), offline.message);
    EXPECT_EQ(rates->table(), fake.saved);
}

TEST_F(Rates, ARefreshKeepsTheModelAliveAfterItsTabLetGo) {
    rates->attach(fake.source(), "AED");
    std::weak_ptr<CurrencyRates> watched = rates;
    rates.reset();
    PageTest::settle();
    EXPECT_FALSE(watched.expired());
    // Once the outcome is delivered, the refresh drops the last reference to the rates.
    fake.answer(ratesAt(scheduler->now()));
    EXPECT_TRUE(waitUntil([&] { return watched.expired(); }));
}
