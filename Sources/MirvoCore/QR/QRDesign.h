#pragma once

// The named looks of a QR picture. The list of built-in designs is fixed; the QR page keeps the
// chosen design by its id.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct QRDesign {
    /// The shape of the data modules.
    enum class Dots { square, rounded, circle, small, diamond, vertical, horizontal, hexagon, plus, sparkle };
    /// The shape of the three finder patterns.
    enum class Eyes { square, rounded, circle, leaf, target, drop };

    std::string_view id;   // stable lower-case key
    std::string_view name; // English display name
    Dots dots = Dots::square;
    Eyes eyes = Eyes::square;
    /// One colour paints the modules solid; two paint them with a gradient from the first to the
    /// second along the symbol's diagonal. Colours are 0xRRGGBB, opaque, sRGB.
    std::vector<std::uint32_t> colors;
    /// When present the finder patterns are painted solid in it, otherwise like the data modules.
    std::optional<std::uint32_t> eyeColor;
    std::uint32_t background = 0xFFFFFF;

    /// The 29 built-in designs in display order, built once.
    static const std::vector<QRDesign>& all();
    /// The design with exactly this id (case-sensitive), else the first design, "classic".
    static const QRDesign& named(std::string_view id);

    static std::string_view rawValue(Dots dots);
    static std::string_view rawValue(Eyes eyes);
    /// Absent for any text that is not a case name exactly.
    static std::optional<Dots> dotsFromRaw(std::string_view raw);
    static std::optional<Eyes> eyesFromRaw(std::string_view raw);

    friend bool operator==(const QRDesign&, const QRDesign&) = default;
};
