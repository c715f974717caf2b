#pragma once

// The application calendar and what every date feature builds on:
//
// - `Calendar`: a Gregorian calendar in a time zone, set up the one way the whole system uses
//   (weeks from Monday, at least four days in the first week, the POSIX locale, proleptic: no switch
//   to the Julian calendar before 15 October 1582). It reads the local fields of a moment, builds a
//   moment from local fields, finds the start of a day, moves by calendar units and measures
//   differences. Every operation that cannot be carried out gives no value, never a wrapped or
//   clamped date.
// - `CalendarKit`: day keys and their parsing, validated date building, day counts, month lengths,
//   the English and Arabic weekday and month names, the date and clock texts, and the process-wide
//   switch `arabicNames`.
// - `WeekendRule` with its six presets, and `Holiday`.

#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Dates/Zones.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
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

/// The weekdays (1 = Sunday … 7 = Saturday) that are weekend days.
struct WeekendRule {
    std::set<int> days;

    WeekendRule() = default;
    explicit WeekendRule(std::set<int> weekdays) : days(std::move(weekdays)) {}

    /// Whether the weekday number is a weekend day; false for any number outside the set, 0 and 8 too.
    bool isWeekend(std::int64_t weekday) const;
    /// "Sun + Sat", "Fri", "No weekend"; in Arabic "أحد وسبت", "جمعة", "بلا عطلة". Numbers that name no
    /// weekday are left out.
    std::string summary() const;

    static const WeekendRule& satSun();
    static const WeekendRule& friSat();
    static const WeekendRule& friSun();
    static const WeekendRule& friOnly();
    static const WeekendRule& sunOnly();
    static const WeekendRule& none();

    struct Preset;
    /// "sat-sun", "fri-sat", "fri-sun", "fri", "sun", "none", in the order the settings offer them.
    static const std::vector<Preset>& presets();

    /// {"days":[…]}.
    std::string toJson() const;
    /// Needs the key "days" with an array of integers; repeated numbers collapse.
    static std::optional<WeekendRule> fromJson(std::string_view json);

    friend bool operator==(const WeekendRule&, const WeekendRule&) = default;
    std::size_t hash() const;
};

/// A named rule the settings offer.
struct WeekendRule::Preset {
    std::string id; // kept by the application as its setting
    std::string name;
    WeekendRule rule;
    friend bool operator==(const Preset&, const Preset&) = default;
    std::size_t hash() const;
};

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

template <> struct std::hash<WeekendRule> {
    std::size_t operator()(const WeekendRule& rule) const noexcept { return rule.hash(); }
};
template <> struct std::hash<WeekendRule::Preset> {
    std::size_t operator()(const WeekendRule::Preset& preset) const noexcept { return preset.hash(); }
};
template <> struct std::hash<Holiday> {
    std::size_t operator()(const Holiday& holiday) const noexcept { return holiday.hash(); }
};
