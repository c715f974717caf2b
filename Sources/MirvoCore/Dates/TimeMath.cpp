/*
 * Does the time page's arithmetic in whole seconds and words the results as texts and rows.
 * Duration texts split an unsigned magnitude and put the sign in front, so the hour, minute and
 * second parts never carry one. `convert` and `duration` work out their values once and store them
 * in a result struct, from which `rows` builds the display. `duration` also makes the overflow
 * checks on which the later, unchecked subtraction in `overtimeSeconds` relies.
 */
#include "MirvoCore/Dates/TimeMath.h"

#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Dates/DateText.h"
#include "MirvoCore/Numbers/Numeric.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace {

constexpr std::string_view minusSign = "\u2212";

// The magnitude in unsigned arithmetic, so that the most negative count has one too.
std::uint64_t magnitude(std::int64_t value) {
    // Unsigned subtraction wraps: −90 converts to 2^64 − 90, and 0 minus that is 90. Negating the
    // most negative value as a signed number would overflow.
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

std::string digits(std::uint64_t value, int width) {
    // Every value reaching here is below 2^63 except the whole-hour count of the most negative
    // second count, which still fits once divided.
    return DateText::padded(static_cast<std::int64_t>(value), width);
}

// Hours take all the whole hours and are not reduced to days. 7325 gives 7325 / 3600 = 2, then 125
// / 60 = 2, then 7325 % 60 = 5: "2h 02m 05s".
std::string hmsOfMagnitude(std::uint64_t s) {
    return digits(s / 3600, 1) + "h " + digits(s % 3600 / 60, 2) + "m " + digits(s % 60, 2) + "s";
}

} // namespace

// MARK: - TimeOfDay

