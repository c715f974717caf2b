/*
 * Splits an amount into whole units and a sub-unit count for the word builders, and turns such a
 * count back into fraction digits.
 */
#include "MirvoCore/Numbers/Words/AmountSplit.h"

#include "MirvoCore/Numbers/Words/AmountWords.h"

#include <charconv>

namespace AmountWords {

std::optional<Split> split(const Decimal& amount, int places) {
    // The bound is tested before rounding: 999,999,999,999.991 is refused even though it would round
    // down to the bound itself.
    if (!amount.isValid() || amount.signum() < 0 || amount > largest() || places < 0) {
        return std::nullopt;
    }
    // Rounding comes before the split so that a carry reaches the whole part: 1.999 at 2 places
    // becomes 2.00, giving whole 2 and cents 0, never 100 cents.
    const Decimal rounded = amount.rounded(places, RoundingMode::plain);
    const Decimal whole = rounded.rounded(0, RoundingMode::down);
    Decimal scale = 1;
    for (int i = 0; i < places; ++i) {
        scale *= 10;
    }
    const auto wholeCount = whole.toInt64();
    const auto centCount = ((rounded - whole) * scale).toInt64();
    if (!wholeCount || !centCount) {
        return std::nullopt;
    }
    return Split{*wholeCount, *centCount};
}

std::string decimals(std::int64_t cents, int places) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, cents);
    std::string digits(buffer, result.ptr);
    if (static_cast<int>(digits.size()) < places) {
        digits.insert(0, static_cast<std::size_t>(places) - digits.size(), '0');
    }
    // Trailing zeros go only after the padding, which needs the full digit count; a count of 0
    // ends up empty.
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
    return digits;
}

} // namespace AmountWords
