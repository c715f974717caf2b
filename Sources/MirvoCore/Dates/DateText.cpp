/*
 * Writes whole numbers and clock times as text, with digits that do not depend on the locale.
 * `padded` does the digit work, and both clock forms are joined from its results; nothing is kept
 * between calls.
 */
#include "MirvoCore/Dates/DateText.h"

#include <charconv>

namespace DateText {

std::string padded(std::int64_t value, int width) {
    const bool negative = value < 0;
    // The magnitude in unsigned arithmetic, so that the most negative number has one too.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // An unsigned 64-bit number has at most 20 digits, so the conversion cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const auto count = static_cast<int>(end - digits);
    std::string text;
    if (negative) {
        text.push_back('-');
    }
    // A number longer than the width gives zero or less here and is written in full, not cut.
    const int zeros = width - count - (negative ? 1 : 0);
    if (zeros > 0) {
        text.append(static_cast<std::size_t>(zeros), '0');
    }
    text.append(digits, end);
    return text;
}

std::string clock24(std::int64_t hour, std::int64_t minute, std::int64_t second) {
    return padded(hour, 2) + ":" + padded(minute, 2) + ":" + padded(second, 2);
}

std::string clock12(std::int64_t hour, std::int64_t minute, std::int64_t second) {
    // 0 and 12 both show as 12, and 13 shows as 1.
    const std::int64_t twelve = hour % 12 == 0 ? 12 : hour % 12;
    return padded(twelve, 1) + ":" + padded(minute, 2) + ":" + padded(second, 2) +
           (hour < 12 ? " AM" : " PM");
}

} // namespace DateText
