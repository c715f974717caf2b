#include "MirvoCore/Dates/Civil.h"

namespace Civil {

namespace {

// Floor division for the 400-year eras the day counts are grouped in.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return (a >= 0 ? a : a - (b - 1)) / b;
}

} // namespace

// The era-based algorithm: an era is 400 years (146097 days) starting on 1 March, so that the leap
// day is the last day of each year within the era.
std::int64_t dayNumber(std::int64_t year, int month, int day) {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

Date date(std::int64_t dayNumber) {
    const std::int64_t z = dayNumber + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    return Date{yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

bool isLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, std::int64_t year) {
    if (month < 1 || month > 12) {
        return 0;
    }
    // Bit n set for the months n of 31 and of 30 days.
    constexpr unsigned long thirtyOne = 0x15AA;
    constexpr unsigned long thirty = 0xA50;
    if (thirtyOne & (1UL << month)) {
        return 31;
    }
    if (thirty & (1UL << month)) {
        return 30;
    }
    return isLeapYear(year) ? 29 : 28;
}

} // namespace Civil
