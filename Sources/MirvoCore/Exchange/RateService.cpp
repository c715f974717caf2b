/*
 * Hands out exchange-rate tables from memory, then the store, then the network. current() returns
 * what cached() holds while it is not stale, and otherwise waits on refresh(), which runs a
 * detached thread for a base and lets later callers join it through inFlight. That thread calls
 * fetch(), which tries the primary provider and then the fallback, and a table it gets goes into
 * memory before the store. Codes pass through normalise() before any lookup, so both maps use the
 * same upper-case keys.
 */
#include "MirvoCore/Exchange/RateService.h"

#include "MirvoCore/Store/Store.h"
#include "MirvoCore/Text/Unicode.h"

#include <thread>
#include <vector>

namespace {

RateError offline(std::string message) {
    return {RateError::Kind::offline, std::move(message)};
}
RateError badResponse(std::string message) {
    return {RateError::Kind::badResponse, std::move(message)};
}
RateError decodeFailed(std::string message) {
    return {RateError::Kind::decodeFailed, std::move(message)};
}

// A provider that replied with something unusable becomes badResponse and the other cases become
// offline. summarise() relies on this split to choose which failure to show.
RateError describe(const HttpError& error, const std::string& label) {
    switch (error.kind) {
    case HttpError::Kind::badServerResponse:
    case HttpError::Kind::zeroByteResource:
        return badResponse(label + " answered with something Mirvo could not use.");
    case HttpError::Kind::timedOut:
        return offline(label + " did not answer within " + std::to_string(RateService::timeout) +
                       " seconds.");
    case HttpError::Kind::cancelled:
        return offline("The rate refresh stopped before it finished.");
    case HttpError::Kind::cannotConnect:
        break;
    }
    return offline("Mirvo could not reach " + label + ". Check the network connection.");
}

RateError summarise(const std::vector<RateError>& failures, const std::string& code) {
    // A provider skipped because of its host setting records no failure, so an empty list means
    // that neither was asked.
    if (failures.empty()) {
        return badResponse("Mirvo has no rate provider to ask for " + code + ".");
    }
    // A provider that answered badly says more than one that could not be reached; the later one wins.
    for (auto it = failures.rbegin(); it != failures.rend(); ++it) {
        // Failures stand in the order the providers were asked. If the primary gave badResponse
        // and the fallback was offline, the primary's is returned; if the fallback gave
        // decodeFailed instead, that one is.
        if (it->kind != RateError::Kind::offline) {
            return *it;
        }
    }
    // With one failure its own message is kept, because the text below speaks of both providers.
    if (failures.size() == 1) {
        return failures.front();
    }
    return offline("Mirvo could not reach either rate provider. Check the network connection.");
}

// The base must equal the requested code because refresh() files the table in memory under
// table->base. A reply for another currency would otherwise replace that currency's entry.
bool isValid(const std::optional<RateTable>& table, const std::string& code) {
    return table && table->base == code && !table->rates.empty();
}

} // namespace

// Owned jointly by the service and its running refresh threads. load() and fetch() touch neither
// map, so they need no lock and a slow provider does not hold up cached().
struct RateService::Shared {
    Store& store;
    std::shared_ptr<HttpClient> client;
    Clock now;
    RateProviders providers;

    std::mutex lock; // guards memory and inFlight only; never held while the network or store works
    std::map<std::string, RateTable> memory;
    std::map<std::string, std::shared_future<RateResult>> inFlight;

    Shared(Store& s, std::shared_ptr<HttpClient> c, Clock n, RateProviders p)
        : store(s), client(std::move(c)), now(std::move(n)), providers(std::move(p)) {}

    // One request; the reply's bytes or the failure to record.
    std::variant<std::string, RateError> load(const std::string& host, const std::string& path,
                                              const std::string& label) const {
        const HttpRequest request{host, path, {{"Accept", "application/json"}}, RateService::timeout};
        const HttpResult result = client->get(request);
        if (const auto* error = std::get_if<HttpError>(&result)) {
            return describe(*error, label);
        }
        const auto& response = std::get<HttpResponse>(result);
        // A redirect status that reaches this point, such as 302, is a failure like 404 or 500.
        if (response.status < 200 || response.status > 299) {
            return badResponse(label + " answered with HTTP " + std::to_string(response.status) + ".");
        }
        if (response.body.empty()) {
            return badResponse(label + " answered with an empty reply.");
        }
        return response.body;
    }

    // Asks each provider at most once and returns the first valid table. A failure of the primary
    // is only noted, so that summarise() can weigh it against the fallback's if that fails too.
    RateResult fetch(const std::string& code) const {
        std::vector<RateError> failures;
        if (auto path = primaryPath(code); path && isBareHost(providers.primaryHost)) {
            auto reply = load(providers.primaryHost, *path, providers.primaryLabel);
            if (auto* body = std::get_if<std::string>(&reply)) {
                // The clock is read after the reply has arrived, so time spent waiting for the
                // provider does not count towards the table's age.
                auto table = RateParser::parsePrimary(*body, now(), providers.primaryLabel);
                if (isValid(table, code)) {
                    return *table;
                }
                failures.push_back(
                    decodeFailed(providers.primaryLabel + " sent a reply Mirvo could not read."));
            } else {
                failures.push_back(std::get<RateError>(reply));
            }
        }
        const auto path = fallbackPath(code);
        if (!path || !isBareHost(providers.fallbackHost)) {
            return summarise(failures, code);
        }
        const std::string label(RateParser::currencyApiSource);
        auto reply = load(providers.fallbackHost, *path, label);
        if (auto* body = std::get_if<std::string>(&reply)) {
            auto table = RateParser::parseCurrencyApi(*body, code, now());
            if (isValid(table, code)) {
                return *table;
            }
            failures.push_back(decodeFailed(label + " sent a reply Mirvo could not read."));
        } else {
            failures.push_back(std::get<RateError>(reply));
        }
        return summarise(failures, code);
    }
};

