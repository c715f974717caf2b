/*
 * Stores a holiday as a day key and a name, turns that key back into an instant on demand, and
 * moves the pair to and from JSON. CalendarKit makes and reads the keys, so the calendar passed to
 * `date` decides which instant a stored key stands for.
 */
#include "MirvoCore/Dates/Holiday.h"

#include "MirvoCore/Dates/CalendarKit.h"

#include <nlohmann/json.hpp>

namespace {

// Depends on order: swapping key and name normally changes the hash.
void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

std::size_t hashText(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

} // namespace

Holiday::Holiday(Instant date, std::string holidayName, const Calendar& calendar)
    : key(CalendarKit::dayKey(date, calendar)), name(std::move(holidayName)) {}

std::optional<Instant> Holiday::date(const Calendar& calendar) const {
    return CalendarKit::date(key, calendar);
}

std::string Holiday::toJson() const {
    nlohmann::json json = nlohmann::json::object();
    json["key"] = key;
    json["name"] = name;
    // Names are the user's text: an invalid UTF-8 sequence becomes U+FFFD instead of failing.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Holiday> Holiday::fromJson(std::string_view text) {
    // With exceptions switched off, malformed text yields a discarded value, which the next test
    // catches.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    const auto key = json.find("key");
    const auto name = json.find("name");
    if (key == json.end() || name == json.end() || !key->is_string() || !name->is_string()) {
        return std::nullopt;
    }
    // The key is taken unchecked here; a malformed one shows only when `date` gives no value.
    return Holiday(key->get<std::string>(), name->get<std::string>());
}

std::size_t Holiday::hash() const {
    std::size_t seed = hashText(key);
    combine(seed, hashText(name));
    return seed;
}
