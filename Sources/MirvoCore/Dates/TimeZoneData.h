#pragma once

// What a TimeZone shares among its copies (inside the date code only).

#include "MirvoCore/Dates/TimeZone.h"

#include <memory>
#include <mutex>
#include <string>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

struct TimeZone::Data {
    std::string identifier;
    std::unique_ptr<icu::TimeZone> zone;

    // The application calendar in this zone, made on first use and shared by every Calendar value in
    // the zone under the lock. Copying a rule-based ICU zone rebuilds its transition table (a fraction
    // of a millisecond), which every ICU calendar copy would pay; one calendar per zone pays it once.
    mutable std::mutex calendarLock;
    mutable std::unique_ptr<icu::Calendar> calendar;

    Data(std::string id, std::unique_ptr<icu::TimeZone> icuZone);
    ~Data();
};
