#pragma once

// The converter's units: ten kinds, ninety units with exact decimal factors and offsets, their English
// and Arabic names, and conversion through each kind's base unit.

#include "MirvoCore/Numbers/Decimal.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class UnitKind { length, mass, area, volume, temperature, speed, data, energy, pressure, angle };

namespace UnitKinds {
inline constexpr std::array<UnitKind, 10> allCases = {
    UnitKind::length, UnitKind::mass, UnitKind::area,   UnitKind::volume,   UnitKind::temperature,
    UnitKind::speed,  UnitKind::data, UnitKind::energy, UnitKind::pressure, UnitKind::angle,
};
std::string_view rawValue(UnitKind kind); // also the kind's id
std::optional<UnitKind> fromRaw(std::string_view raw);
std::string_view title(UnitKind kind);
} // namespace UnitKinds

struct UnitDef {
    std::string id;
    std::string name;
    std::string symbol;
    Decimal factor; // base units per unit, after the offset
    Decimal offset; // added before the factor; 0 outside temperature

    /// The Arabic name while the core's names are Arabic, the English name otherwise.
    std::string displayName() const;
    /// The fixed table from unit id to Arabic name.
    static std::optional<std::string_view> arabic(std::string_view id);

    friend bool operator==(const UnitDef&, const UnitDef&) = default;
};

namespace UnitConvert {
/// The kind's units in display order, built once.
const std::vector<UnitDef>& units(UnitKind kind);
/// Absent when the target's factor is zero or the value leaves the decimal range.
std::optional<Decimal> convert(const Decimal& value, const UnitDef& from, const UnitDef& to, UnitKind kind);
/// The first unit of the kind whose id is exactly `id`.
std::optional<UnitDef> unit(std::string_view id, UnitKind kind);
} // namespace UnitConvert
