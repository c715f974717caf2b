// The date pages (days between, add and subtract, day facts, time and zones) and the QR page: making
// and first painting each page, as the page switch makes it, in a window already on screen. The goal
// is one frame, 16 ms.

#include "Pages/PageBench.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DurationPageMakeAndPaint(benchmark::State& state) {
    PageBench::makeAndPaint(state, Module::duration);
}

void BM_ShiftPageMakeAndPaint(benchmark::State& state) {
    PageBench::makeAndPaint(state, Module::shift);
}

void BM_FactsPageMakeAndPaint(benchmark::State& state) {
    PageBench::makeAndPaint(state, Module::facts);
}

void BM_TimePageMakeAndPaint(benchmark::State& state) {
    PageBench::makeAndPaint(state, Module::time);
}

void BM_QRPageMakeAndPaint(benchmark::State& state) {
    PageBench::makeAndPaint(state, Module::qr);
}

void BM_QRPageMakeAndPaintDemo(benchmark::State& state) {
    PageBench::makeAndPaint(state, Module::qr, true);
}

void BM_SettingsPageMakeAndPaint(benchmark::State& state) {
    PageBench::makeAndPaint(state, Module::settings);
}

} // namespace

BENCHMARK(BM_SettingsPageMakeAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DurationPageMakeAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftPageMakeAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FactsPageMakeAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimePageMakeAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QRPageMakeAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QRPageMakeAndPaintDemo)->Unit(benchmark::kMillisecond);
