// Day keys come back from the store and from rate files: reading one never crashes, and every day it
// names is a real start of day whose own key reads back to the same moment (for years from 0 on: a
// key's "-" is never a sign), in a zone whose clocks once skipped midnight as well as in UTC.

#include "MirvoCore/Dates/CalendarKit.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Calendar calendars[] = {CalendarKit::calendar(TimeZone::utc()),
                                         CalendarKit::calendar(TimeZone::namedOrSystem("America/Sao_Paulo"))};
    const std::string_view key(reinterpret_cast<const char*>(data), size);
    for (const Calendar& calendar : calendars) {
        const auto start = CalendarKit::date(key, calendar);
        if (!start) {
            continue;
        }
        if (CalendarKit::startOfDay(*start, calendar) != *start) {
            std::abort();
        }
        const auto fields = calendar.fields(*start);
        if (!fields) {
            std::abort();
        }
        if (fields->year >= 0 &&
            CalendarKit::date(CalendarKit::dayKey(*start, calendar), calendar) != start) {
            std::abort();
        }
    }
    return 0;
}
