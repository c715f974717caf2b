#pragma once

// The one source of exchange rates: each base currency's latest table in memory and in the store, a
// fresh one from the primary provider or else the fallback, and at most one refresh per base at a time,
// shared by every caller that asks while it runs.

#include "MirvoCore/Exchange/Http.h"
#include "MirvoCore/Exchange/RateParser.h"
#include "MirvoCore/Store/RateTable.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

class Store;

struct RateError {
    enum class Kind { offline, badResponse, decodeFailed };
    Kind kind = Kind::offline;
    std::string message; // shown to the user unchanged

    friend bool operator==(const RateError&, const RateError&) = default;
};

using RateResult = std::variant<RateTable, RateError>;

/// The providers' hosts (bare host and optional port) and the primary provider's label.
struct RateProviders {
    std::string primaryHost = "open.er-api.com";
    std::string primaryLabel = std::string(RateParser::primarySource);
    std::string fallbackHost = "latest.currency-api.pages.dev";
};

class RateService {
public:
    static constexpr int timeout = 12; // seconds, per request

    /// The moment a table was fetched and the age of a held table are read from `now`, the caller's
    /// clock (the application's scheduler), which a refresh's own thread calls too.
    using Clock = std::function<Instant()>;

    /// The store must outlive the service and every refresh it started. The client and the clock are
    /// never null.
    RateService(Store& store, std::shared_ptr<HttpClient> client, Clock now, RateProviders providers = {});
    ~RateService();
    RateService(const RateService&) = delete;
    RateService& operator=(const RateService&) = delete;

    /// Trimmed and upper-cased; absent unless 2 to 8 ASCII letters.
    static std::optional<std::string> normalise(std::string_view base);
    /// The addresses after the host: "/v6/latest/AED" and "/v1/currencies/aed.json".
    static std::optional<std::string> primaryPath(std::string_view base);
    static std::optional<std::string> fallbackPath(std::string_view base);

    /// The table held for a base (from memory, else from the store); never touches the network.
    std::optional<RateTable> cached(std::string_view base);
    /// A fresh table, or the failure to show. Callers that ask for the same base while a refresh runs
    /// share it. The refresh runs on a thread of its own and goes on if the caller stops waiting.
    std::shared_future<RateResult> refresh(std::string_view base);
    /// A table at most a day old (fetching one when needed), else the best older one, else none.
    /// Blocks while a refresh runs.
    std::optional<RateTable> current(std::string_view base);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
