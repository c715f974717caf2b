// QR pictures of a 300-character text in every design: the PNG the page saves and copies (1024
// pixels) and the SVG text. The reference is the qrencode command-line program, which writes one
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

const QRArt& artFor(const QRDesign& design) {
    static const std::string text = text300();
    static std::vector<QRArt> arts = [] {
        std::vector<QRArt> all;
        for (const auto& d : QRDesign::all())
            all.push_back(*QRArt::make(text, d));
        return all;
    }();
    return arts[static_cast<std::size_t>(&design - QRDesign::all().data())];
}

void BM_QRMatrix(benchmark::State& state) {
    const std::string text = text300();
    for (auto _ : state)
        benchmark::DoNotOptimize(QRMatrix::make(text, "Q"));
}
BENCHMARK(BM_QRMatrix)->Unit(benchmark::kMicrosecond);

void BM_QRPng1024(benchmark::State& state, const QRDesign* design) {
    const std::string text = text300();
    for (auto _ : state) {
        // The whole road of a save: the symbol, its shapes, the painting and the encoding.
        const auto art = QRArt::make(text, *design);
        benchmark::DoNotOptimize(art->png(1024));
    }
    state.counters["modules"] = artFor(*design).matrix().size();
}

void BM_QRSvg(benchmark::State& state, const QRDesign* design) {
    const std::string text = text300();
    for (auto _ : state) {
        const auto art = QRArt::make(text, *design);
        benchmark::DoNotOptimize(art->svg());
    }
}

const bool registered = [] {
    for (const auto& design : QRDesign::all()) {
        benchmark::RegisterBenchmark(("BM_QRPng1024/" + std::string(design.id)).c_str(), BM_QRPng1024,
                                     &design)
            ->Unit(benchmark::kMillisecond);
    }
    for (const auto& design : QRDesign::all()) {
        benchmark::RegisterBenchmark(("BM_QRSvg/" + std::string(design.id)).c_str(), BM_QRSvg, &design)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
