/*
 * Tests the rate service end to end, with real HTTPS requests to test servers, parsing, and a
 * database in a temporary folder. A refresh normalises the code, asks the primary provider, turns
 * to the fallback if that fails, and resolves a future with a table or an error. A table that
 * arrives is held in memory and saved, so a later service on the same store can answer from it.
 * The clock is the fixture's, which makes fetch times and ages exact.
 */
#include "NetworkSupport.h"

#include "MirvoCore/Exchange/RateService.h"
#include "MirvoCore/Store/Store.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Reply = TestHttpsServer::Reply;

constexpr const char* kPrimaryAed =
    R"({"result":"success","base_code":"AED","time_last_update_unix":1700000000,"rates":{"AED":1,"USD":0.2723}})";
// Its dollar rate is 0.2722 against 0.2723 from the primary, so a test can tell whose table it
// got.
constexpr const char* kFallbackAed = R"({"date":"2024-03-05","aed":{"usd":0.2722,"eur":0.25}})";

// Gives each test its own database folder and a clock that stands still. Services are made inside
// the test bodies and are gone before TearDown closes the store they use.
class RateServiceTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/mirvo-rates-XXXXXX";
        folder_ = mkdtemp(pattern);
        store_ = std::make_unique<Store>(folder_ / "mirvo.sqlite");
    }
    void TearDown() override {
        // The store goes first, so that the database is closed before its files are deleted.
        store_.reset();
        std::filesystem::remove_all(folder_);
    }

    RateService service(const TestHttpsServer& primary, const std::string& fallbackHost, double cap = 2.0) {
        return RateService(*store_, testClient(cap), clock(), {primary.host(), "primary-test", fallbackHost});
    }
    /// The service's clock, standing at `now_`.
    RateService::Clock clock() const {
        // Captures the fixture and reads now_ at each call, so a service must not outlive the
        // test.
        return [this] { return now_; };
    }

    static RateError failure(const RateResult& r) {
        EXPECT_TRUE(std::holds_alternative<RateError>(r));
        return std::holds_alternative<RateError>(r) ? std::get<RateError>(r) : RateError{};
    }

    std::filesystem::path folder_;
    std::unique_ptr<Store> store_;
    Instant now_ = 1'750'000'000;
};

} // namespace

TEST(RateServiceStatic, NormalisingAndAddresses) {
    EXPECT_EQ(RateService::normalise("  aed \n"), "AED");
    EXPECT_EQ(RateService::normalise("ABCDEFGH"), "ABCDEFGH");
    // Outer blanks are trimmed but an inner one is refused. Eight letters are accepted and nine
    // are not, and Ä does not count as a letter.
    for (const char* refused : {"usd1", "A", "ABCDEFGHI", "", "US D", "ÄBC"}) {
        EXPECT_EQ(RateService::normalise(refused), std::nullopt) << refused;
    }
    EXPECT_EQ(RateService::primaryPath(" aed"), "/v6/latest/AED");
    EXPECT_EQ(RateService::fallbackPath("AED"), "/v1/currencies/aed.json");
    EXPECT_EQ(RateService::fallbackPath("x"), std::nullopt);
}

TEST_F(RateServiceTest, RefusesWhatIsNoCurrencyCodeWithoutAsking) {
    TestHttpsServer server([](const TestRequest&) { return Reply{200, kPrimaryAed}; });
    RateService rates = service(server, server.host());
    for (const char* code : {"usd1", "A", "ABCDEFGHI"}) {
        EXPECT_EQ(
            failure(rates.refresh(code).get()),
            (RateError{RateError::Kind::badResponse,
                       std::string("\u2018") + code + "\u2019 is not a currency code Mirvo can look up."}));
    }
    // This server plays both providers, so zero rules out a fallback request too.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RateServiceTest, OverlappingRefreshesShareOneRequest) {
    TestHttpsServer primary([](const TestRequest&) { return Reply{200, kPrimaryAed, 300}; });
    RateService rates = service(primary, closedHost());
    // Both spellings normalise to AED, and the reply is held for 300 ms so that the first request
    // is still under way when the second call comes.
    auto first = rates.refresh(" aed ");
    auto second = rates.refresh("AED");
    const RateResult a = first.get();
    const RateResult b = second.get();
    ASSERT_TRUE(std::holds_alternative<RateTable>(a));
    EXPECT_EQ(a, b);
    EXPECT_EQ(primary.requestCount(), 1u);
    EXPECT_EQ(primary.requests()[0].target, "/v6/latest/AED");
    // The service puts its configured name in place of the source the parser sets.
    EXPECT_EQ(std::get<RateTable>(a).source, "primary-test");
    EXPECT_EQ(std::get<RateTable>(a).fetchedAt, now_); // stamped on the caller's clock
    // After both have their answer, a new call starts a new request.
    rates.refresh("AED").get();
    EXPECT_EQ(primary.requestCount(), 2u);
}

TEST_F(RateServiceTest, FallbackTableIsKeptInMemoryAndSaved) {
    TestHttpsServer primary([](const TestRequest&) { return Reply{503, "busy"}; });
    TestHttpsServer fallback([](const TestRequest&) { return Reply{200, kFallbackAed}; });
    {
        RateService rates = service(primary, fallback.host());
        const RateResult result = rates.refresh("AED").get();
        ASSERT_TRUE(std::holds_alternative<RateTable>(result)) << failure(result).message;
        const RateTable& table = std::get<RateTable>(result);
        EXPECT_EQ(table.source, "currency-api");
        EXPECT_EQ(table.fetchedAt, now_);
        EXPECT_EQ(fallback.requests().at(0).target, "/v1/currencies/aed.json");
        EXPECT_EQ(rates.cached("aed"), table);
    }
    // A new service reads the saved table back without any request.
    const std::size_t before = primary.requestCount() + fallback.requestCount();
    // The first service and its memory are gone with the scope above, so this table can come only
    // from the store.
    RateService again = service(primary, fallback.host());
    const auto saved = again.cached("AED");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->source, "currency-api");
    EXPECT_EQ(saved->rate("USD"), Decimal::fromString("0.2722"));
    EXPECT_EQ(primary.requestCount() + fallback.requestCount(), before);
}

