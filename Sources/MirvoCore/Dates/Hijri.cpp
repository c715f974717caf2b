/*
 * Converts between local days and Umm al-Qura dates, and builds texts and a list of coming
 * occasions from the result. ICU is asked once for the first day of each month; after that `date`
 * searches this table and `gregorian` indexes it, so each undoes the other. Both refuse days
 * outside 1950 to 2070, and if ICU cannot supply the calendar the table stays empty and neither
 * gives a result. `upcoming` takes the current Hijri year from `date` and places each occasion
 * with `gregorian`. The table does not change once built, while the language of the names follows
 * `CalendarKit::arabicNames` at each call.
 */
#include "MirvoCore/Dates/Hijri.h"

#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Dates/Civil.h"
#include "MirvoCore/Dates/DateText.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <memory>

namespace Hijri {

namespace {

// Both name tables are read with the month number less one, so they must keep the same order.
constexpr std::array<std::string_view, 12> englishMonths{
    "Muharram", "Safar",  "Rabi al-Awwal", "Rabi al-Thani", "Jumada al-Ula", "Jumada al-Akhirah",
    "Rajab",    "Shaban", "Ramadan",       "Shawwal",       "Dhu al-Qadah",  "Dhu al-Hijjah"};
constexpr std::array<std::string_view, 12> arabicMonths{
    "محرم", "صفر",   "ربيع الأول", "ربيع الآخر", "جمادى الأولى", "جمادى الآخرة",
    "رجب",  "شعبان", "رمضان",      "شوال",       "ذو القعدة",    "ذو الحجة"};

constexpr std::string_view englishEra = "AH";
constexpr std::string_view arabicEra = "\u0647\u0640"; // heh and the elongation mark

// An occasion is fixed by its Hijri month and day; its Gregorian date is worked out anew for each
// year.
struct OccasionDay {
    std::string_view name;
    int month;
    int day;
};
constexpr std::array<OccasionDay, 6> occasions{{{"Islamic New Year", 1, 1},
                                                {"Prophet's Birthday", 3, 12},
                                                {"Ramadan begins", 9, 1},
                                                {"Eid al-Fitr", 10, 1},
                                                {"Arafat Day", 12, 9},
                                                {"Eid al-Adha", 12, 10}}};

// 1 January 1950 falls in 1369 AH and 31 December 2070 in 1494 AH; the table reaches a little beyond
// both, so that every covered day lies in a month whose start and length it knows.
constexpr int firstYear = 1368;
// These two years also limit what `gregorian` accepts, and `firstYear` is the base for turning a
// table index into a year and back.
constexpr int lastYear = 1495;
// Taken off ICU's Julian day numbers to give days since 1970, the count that `Civil` uses.
constexpr int julianDayOf1970 = 2440588;

// The first day of each Hijri month from Muharram of `firstYear`, as days since 1970, and one more entry
// for the end of the last month.
struct MonthStarts {
    std::vector<std::int64_t> days;
};

// The table is complete or empty. A partly filled one is not returned, because every lookup relies
// on a month's position in it.
MonthStarts readMonthStarts() {
    UErrorCode status = U_ZERO_ERROR;
    // ICU's calendar takes ownership of the zone it is given, while the GMT zone belongs to ICU,
    // so a clone is passed.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("en_US_POSIX@calendar=islamic-umalqura"), status));
    // The type is tested as well as the status, so that a calendar of another kind cannot fill the
    // table with wrong month starts.
    if (U_FAILURE(status) || !calendar || std::string_view(calendar->getType()) != "islamic-umalqura") {
        return {};
    }
    MonthStarts table;
    for (int year = firstYear; year <= lastYear + 1; ++year) {
        // The year after the last adds only its first month, which marks where the last real month
        // ends. That makes 128 × 12 + 1 = 1537 entries.
        for (int month = 0; month < 12 && (year <= lastYear || month == 0); ++month) {
            // Removes the fields left from the turn before, so each date is formed from the four
            // values set here alone.
            calendar->clear();
            calendar->set(UCAL_EXTENDED_YEAR, year);
            calendar->set(UCAL_MONTH, month);
            calendar->set(UCAL_DATE, 1);
            calendar->set(UCAL_HOUR_OF_DAY, 12);
            // ICU works out the date on this call, so an error in the fields set above shows up in
            // `status` only now.
            const std::int32_t julianDay = calendar->get(UCAL_JULIAN_DAY, status);
            if (U_FAILURE(status)) {
                return {};
            }
            table.days.push_back(std::int64_t{julianDay} - julianDayOf1970);
        }
    }
    return table;
}

// Read once, on first use; a static's initialisation is thread-safe.
const std::vector<std::int64_t>& monthStarts() {
    // An empty table is kept just as a full one is: a failed read is not tried again while the
    // program runs.
    static const MonthStarts table = readMonthStarts();
    return table.days;
}

// The day is the one in the given calendar's zone, so one instant can give different Hijri dates
// in two zones.
std::optional<std::int64_t> localDay(Instant instant, const Calendar& calendar) {
    const auto fields = calendar.fields(instant);
    if (!fields) {
        return std::nullopt;
    }
    return fields->dayNumber;
}

// 1 January 1950 to 31 December 2070, the days given as days since 1970.
bool isCovered(std::int64_t day) {
    return day >= Civil::dayNumber(1950, 1, 1) && day <= Civil::dayNumber(2070, 12, 31);
}

std::string text(const HDate& date, const std::array<std::string_view, 12>& months, std::string_view era) {
    std::string result = DateText::padded(date.day, 1);
    result += ' ';
    // A month outside 1 to 12 gets no name, and the day and year are still written.
    if (date.month >= 1 && date.month <= 12) {
        result += months[static_cast<std::size_t>(date.month - 1)];
    }
    result += ' ';
    result += DateText::padded(date.year, 1);
    result += ' ';
    result += era;
    return result;
}

void combine(std::size_t& seed, std::size_t value) {
    // The shifts of the old seed make the order of the values count, so swapping day and month
    // will normally give another hash.
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

std::size_t HDate::hash() const {
    std::size_t seed = std::hash<int>{}(day);
    combine(seed, std::hash<int>{}(month));
    combine(seed, std::hash<int>{}(year));
    return seed;
}

// The year keeps two occurrences of one occasion apart, as in "Eid al-Fitr-1446".
std::string Occasion::id() const {
    return name + "-" + DateText::padded(hijri.year, 1);
}

std::size_t Occasion::hash() const {
    std::size_t seed = std::hash<std::string>{}(name);
    combine(seed, std::hash<double>{}(date));
    combine(seed, hijri.hash());
    combine(seed, std::hash<std::int64_t>{}(daysAway));
    return seed;
}

const std::array<std::string_view, 12>& monthsEnglish() {
    return englishMonths;
}

const std::array<std::string_view, 12>& monthsArabic() {
    return arabicMonths;
}

// Lets a caller build the table ahead of time, so that the first conversion does not have to wait
// for ICU.
void prepare() {
    (void)monthStarts();
}

// Tests the range of days alone and does not read the table.
bool covers(Instant instant, const Calendar& calendar) {
    const auto day = localDay(instant, calendar);
    return day && isCovered(*day);
}

std::optional<HDate> date(Instant instant, const Calendar& calendar) {
    const auto day = localDay(instant, calendar);
    const auto& starts = monthStarts();
    // The size is tested before the ends are read, because `front` and `back` are undefined on an
    // empty vector. The last entry is an end and not a month, so a day equal to it is refused.
    if (!day || !isCovered(*day) || starts.size() < 2 || *day < starts.front() || *day >= starts.back()) {
        return std::nullopt;
    }
    // The search finds the first month that starts after the day, and the one before it holds the
    // day. A day equal to a month's start belongs to that month, and the test above keeps the
    // index from going below 0.
    const auto index =
        static_cast<int>(std::upper_bound(starts.begin(), starts.end(), *day) - starts.begin()) - 1;
    // Index 944 gives month 944 % 12 + 1 = 9 and year 1368 + 78 = 1446; the first day of the month
    // has offset 0 and becomes day 1.
    return HDate{static_cast<int>(*day - starts[static_cast<std::size_t>(index)]) + 1, index % 12 + 1,
                 firstYear + index / 12};
}

std::optional<Instant> gregorian(std::int64_t day, std::int64_t month, std::int64_t year,
                                 const Calendar& calendar) {
    // The year is checked before the index is formed, since one below `firstYear` would turn
    // negative and wrap to a huge unsigned number.
    if (day < 1 || day > 30 || month < 1 || month > 12 || year < firstYear || year > lastYear) {
        return std::nullopt;
    }
    const auto& starts = monthStarts();
    // The reverse of the step in `date`: month 9 of 1446 gives 78 × 12 + 8 = 944.
    const auto index = static_cast<std::size_t>((year - firstYear) * 12 + (month - 1));
    // The next entry is needed for the month's length, so the index must have one after it. An
    // empty table is also caught here.
    if (index + 1 >= starts.size() || day > starts[index + 1] - starts[index]) {
        return std::nullopt; // day 30 of a month of 29 days
    }
    const std::int64_t dayNumber = starts[index] + day - 1;
    // The table's outer months reach past the covered range, so a date can be in the table and
    // still be refused.
    if (!isCovered(dayNumber)) {
        return std::nullopt;
    }
    // Built at noon and taken to its start, so that a day whose midnight a clock change skips still gives
    // its first moment.
    const Civil::Date civil = Civil::date(dayNumber);
    const auto noon = calendar.date(civil.year, civil.month, civil.day, 12);
    return noon ? calendar.startOfDay(*noon) : std::nullopt;
}

std::string english(const HDate& date) {
    // With the switch on, this returns the Arabic form despite its name.
    if (CalendarKit::arabicNames) {
        return arabic(date);
    }
    return text(date, englishMonths, englishEra);
}

std::string arabic(const HDate& date) {
    return text(date, arabicMonths, arabicEra);
}

std::string monthName(int month) {
    if (month < 1 || month > 12) {
        return {};
    }
    return std::string(
        (CalendarKit::arabicNames ? arabicMonths : englishMonths)[static_cast<std::size_t>(month - 1)]);
}

// A part shared by both ends is written once: "Ramadan 1446 AH", "Shaban – Ramadan 1446 AH", or
// "Dhu al-Hijjah 1446 – Muharram 1447 AH". The ends appear in the order given, and one outside the
// covered range means no text at all.
std::optional<std::string> span(Instant from, Instant to, const Calendar& calendar) {
    const auto a = date(from, calendar);
    const auto b = date(to, calendar);
    if (!a || !b) {
        return std::nullopt;
    }
    const std::string era(CalendarKit::arabicNames ? arabicEra : englishEra);
    const std::string yearA = DateText::padded(a->year, 1);
    const std::string yearB = DateText::padded(b->year, 1);
    if (a->year == b->year && a->month == b->month) {
        return monthName(a->month) + " " + yearA + " " + era;
    }
    if (a->year == b->year) {
        return monthName(a->month) + " \u2013 " + monthName(b->month) + " " + yearB + " " + era;
    }
    return monthName(a->month) + " " + yearA + " \u2013 " + monthName(b->month) + " " + yearB + " " + era;
}

std::vector<Occasion> upcoming(Instant from, const Calendar& calendar) {
    // Compared from the start of the day, so that an occasion falling today is still listed, 0
    // days away.
    const Instant today = CalendarKit::startOfDay(from, calendar);
    const auto now = date(today, calendar);
    if (!now) {
        return {};
    }
    std::vector<Occasion> list;
    for (const OccasionDay& occasion : occasions) {
        // An occasion already past this Hijri year is taken from the next, and the `break` keeps
        // it to one entry. Near the end of the covered range neither year may give a date, and the
        // occasion is left out.
        for (const int year : {now->year, now->year + 1}) {
            const auto day = gregorian(occasion.day, occasion.month, year, calendar);
            if (day && *day >= today) {
                list.push_back(Occasion{std::string(occasion.name), *day,
                                        HDate{occasion.day, occasion.month, year},
                                        CalendarKit::dayCount(today, *day, calendar)});
                break;
            }
        }
    }
    // The occasions are stored in the order of the Hijri year, but those moved to next year come
    // later. In month 11, Arafat Day comes before the Islamic New Year.
    std::stable_sort(list.begin(), list.end(),
                     [](const Occasion& a, const Occasion& b) { return a.date < b.date; });
    return list;
}

std::vector<ResultRow> rows(Instant instant, const Calendar& calendar) {
    using Weight = ResultRow::Weight;
    const auto hijri = date(instant, calendar);
    if (!hijri) {
        return {
            ResultRow("Hijri date", "Outside the Umm al-Qura table", "Covers 1950 to 2070", Weight::detail)};
    }
    // The note holds the other language: `english` follows the switch, so the English form is built here.
    std::string other = CalendarKit::arabicNames ? text(*hijri, englishMonths, englishEra) : arabic(*hijri);
    std::vector<ResultRow> rows;
    rows.emplace_back("Hijri date", english(*hijri), std::move(other), Weight::primary);
    for (const Occasion& occasion : upcoming(instant, calendar)) {
        // `upcoming` drops past dates, so the count is 0 or more and needs no wording for days
        // gone by.
        std::string when = occasion.daysAway == 0 ? "on this date"
                           : occasion.daysAway == 1
                               ? "in 1 day"
                               : "in " + DateText::padded(occasion.daysAway, 1) + " days";
        rows.emplace_back(occasion.name + " " + DateText::padded(occasion.hijri.year, 1),
                          CalendarKit::longDate(occasion.date, calendar),
                          when + " · expected: the moon sighting can move it a day", Weight::detail);
    }
    return rows;
}

} // namespace Hijri
