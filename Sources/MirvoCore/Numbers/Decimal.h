#pragma once

// The exact decimal of every amount, rate and percentage: a sign, up to 38 significant decimal digits
// and a power-of-ten exponent from -128 to 127. Results that do not fit are rounded to 38 significant
// digits, half away from zero; zero has no sign.
//
// A result whose magnitude lies beyond the exponent range cannot be represented: it becomes the
// invalid decimal, which every operation carries on and which the calculations turn into an absent
// result. A result too small for the range rounds to the nearest multiple of 10^-128 (possibly zero).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The 128-bit unsigned integer of GCC and Clang; 10^38 - 1 fits in it.
__extension__ typedef unsigned __int128 UInt128;

enum class RoundingMode {
    plain,   // to nearest, a tie away from zero
    down,    // toward negative infinity
    up,      // toward positive infinity
    bankers, // to nearest, a tie to the even digit
};

class Decimal {
public:
    static constexpr int maxDigits = 38;
    static constexpr int minExponent = -128;
    static constexpr int maxExponent = 127;

    constexpr Decimal() = default;
    Decimal(std::int64_t value); // NOLINT(google-explicit-constructor): integers are exact decimals
    Decimal(int value) : Decimal(static_cast<std::int64_t>(value)) {}

    /// Plain decimal text: an optional "-" or "+", digits with at most one ".", optionally followed by
    /// an exponent ("e-5"). Absent for anything else. More than 38 significant digits are rounded.
    static std::optional<Decimal> fromString(std::string_view text);
    /// From a double through its shortest round-trip text, or through `significantDigits` digits.
    /// Absent for infinities and NaN.
    static std::optional<Decimal> fromDouble(double value, int significantDigits = 0);
    static Decimal invalid();

    bool isValid() const { return !invalid_; }
    bool isZero() const { return !invalid_ && coefficient_ == 0; }
    bool isNegative() const { return negative_; }
    /// -1, 0 or 1 (0 also for the invalid decimal).
    int signum() const;

    /// Plain text without exponent: "-" for negatives, at least one integer digit, "." and the
    /// fraction digits when there is a fraction (no trailing zeros). The invalid decimal gives "NaN".
    std::string toString() const;
    double toDouble() const;
    /// The value when it is a whole number that fits in 64 bits.
    std::optional<std::int64_t> toInt64() const;

    Decimal operator-() const;
    Decimal abs() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    /// Division by zero gives the invalid decimal.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
    Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
    Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
    Decimal& operator/=(const Decimal& b) { return *this = *this / b; }

    /// Keeps at most `places` digits after the point; a value with fewer places is unchanged.
    Decimal rounded(int places, RoundingMode mode = RoundingMode::plain) const;

    /// Values compare by magnitude; the invalid decimal is unordered with everything but equal to
    /// itself.
    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::partial_ordering operator<=>(const Decimal& a, const Decimal& b);

    std::size_t hash() const;

    // The canonical parts (coefficient without trailing zeros unless the exponent is at its top).
    int exponent() const { return exponent_; }
    /// Writes the coefficient's digits (at least "0") and returns how many.
    int coefficientDigits(char (&out)[40]) const;

private:
    UInt128 coefficient_ = 0;
    std::int16_t exponent_ = 0;
    bool negative_ = false;
    bool invalid_ = false;

    static Decimal make(UInt128 coefficient, int exponent, bool negative);
    friend struct DecimalArithmetic;
};

template <> struct std::hash<Decimal> {
    std::size_t operator()(const Decimal& d) const noexcept { return d.hash(); }
};
