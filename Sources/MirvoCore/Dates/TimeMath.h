#pragma once

// Wall-clock times and the time calculations of the time page: the duration texts that every
// elapsed-time row uses, one moment shown in two time zones, and the length of a shift.

#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Dates/TimeZone.h"
#include "MirvoCore/Numbers/Decimal.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A time of day. The fields are kept as given; `isValid` says whether they make a real time.
struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;

    TimeOfDay() = default;
    TimeOfDay(int h, int m, int s) : hour(h), minute(m), second(s) {}
    /// From a 12-hour entry: 12 AM is 0, 12 PM is 12, 1 … 11 PM are 13 … 23. Absent for an hour
    /// outside 1 … 12 or a minute or second outside 0 … 59. (`init(hour12:minute:second:isPM:)`.)
    static std::optional<TimeOfDay> fromHour12(std::int64_t hour12, std::int64_t minute, std::int64_t second,
                                               bool isPM);
    static TimeOfDay midnight() { return {}; }

    bool isValid() const;
    std::int64_t secondsSinceMidnight() const;
    /// The hour on a 12-hour clock, 0 shown as 12.
    int hour12() const;
    bool isPM() const { return hour >= 12; }
    /// "07:05:09".
    std::string display24() const;
    /// "7:05:09 AM", "12:00:00 PM".
    std::string display12() const;

    /// {"hour":…,"minute":…,"second":…}.
    std::string toJson() const;
    /// Needs the three keys with whole numbers; the range is not checked.
    static std::optional<TimeOfDay> fromJson(std::string_view json);

    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
    /// Times are ordered by their seconds since midnight.
    friend bool operator<(const TimeOfDay& a, const TimeOfDay& b) {
        return a.secondsSinceMidnight() < b.secondsSinceMidnight();
    }
};

namespace TimeMath {

/// "1h 01m 01s" for 3661, "−0h 01m 30s" (U+2212) for −90; hours are not limited to 24.
std::string hms(std::int64_t seconds);
/// From one day up the whole days come first, "1 day, 1h 01m 01s", "1,000 days, 0h 00m 00s";
/// below one day the same as `hms`.
std::string dhms(std::int64_t seconds);
/// "+05:30", "−14:00" (U+2212), "+00:00"; seconds beyond the whole minute are dropped.
std::string signedOffset(std::int64_t seconds);

/// One moment shown in two zones.
struct ZoneConversion {
    Instant instant = 0;
    TimeZone sourceZone;
    TimeZone targetZone;
    std::string sourceText; // date and clock time in the source zone
    std::string targetText;
    std::int64_t offsetSeconds = 0; // the target's offset from UTC minus the source's, at the moment
    int dayShift = 0;               // +1 when the target is on a later calendar day, −1 an earlier one

    std::vector<ResultRow> rows() const;
};

ZoneConversion convert(Instant instant, const TimeZone& from, const TimeZone& to);

/// A shift between two clock times with an unpaid break.
struct ClockDuration {
    TimeOfDay start;
    TimeOfDay end;
    bool crossesMidnight = false;
    std::int64_t breakSeconds = 0; // never negative
    std::int64_t grossSeconds = 0; // start to end, 0 … 86399
    std::int64_t netSeconds = 0;   // gross minus break; negative when the break is longer
    std::optional<Decimal> hourlyRate;
    std::optional<std::int64_t> standardDaySeconds;

    // Net hours, minutes and seconds, each truncated toward zero (all negative for a negative net).
    std::int64_t hours() const { return netSeconds / 3600; }
    std::int64_t minutes() const { return netSeconds % 3600 / 60; }
    std::int64_t seconds() const { return netSeconds % 60; }
    /// Net hours, to 4 places.
    Decimal decimalHours() const;
    /// Net minutes, to 4 places.
    Decimal totalMinutes() const;
    /// Net seconds × rate ÷ 3600, to 2 places (not the rounded hours × rate, which is off by cents).
    std::optional<Decimal> pay() const;
    /// Net minus the standard day, negative when the shift falls short.
    std::optional<std::int64_t> overtimeSeconds() const;

    std::vector<ResultRow> rows() const;
};

/// A break below one minute counts as none; an hourly rate of 0 is a rate. Absent when the break or
/// the standard day in seconds, or the difference between the two, is beyond 64 bits.
std::optional<ClockDuration> duration(const TimeOfDay& from, const TimeOfDay& to, std::int64_t breakMinutes,
                                      const std::optional<Decimal>& hourlyRate,
                                      const std::optional<Decimal>& standardDayHours);

} // namespace TimeMath
