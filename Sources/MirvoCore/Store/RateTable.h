#pragma once

// A table of exchange rates as the rate service fetches it and the store keeps it. It sits with the
// store, which the rate service stands on, so that neither folder includes the other.

#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Numbers/Decimal.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

/// One base currency's rates: how many units of each currency one unit of the base buys.
struct RateTable {
    std::string base; // upper case
    std::map<std::string, Decimal> rates;
    Instant fetchedAt = 0;
    std::optional<Instant> updatedAt;
    std::string source; // the label of the provider that sent it

    /// The rate stored under the code itself, else under its upper-case form.
    std::optional<Decimal> rate(std::string_view code) const;
    /// `amount` in currency `from` expressed in currency `to`; absent when a code is missing, the rate
    /// of `from` is zero or the figures leave the decimal range.
    std::optional<Decimal> convert(const Decimal& amount, std::string_view from, std::string_view to) const;

    /// More than 24 hours between the fetch and `now`.
    bool isStale(Instant now) const;
    /// "just now", "5 minutes ago", "1 hour ago", "45 days ago": always English.
    std::string ageDescription(Instant now) const;

    friend bool operator==(const RateTable&, const RateTable&) = default;
};
