/*
 * Converts moments to local fields and back through a shared, locked ICU calendar, and builds on
 * that the application's day keys, checked dates, display texts, weekend rules and holidays.
 * Calendar reports failure as an empty optional; the CalendarKit functions either pass that on or
 * replace it with a fixed fall-back, so that texts and counts always have a value. Weekend rules
 * hold weekday numbers with 1 for Sunday, the numbering Calendar gives, and holidays hold a day
 * key rather than a moment. The name tables are picked by the shared switch arabicNames at each
 * call, so texts follow its current value.
 */
#include "MirvoCore/Dates/CalendarConfig.h"

#include "MirvoCore/Dates/Civil.h"
#include "MirvoCore/Dates/DateText.h"
#include "MirvoCore/Dates/ZoneData.h"

#include <nlohmann/json.hpp>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr double msPerSecond = 1000.0;
// Kept well inside ICU's own range (about ±5.8 million years), so that ICU never clamps a result
// to its limits: anything ICU would clamp lies beyond these bounds and gives no value here.
constexpr std::int64_t yearLimit = 4'000'000;
constexpr double secondsLimit = 1.26e14; // about 3.99 million years either side of 1970
constexpr int julianDayOf1970 = 2440588;

// Comparing the absolute value gives the same limit on both sides of 1970. NaN and the infinities
// count as out of range.
bool inRange(Instant instant) {
    return std::isfinite(instant) && std::fabs(instant) <= secondsLimit;
}

bool fitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

// For a positive divisor the matching remainder, a - floorDiv(a, b) * b, lies in 0 … b - 1 even
// when a is negative. normalisedDate relies on this to get a month index of 0 … 11.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

} // namespace

// MARK: - Calendar

namespace {

std::unique_ptr<icu::Calendar> applicationCalendar(const icu::TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    // The clone is handed over to the ICU calendar, which deletes it; passing the zone's own
    // object would have it deleted twice.
    auto calendar =
        std::make_unique<icu::GregorianCalendar>(zone.clone(), icu::Locale("en_US_POSIX"), status);
    calendar->setFirstDayOfWeek(UCAL_MONDAY);
    calendar->setMinimalDaysInFirstWeek(4);
    // Purely proleptic: the switch from the Julian calendar moves to before the calendar's range.
    calendar->setGregorianChange(-DBL_MAX, status);
    // Besides letting time fields carry, leniency is what makes ICU honour the next-valid option
    // that startOfDay asks for.
    calendar->setLenient(true);
    // When clocks go back, a local time such as 02:30 can occur twice; the first occurrence is
    // taken.
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    // When clocks go forward from 02:00 to 03:00, 02:30 is read with the offset from before the
    // change and becomes 03:30.
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_LAST);
    return calendar;
}

// The zone's shared ICU calendar, held for one operation. Every operation sets the calendar's moment
// or fields afresh, so nothing carries over from one to the next.
class Locked {
public:
    // The calendar is made on first use and then kept in the zone's data for later operations. The
    // mutex is not recursive, so a second Locked for the same zone on the same thread would never
    // get past this point.
    explicit Locked(const TimeZone::Data& data) : lock_(data.calendarLock) {
        if (!data.calendar) {
            data.calendar = applicationCalendar(*data.zone);
        }
        calendar_ = data.calendar.get();
    }
    icu::Calendar& operator*() const { return *calendar_; }

private:
    std::unique_lock<std::mutex> lock_;
    icu::Calendar* calendar_ = nullptr;
};

