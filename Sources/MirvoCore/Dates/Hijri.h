#pragma once

// Dates of the Islamic Umm al-Qura calendar (the official calendar of Saudi Arabia) for the Gregorian
// days from 1 January 1950 to 31 December 2070: conversion both ways, the English and Arabic Hijri date
// texts, the month range of a Gregorian period and the six yearly occasions ahead of a day.
//
// The month starts come from ICU's "islamic-umalqura" calendar, read once into a table when first
// needed. A Hijri day runs from local midnight to local midnight, like the Gregorian day it is matched
// with, so the time zone of the calendar passed in decides only which day an instant falls on.
// Outside the covered days every conversion gives no value.

#include "MirvoCore/Dates/Calendar.h"
#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hijri {

struct HDate {
    int day = 1;   // 1 … 30
    int month = 1; // 1 = Muharram … 12 = Dhu al-Hijjah
    int year = 1;  // anno Hegirae

    friend bool operator==(const HDate&, const HDate&) = default;
    std::size_t hash() const;
};

/// The next date of one of the yearly occasions.
struct Occasion {
    std::string name; // English, from the occasions table
    Instant date = 0; // start of its Gregorian day
    HDate hijri;
    std::int64_t daysAway = 0; // calendar days from the reference day; 0 on the day itself

    /// "Eid al-Fitr-1448".
    std::string id() const;

    friend bool operator==(const Occasion&, const Occasion&) = default;
    std::size_t hash() const;
};

/// Twelve names each, Muharram first (no empty entry before it).
const std::array<std::string_view, 12>& monthsEnglish();
const std::array<std::string_view, 12>& monthsArabic();

/// Reads the month starts from ICU now, on the calling thread (any thread), if they are not read yet:
/// some tens of milliseconds that the first conversion then does not wait for.
void prepare();

/// Whether the instant's day lies from 1 January 1950 to 31 December 2070 in the calendar.
bool covers(Instant instant, const Calendar& calendar);
/// The Hijri date of the instant's day. (`date(of:calendar:)`.)
std::optional<HDate> date(Instant instant, const Calendar& calendar);
/// The start of the Gregorian day of a Hijri date; none for a day outside 1 … 30, a month outside
/// 1 … 12, a day the month does not have, and a day outside the covered range.
std::optional<Instant> gregorian(std::int64_t day, std::int64_t month, std::int64_t year,
                                 const Calendar& calendar);

/// "1 Ramadan 1447 AH"; the Arabic text when the name switch is set.
std::string english(const HDate& date);
/// "1 رمضان 1447 هـ", with Western digits.
std::string arabic(const HDate& date);
/// The month's name in the current name language; empty for a month outside 1 … 12.
std::string monthName(int month);

/// The Hijri months of a Gregorian period: "Ramadan 1447 AH", "Ramadan – Shawwal 1447 AH",
/// "Dhu al-Hijjah 1447 – Muharram 1448 AH". None when either end lies outside the covered range.
std::optional<std::string> span(Instant from, Instant to, const Calendar& calendar);

/// The next date of each occasion, on or after the instant's day, earliest first. Occasions whose next
/// date lies beyond the covered range are left out.
std::vector<Occasion> upcoming(Instant from, const Calendar& calendar);

/// The Hijri date of the day with its upcoming occasions, or one row saying the day is not covered.
std::vector<ResultRow> rows(Instant instant, const Calendar& calendar);

} // namespace Hijri

template <> struct std::hash<Hijri::HDate> {
    std::size_t operator()(const Hijri::HDate& date) const noexcept { return date.hash(); }
};
template <> struct std::hash<Hijri::Occasion> {
    std::size_t operator()(const Hijri::Occasion& occasion) const noexcept { return occasion.hash(); }
};
