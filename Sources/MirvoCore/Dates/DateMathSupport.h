#pragma once

// Small pieces the date calculations share (inside the date code only).

#include "MirvoCore/Dates/Calendar.h"
#include "MirvoCore/Dates/DateText.h"
#include "MirvoCore/Numbers/Numeric.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DateMathSupport {

/// Whole seconds, halves away from zero; 0 for a span no 64-bit count can hold (only garbage
/// instants give one).
inline std::int64_t roundedSeconds(double seconds) {
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.2e18) {
        return 0;
    }
    return std::llround(seconds);
}

/// Plain decimal digits, "-" before a negative number.
inline std::string plain(std::int64_t value) {
    return DateText::padded(value, 1);
}

/// The count's digits, a space and the word, with "s" unless the count is exactly 1 or −1.
inline std::string counted(std::string digits, std::int64_t count, std::string_view word) {
    std::string text = std::move(digits);
    text += ' ';
    text += word;
    if (count != 1 && count != -1) {
        text += 's';
    }
    return text;
}

/// value ÷ divisor, exact, rounded half away from zero to `places` and written with grouping.
inline std::string decimalQuotient(std::int64_t value, std::int64_t divisor, int places) {
    return Num::string((Decimal(value) / Decimal(divisor)).rounded(places, RoundingMode::plain), places);
}

/// The calendar difference in the units given, largest first; a unit the calendar cannot measure is 0.
inline std::vector<std::int64_t> difference(const Calendar& calendar, Instant from, Instant to,
                                            std::initializer_list<Calendar::Unit> units) {
    if (auto amounts = calendar.difference(from, to, units)) {
        return *amounts;
    }
    return std::vector<std::int64_t>(units.size(), 0);
}

/// 1 = Sunday … 7 = Saturday of a day given as days since 1 January 1970.
int weekdayOfDayNumber(std::int64_t dayNumber);

/// The day (days since 1970) of a key written exactly as the calendar writes day keys
/// ("%04d-%02d-%02d"), none for any other text: only such a key can equal a day's key, and for it the
/// calendar's own parsing gives the same day.
std::optional<std::int64_t> dayNumberOfKey(std::string_view key);

} // namespace DateMathSupport
