#pragma once

// The readers of the two rate providers' replies: each turns a reply body into a rate table, or into
// nothing when the reply is not one the provider sends for a success.

#include "MirvoCore/Store/RateTable.h"

#include <optional>
#include <string_view>

namespace RateParser {
/// Label of the primary provider (and its default host); the service may be given another.
inline constexpr std::string_view primarySource = "open.er-api.com";
inline constexpr std::string_view currencyApiSource = "currency-api";

/// The primary provider's reply ("result", "base_code", "rates", "time_last_update_unix"), fetched at
/// `fetchedAt`.
std::optional<RateTable> parsePrimary(std::string_view reply, Instant fetchedAt,
                                      std::string_view source = primarySource);
/// The fallback provider's reply for the requested base (rates under the base's lower-case code, "date"),
/// fetched at `fetchedAt`.
std::optional<RateTable> parseCurrencyApi(std::string_view reply, std::string_view base, Instant fetchedAt);
} // namespace RateParser
