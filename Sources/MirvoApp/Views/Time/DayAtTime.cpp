/*
 * Reads an instant's calendar day in one zone and builds the given clock time on it in another; if
 * the day cannot be read, 1 January 2026 is used.
 */
#include "MirvoApp/Views/Time/DayAtTime.h"

#include "MirvoCore/Dates/CalendarKit.h"

#include <cstdint>

Instant dayAtTime(Instant date, const TimeOfDay& time, const Calendar& dayCalendar,
                  const Calendar& clockCalendar) {
    const auto fields = dayCalendar.fields(date);
    const std::int64_t year = fields ? fields->year : 2026;
    const std::int64_t month = fields ? fields->month : 1;
    const std::int64_t day = fields ? fields->day : 1;
    return CalendarKit::makeDate(day, month, year, time.hour, time.minute, time.second, clockCalendar)
        .value_or(date);
}