RateService::RateService(Store& store, std::shared_ptr<HttpClient> client, Clock now, RateProviders providers)
    : shared_(std::make_shared<Shared>(store, std::move(client), std::move(now), std::move(providers))) {}

// Running refreshes hold the shared state and finish on their own, as a refresh must not stop because
// the page that asked for it went away.
RateService::~RateService() = default;

// " aed " gives "AED", while "A1" and a single letter give nothing. Since only A to Z can remain,
// the path builders insert the code without percent-encoding, and the maps can use it as their
// key.
std::optional<std::string> RateService::normalise(std::string_view base) {
    std::string code = Unicode::uppercased(Unicode::trimWhitespaceAndNewlines(base));
    if (code.size() < 2 || code.size() > 8) {
        return std::nullopt;
    }
    for (char c : code) {
        if (c < 'A' || c > 'Z') {
            return std::nullopt;
        }
    }
    return code;
}

std::optional<std::string> RateService::primaryPath(std::string_view base) {
    const auto code = normalise(base);
    return code ? std::optional<std::string>("/v6/latest/" + *code) : std::nullopt;
}

std::optional<std::string> RateService::fallbackPath(std::string_view base) {
    const auto code = normalise(base);
    return code ? std::optional<std::string>("/v1/currencies/" + Unicode::lowercased(*code) + ".json")
                : std::nullopt;
}

std::optional<RateTable> RateService::cached(std::string_view base) {
    const auto code = normalise(base);
    if (!code) {
        return std::nullopt;
    }
    {
        // The lock is dropped again before the store is read. Two callers may therefore both read
        // the store for one base, and the insertion below settles which table stays.
        std::lock_guard guard(shared_->lock);
        if (auto it = shared_->memory.find(*code); it != shared_->memory.end()) {
            return it->second;
        }
    }
    std::optional<RateTable> saved = shared_->store.rateTable(*code);
    if (!saved) {
        return std::nullopt;
    }
    std::lock_guard guard(shared_->lock);
    // A refresh may have finished while the store was read: never replace a newer table with it.
    auto [it, inserted] = shared_->memory.emplace(*code, *saved);
    // emplace leaves an existing entry alone, so the saved table replaces it only when it was
    // fetched later. With equal times the table in memory stays.
    if (!inserted && it->second.fetchedAt < saved->fetchedAt) {
        it->second = *saved;
    }
    return it->second;
}

std::shared_future<RateResult> RateService::refresh(std::string_view base) {
    const auto code = normalise(base);
    if (!code) {
        // A refused code yields a future that is already complete, so callers wait on it as on any
        // other and no thread starts.
        std::promise<RateResult> refused;
        refused.set_value(
            badResponse("\u2018" + std::string(base) + "\u2019 is not a currency code Mirvo can look up."));
        return refused.get_future().share();
    }
    // The search and the insertion happen under one hold of the lock. If it were released between
    // them, two callers could both find nothing and start two fetches for the same base.
    std::lock_guard guard(shared_->lock);
    if (auto it = shared_->inFlight.find(*code); it != shared_->inFlight.end()) {
        return it->second;
    }
    auto promise = std::make_shared<std::promise<RateResult>>();
    std::shared_future<RateResult> future = promise->get_future().share();
    shared_->inFlight.emplace(*code, future);
    // The thread captures the shared state and not the service itself, which may be destroyed
    // before the fetch ends.
    std::thread([shared = shared_, code = *code, promise] {
        RateResult result = shared->fetch(code);
        if (const auto* table = std::get_if<RateTable>(&result)) {
            {
                std::lock_guard inner(shared->lock);
                // Memory is filled before the entry leaves inFlight, so a caller that no longer
                // finds this refresh running can already find its table through cached().
                shared->memory[table->base] = *table;
            }
            shared->store.saveRates(*table); // a failed save keeps the new table in memory
        }
        {
            // The entry goes before the promise is fulfilled. A caller woken by the result can
            // then start a new refresh at once, instead of being handed this finished one again.
            std::lock_guard inner(shared->lock);
            shared->inFlight.erase(code);
        }
        promise->set_value(std::move(result));
    }).detach();
    return future;
}

// A failed refresh falls back to the held table, however old, and its error is not passed on;
// callers that need the reason use refresh(). A base that is not a valid code gives nothing,
// without a request.
std::optional<RateTable> RateService::current(std::string_view base) {
    std::optional<RateTable> held = cached(base);
    if (held && !held->isStale(shared_->now())) {
        return held;
    }
    RateResult result = refresh(base).get();
    if (auto* table = std::get_if<RateTable>(&result)) {
        return *table;
    }
    return held;
}