TEST_F(RateServiceTest, FailureTexts) {
    // Well-formed, but for another base than the AED asked for. As a fallback reply it has no aed
    // entry, so it is unreadable there as well.
    TestHttpsServer wrongBase([](const TestRequest&) {
        return Reply{200, R"({"result":"success","base_code":"USD","rates":{"AED":3.6725}})"};
    });
    TestHttpsServer notFound([](const TestRequest&) { return Reply{404, "{}"}; });
    TestHttpsServer serverError([](const TestRequest&) { return Reply{500, "{}"}; });
    TestHttpsServer empty([](const TestRequest&) { return Reply{200, ""}; });
    TestHttpsServer slow([](const TestRequest&) { return Reply{200, kPrimaryAed, 3000}; });
    TestHttpsServer impostor([](const TestRequest&) { return Reply{200, kPrimaryAed}; }, true);

    // The rows settle which of two failures is reported. The fallback's stands when that provider
    // answered: serverError then empty gives the empty reply. If the fallback was out of reach,
    // the primary's answer is reported, as with HTTP 500 and closedHost(). Where neither answered,
    // a common offline text is given.
    struct Case {
        const TestHttpsServer& primary;
        std::string fallback;
        RateError::Kind kind;
        std::string text;
    } cases[] = {
        {wrongBase, closedHost(), RateError::Kind::decodeFailed,
         "primary-test sent a reply Mirvo could not read."},
        {slow, slow.host(), RateError::Kind::offline,
         "Mirvo could not reach either rate provider. Check the network connection."},
        {slow, notFound.host(), RateError::Kind::badResponse, "currency-api answered with HTTP 404."},
        {serverError, closedHost(), RateError::Kind::badResponse, "primary-test answered with HTTP 500."},
        {empty, closedHost(), RateError::Kind::badResponse, "primary-test answered with an empty reply."},
        {serverError, empty.host(), RateError::Kind::badResponse,
         "currency-api answered with an empty reply."},
        {impostor, impostor.host(), RateError::Kind::offline,
         "Mirvo could not reach either rate provider. Check the network connection."},
        {wrongBase, wrongBase.host(), RateError::Kind::decodeFailed,
         "currency-api sent a reply Mirvo could not read."},
    };
    for (const auto& c : cases) {
        RateService rates(*store_, testClient(0.4), clock(), {c.primary.host(), "primary-test", c.fallback});
        EXPECT_EQ(failure(rates.refresh("AED").get()), (RateError{c.kind, c.text})) << c.text;
    }

    // One provider only: its own failure stands.
    RateService lone(*store_, testClient(0.4), clock(), {slow.host(), "primary-test", "not a host/"});
    EXPECT_EQ(failure(lone.refresh("AED").get()),
              (RateError{RateError::Kind::offline, "primary-test did not answer within 12 seconds."}));
    RateService none(*store_, testClient(0.4), clock(), {"", "primary-test", ""});
    EXPECT_EQ(failure(none.refresh("AED").get()),
              (RateError{RateError::Kind::badResponse, "Mirvo has no rate provider to ask for AED."}));
}

TEST_F(RateServiceTest, AFailedRefreshKeepsTheHeldTable) {
    // The handler reads this outside the test's thread, hence the atomic. It is declared before
    // the server that refers to it and so is destroyed after it.
    std::atomic<bool> healthy = true;
    TestHttpsServer primary([&healthy](const TestRequest&) {
        return healthy ? Reply{200, kPrimaryAed} : Reply{500, "{}"};
    });
    RateService rates = service(primary, closedHost());
    ASSERT_TRUE(std::holds_alternative<RateTable>(rates.refresh("AED").get()));
    const auto before = rates.cached("AED");
    healthy = false;
    EXPECT_TRUE(std::holds_alternative<RateError>(rates.refresh("AED").get()));
    EXPECT_EQ(rates.cached("AED"), before);
    // The failed refresh must leave the saved copy alone as well as the one in memory.
    EXPECT_EQ(store_->rateTable("AED")->rates, before->rates);
}

TEST_F(RateServiceTest, CurrentAsksOnlyForTablesOlderThanADay) {
    TestHttpsServer primary([](const TestRequest&) { return Reply{500, "{}"}; });
    // Ages of 86395 and 86405 seconds lie on either side of the one-day limit of 86400.
    for (double age : {86400.0 - 5, 86400.0 + 5}) {
        RateTable old{"AED",
                      {{"AED", Decimal(1)}, {"USD", *Decimal::fromString("0.27")}},
                      now_ - age,
                      std::nullopt,
                      "earlier"};
        ASSERT_TRUE(store_->saveRates(old));
        // A new service in each pass has nothing in memory and must take the table just saved.
        RateService rates = service(primary, closedHost());
        const std::size_t before = primary.requestCount();
        const auto table = rates.current("AED");
        ASSERT_TRUE(table);
        EXPECT_EQ(table->source, "earlier"); // the refresh failed, so the older table is answered
        EXPECT_EQ(primary.requestCount() - before, age > 86400 ? 1u : 0u) << age;
    }
}
