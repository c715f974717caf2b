#pragma once

// The steps that the English and the Arabic words share: rounding an amount to an entry's places and
// splitting it into a whole part and a count of sub-units, and turning that count back into its
// fraction digits. Used only inside AmountWords.

#include "MirvoCore/Numbers/Decimal.h"

#include <cstdint>
#include <optional>
#include <string>

namespace AmountWords {

struct Split {
    std::int64_t whole = 0;
    std::int64_t cents = 0; // 0 to 10^places - 1
};

/// Absent below zero and above largest() (tested before rounding, so the bound itself is accepted),
/// and for the invalid decimal. Halves round away from zero.
std::optional<Split> split(const Decimal& amount, int places);

/// The significant fraction digits of a sub-unit count of 1 or more: 5 with 2 places gives "05",
/// 50 gives "5".
std::string decimals(std::int64_t cents, int places);

} // namespace AmountWords
