// A whole year of the calendar page: the twelve month grids with their summaries, and the year's export
// table, as the year view and its copy build them.

#include "MirvoCore/Dates/CalendarGrid.h"

#include <benchmark/benchmark.h>

namespace {

DateOptions yearOptions() {
    DateOptions options;
    options.weekendRule = WeekendRule::friSat();
    options.timeZoneIdentifier = "Asia/Dubai";
    options.holidays = {
        {"2026-12-02", "National Day"}, {"2026-12-03", "National Day"}, {"2026-01-01", "New Year"}};
    return options;
}

void BM_CalendarYearGrids(benchmark::State& state) {
    const DateOptions options = yearOptions();
    const Calendar calendar = options.calendar();
    for (auto _ : state) {
        for (int m = 1; m <= 12; ++m) {
            const Instant first = *CalendarKit::makeDate(1, m, 2026, 0, 0, 0, calendar);
            benchmark::DoNotOptimize(CalendarGrid::paddedMonth(first, options, first));
        }
        benchmark::DoNotOptimize(CalendarGrid::year(2026, options));
    }
}

void BM_CalendarYearTable(benchmark::State& state) {
    const DateOptions options = yearOptions();
    for (auto _ : state) {
        const DataTable table = CalendarGrid::yearTable(2026, std::nullopt, options, 0);
        benchmark::DoNotOptimize(table.html());
    }
}

} // namespace

BENCHMARK(BM_CalendarYearGrids)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarYearTable)->Unit(benchmark::kMillisecond);
