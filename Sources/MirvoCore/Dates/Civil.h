#pragma once

// Day arithmetic on proleptic Gregorian dates, without any time zone: a date's day number (days
// since 1970-01-01) and back. Exact for every 64-bit day number whose year fits in 64 bits; callers
// keep their numbers far smaller, within the calendar's range.

#include <cstdint>

namespace Civil {

struct Date {
    std::int64_t year = 1970;
    int month = 1; // 1 … 12
    int day = 1;   // 1 … 31
    friend bool operator==(const Date&, const Date&) = default;
};

/// Days from 1970-01-01 to the given date; month and day must be in range.
std::int64_t dayNumber(std::int64_t year, int month, int day);
inline std::int64_t dayNumber(const Date& date) {
    return dayNumber(date.year, date.month, date.day);
}
Date date(std::int64_t dayNumber);

bool isLeapYear(std::int64_t year);
/// 28 … 31, or 0 for a month outside 1 … 12.
int daysInMonth(int month, std::int64_t year);

} // namespace Civil
