/*
 * Converts between instants and what people read or type: day keys, weekday and month names, date
 * and clock texts. Moments are broken into parts by the calendar that the caller passes in, which
 * may fail to place them; the functions then fall back to fixed values or an absent result instead
 * of failing. Parsing and validated building go the other way and return an optional. The name
 * tables are picked through `arabicNames` at the moment of the call, so the same instant can give
 * a text in either language.
 */
#include "MirvoCore/Dates/CalendarKit.h"

#include "MirvoCore/Dates/Civil.h"
#include "MirvoCore/Dates/DateText.h"

#include <charconv>
#include <vector>

namespace CalendarKit {

namespace {

// The empty first entry lets the calendar's numbers, which start at 1, index the table without
// subtracting.
constexpr std::array<std::string_view, 8> weekdayShortEnglish{"",    "Sun", "Mon", "Tue",
                                                              "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 8> weekdayShortArabic{"",       "أحد",  "اثنين", "ثلاثاء",
                                                             "أربعاء", "خميس", "جمعة",  "سبت"};
constexpr std::array<std::string_view, 8> weekdayLongEnglish{"",          "Sunday",   "Monday", "Tuesday",
                                                             "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 8> weekdayLongArabic{"",         "الأحد",  "الاثنين", "الثلاثاء",
                                                            "الأربعاء", "الخميس", "الجمعة",  "السبت"};
constexpr std::array<std::string_view, 13> monthLongEnglish{
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};
constexpr std::array<std::string_view, 13> monthShortEnglish{"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 13> monthArabic{"",       "يناير",  "فبراير", "مارس",  "أبريل",
                                                       "مايو",   "يونيو",  "يوليو",  "أغسطس", "سبتمبر",
                                                       "أكتوبر", "نوفمبر", "ديسمبر"};

// What the texts read of a moment; the fall-backs stand for components the calendar cannot give.
Calendar::Fields textFields(Instant instant, const Calendar& calendar) {
    if (auto f = calendar.fields(instant)) {
        return *f;
    }
    // With these values `fullDate` writes "Sun, 00 Jan 0000": the names stay readable while day
    // and year 0 show that there was no date.
    Calendar::Fields missing;
    missing.year = 0;
    missing.day = 0;
    missing.weekday = 1;
    missing.month = 1;
    return missing;
}

// An index outside the table gives an empty view, so a text loses a name instead of reading past
// the array.
std::string_view entry(const auto& table, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < table.size()
               ? table[static_cast<std::size_t>(index)]
               : std::string_view{};
}

// Accepts "7", "+7" and "007", all as 7; refuses "", "+", "++7", "-7" and "7a".
std::optional<std::int64_t> wholeNumber(std::string_view piece) {
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
    }
    if (piece.empty()) {
        return std::nullopt;
    }
    // `from_chars` takes a leading minus by itself, so the digits are checked first.
    for (const char ch : piece) {
        if (ch < '0' || ch > '9') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // Digits alone can still overflow 64 bits; such a number is reported as an error here and
    // counts as no number.
    if (error != std::errc{} || end != piece.data() + piece.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

Calendar calendar(const TimeZone& zone) {
    return Calendar(zone);
}

Instant startOfDay(Instant instant, const Calendar& calendar) {
    return calendar.startOfDay(instant).value_or(instant);
}

std::string dayKey(Instant instant, const Calendar& calendar) {
    const auto f = calendar.fields(instant);
    const Calendar::Fields zero{0, 0, 0};
    // The reference points into the local `f` or `zero`, both of which live until the text is
    // built.
    const Calendar::Fields& use = f ? *f : zero;
    return DateText::padded(use.year, 4) + "-" + DateText::padded(use.month, 2) + "-" +
           DateText::padded(use.day, 2);
}

// Splits first and converts afterwards: "2026-03-05" gives the pieces "2026", "03" and "05". As
// the dash is purely a separator, a negative year cannot be written: "-5-3-1" reads as year 5.
std::optional<Instant> date(std::string_view dayKey, const Calendar& calendar) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= dayKey.size()) {
        const std::size_t dash = dayKey.find('-', start);
        const std::size_t end = dash == std::string_view::npos ? dayKey.size() : dash;
        if (end > start) {
            pieces.push_back(dayKey.substr(start, end - start));
        }
        // Without this exit `npos + 1` would wrap to 0 and the split would start again from the
        // beginning.
        if (dash == std::string_view::npos) {
            break;
        }
        start = dash + 1;
    }
    if (pieces.size() != 3) {
        return std::nullopt;
    }
    const auto year = wholeNumber(pieces[0]);
    const auto month = wholeNumber(pieces[1]);
    const auto day = wholeNumber(pieces[2]);
    if (!year || !month || !day) {
        return std::nullopt;
    }
    // Built at noon and then taken to its start, so that a day whose midnight a clock change skips
    // still gives its first moment.
    const auto noon = calendar.date(*year, *month, *day, 12, 0, 0);
    if (!noon) {
        return std::nullopt;
    }
    return calendar.startOfDay(*noon);
}

std::int64_t dayCount(Instant from, Instant to, const Calendar& calendar) {
    const auto a = calendar.fields(from);
    const auto b = calendar.fields(to);
    if (!a || !b) {
        return 0;
    }
    // Subtracts day numbers, not elapsed seconds, so a day of 23 or 25 hours still counts as one,
    // and 23:59 to 00:01 the next morning is 1.
    return b->dayNumber - a->dayNumber;
}

std::optional<Instant> makeDate(std::int64_t day, std::int64_t month, std::int64_t year, std::int64_t hour,
                                std::int64_t minute, std::int64_t second, const Calendar& calendar) {
    // The range checks come before the calendar sees the numbers, because it would carry them
    // over: 29 February 2026 is refused here, as that month has 28 days, and does not become 1
    // March.
    if (year == 0 || day < 1 || month < 1 || month > 12 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || day > daysInMonth(month, year)) {
        return std::nullopt;
    }
    const auto moment = calendar.date(year, month, day, hour, minute, second);
    if (!moment) {
        return std::nullopt;
    }
    // Reads the built moment back to learn whether the calendar kept the asked day. Noon is also
    // used when the moment cannot be read back.
    const auto f = calendar.fields(*moment);
    if (f && f->year == year && f->month == month && f->day == day) {
        return moment;
    }
    return calendar.date(year, month, day, 12, 0, 0);
}

int daysInMonth(std::int64_t month, std::int64_t year) {
    // The range is tested before the cast to `int`, since a large 64-bit month could narrow to a
    // valid one: 4294967297 would become 1.
    if (month < 1 || month > 12) {
        return 0;
    }
    return Civil::daysInMonth(static_cast<int>(month), year);
}

bool isLeapYear(std::int64_t year) {
    return Civil::isLeapYear(year);
}

// The switch is read at each call, but the returned reference stays with its table: a caller that
// keeps it does not follow a later change of language.
const std::array<std::string_view, 8>& weekdayShort() {
    return arabicNames ? weekdayShortArabic : weekdayShortEnglish;
}
const std::array<std::string_view, 8>& weekdayLong() {
    return arabicNames ? weekdayLongArabic : weekdayLongEnglish;
}
const std::array<std::string_view, 13>& monthLong() {
    return arabicNames ? monthArabic : monthLongEnglish;
}
const std::array<std::string_view, 13>& monthShort() {
    return arabicNames ? monthArabic : monthShortEnglish;
}

int weekday(Instant instant, const Calendar& calendar) {
    const auto f = calendar.fields(instant);
    // The fall-back is Sunday, the same as in `textFields`, so names and date texts agree for a
    // moment without fields.
    return f ? f->weekday : 1;
}

std::string_view shortWeekday(Instant instant, const Calendar& calendar) {
    return entry(weekdayShort(), weekday(instant, calendar));
}

std::string_view longWeekday(Instant instant, const Calendar& calendar) {
    return entry(weekdayLong(), weekday(instant, calendar));
}

// The fields are read once, the language switch separately for the weekday, the comma and the
// month. Changing the switch during the call could mix both languages in one text.
std::string fullDate(Instant instant, const Calendar& calendar) {
    const Calendar::Fields f = textFields(instant, calendar);
    std::string text(entry(weekdayShort(), f.weekday));
    text += arabicNames ? "، " : ", ";
    text += DateText::padded(f.day, 2);
    text += ' ';
    text += entry(monthShort(), f.month);
    text += ' ';
    text += DateText::padded(f.year, 4);
    return text;
}

std::string longDate(Instant instant, const Calendar& calendar) {
    const Calendar::Fields f = textFields(instant, calendar);
    std::string text(entry(weekdayLong(), f.weekday));
    text += arabicNames ? "، " : ", ";
    // Width 1 adds no leading zero, so the fifth is "5" here and "05" in `fullDate`; the year is
    // likewise left unfilled.
    text += DateText::padded(f.day, 1);
    text += ' ';
    text += entry(monthLong(), f.month);
    text += ' ';
    text += DateText::padded(f.year, 1);
    return text;
}

// A moment without fields shows as midnight, "00:00" or "00:00:00", and cannot be told from a real
// midnight by the text.
std::string clock(Instant instant, const Calendar& calendar, bool seconds) {
    const auto f = calendar.fields(instant);
    const int hour = f ? f->hour : 0;
    const int minute = f ? f->minute : 0;
    const int second = f ? f->second : 0;
    return seconds ? DateText::clock24(hour, minute, second)
                   : DateText::padded(hour, 2) + ":" + DateText::padded(minute, 2);
}

std::string clock12(Instant instant, const Calendar& calendar) {
    const auto f = calendar.fields(instant);
    return f ? DateText::clock12(f->hour, f->minute, f->second) : DateText::clock12(0, 0, 0);
}

std::string fullDateTime(Instant instant, const Calendar& calendar) {
    return fullDate(instant, calendar) + " · " + clock(instant, calendar, true);
}

} // namespace CalendarKit