std::optional<Calendar::Fields> readFields(icu::Calendar& c, Instant instant) {
    if (!inRange(instant)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    c.setTime(instant * msPerSecond, status);
    Calendar::Fields f;
    f.year = c.get(UCAL_EXTENDED_YEAR, status);
    // ICU counts months from 0, so January arrives as 0 and leaves as 1; build takes the 1 off
    // again.
    f.month = c.get(UCAL_MONTH, status) + 1;
    f.day = c.get(UCAL_DATE, status);
    f.hour = c.get(UCAL_HOUR_OF_DAY, status);
    f.minute = c.get(UCAL_MINUTE, status);
    f.second = c.get(UCAL_SECOND, status);
    f.weekday = c.get(UCAL_DAY_OF_WEEK, status);
    f.dayOfYear = c.get(UCAL_DAY_OF_YEAR, status);
    f.weekOfYear = c.get(UCAL_WEEK_OF_YEAR, status);
    // This can differ from the calendar year around New Year, so a week number must be paired with
    // this year and not with the plain one.
    f.yearForWeekOfYear = c.get(UCAL_YEAR_WOY, status);
    f.weekOfMonth = c.get(UCAL_WEEK_OF_MONTH, status);
    f.dayNumber = static_cast<std::int64_t>(c.get(UCAL_JULIAN_DAY, status)) - julianDayOf1970;
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return f;
}

} // namespace

std::optional<Calendar::Fields> Calendar::fields(Instant instant) const {
    const Locked c(*zone_.data_);
    return readFields(*c, instant);
}

