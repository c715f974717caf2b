#pragma once

// The identity of a note block or a date term: 128 random bits, written in the usual 36-character
// form. Kept apart from the notes model so that the date features can name their terms without it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// A 128-bit universally unique identifier (RFC 4122).
struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    /// A fresh random identifier (version 4, RFC 4122 variant) from the system's random source.
    static Uuid random();
    /// The 36-character form (groups of 8, 4, 4, 4 and 12 hexadecimal digits joined by hyphens), in
    /// either case; absent for anything else.
    static std::optional<Uuid> parse(std::string_view text);
    /// The 36-character form with upper-case digits.
    std::string string() const;

    friend bool operator==(const Uuid&, const Uuid&) = default;
};

template <> struct std::hash<Uuid> { std::size_t operator()(const Uuid& uuid) const noexcept; };
