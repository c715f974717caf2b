#pragma once

// `CalendarKit`: what every date feature builds on: the application calendar, day keys and their
// parsing, validated date building, day counts, month lengths, the English and Arabic weekday and
// month names, the date and clock texts, and the process-wide switch `arabicNames`.

#include "MirvoCore/Dates/Calendar.h"
#include "MirvoCore/Dates/Instant.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CalendarKit {

/// The name-language switch: when set, every weekday and month name, date text, weekend summary and
/// Hijri text of the core is Arabic. The application sets it once at start-up, before any page runs;
/// everything else only reads it, at the moment it builds a text.
inline std::atomic<bool> arabicNames{false};

/// The application calendar in that zone.
Calendar calendar(const TimeZone& zone);

/// The first moment of the instant's day (the instant itself when the calendar cannot place it).
Instant startOfDay(Instant instant, const Calendar& calendar);

/// "yyyy-MM-dd", the year of at least four digits: 2026-03-05, 0987-01-01.
std::string dayKey(Instant instant, const Calendar& calendar);

/// The start of the day that a day key names. The key splits at "-" (empty pieces dropped) into
/// exactly three whole decimal numbers (an optional "+", digits only), the year, month and day,
/// which go to the calendar unchecked: month 13 carries into the next year. Absent otherwise, and
/// when the calendar cannot build the day. (`date(fromDayKey:calendar:)` elsewhere.)
std::optional<Instant> date(std::string_view dayKey, const Calendar& calendar);

/// Calendar days from the day of `from` to the day of `to` (negative when `to` is earlier); 0 when
/// the calendar cannot tell.
std::int64_t dayCount(Instant from, Instant to, const Calendar& calendar);

/// A validated moment: absent for year 0, a day, month, hour, minute or second out of range, a day
/// beyond the month's length, and when the calendar cannot build it. A time that the calendar places
/// on another day (skipped by a clock change near midnight) gives 12:00:00 of the asked day instead.
std::optional<Instant> makeDate(std::int64_t day, std::int64_t month, std::int64_t year, std::int64_t hour,
                                std::int64_t minute, std::int64_t second, const Calendar& calendar);

/// Days of the Gregorian month, 0 for a month outside 1 … 12. Any year, 0 and negative ones too.
int daysInMonth(std::int64_t month, std::int64_t year);
bool isLeapYear(std::int64_t year);

/// The name tables, English or Arabic as `arabicNames` says at the call. Entry 0 is empty; weekdays
/// run 1 = Sunday … 7 = Saturday, months 1 = January … 12 = December.
const std::array<std::string_view, 8>& weekdayShort();
const std::array<std::string_view, 8>& weekdayLong();
const std::array<std::string_view, 13>& monthLong();
/// In Arabic the same as `monthLong`.
const std::array<std::string_view, 13>& monthShort();

/// 1 = Sunday … 7 = Saturday (1 when the calendar cannot tell).
int weekday(Instant instant, const Calendar& calendar);
std::string_view shortWeekday(Instant instant, const Calendar& calendar);
std::string_view longWeekday(Instant instant, const Calendar& calendar);

/// "Thu, 05 Mar 2026"; in Arabic "خميس، 05 مارس 2026".
std::string fullDate(Instant instant, const Calendar& calendar);
/// "Thursday, 5 March 2026"; in Arabic "الخميس، 5 مارس 2026".
std::string longDate(Instant instant, const Calendar& calendar);
/// "09:05:07" with seconds, "09:05" without; the same in both languages.
std::string clock(Instant instant, const Calendar& calendar, bool seconds);
/// "1:05:09 PM", "12:30:00 AM"; the same in both languages.
std::string clock12(Instant instant, const Calendar& calendar);
/// `fullDate`, " · ", `clock` with seconds.
std::string fullDateTime(Instant instant, const Calendar& calendar);

} // namespace CalendarKit
