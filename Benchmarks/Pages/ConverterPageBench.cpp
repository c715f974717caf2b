// The converter page: made and painted in each tab (a page must reach the screen within one frame,
// 16 ms), and a keystroke in each tab: its rows recomputed (within 2 ms), and with what it posts and the
// picture of what changed, within one frame.

#include "Pages/PageBench.h"

#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Views/Converter/ConverterView.h"
#include "MirvoApp/Views/Converter/CurrencySection.h"
#include "MirvoApp/Views/Converter/UnitsSection.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLineEdit>

#include <memory>

namespace {

RateTable savedRates(double fetchedAt) {
    RateTable table;
    table.base = "AED";
    table.rates = {
        {"AED", 1}, {"USD", *Decimal::fromString("0.2723")}, {"EUR", *Decimal::fromString("0.25")}};
    table.fetchedAt = fetchedAt;
    table.source = "open.er-api.com";
    return table;
}

void makeAndPaint(benchmark::State& state, const char* tab) {
    PageBench::Run run;
    run.store().setSetting("tab.converter", tab);
    // Saved an hour ago: the currency tab shows them and starts no refresh.
    run.store().saveRates(savedRates(run.scheduler()->now() - 3600));
    for (auto _ : state) {
        auto page = std::make_unique<ConverterView>(run.context());
        PageBench::showAndPaint(page.get());
        page.reset();
        state.PauseTiming();
        PageBench::settle();
        state.ResumeTiming();
    }
}

void BM_ConverterUnitsMakeAndPaint(benchmark::State& state) {
    makeAndPaint(state, "units");
}
BENCHMARK(BM_ConverterUnitsMakeAndPaint)->Unit(benchmark::kMillisecond);

void BM_ConverterCurrencyMakeAndPaint(benchmark::State& state) {
    makeAndPaint(state, "currency");
}
BENCHMARK(BM_ConverterCurrencyMakeAndPaint)->Unit(benchmark::kMillisecond);

void keystrokes(benchmark::State& state, const char* tab) {
    PageBench::Run run;
    run.store().setSetting("tab.converter", tab);
    run.store().saveRates(savedRates(run.scheduler()->now() - 3600));
    auto page = std::make_unique<ConverterView>(run.context());
    PageBench::showAndPaint(page.get());
    QLineEdit* box = page->unitsSection() ? page->unitsSection()->amountField()->box()
                                          : page->currencySection()->amountField()->box();
    bool longer = false;
    for (auto _ : state) {
        // One more digit, then one less: each keystroke changes the rows.
        box->setText(longer ? QStringLiteral("1234.5") : QStringLiteral("1234.56"));
        longer = !longer;
        // What the keystroke posted and the picture of the rows it changed are part of the key.
        PageBench::runUntilIdle();
        QImage image = page->grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_ConverterUnitsKeystroke(benchmark::State& state) {
    keystrokes(state, "units");
}
BENCHMARK(BM_ConverterUnitsKeystroke)->Unit(benchmark::kMicrosecond);

void BM_ConverterCurrencyKeystroke(benchmark::State& state) {
    keystrokes(state, "currency");
}
BENCHMARK(BM_ConverterCurrencyKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace
