/*
 * Converts between day keys, day numbers and weekdays by plain arithmetic, so holidays can be
 * placed without asking a calendar.
 */
#include "MirvoCore/Dates/DateMathSupport.h"

#include "MirvoCore/Dates/Civil.h"

#include <charconv>

namespace DateMathSupport {

// The remainder of a negative day number is negative or zero, and adding 7 lifts it above zero:
// day -1 gives (-1 + 7 + 4) % 7 + 1 = 4, a Wednesday.
int weekdayOfDayNumber(std::int64_t dayNumber) {
    // Day 0, 1 January 1970, was a Thursday (5).
    return static_cast<int>(((dayNumber % 7) + 7 + 4) % 7) + 1;
}

std::optional<std::int64_t> dayNumberOfKey(std::string_view key) {
    // Positions count from the end because the year may have more than four digits.
    if (key.size() < 10 || key[key.size() - 6] != '-' || key[key.size() - 3] != '-') {
        return std::nullopt;
    }
    const auto number = [](std::string_view text) -> std::optional<std::int64_t> {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size()) {
            return std::nullopt;
        }
        return value;
    };
    const std::string_view yearText = key.substr(0, key.size() - 6);
    const auto year = number(yearText);
    const auto month = number(key.substr(key.size() - 5, 2));
    const auto day = number(key.substr(key.size() - 2, 2));
    // Years far beyond the calendar's are refused before any arithmetic; no day of the calendar has them.
    if (!year || !month || !day || *year > 100'000'000 || *year < -100'000'000 || *month < 1 || *month > 12 ||
        *day < 1 || *day > Civil::daysInMonth(static_cast<int>(*month), *year) ||
        DateText::padded(*year, 4) != yearText) {
        return std::nullopt;
    }
    return Civil::dayNumber(*year, static_cast<int>(*month), static_cast<int>(*day));
}

} // namespace DateMathSupport
