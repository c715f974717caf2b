/*
 * Looks up rates and converts between two currencies by way of the table's base, and tells a
 * table's age from its fetch time alone.
 */
#include "MirvoCore/Store/RateTable.h"

#include "MirvoCore/Text/Unicode.h"

#include <cmath>

std::optional<Decimal> RateTable::rate(std::string_view code) const {
    if (auto it = rates.find(std::string(code)); it != rates.end()) {
        return it->second;
    }
    // The exact spelling wins; only when it is missing does "eur" find "EUR".
    if (auto it = rates.find(Unicode::uppercased(code)); it != rates.end()) {
        return it->second;
    }
    return std::nullopt;
}

std::optional<Decimal> RateTable::convert(const Decimal& amount, std::string_view from,
                                          std::string_view to) const {
    const auto fromRate = rate(from);
    const auto toRate = rate(to);
    // The base gets no special case: it too needs an entry in `rates`.
    if (!fromRate || !toRate || fromRate->isZero()) {
        return std::nullopt;
    }
    // Dividing first gives the amount in the base: at rates 0.5 and 0.4, 10 becomes 20, then 8.
    const Decimal result = amount / *fromRate * *toRate;
    if (!result.isValid()) {
        return std::nullopt;
    }
    return result;
}

bool RateTable::isStale(Instant now) const {
    return now - fetchedAt > 86400;
}

std::string RateTable::ageDescription(Instant now) const {
    const double seconds = now - fetchedAt;
    // Negated so that a NaN age also stops here, before the cast to an integer.
    if (!(seconds >= 60)) { // also a fetch time in the future
        return "just now";
    }
    const double minutes = std::floor(seconds / 60);
    auto words = [](double count, const char* unit) {
        const auto whole = static_cast<long long>(count);
        return std::to_string(whole) + " " + unit + (whole == 1 ? "" : "s") + " ago";
    };
    if (minutes <= 59) {
        return words(minutes, "minute");
    }
    // 5400 seconds are 90 minutes, so "1 hour ago"; 1440 minutes are the first "1 day ago".
    if (minutes <= 1439) {
        return words(std::floor(minutes / 60), "hour");
    }
    return words(std::floor(minutes / 1440), "day");
}
