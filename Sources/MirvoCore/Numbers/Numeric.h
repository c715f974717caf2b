#pragma once

// Num: turns what people type or paste into exact decimals, and exact decimals back into display
// text in the POSIX form ("," between groups of three, "." before the fraction, never an exponent,
// never a minus sign on zero). Nothing here depends on the C library's locale.

#include "MirvoCore/Numbers/Decimal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Num {

/// Tolerant reading of a typed or pasted number: "." or "," as the decimal mark, grouping by ",", ".",
/// apostrophe, thin space or space, digits of any script, typographic minus signs and accountants'
/// parentheses; other letters and symbols are dropped. Absent when no digit remains, and for a number
/// beyond the decimal type's range.
std::optional<Decimal> parse(std::string_view text);

/// At most `maxPlaces` decimals (plain rounding, trailing zeros dropped). The invalid decimal gives "—".
std::string string(const Decimal& value, int maxPlaces, bool grouping = true);
/// Exactly `places` decimals.
std::string money(const Decimal& value, int places = 2, bool grouping = true);
/// A value already in percent units, grouped, with "+" for a positive value when `isSigned`, and "%".
std::string percent(const Decimal& value, int maxPlaces, bool isSigned = false);
/// Grouped whole number (`int` in the other languages' sense; the word is taken in C++).
std::string integer(std::int64_t value);

/// Absent for a zero divisor.
std::optional<Decimal> divide(const Decimal& dividend, const Decimal& divisor);

/// Whole power by repeated multiplication, each product rounded to 38 digits. Absent when a negative
/// exponent meets a zero product or the value leaves the decimal range.
std::optional<Decimal> power(const Decimal& base, std::int64_t exponent);
inline std::optional<Decimal> power(const Decimal& base, int exponent) {
    return power(base, static_cast<std::int64_t>(exponent));
}
/// Real power in double precision, rounded to 12 places. Absent for a base not above zero with a
/// fractional exponent, and for an infinite or undefined result.
std::optional<Decimal> power(const Decimal& base, double exponent);

Decimal round(const Decimal& value, int places, RoundingMode mode = RoundingMode::plain);
Decimal abs(const Decimal& value);
/// The nearest double (`double` in the other languages' sense).
double toDouble(const Decimal& value);

} // namespace Num
