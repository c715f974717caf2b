#pragma once

#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Dates/Civil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

// The moment of a UTC date and time.
inline Instant utcInstant(std::int64_t year, int month, int day, int hour = 0, int minute = 0,
                          int second = 0) {
    return static_cast<double>(Civil::dayNumber(year, month, day) * 86400 + hour * 3600 + minute * 60 +
                               second);
}

// A zone the test relies on; the test stops when the system database lacks it.
inline TimeZone zoneNamed(const std::string& identifier) {
    const auto zone = TimeZone::named(identifier);
    if (!zone) {
        ADD_FAILURE() << "no zone " << identifier;
        return TimeZone::utc();
    }
    return *zone;
}

inline Calendar calendarIn(const std::string& identifier) {
    return CalendarKit::calendar(zoneNamed(identifier));
}

// Sets TZ for the scope of a test and puts the old value back.
class ScopedTz {
public:
    explicit ScopedTz(const char* value) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        if (value) {
            setenv("TZ", value, 1);
        } else {
            unsetenv("TZ");
        }
    }
    ~ScopedTz() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
    }
    ScopedTz(const ScopedTz&) = delete;
    ScopedTz& operator=(const ScopedTz&) = delete;

private:
    std::optional<std::string> old_;
};

// Switches the core's names to Arabic (or English) for the scope of a test.
class ScopedNames {
public:
    explicit ScopedNames(bool arabic) : old_(CalendarKit::arabicNames) { CalendarKit::arabicNames = arabic; }
    ~ScopedNames() { CalendarKit::arabicNames = old_; }
    ScopedNames(const ScopedNames&) = delete;
    ScopedNames& operator=(const ScopedNames&) = delete;

private:
    bool old_;
};
