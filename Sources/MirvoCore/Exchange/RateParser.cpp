/*
 * Turns the JSON replies of two rate providers into a RateTable with upper-case codes and positive
 * rates. Both public parsers take the same path: object() admits only a JSON object, readRates()
 * keeps the entries that readRate() can turn into a usable Decimal, and the base currency is added
 * at 1 if the reply left it out. A missing required field, or a reply with no usable rate, gives
 * nothing, while a missing update time does not. No state is kept between calls.
 */
#include "MirvoCore/Exchange/RateParser.h"

#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Text/Unicode.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace RateParser {

namespace {

using Json = nlohmann::json;

// With exceptions off, malformed JSON comes back as a discarded value. That and well-formed JSON
// of another kind, such as an array, both end as absent.
std::optional<Json> object(std::string_view reply) {
    if (reply.empty()) {
        return std::nullopt;
    }
    Json value = Json::parse(reply, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded() || !value.is_object()) {
        return std::nullopt;
    }
    return value;
}

// The leading number of a text in the POSIX form: optional blanks and sign, digits with at most one
// ".", an optional exponent; whatever follows is ignored. Absent when no digit leads.
std::optional<Decimal> leadingDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
        ++i;
    }
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    // A digit on either side of the point is enough, so "5." and ".5" pass this check while "."
    // and "-" do not.
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i, digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i, digits = true;
        }
    }
    if (!digits) {
        return std::nullopt;
    }
    // The exponent counts only if a digit follows it: "1.5e3x" is cut to "1.5e3", while "1.5e+" is
    // cut before the "e" to "1.5".
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        const std::size_t exponentStart = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            ++j;
        }
        if (j > exponentStart) {
            end = j;
        }
    }
    return Decimal::fromString(text.substr(start, end - start));
}

// A text is read by its leading number first, so "3.67 AED" gives 3.67; Num::parse gets only texts
// in which no number leads. A value that is neither text nor number leaves the rate unset and is
// dropped by the last check.
std::optional<Decimal> readRate(const Json& value) {
    std::optional<Decimal> rate;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        rate = leadingDecimal(text);
        if (!rate) {
            rate = Num::parse(text);
        }
    } else if (value.is_number()) {
        const double d = value.get<double>();
        if (!std::isfinite(d)) {
            return std::nullopt;
        }
        rate = Decimal::fromDouble(d); // the shortest text that reads back to the same double
    }
    // A rate of zero or below cannot be an exchange rate: it would make conversions from that
    // currency impossible or negative, so such an entry is dropped like an unreadable one.
    if (!rate || !rate->isValid() || rate->signum() <= 0) {
        return std::nullopt;
    }
    return rate;
}

std::map<std::string, Decimal> readRates(const Json& rates) {
    std::map<std::string, Decimal> out;
    for (auto it = rates.begin(); it != rates.end(); ++it) {
        if (auto rate = readRate(it.value())) {
            // Keys that differ only in case share one entry, and the one visited later replaces
            // the earlier.
            out[Unicode::uppercased(it.key())] = *rate;
        }
    }
    return out;
}

} // namespace

// The base comes from the reply and not from the request, so the caller has to compare it with the
// currency it asked for. RateService does this in isValid().
std::optional<RateTable> parsePrimary(std::string_view reply, Instant fetchedAt, std::string_view source) {
    const auto json = object(reply);
    if (!json) {
        return std::nullopt;
    }
    const auto result = json->find("result");
    if (result == json->end() || !result->is_string() || result->get_ref<const std::string&>() != "success") {
        return std::nullopt;
    }
    const auto baseCode = json->find("base_code");
    if (baseCode == json->end() || !baseCode->is_string()) {
        return std::nullopt;
    }
    RateTable table;
    table.base = Unicode::uppercased(baseCode->get_ref<const std::string&>());
    if (table.base.empty()) {
        return std::nullopt;
    }
    const auto rates = json->find("rates");
    if (rates == json->end() || !rates->is_object()) {
        return std::nullopt;
    }
    table.rates = readRates(*rates);
    // This test must come before the base is added below, since after that the map is never empty.
    if (table.rates.empty()) {
        return std::nullopt;
    }
    table.rates.emplace(table.base, Decimal(1)); // kept as sent when present
    if (const auto time = json->find("time_last_update_unix"); time != json->end() && time->is_number()) {
        const double seconds = time->get<double>();
        // A time that is zero, negative or not a number leaves updatedAt at its default and the
        // rates still count.
        if (std::isfinite(seconds) && seconds > 0) {
            table.updatedAt = seconds;
        }
    }
    table.fetchedAt = fetchedAt;
    table.source = std::string(source);
    return table;
}

// The reply is tied to the request by its key: for the base "AED" the rates must sit under "aed",
// so a reply for another currency is refused for lack of that key.
std::optional<RateTable> parseCurrencyApi(std::string_view reply, std::string_view base, Instant fetchedAt) {
    const auto json = object(reply);
    if (!json) {
        return std::nullopt;
    }
    RateTable table;
    table.base = Unicode::uppercased(base);
    if (table.base.empty()) {
        return std::nullopt;
    }
    const auto rates = json->find(Unicode::lowercased(base));
    if (rates == json->end() || !rates->is_object()) {
        return std::nullopt;
    }
    table.rates = readRates(*rates);
    if (table.rates.empty()) {
        return std::nullopt;
    }
    table.rates.emplace(table.base, Decimal(1));
    if (const auto date = json->find("date"); date != json->end() && date->is_string()) {
        // The day starts at 00:00 UTC whatever zone the computer is in.
        const Calendar utc = CalendarKit::calendar(TimeZone::namedOrSystem("UTC"));
        table.updatedAt = CalendarKit::date(date->get_ref<const std::string&>(), utc);
    }
    table.fetchedAt = fetchedAt;
    table.source = std::string(currencyApiSource);
    return table;
}

} // namespace RateParser
