#pragma once

// The currency catalogue: the codes, their English and Arabic names and the popular ones. A table of
// rates is the store's RateTable (Store/RateTable.h); the readers of the providers' replies sit beside
// the rate service (RateParser.h), which stamps its tables with its caller's clock.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
