// Table detection on a pasted sheet of 10,000 lines (tab- and comma-separated; the goal is under
// 20 ms), and segmentation of 100 KB texts built to defeat the run search: lines that share a width
// but never form a table, which a literal reading re-detects from every line (quadratic).

#include "MirvoCore/Notes/TextTableDetection.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A sales sheet as a spreadsheet copies it: a header line and rows of text, dates and amounts.
std::string sheet(char separator, int lines) {
    std::string text = "Region,Item,Date,Units,Price,Total";
    if (separator != ',') {
        for (char& c : text) {
            c = c == ',' ? separator : c;
        }
    }
    const char* regions[] = {"North", "South", "East", "West", "Central"};
    const char* items[] = {"Apples", "Pears", "Plums", "Cherries", "Figs", "Dates"};
    for (int i = 1; i < lines; ++i) {
        text += '\n';
        text += regions[i % 5];
        text += separator;
        text += items[i % 6];
        text += separator;
        text += "2024-" + std::to_string(1 + i % 12) + "-" + std::to_string(1 + i % 28);
        text += separator;
        text += std::to_string(10 + i % 90);
        text += separator;
        text += std::to_string(1 + i % 9) + "." + std::to_string(10 + i % 90);
        text += separator;
        text += std::to_string(100 + i % 900) + "." + std::to_string(10 + i % 90);
    }
    return text;
}

std::string repeatedTo(std::string_view lines, std::size_t size) {
    std::string text;
    while (text.size() < size) {
        text += lines;
    }
    return text;
}

void detectSheet(benchmark::State& state, char separator) {
    const std::string text = sheet(separator, 10000);
    for (auto _ : state) {
        auto found = TextTable::detect(text);
        if (!found || found->rowCount() != 9999) {
            state.SkipWithError("the sheet was not detected");
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_DetectTabSheet10k(benchmark::State& state) {
    detectSheet(state, '\t');
}
BENCHMARK(BM_DetectTabSheet10k)->Unit(benchmark::kMillisecond);

void BM_DetectCommaSheet10k(benchmark::State& state) {
    detectSheet(state, ',');
}
BENCHMARK(BM_DetectCommaSheet10k)->Unit(benchmark::kMillisecond);

void BM_SegmentsTabSheet10k(benchmark::State& state) {
    const std::string text = "Sales for the year\n\n" + sheet('\t', 10000) + "\n\nChecked by the office.";
    for (auto _ : state) {
        auto found = TextTable::segments(text);
        if (found.size() != 3) {
            state.SkipWithError("the sheet was not found between the paragraphs");
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SegmentsTabSheet10k)->Unit(benchmark::kMillisecond);

// 100 KB each: gaps of spaces that never line up; comma rows of equal width but unequal cell
// counts; accented text with uneven gaps.
void BM_SegmentsAdversarial100KB(benchmark::State& state) {
    static const std::string texts[] = {
        repeatedTo("a  b\nab  c\n", 100 * 1024),
        repeatedTo("a,b,\na,b\n", 100 * 1024),
        repeatedTo("\u00e9t\u00e9  x\n\u00e9  t\u00e9\n", 100 * 1024),
    };
    const std::string& text = texts[state.range(0)];
    for (auto _ : state) {
        auto found = TextTable::segments(text);
        if (found.size() != 1 || found.front().isTable()) {
            state.SkipWithError("the text should stay prose");
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SegmentsAdversarial100KB)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
