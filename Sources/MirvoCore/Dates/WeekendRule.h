#pragma once

// `WeekendRule`: the weekdays that are weekend days, with the six presets the settings offer.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

/// The weekdays (1 = Sunday … 7 = Saturday) that are weekend days.
struct WeekendRule {
    std::set<int> days;

    WeekendRule() = default;
    explicit WeekendRule(std::set<int> weekdays) : days(std::move(weekdays)) {}

    /// Whether the weekday number is a weekend day; false for any number outside the set, 0 and 8 too.
    bool isWeekend(std::int64_t weekday) const;
    /// "Sun + Sat", "Fri", "No weekend"; in Arabic "أحد وسبت", "جمعة", "بلا عطلة". Numbers that name no
    /// weekday are left out.
    std::string summary() const;

    static const WeekendRule& satSun();
    static const WeekendRule& friSat();
    static const WeekendRule& friSun();
    static const WeekendRule& friOnly();
    static const WeekendRule& sunOnly();
    static const WeekendRule& none();

    struct Preset;
    /// "sat-sun", "fri-sat", "fri-sun", "fri", "sun", "none", in the order the settings offer them.
    static const std::vector<Preset>& presets();

    /// {"days":[…]}.
    std::string toJson() const;
    /// Needs the key "days" with an array of integers; repeated numbers collapse.
    static std::optional<WeekendRule> fromJson(std::string_view json);

    friend bool operator==(const WeekendRule&, const WeekendRule&) = default;
    std::size_t hash() const;
};

/// A named rule the settings offer.
struct WeekendRule::Preset {
    std::string id; // kept by the application as its setting
    std::string name;
    WeekendRule rule;
    friend bool operator==(const Preset&, const Preset&) = default;
    std::size_t hash() const;
};

template <> struct std::hash<WeekendRule> {
    std::size_t operator()(const WeekendRule& rule) const noexcept { return rule.hash(); }
};
template <> struct std::hash<WeekendRule::Preset> {
    std::size_t operator()(const WeekendRule::Preset& preset) const noexcept { return preset.hash(); }
};
