#pragma once

// `Calendar`: a Gregorian calendar in a time zone, set up the one way the whole system uses (weeks
// from Monday, at least four days in the first week, the POSIX locale, proleptic: no switch to the
// Julian calendar before 15 October 1582). It reads the local fields of a moment, builds a moment
// from local fields, finds the start of a day, moves by calendar units and measures differences.
// Every operation that cannot be carried out gives no value, never a wrapped or clamped date.

#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Dates/TimeZone.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

/// A Gregorian calendar in a time zone (ICU underneath), set up as the application calendar.
///
/// A value is as cheap to copy as its zone and may be used on any thread: the ICU calendar behind it
/// is shared by every value in the same zone and taken under a lock for each operation.
///
/// Years are proleptic and numbered astronomically: the year before 1 is 0, the one before that −1.
/// The calendar covers moments within about four million years of 1970; moments beyond give no
/// fields, and operations whose result would lie beyond give no value.
class Calendar {
public:
    explicit Calendar(TimeZone zone) : zone_(std::move(zone)) {}

    const TimeZone& timeZone() const { return zone_; }

    /// The local fields of a moment in the calendar's zone.
    struct Fields {
        int year = 0;
        int month = 1; // 1 = January
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int weekday = 1;            // 1 = Sunday … 7 = Saturday, whatever day the week starts on
        int dayOfYear = 1;          // from 1
        int weekOfYear = 1;         // ISO 8601 week number, 1 … 53
        int yearForWeekOfYear = 0;  // the ISO week-numbering year
        int weekOfMonth = 1;        // weeks from Monday, the first holding at least four days of the month
        std::int64_t dayNumber = 0; // local days since 1970-01-01: day differences are differences of these
    };
    std::optional<Fields> fields(Instant instant) const;

    /// The moment of a local date and time. Numbers beyond their range carry into the next unit
    /// (month 13 is January of the next year, day 0 the last day of the month before). A local time
    /// that a clock change skips gives the moment one gap length later; a repeated one gives its
    /// first occurrence.
    std::optional<Instant> date(std::int64_t year, std::int64_t month, std::int64_t day,
                                std::int64_t hour = 0, std::int64_t minute = 0,
                                std::int64_t second = 0) const;

    /// The first moment of the local day: midnight, or the first moment that exists on that day when a
    /// clock change skips midnight.
    std::optional<Instant> startOfDay(Instant instant) const;

    enum class Unit { year, month, week, day, hour, minute, second };

    /// Moves a moment by whole units. Years and months keep the day of the month (the last day of a
    /// shorter month: 31 January + 1 month is 28 or 29 February) and the local time; weeks and days keep
    /// the local time (one gap length later where that time does not exist); hours, minutes and seconds
    /// are elapsed time, whatever clock changes lie between.
    std::optional<Instant> adding(Unit unit, std::int64_t amount, Instant instant) const;

    /// The difference from `from` to `to` in the given units, largest first, greedily: each amount is
    /// the largest n for which moving the running moment by n units does not pass `to`, and the running
    /// moment then moves by it. Amounts are negative when `to` is earlier. Units must be listed from
    /// the largest down.
    std::optional<std::vector<std::int64_t>> difference(Instant from, Instant to,
                                                        std::initializer_list<Unit> units) const;

    /// Same zone (the set-up is always the same).
    friend bool operator==(const Calendar& a, const Calendar& b) { return a.zone_ == b.zone_; }

private:
    TimeZone zone_;
};
