// Days between two dates a century apart with a thousand holidays, beside the day-by-day walk that the
// counting avoids; the Hijri round trip of every covered day, beside ICU's Umm al-Qura calendar asked
// directly for one way only.

#include "MirvoCore/Dates/Civil.h"
#include "MirvoCore/Dates/DateMath.h"
#include "MirvoCore/Dates/Hijri.h"

#include <benchmark/benchmark.h>
#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const DateOptions& centuryOptions() {
    static const DateOptions options = [] {
        const Calendar calendar = CalendarKit::calendar(*TimeZone::named("Europe/London"));
        std::vector<Holiday> holidays;
        const Instant first = *calendar.date(1950, 1, 1);
        for (int i = 0; i < 1000; ++i) {
            // Spread over the century, some on weekends, some given twice.
            const auto day = calendar.adding(Calendar::Unit::day, (i * 7919) % 36525, first);
            holidays.emplace_back(*day, "Holiday " + std::to_string(i % 900), calendar);
        }
        return DateOptions{false, WeekendRule::friSat(), std::move(holidays), "Europe/London"};
    }();
    return options;
}

Instant centuryStart() {
    return *centuryOptions().calendar().date(1950, 1, 1, 9);
}

Instant centuryEnd() {
    return *centuryOptions().calendar().date(2050, 1, 1, 17);
}

// In London and in UTC: side by side they show what the zone's clock changes cost the calendar's year
// and month steps.
void BM_DaysBetween100Years1000Holidays(benchmark::State& state, const char* zone) {
    DateOptions options = centuryOptions();
    options.timeZoneIdentifier = zone;
    const Instant from = centuryStart();
    const Instant to = centuryEnd();
    for (auto _ : state) {
        const auto duration = DateMath::duration(from, to, options);
        benchmark::DoNotOptimize(duration.workdays);
        benchmark::DoNotOptimize(duration.rows());
    }
}

// What the count would cost by visiting each day of the range in the calendar.
void BM_DaysBetweenWalkReference(benchmark::State& state) {
    const DateOptions& options = centuryOptions();
    const Calendar calendar = options.calendar();
    const Instant from = CalendarKit::startOfDay(centuryStart(), calendar);
    const Instant to = CalendarKit::startOfDay(centuryEnd(), calendar);
    std::set<std::string> keys;
    for (const auto& holiday : options.holidays) {
        keys.insert(holiday.key);
    }
    for (auto _ : state) {
        std::int64_t workdays = 0;
        for (Instant day = from; day < to; day = *calendar.adding(Calendar::Unit::day, 1, day)) {
            if (!options.weekendRule.isWeekend(CalendarKit::weekday(day, calendar)) &&
                keys.count(CalendarKit::dayKey(day, calendar)) == 0) {
                ++workdays;
            }
        }
        benchmark::DoNotOptimize(workdays);
    }
}

void BM_AddWorkdaysMillion(benchmark::State& state) {
    const DateOptions& options = centuryOptions();
    const Instant from = centuryStart();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DateMath::addWorkdays(from, 1'000'000, options));
    }
}

// Gregorian → Hijri → Gregorian for every day from 1950 to 2070 (44,195 days).
void BM_HijriRoundTripAllDays(benchmark::State& state) {
    const Calendar calendar = CalendarKit::calendar(*TimeZone::named("Asia/Riyadh"));
    std::vector<Instant> days;
    for (std::int64_t n = Civil::dayNumber(1950, 1, 1); n <= Civil::dayNumber(2070, 12, 31); ++n) {
        const Civil::Date date = Civil::date(n);
        days.push_back(*calendar.date(date.year, date.month, date.day, 12));
    }
    for (auto _ : state) {
        std::int64_t same = 0;
        for (const Instant day : days) {
            const auto hijri = Hijri::date(day, calendar);
            same += hijri && Hijri::gregorian(hijri->day, hijri->month, hijri->year, calendar) ? 1 : 0;
        }
        benchmark::DoNotOptimize(same);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * days.size()));
}

// ICU's Umm al-Qura calendar reading the Hijri fields of the same days, Gregorian → Hijri only.
void BM_HijriIcuOneWayReference(benchmark::State& state) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> hijri(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("en_US_POSIX@calendar=islamic-umalqura"), status));
    const std::int64_t first = Civil::dayNumber(1950, 1, 1);
    const std::int64_t last = Civil::dayNumber(2070, 12, 31);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int64_t n = first; n <= last; ++n) {
            hijri->setTime((static_cast<double>(n) * 86400 + 43200) * 1000, status);
            sum += hijri->get(UCAL_DATE, status) + hijri->get(UCAL_MONTH, status);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (last - first + 1));
}

} // namespace

BENCHMARK_CAPTURE(BM_DaysBetween100Years1000Holidays, london, "Europe/London")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DaysBetween100Years1000Holidays, utc, "UTC")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DaysBetweenWalkReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWorkdaysMillion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HijriRoundTripAllDays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HijriIcuOneWayReference)->Unit(benchmark::kMillisecond);
