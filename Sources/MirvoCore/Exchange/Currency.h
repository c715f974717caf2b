#pragma once

// Exchange-rate tables and the currency catalogue. The readers of the providers' replies sit beside
// the rate service (RateParser.h).

#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Numbers/Decimal.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

namespace CurrencyCatalogue {
/// Code to English name, 166 entries.
const std::map<std::string, std::string>& names();
/// The twelve frequently used codes, in display order.
const std::vector<std::string>& popular();
/// The English name of a code (any case), else the upper-case code.
std::string name(std::string_view code);
/// The Arabic name of a code (any case) from the locale data ("درهم إماراتي" for AED), when the data
/// has one.
std::optional<std::string> arabicName(std::string_view code);
} // namespace CurrencyCatalogue

/// Seconds since 1970 UTC from the system clock.
Instant currentInstant();
