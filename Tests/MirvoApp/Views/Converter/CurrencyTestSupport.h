#pragma once

// What the currency tests share: a saved table, a rate service that answers when the test says so, and
// a wait for a refresh's outcome, which comes back to the main thread as a queued call from another one.

#include "MirvoApp/Views/Converter/CurrencyRates.h"
#include "Support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CurrencyTest {

inline RateTable ratesAt(double fetchedAt, std::string source = "open.er-api.com") {
    RateTable table;
    table.base = "AED";
    table.rates = {{"AED", Decimal(1)},
                   {"USD", *Decimal::fromString("0.2723")},
                   {"EUR", *Decimal::fromString("0.25")},
                   {"BHD", *Decimal::fromString("0.1")}};
    table.fetchedAt = fetchedAt;
    table.source = std::move(source);
    return table;
}

/// A rate service that answers when the test says so.
struct FakeRates {
    std::optional<RateTable> saved;
    std::vector<std::shared_ptr<std::promise<RateResult>>> refreshes;

    RateSource source() {
        return {[this](const std::string&) { return saved; },
                [this](const std::string&) {
                    refreshes.push_back(std::make_shared<std::promise<RateResult>>());
                    return refreshes.back()->get_future().share();
                }};
    }
    void answer(RateResult result, std::size_t index = 0) {
        refreshes.at(index)->set_value(std::move(result));
    }
};

inline const RateError offline{RateError::Kind::offline,
                               "Mirvo could not reach open.er-api.com. Check the network connection."};

/// Runs the main thread's events until `done` holds (the outcome of a refresh comes back as a queued
/// call from another thread); false if it never does.
using AppTest::waitUntil;

} // namespace CurrencyTest
