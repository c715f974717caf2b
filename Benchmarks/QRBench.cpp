// QR pictures of a 300-character text in every design: the PNG the page saves and copies (1024
// pixels), the PNG of a design thumbnail (220 pixels, about as many pixels as the reference's
// picture) and the SVG text. The reference is the qrencode command-line program, which writes one
// plain PNG in about 8 ms, process start included.

#include "MirvoCore/QR/QRArt.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string text300() {
    std::string text = "https://example.com/mirvo/share?note=";
    const std::string_view words = "the quick brown fox jumps over the lazy dog 0123456789 ";
    while (text.size() < 300)
        text += words[text.size() % words.size()];
    return text;
}

void BM_QRMatrix(benchmark::State& state) {
    const std::string text = text300();
    for (auto _ : state)
        benchmark::DoNotOptimize(QRMatrix::make(text, "Q"));
}
BENCHMARK(BM_QRMatrix)->Unit(benchmark::kMicrosecond);

void BM_QRPng(benchmark::State& state, const QRDesign* design, int pixels) {
    const std::string text = text300();
    for (auto _ : state) {
        // The whole road of a save: the symbol, its shapes, the painting and the encoding.
        const auto art = QRArt::make(text, *design);
        benchmark::DoNotOptimize(art->png(pixels));
    }
    state.counters["modules"] = QRArt::make(text, *design)->matrix().size();
}

void BM_QRSvg(benchmark::State& state, const QRDesign* design) {
    const std::string text = text300();
    for (auto _ : state) {
        const auto art = QRArt::make(text, *design);
        benchmark::DoNotOptimize(art->svg());
    }
}

const bool registered = [] {
    for (const int pixels : {1024, 220}) {
        for (const auto& design : QRDesign::all()) {
            const std::string name = "BM_QRPng" + std::to_string(pixels) + "/" + std::string(design.id);
            benchmark::RegisterBenchmark(name.c_str(), BM_QRPng, &design, pixels)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const auto& design : QRDesign::all()) {
        benchmark::RegisterBenchmark(("BM_QRSvg/" + std::string(design.id)).c_str(), BM_QRSvg, &design)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
