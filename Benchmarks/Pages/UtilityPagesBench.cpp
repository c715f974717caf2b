// The amount-in-words, best-buy and charity pages: making and first painting each page (the goal is
// one frame, 16 ms), and the work of one keystroke, the model recomputing what the page shows (the goal
// is under 2 ms).

#include "Pages/PageBench.h"

#include "MirvoApp/Views/BestBuy/BestBuyModel.h"
#include "MirvoApp/Views/Charity/CharityModel.h"
#include "MirvoApp/Views/Words/AmountWordsModel.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Typing alternates between two texts so that every step is a change.
constexpr std::array<const char*, 2> kTyped = {"999999999999.99", "123456789.75"};

void BM_WordsPageMakeAndPaint(benchmark::State& state) {
    PageBench::makeAndPaint(state, Module::words);
}

void BM_WordsPageMakeAndPaintDemo(benchmark::State& state) {
    PageBench::makeAndPaint(state, Module::words, true);
}

void BM_BestBuyPageMakeAndPaint(benchmark::State& state) {
    PageBench::makeAndPaint(state, Module::bestbuy);
}

void BM_CharityPageMakeAndPaint(benchmark::State& state) {
    PageBench::makeAndPaint(state, Module::charity);
}

// The model is built once, outside the timed loop, so an iteration costs one edit and one reading
// of the words.
void BM_WordsKeystroke(benchmark::State& state) {
    AmountWordsModel model;
    std::size_t n = 0;
    for (auto _ : state) {
        model.edit([&n](AmountWordsInputs& inputs) {
            // With n at 0 the text is "999999999999.99", at 1 "123456789.75", at 2 the first
            // again, so no two neighbouring iterations type the same amount.
            inputs.amountText = QString::fromLatin1(kTyped[n++ % kTyped.size()]);
        });
        benchmark::DoNotOptimize(model.words());
    }
}

void BM_BestBuyKeystrokeSixOffers(benchmark::State& state) {
    BestBuyModel model;
    // The model's own limit ends this loop; the number of offers is not set here.
    while (model.canAdd()) {
        model.add();
    }
    // Every offer is filled before timing: offer 0 costs 10 for size 1, offer 1 costs 11 for size
    // 2, and so on. The rows are then worked out over a full list, although only the first price
    // changes below.
    model.edit([](BestBuyInputs& inputs) {
        for (std::size_t i = 0; i < inputs.offers.size(); ++i) {
            inputs.offers[i].price = QString::number(10 + i);
            inputs.offers[i].size = QString::number(1 + i);
        }
    });
    std::size_t n = 0;
    for (auto _ : state) {
        model.edit([&n](BestBuyInputs& inputs) {
            inputs.offers[0].price = QString::fromLatin1(kTyped[n++ % kTyped.size()]);
        });
        benchmark::DoNotOptimize(model.rows());
    }
}

void BM_CharityKeystroke(benchmark::State& state) {
    CharityModel model;
    // The gold weight and price are set once, so only the cash text changes in the timed loop.
    model.edit([](CharityInputs& inputs) {
        inputs.goldGramsText = QStringLiteral("85");
        inputs.goldPriceText = QStringLiteral("250");
    });
    std::size_t n = 0;
    for (auto _ : state) {
        // The text is converted outside the edit but still inside the loop, so its cost is part of
        // the figure.
        const QString typed = QString::fromLatin1(kTyped[n++ % kTyped.size()]);
        model.edit([&typed](CharityInputs& inputs) { inputs.cashText = typed; });
        benchmark::DoNotOptimize(model.rows());
    }
}

} // namespace

BENCHMARK(BM_WordsPageMakeAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordsPageMakeAndPaintDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestBuyPageMakeAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharityPageMakeAndPaint)->Unit(benchmark::kMillisecond);
// Microseconds, because the keystroke goal of 2 ms is only 2,000 of them.
BENCHMARK(BM_WordsKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BestBuyKeystrokeSixOffers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharityKeystroke)->Unit(benchmark::kMicrosecond);