std::optional<TimeOfDay> TimeOfDay::fromHour12(std::int64_t hour12, std::int64_t minute, std::int64_t second,
                                               bool isPM) {
    // Checked while still 64 bits wide, so the casts to `int` below cannot lose anything.
    if (hour12 < 1 || hour12 > 12 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    // 12 becomes 0 before the afternoon's 12 is added: 12 AM is 0, 12 PM is 0 + 12 = 12 and 3 PM
    // is 15.
    const int hour = static_cast<int>(hour12 == 12 ? 0 : hour12) + (isPM ? 12 : 0);
    return TimeOfDay(hour, static_cast<int>(minute), static_cast<int>(second));
}

bool TimeOfDay::isValid() const {
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::int64_t TimeOfDay::secondsSinceMidnight() const {
    // Widened before multiplying because the fields may hold any `int`. Nothing wraps at a day:
    // 25:00:00 gives 90000.
    return std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
}

int TimeOfDay::hour12() const {
    return hour % 12 == 0 ? 12 : hour % 12;
}

std::string TimeOfDay::display24() const {
    return DateText::clock24(hour, minute, second);
}

std::string TimeOfDay::display12() const {
    return DateText::clock12(hour, minute, second);
}

std::string TimeOfDay::toJson() const {
    // The keys in this order: hour, minute, second (the writer sorts them, and so they are).
    nlohmann::json json = nlohmann::json::object();
    json["hour"] = hour;
    json["minute"] = minute;
    json["second"] = second;
    return json.dump();
}

std::optional<TimeOfDay> TimeOfDay::fromJson(std::string_view text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    int values[3] = {0, 0, 0};
    const char* keys[3] = {"hour", "minute", "second"};
    for (int i = 0; i < 3; ++i) {
        const auto it = json.find(keys[i]);
        // Also turns away fractions and numbers written as 7.0, which JSON parsing stores as
        // floating point.
        if (it == json.end() || !it->is_number_integer()) {
            return std::nullopt;
        }
        // Each number is compared in the type it is stored in. Read as signed,
        // 18446744073709551615 would turn into −1 and pass the range test.
        const bool fits =
            it->is_number_unsigned()
                ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : it->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                      it->get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) {
            return std::nullopt;
        }
        values[i] = it->get<int>();
    }
    return TimeOfDay(values[0], values[1], values[2]);
}

namespace TimeMath {

// MARK: - Duration texts

std::string hms(std::int64_t seconds) {
    // The sign comes from the whole value, since the hour part can be 0, as it is for −90.
    return std::string(seconds < 0 ? minusSign : "") + hmsOfMagnitude(magnitude(seconds));
}

std::string dhms(std::int64_t seconds) {
    const std::uint64_t s = magnitude(seconds);
    // Tests the magnitude, so negative spans get days too: −90000 leaves 3600 after one day and
    // gives "−1 day, 1h 00m 00s".
    if (s < 86400) {
        return hms(seconds);
    }
    const std::uint64_t days = s / 86400;
    return std::string(seconds < 0 ? minusSign : "") + Num::integer(static_cast<std::int64_t>(days)) +
           (days == 1 ? " day, " : " days, ") + hmsOfMagnitude(s % 86400);
}

std::string signedOffset(std::int64_t seconds) {
    const std::uint64_t s = magnitude(seconds);
    // Seconds are dropped from the magnitude, so the text is cut toward zero: −19830 gives
    // "−05:30".
    return std::string(seconds < 0 ? minusSign : "+") + digits(s / 3600, 2) + ":" + digits(s % 3600 / 60, 2);
}

// MARK: - Zone conversion

ZoneConversion convert(Instant instant, const TimeZone& from, const TimeZone& to) {
    const Calendar source = CalendarKit::calendar(from);
    const Calendar target = CalendarKit::calendar(to);
    int shift = 0;
    // Comparing the two local days is comparing their day keys, without the keys' text order
    // breaking down for years beyond four digits.
    const auto sourceDay = source.fields(instant);
    const auto targetDay = target.fields(instant);
    // If either calendar has no fields for the instant, the shift stays 0. Otherwise only the
    // direction of the difference is kept.
    if (sourceDay && targetDay && sourceDay->dayNumber != targetDay->dayNumber) {
        shift = targetDay->dayNumber > sourceDay->dayNumber ? 1 : -1;
    }
    // Both offsets are taken at the same instant, so daylight saving in force then counts. From
    // −18000 to 19800 the difference is 37800, shown as "+10:30".
    return ZoneConversion{instant,
                          from,
                          to,
                          CalendarKit::fullDateTime(instant, source),
                          CalendarKit::fullDateTime(instant, target),
                          std::int64_t{to.offsetSeconds(instant)} - from.offsetSeconds(instant),
                          shift};
}

std::vector<ResultRow> ZoneConversion::rows() const {
    using Weight = ResultRow::Weight;
    std::vector<ResultRow> list{
        ResultRow("In " + targetZone.identifier(), targetText, std::nullopt, Weight::headline),
        ResultRow("In " + sourceZone.identifier(), sourceText, std::nullopt, Weight::primary),
        ResultRow("Difference", signedOffset(offsetSeconds),
                  targetZone.identifier() + " relative to " + sourceZone.identifier(), Weight::primary),
    };
    if (dayShift != 0) {
        list.emplace_back("Calendar day", dayShift > 0 ? "Next day" : "Previous day", std::nullopt,
                          Weight::primary);
    }
    return list;
}

// MARK: - Shift lengths

Decimal ClockDuration::decimalHours() const {
    // 1000 seconds give 0.2778 hours. The value is for display; `pay` starts again from the
    // seconds.
    return (Decimal(netSeconds) / Decimal(3600)).rounded(4);
}

Decimal ClockDuration::totalMinutes() const {
    return (Decimal(netSeconds) / Decimal(60)).rounded(4);
}

std::optional<Decimal> ClockDuration::pay() const {
    if (!hourlyRate) {
        return std::nullopt;
    }
    // Multiplying first leaves one rounding at the end: 1200 seconds at 300 give 100.00, while
    // 0.3333 hours × 300 would give 99.99. A negative net gives a negative amount.
    return (Decimal(netSeconds) * *hourlyRate / Decimal(3600)).rounded(2);
}

std::optional<std::int64_t> ClockDuration::overtimeSeconds() const {
    if (!standardDaySeconds) {
        return std::nullopt;
    }
    // `duration` has made sure that this difference fits.
    return netSeconds - *standardDaySeconds;
}

std::vector<ResultRow> ClockDuration::rows() const {
    using Weight = ResultRow::Weight;
    using Tone = ResultRow::Tone;
    std::vector<ResultRow> list{
        ResultRow("Duration", hms(netSeconds), std::nullopt, Weight::headline),
        ResultRow("Decimal hours", Num::string(decimalHours(), 4), std::nullopt, Weight::headline),
        ResultRow("Total minutes", Num::string(totalMinutes(), 2), std::nullopt, Weight::primary),
        ResultRow("Total seconds", Num::integer(netSeconds), std::nullopt, Weight::primary),
        ResultRow("From → To", start.display12() + "  →  " + end.display12(),
                  start.display24() + " → " + end.display24(), Weight::primary),
    };
    if (crossesMidnight) {
        list.emplace_back("Crosses midnight", "Yes", "the end time falls on the next day", Weight::detail);
    }
    // Without a break, gross and net are equal and the two rows would only repeat the duration.
    if (breakSeconds > 0) {
        list.emplace_back("Gross before break", hms(grossSeconds), std::nullopt, Weight::detail);
        list.emplace_back("Break deducted", hms(breakSeconds), std::nullopt, Weight::detail);
    }
    if (const auto overtime = overtimeSeconds()) {
        // Meeting the standard day exactly counts as overtime of zero. The label carries the
        // direction, so the value is shown unsigned: 27000 net against 28800 is "Short of the
        // day", "0h 30m 00s".
        const bool over = *overtime >= 0;
        list.emplace_back(over ? "Overtime" : "Short of the day", hmsOfMagnitude(magnitude(*overtime)),
                          "against a " + hms(*standardDaySeconds) + " standard day", Weight::headline,
                          over ? Tone::up : Tone::down);
    }
    if (const auto amount = pay()) {
        list.emplace_back("Pay", Num::money(*amount, 2), "at " + Num::money(*hourlyRate, 2) + " per hour",
                          Weight::headline);
    }
    return list;
}

std::optional<ClockDuration> duration(const TimeOfDay& from, const TimeOfDay& to, std::int64_t breakMinutes,
                                      const std::optional<Decimal>& hourlyRate,
                                      const std::optional<Decimal>& standardDayHours) {
    ClockDuration result;
    result.start = from;
    result.end = to;
    const std::int64_t d = to.secondsSinceMidnight() - from.secondsSinceMidnight();
    result.crossesMidnight = d < 0;
    // An end before the start is read as the next day: 22:00 to 06:00 is 21600 − 79200 = −57600,
    // plus 86400 makes 28800, or 8 hours. Equal times give a length of 0, not a full day.
    result.grossSeconds = d < 0 ? d + 86400 : d;
    // For a break below 1 the multiplication is skipped and `breakSeconds` keeps its default of 0.
    // The builtin returns true when the product does not fit.
    if (breakMinutes >= 1 && __builtin_mul_overflow(breakMinutes, std::int64_t{60}, &result.breakSeconds)) {
        return std::nullopt;
    }
    if (__builtin_sub_overflow(result.grossSeconds, result.breakSeconds, &result.netSeconds)) {
        return std::nullopt;
    }
    result.hourlyRate = hourlyRate;
    if (standardDayHours) {
        // The one place where a decimal becomes a double: hours to whole seconds, halves away from zero.
        const double seconds = std::round(Num::toDouble(*standardDayHours) * 3600.0);
        // 2^63 is exactly representable; every double below it converts without overflow.
        if (!std::isfinite(seconds) || seconds >= 9223372036854775808.0 || seconds < -9223372036854775808.0) {
            return std::nullopt;
        }
        // The cast is defined only for values inside the 64-bit range, so it must stay behind the
        // test above. That test needs `isfinite` because NaN makes both comparisons false.
        const auto standard = static_cast<std::int64_t>(seconds);
        std::int64_t overtime = 0;
        // The difference itself is discarded; computing it here proves that `overtimeSeconds` can
        // subtract the same two fields without a check. Changing either field afterwards would
        // void that.
        if (__builtin_sub_overflow(result.netSeconds, standard, &overtime)) {
            return std::nullopt;
        }
        result.standardDaySeconds = standard;
    }
    return result;
}

} // namespace TimeMath
