#pragma once

// An enumeration's raw values (the names it is stored, exchanged and chosen by) in one table per
// enumeration: each case beside its name. Both directions read that one table, so a name cannot drift
// from its case and a new case is one line.
//
//     constexpr auto toneNames = rawValues<Tone>({{Tone::neutral, "neutral"}, {Tone::up, "up"}});
//     toneNames.raw(Tone::up) == "up";
//     toneNames.find("neutral") == Tone::neutral;   // none for a name the table does not hold

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

template <typename Enum> struct RawName {
    Enum value;
    std::string_view raw;
};

template <typename Enum, std::size_t N> struct RawValues {
    std::array<RawName<Enum>, N> names;

    /// The case's name; empty for a value the table does not list.
    constexpr std::string_view raw(Enum value) const {
        for (const RawName<Enum>& name : names) {
            if (name.value == value) {
                return name.raw;
            }
        }
        return {};
    }

    /// The case named exactly `raw`.
    constexpr std::optional<Enum> find(std::string_view raw) const {
        for (const RawName<Enum>& name : names) {
            if (name.raw == raw) {
                return name.value;
            }
        }
        return std::nullopt;
    }
};

template <typename Enum, std::size_t N>
constexpr RawValues<Enum, N> rawValues(const RawName<Enum> (&names)[N]) {
    RawValues<Enum, N> table{};
    for (std::size_t i = 0; i < N; ++i) {
        table.names[i] = names[i];
    }
    return table;
}