namespace {

// Builds a moment from fields whose date part is already normalised; time fields may carry.
std::optional<Instant> build(icu::Calendar& c, const Civil::Date& date, std::int64_t hour,
                             std::int64_t minute, std::int64_t second, UCalendarWallTimeOption skipped) {
    // Checked before the casts below, which would otherwise wrap a large number into a
    // valid-looking time.
    if (!fitsInt32(hour) || !fitsInt32(minute) || !fitsInt32(second)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    c.clear();
    c.set(UCAL_EXTENDED_YEAR, static_cast<std::int32_t>(date.year));
    c.set(UCAL_MONTH, date.month - 1);
    c.set(UCAL_DATE, date.day);
    c.set(UCAL_HOUR_OF_DAY, static_cast<std::int32_t>(hour));
    c.set(UCAL_MINUTE, static_cast<std::int32_t>(minute));
    c.set(UCAL_SECOND, static_cast<std::int32_t>(second));
    c.set(UCAL_MILLISECOND, 0);
    const UCalendarWallTimeOption usual = c.getSkippedWallTimeOption();
    c.setSkippedWallTimeOption(skipped);
    const UDate ms = c.getTime(status);
    // The option is put back even when ICU has failed, because the next operation on this calendar
    // relies on the usual one.
    c.setSkippedWallTimeOption(usual);
    const Instant result = ms / msPerSecond;
    if (U_FAILURE(status) || !inRange(result)) {
        return std::nullopt;
    }
    return result;
}

// Carries an out-of-range month and day into the year and month; absent beyond the calendar's years.
std::optional<Civil::Date> normalisedDate(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Numbers this large cannot land within the calendar's years; refusing them first also keeps the
    // arithmetic below far from overflow.
    if (year > 3 * yearLimit || year < -3 * yearLimit || month > 36 * yearLimit || month < -36 * yearLimit ||
        day > 1200 * yearLimit || day < -1200 * yearLimit) {
        return std::nullopt;
    }
    const std::int64_t carried = year + floorDiv(month - 1, 12);
    // The month index after whole years are taken out, plus 1. Month -11 gives -12 - (-1 * 12) + 1
    // = 1, January of the year before.
    const int firstMonth = static_cast<int>(month - 1 - floorDiv(month - 1, 12) * 12) + 1;
    const Civil::Date date = Civil::date(Civil::dayNumber(carried, firstMonth, 1) + (day - 1));
    // Checked again after the carry, since a year inside the first bounds can still end outside
    // the limit. Passing also means that build can cast the year to 32 bits without loss.
    if (date.year > yearLimit || date.year < -yearLimit) {
        return std::nullopt;
    }
    return date;
}

UCalendarDateFields icuField(Calendar::Unit unit) {
    switch (unit) {
    case Calendar::Unit::year:
        return UCAL_EXTENDED_YEAR;
    case Calendar::Unit::month:
        return UCAL_MONTH;
    case Calendar::Unit::week:
        return UCAL_WEEK_OF_YEAR;
    case Calendar::Unit::day:
        return UCAL_DATE;
    case Calendar::Unit::hour:
        return UCAL_HOUR_OF_DAY;
    case Calendar::Unit::minute:
        return UCAL_MINUTE;
    case Calendar::Unit::second:
        return UCAL_SECOND;
    }
    return UCAL_SECOND;
}

// Units with a fixed length in seconds; no value tells adding and difference to leave the unit to
// ICU, because a day may last 23 or 25 hours and months vary.
std::optional<std::int64_t> elapsedSeconds(Calendar::Unit unit) {
    switch (unit) {
    case Calendar::Unit::hour:
        return 3600;
    case Calendar::Unit::minute:
        return 60;
    case Calendar::Unit::second:
        return 1;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<Instant> Calendar::date(std::int64_t year, std::int64_t month, std::int64_t day,
                                      std::int64_t hour, std::int64_t minute, std::int64_t second) const {
    const auto normalised = normalisedDate(year, month, day);
    if (!normalised) {
        return std::nullopt;
    }
    const Locked c(*zone_.data_);
    return build(*c, *normalised, hour, minute, second, UCAL_WALLTIME_LAST);
}

std::optional<Instant> Calendar::startOfDay(Instant instant) const {
    // One lock covers both reading the day and building its start. Calling fields here instead of
    // readFields would try to take the same lock again.
    const Locked c(*zone_.data_);
    const auto f = readFields(*c, instant);
    if (!f) {
        return std::nullopt;
    }
    return build(*c, Civil::Date{f->year, f->month, f->day}, 0, 0, 0, UCAL_WALLTIME_NEXT_VALID);
}

std::optional<Instant> Calendar::adding(Unit unit, std::int64_t amount, Instant instant) const {
    if (!inRange(instant)) {
        return std::nullopt;
    }
    if (const auto seconds = elapsedSeconds(unit)) {
        std::int64_t delta = 0;
        // Only the product can overflow the integer; the sum is formed in floating point and its
        // size is judged by inRange.
        if (__builtin_mul_overflow(amount, *seconds, &delta)) {
            return std::nullopt;
        }
        const Instant result = instant + static_cast<double>(delta);
        return inRange(result) ? std::optional(result) : std::nullopt;
    }
    // ICU adds 32-bit amounts and works out a month or year sum in 32 bits: an amount that could
    // overflow there is refused here, and is far beyond the calendar's years anyway.
    std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    if (unit == Unit::year) {
        limit = 3 * yearLimit;
    } else if (unit == Unit::month) {
        limit = 36 * yearLimit;
    } else if (unit == Unit::week) {
        limit = std::numeric_limits<std::int32_t>::max() / 7;
    }
    if (amount > limit || amount < -limit) {
        return std::nullopt;
    }
    // A single status runs through setting, moving and reading the calendar, so a failure in any
    // of these steps is seen at the check below.
    UErrorCode status = U_ZERO_ERROR;
    const Locked locked(*zone_.data_);
    icu::Calendar& c = *locked;
    c.setTime(instant * msPerSecond, status);
    if (unit == Unit::week) {
        c.add(UCAL_DATE, static_cast<std::int32_t>(amount * 7), status);
    } else {
        c.add(icuField(unit), static_cast<std::int32_t>(amount), status);
    }
    const Instant result = c.getTime(status) / msPerSecond;
    if (U_FAILURE(status) || !inRange(result)) {
        return std::nullopt;
    }
    return result;
}

std::optional<std::vector<std::int64_t>> Calendar::difference(Instant from, Instant to,
                                                              std::initializer_list<Unit> units) const {
    if (!inRange(from) || !inRange(to)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    const Locked locked(*zone_.data_);
    icu::Calendar& c = *locked;
    c.setTime(from * msPerSecond, status);
    const UDate target = to * msPerSecond;
    std::vector<std::int64_t> amounts;
    // The calendar itself carries the running moment from unit to unit, so the amounts depend on
    // the order of the units and come back in that same order.
    for (const Unit unit : units) {
        if (const auto seconds = elapsedSeconds(unit)) {
            const UDate now = c.getTime(status);
            const double unitMs = static_cast<double>(*seconds) * msPerSecond;
            const double n = std::trunc((target - now) / unitMs);
            // Moves the running moment by the units just counted, as fieldDifference does for
            // calendar units, so that a smaller unit sees only the rest.
            c.setTime(now + n * unitMs, status);
            amounts.push_back(static_cast<std::int64_t>(n));
        } else if (unit == Unit::week) {
            amounts.push_back(c.fieldDifference(target, UCAL_WEEK_OF_YEAR, status));
        } else {
            // ICU fails rather than overflow when the count exceeds 32 bits.
            amounts.push_back(c.fieldDifference(target, icuField(unit), status));
        }
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
    }
    return amounts;
}

// MARK: - CalendarKit

namespace CalendarKit {

namespace {

// Entry 0 is empty in these tables because weekdays and months count from 1, which lets a field
// serve as the index without a shift.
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
// Serves as both the long and the short month names in Arabic.
constexpr std::array<std::string_view, 13> monthArabic{"",       "يناير",  "فبراير", "مارس",  "أبريل",
                                                       "مايو",   "يونيو",  "يوليو",  "أغسطس", "سبتمبر",
                                                       "أكتوبر", "نوفمبر", "ديسمبر"};

// What the texts read of a moment; the fall-backs stand for components the calendar cannot give.
Calendar::Fields textFields(Instant instant, const Calendar& calendar) {
    if (auto f = calendar.fields(instant)) {
        return *f;
    }
    // Weekday and month keep a valid index so that the texts still find a name, while day and year
    // show as 0.
    Calendar::Fields missing;
    missing.year = 0;
    missing.day = 0;
    missing.weekday = 1;
    missing.month = 1;
    return missing;
}

// An index outside the table gives empty text instead of reading past its end. The views point to
// string literals, so they stay valid for the whole run.
std::string_view entry(const auto& table, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < table.size()
               ? table[static_cast<std::size_t>(index)]
               : std::string_view{};
}

// Reads digits with at most one leading plus, which from_chars would not accept itself. A minus, a
// space, a second plus or a number too large for 64 bits gives no value.
std::optional<std::int64_t> wholeNumber(std::string_view piece) {
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
    }
    if (piece.empty()) {
        return std::nullopt;
    }
    for (const char ch : piece) {
        if (ch < '0' || ch > '9') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc{} || end != piece.data() + piece.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

Calendar calendar(const TimeZone& zone) {
    return Calendar(zone);
}

// A moment outside the calendar's range comes back unchanged, so the caller cannot tell that case
// from a moment already at the start of its day.
Instant startOfDay(Instant instant, const Calendar& calendar) {
    return calendar.startOfDay(instant).value_or(instant);
}

std::string dayKey(Instant instant, const Calendar& calendar) {
    const auto f = calendar.fields(instant);
    // Year, month and day are all 0 when the moment has no fields, unlike textFields, which falls
    // back to month 1.
    const Calendar::Fields zero{0, 0, 0};
    const Calendar::Fields& use = f ? *f : zero;
    return DateText::padded(use.year, 4) + "-" + DateText::padded(use.month, 2) + "-" +
           DateText::padded(use.day, 2);
}

std::optional<Instant> date(std::string_view dayKey, const Calendar& calendar) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Empty pieces are dropped, so "2024--03-05-" still yields three. After a trailing dash start
    // equals the size, the search finds nothing more and the loop ends.
    while (start <= dayKey.size()) {
        const std::size_t dash = dayKey.find('-', start);
        const std::size_t end = dash == std::string_view::npos ? dayKey.size() : dash;
        if (end > start) {
            pieces.push_back(dayKey.substr(start, end - start));
        }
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

// Counts local midnights passed, not spans of 24 hours: from 23:00 to 01:00 the next morning is 1.
// The result is negative when the second moment lies on an earlier day, and 0 when either moment
// is out of range.
std::int64_t dayCount(Instant from, Instant to, const Calendar& calendar) {
    const auto a = calendar.fields(from);
    const auto b = calendar.fields(to);
    if (!a || !b) {
        return 0;
    }
    return b->dayNumber - a->dayNumber;
}

std::optional<Instant> makeDate(std::int64_t day, std::int64_t month, std::int64_t year, std::int64_t hour,
                                std::int64_t minute, std::int64_t second, const Calendar& calendar) {
    // Refuses what Calendar::date would carry, and year 0, which Calendar accepts. The month is
    // tested before the day, so daysInMonth gets a valid month here.
    if (year == 0 || day < 1 || month < 1 || month > 12 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || day > daysInMonth(month, year)) {
        return std::nullopt;
    }
    const auto moment = calendar.date(year, month, day, hour, minute, second);
    if (!moment) {
        return std::nullopt;
    }
    // A skipped local time moves later by the gap and can land on the next day: with clocks
    // jumping from 23:30 to 00:30, 23:45 becomes 00:45. Reading the fields back detects this, and
    // noon of the requested day is used instead.
    const auto f = calendar.fields(*moment);
    if (f && f->year == year && f->month == month && f->day == day) {
        return moment;
    }
    return calendar.date(year, month, day, 12, 0, 0);
}

int daysInMonth(std::int64_t month, std::int64_t year) {
    // With 0 days for an invalid month, no day number from 1 up can fit it.
    if (month < 1 || month > 12) {
        return 0;
    }
    return Civil::daysInMonth(static_cast<int>(month), year);
}

bool isLeapYear(std::int64_t year) {
    return Civil::isLeapYear(year);
}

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
    // A moment out of range counts as Sunday, so shortWeekday and longWeekday still return a name.
    return f ? f->weekday : 1;
}

std::string_view shortWeekday(Instant instant, const Calendar& calendar) {
    return entry(weekdayShort(), weekday(instant, calendar));
}

std::string_view longWeekday(Instant instant, const Calendar& calendar) {
    return entry(weekdayLong(), weekday(instant, calendar));
}

// Uses the short names and asks for widths of 2 and 4, where longDate uses the long names and a
// width of 1. The comma follows the language of the names.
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
    text += DateText::padded(f.day, 1);
    text += ' ';
    text += entry(monthLong(), f.month);
    text += ' ';
    text += DateText::padded(f.year, 1);
    return text;
}

std::string clock(Instant instant, const Calendar& calendar, bool seconds) {
    // A moment without fields reads as midnight here and in clock12.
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
    // The date and the clock each read the fields for themselves, so the zone's lock is taken
    // twice, one after the other.
    return fullDate(instant, calendar) + " · " + clock(instant, calendar, true);
}

} // namespace CalendarKit

// MARK: - Weekend rule and holidays

namespace {

// Mixes a value into the seed so that the order of calls matters: combining the same two values
// the other way round generally gives another result.
void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

std::size_t hashText(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

} // namespace

bool WeekendRule::isWeekend(std::int64_t weekday) const {
    // The range is tested before the cast, because 4294967297 would narrow to 1 and pass for
    // Sunday. Stored numbers outside 1 … 7 can never match.
    return weekday >= 1 && weekday <= 7 && days.count(static_cast<int>(weekday)) > 0;
}

std::string WeekendRule::summary() const {
    const bool arabic = CalendarKit::arabicNames;
    const auto& names = CalendarKit::weekdayShort();
    std::string text;
    for (const int day : days) { // a std::set runs in ascending order: Sunday first
        // Numbers outside 1 … 7, which fromJson lets in, have no name and are left out. A rule
        // holding only such numbers therefore reads as having no weekend.
        if (day < 1 || day > 7) {
            continue;
        }
        if (!text.empty()) {
            // The Arabic "and" is a letter joined to the next name: a space before it, none after.
            text += arabic ? " و" : " + ";
        }
        text += names[static_cast<std::size_t>(day)];
    }
    if (text.empty()) {
        return arabic ? "بلا عطلة" : "No weekend";
    }
    return text;
}

const WeekendRule& WeekendRule::satSun() {
    // Created on the first call, which the language makes thread-safe, and kept to the end of the
    // program, so the reference may be held. The same goes for the rules below. The set sorts the
    // days, so this one lists Sunday before Saturday.
    static const WeekendRule rule({7, 1});
    return rule;
}
const WeekendRule& WeekendRule::friSat() {
    static const WeekendRule rule({6, 7});
    return rule;
}
const WeekendRule& WeekendRule::friSun() {
    static const WeekendRule rule({6, 1});
    return rule;
}
const WeekendRule& WeekendRule::friOnly() {
    static const WeekendRule rule({6});
    return rule;
}
const WeekendRule& WeekendRule::sunOnly() {
    static const WeekendRule rule({1});
    return rule;
}
const WeekendRule& WeekendRule::none() {
    static const WeekendRule rule;
    return rule;
}

const std::vector<WeekendRule::Preset>& WeekendRule::presets() {
    // Built on first use through the functions above, so it does not depend on the order in which
    // global objects are initialised.
    static const std::vector<Preset> list{
        {"sat-sun", "Saturday & Sunday", satSun()}, {"fri-sat", "Friday & Saturday (Gulf)", friSat()},
        {"fri-sun", "Friday & Sunday", friSun()},   {"fri", "Friday only", friOnly()},
        {"sun", "Sunday only", sunOnly()},          {"none", "No weekend (7-day week)", none()},
    };
    return list;
}

std::string WeekendRule::toJson() const {
    nlohmann::json json = nlohmann::json::object();
    // The array is created even for a rule without days. It is then written as {"days":[]}, which
    // fromJson reads back as an empty rule, while a missing "days" gives no value.
    json["days"] = nlohmann::json::array();
    for (const int day : days) {
        json["days"].push_back(day);
    }
    return json.dump();
}

std::optional<WeekendRule> WeekendRule::fromJson(std::string_view text) {
    // With exceptions turned off, malformed text yields a discarded value instead of a throw.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    const auto it = json.find("days");
    if (it == json.end() || !it->is_array()) {
        return std::nullopt;
    }
    WeekendRule rule;
    for (const auto& item : *it) {
        // One unsuitable item refuses the whole rule rather than being skipped. A number written
        // as 2.0 counts as floating point and is refused too.
        if (!item.is_number_integer()) {
            return std::nullopt;
        }
        // The sign decides which 64-bit type is read: a huge unsigned number read as signed would
        // turn negative and could pass the test. The check must come before get<int>, which
        // narrows silently. Repeated days merge in the set.
        if (item.is_number_unsigned() ? item.get<std::uint64_t>() > std::numeric_limits<int>::max()
                                      : !fitsInt32(item.get<std::int64_t>())) {
            return std::nullopt;
        }
        rule.days.insert(item.get<int>());
    }
    return rule;
}

std::size_t WeekendRule::hash() const {
    // Built from the sorted members, so the order they were given in plays no part.
    std::size_t seed = days.size();
    for (const int day : days) {
        combine(seed, std::hash<int>{}(day));
    }
    return seed;
}

std::size_t WeekendRule::Preset::hash() const {
    std::size_t seed = hashText(id);
    combine(seed, hashText(name));
    combine(seed, rule.hash());
    return seed;
}

// Keeps only the local day of the moment in the given calendar's zone; the time of day is dropped.
// Near midnight, another zone can give another key for the same moment.
Holiday::Holiday(Instant date, std::string holidayName, const Calendar& calendar)
    : key(CalendarKit::dayKey(date, calendar)), name(std::move(holidayName)) {}

std::optional<Instant> Holiday::date(const Calendar& calendar) const {
    // The same key read in another zone gives the start of that same calendar day there, which is
    // a different moment. A key that is not three numbers gives no value.
    return CalendarKit::date(key, calendar);
}

std::string Holiday::toJson() const {
    nlohmann::json json = nlohmann::json::object();
    json["key"] = key;
    json["name"] = name;
    // Names are the user's text: an invalid UTF-8 sequence becomes U+FFFD instead of failing.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Holiday> Holiday::fromJson(std::string_view text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    const auto key = json.find("key");
    const auto name = json.find("name");
    // Both members must be present and be strings. The form of the key is not tested here, so a
    // key that names no day is noticed only when date reads it.
    if (key == json.end() || name == json.end() || !key->is_string() || !name->is_string()) {
        return std::nullopt;
    }
    return Holiday(key->get<std::string>(), name->get<std::string>());
}

std::size_t Holiday::hash() const {
    std::size_t seed = hashText(key);
    combine(seed, hashText(name));
    return seed;
}
