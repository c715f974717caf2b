// Holiday keys come back from the store: the date calculations read them without the calendar when they
// are in the calendar's own key form. That reading must name the same day as the calendar's lenient one,
// and no key may crash the workday stepping or the holiday count.

#include "MirvoCore/Dates/DateMath.h"
#include "MirvoCore/Dates/DateMathSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const DateOptions options{true, WeekendRule::friSat(), {}, "America/Sao_Paulo"};
    static const Calendar calendar = options.calendar();
    const std::string key(reinterpret_cast<const char*>(data), size);
    if (const auto day = DateMathSupport::dayNumberOfKey(key)) {
        // The strict form is always a key the calendar writes, and for years from 0 on the calendar
        // reads it as the same day.
        if (key.front() != '-') {
            const auto start = CalendarKit::date(key, calendar);
            const auto fields = start ? calendar.fields(*start) : std::nullopt;
            if (fields && fields->dayNumber != *day) {
                std::abort();
            }
            if (fields && CalendarKit::dayKey(*start, calendar) != key) {
                std::abort();
            }
        }
    }
    DateOptions withHoliday = options;
    withHoliday.holidays = {Holiday(key, "H"), Holiday("2026-03-09", "Monday")};
    const Instant from = *calendar.date(2026, 3, 5, 10);
    (void)DateMath::holidaysInRange(from, 400, withHoliday);
    (void)DateMath::addWorkdays(from, 300, withHoliday);
    (void)DateMath::addWorkdays(from, -300, withHoliday);
    return 0;
}
