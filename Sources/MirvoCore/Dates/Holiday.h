#pragma once

// `Holiday`: a saved holiday, the day it falls on and the name the user gave it.

#include "MirvoCore/Dates/Calendar.h"
#include "MirvoCore/Dates/Instant.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// A saved holiday: a day key and the name the user gave it.
struct Holiday {
    std::string key;
    std::string name;

    Holiday(std::string dayKey, std::string holidayName)
        : key(std::move(dayKey)), name(std::move(holidayName)) {}
    /// The holiday on the instant's day in that calendar; the name is kept as given (untrimmed).
    Holiday(Instant date, std::string holidayName, const Calendar& calendar);

    /// Key, "|", name: two holidays on one day with different names are two holidays.
    std::string id() const { return key + "|" + name; }
    /// The start of the holiday's day; absent for a malformed key.
    std::optional<Instant> date(const Calendar& calendar) const;

    /// {"key":…,"name":…}.
    std::string toJson() const;
    static std::optional<Holiday> fromJson(std::string_view json);

    friend bool operator==(const Holiday&, const Holiday&) = default;
    std::size_t hash() const;
};

template <> struct std::hash<Holiday> {
    std::size_t operator()(const Holiday& holiday) const noexcept { return holiday.hash(); }
};
