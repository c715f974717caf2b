/*
 * Turns a set of weekday numbers into answers, display text, JSON and hash values. The set may
 * hold numbers outside 1 to 7, since neither the constructor nor fromJson checks that range;
 * isWeekend and summary ignore such numbers, while toJson, equality and the hashes still count
 * them. The ready-made rules are function-local statics built on first call, and presets() copies
 * them into its list, so the order of static initialisation does not matter.
 */
#include "MirvoCore/Dates/WeekendRule.h"

#include "MirvoCore/Dates/CalendarKit.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace {

// Mixes the old seed into the result, so the order of calls changes the hash: callers must feed
// equal objects in the same order. Unsigned overflow simply wraps.
void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

std::size_t hashText(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

// Guards the narrowing to int in fromJson for numbers held as signed.
bool fitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

bool WeekendRule::isWeekend(std::int64_t weekday) const {
    // The range test comes before the cast because narrowing could turn a huge number into a
    // weekday: 4294967297 would become 1 and pass for Sunday.
    return weekday >= 1 && weekday <= 7 && days.count(static_cast<int>(weekday)) > 0;
}

std::string WeekendRule::summary() const {
    const bool arabic = CalendarKit::arabicNames;
    const auto& names = CalendarKit::weekdayShort();
    std::string text;
    for (const int day : days) { // a std::set runs in ascending order: Sunday first
        if (day < 1 || day > 7) {
            continue;
        }
        if (!text.empty()) {
            // The Arabic "and" is a letter joined to the next name: a space before it, none after.
            text += arabic ? " و" : " + ";
        }
        // The names are indexed by the weekday number itself, so the list needs entries up to
        // index 7. The days {7, 1} give "Sun + Sat".
        text += names[static_cast<std::size_t>(day)];
    }
    // Reached for an empty set and also for one holding just numbers outside the week, such as {0,
    // 8}.
    if (text.empty()) {
        return arabic ? "بلا عطلة" : "No weekend";
    }
    return text;
}

const WeekendRule& WeekendRule::satSun() {
    static const WeekendRule rule({7, 1});
    return rule;
}
const WeekendRule& WeekendRule::friSat() {
    static const WeekendRule rule({6, 7});
    return rule;
}
const WeekendRule& WeekendRule::friSun() {
    static const WeekendRule rule({6, 1});
    return rule;
}
const WeekendRule& WeekendRule::friOnly() {
    static const WeekendRule rule({6});
    return rule;
}
const WeekendRule& WeekendRule::sunOnly() {
    static const WeekendRule rule({1});
    return rule;
}
const WeekendRule& WeekendRule::none() {
    static const WeekendRule rule;
    return rule;
}

const std::vector<WeekendRule::Preset>& WeekendRule::presets() {
    static const std::vector<Preset> list{
        {"sat-sun", "Saturday & Sunday", satSun()}, {"fri-sat", "Friday & Saturday (Gulf)", friSat()},
        {"fri-sun", "Friday & Sunday", friSun()},   {"fri", "Friday only", friOnly()},
        {"sun", "Sunday only", sunOnly()},          {"none", "No weekend (7-day week)", none()},
    };
    return list;
}

std::string WeekendRule::toJson() const {
    nlohmann::json json = nlohmann::json::object();
    // The array is created even when there are no days: an empty rule becomes {"days":[]}, which
    // fromJson reads back, whereas a missing key would be refused.
    json["days"] = nlohmann::json::array();
    for (const int day : days) {
        json["days"].push_back(day);
    }
    return json.dump();
}

std::optional<WeekendRule> WeekendRule::fromJson(std::string_view text) {
    // With exceptions turned off, malformed text yields a discarded value instead of throwing.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    const auto it = json.find("days");
    if (it == json.end() || !it->is_array()) {
        return std::nullopt;
    }
    WeekendRule rule;
    for (const auto& item : *it) {
        if (!item.is_number_integer()) {
            return std::nullopt;
        }
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // kind has its own limit test. Reading 18446744073709551615 as signed would give -1, which
        // fits an int. One number out of range rejects the whole text.
        if (item.is_number_unsigned() ? item.get<std::uint64_t>() > std::numeric_limits<int>::max()
                                      : !fitsInt32(item.get<std::int64_t>())) {
            return std::nullopt;
        }
        rule.days.insert(item.get<int>());
    }
    return rule;
}

std::size_t WeekendRule::hash() const {
    // Built from the sorted members, so the order they were given in plays no part.
    std::size_t seed = days.size();
    for (const int day : days) {
        combine(seed, std::hash<int>{}(day));
    }
    return seed;
}

// Covers the same three fields that equality compares, so equal presets hash alike.
std::size_t WeekendRule::Preset::hash() const {
    std::size_t seed = hashText(id);
    combine(seed, hashText(name));
    combine(seed, rule.hash());
    return seed;
}
