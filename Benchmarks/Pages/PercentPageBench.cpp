// The percentage page: making and first painting it (on its compare tab and on the tip tab), one
// keystroke's recompute of the rows with the result list redrawn, and the chain of changes redrawn after
// a keystroke with many steps. The goals: one frame (16 ms) to make and paint, 2 ms for a keystroke.

#include "Pages/PageBench.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Views/Percent/PercentSectionView.h"
#include "MirvoApp/Views/Percent/PercentView.h"
#include "MirvoCore/Store/Store.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

/// A model over a database in a scratch folder, under the benchmarks' one application; made on first
/// use and never destroyed, like the application.
struct PercentRun {
    QTemporaryDir folder;
    std::shared_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<PageBench::ModelRun> pages;

    PercentRun() {
        PageBench::ensureApplication();
        store = std::make_shared<Store>(
            QFile::encodeName(folder.filePath(QStringLiteral("percent-bench.sqlite"))).toStdString());
        model = std::make_unique<AppModel>(store);
        // Automatic saving would write history while the keystrokes are measured.
        model->setAutoSaveHistory(false);
        pages = std::make_unique<PageBench::ModelRun>(*model);
    }
};

PercentRun& run() {
    static PercentRun* shared = new PercentRun;
    return *shared;
}

std::unique_ptr<PercentView> shownPage() {
    auto page = std::make_unique<PercentView>(run().pages->context());
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->resize(1000, 800);
    page->show();
    return page;
}

void makeAndPaint(benchmark::State& state, const char* tab) {
    run().store->setSetting("tab.percent", tab);
    for (auto _ : state) {
        auto page = shownPage();
        QImage image = page->grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        page.reset();
        QCoreApplication::processEvents(); // the deferred deletes of the page's parts
        state.ResumeTiming();
    }
}

void BM_PercentPageMakeAndPaintCompare(benchmark::State& state) {
    makeAndPaint(state, "compare");
}

void BM_PercentPageMakeAndPaintTip(benchmark::State& state) {
    makeAndPaint(state, "tip");
}

/// One keystroke in value A of the compare tab: the model, the fourteen rows and the result list's rows
/// redrawn (without the paint, which the next frame does).
void BM_PercentPageKeystroke(benchmark::State& state) {
    run().store->setSetting("tab.percent", "compare");
    auto page = shownPage();
    QLineEdit* a = page->section()->findChild<NumberField*>()->box();
    int typed = 0;
    for (auto _ : state) {
        a->setText(QString::number(50 + (typed++ % 2)));
        benchmark::DoNotOptimize(page->section()->results());
        state.PauseTiming();
        QCoreApplication::processEvents(); // the old rows' deferred deletes
        state.ResumeTiming();
    }
}

/// A keystroke at the end of a chain of `state.range(0)` steps: the chain's rows are worked out again and
/// its lines show them.
void BM_PercentPageChainKeystroke(benchmark::State& state) {
    run().store->setSetting("tab.percent", "change");
    auto page = shownPage();
    QLineEdit* chain = page->section()->findChild<QLineEdit*>(QStringLiteral("freeBox"));
    std::string steps;
    for (int i = 0; i < state.range(0); ++i) {
        steps += i % 2 ? "-1, " : "2, ";
    }
    // The chain is drawn once first; the keystroke changes its last step.
    chain->setText(QString::fromStdString(steps + "1"));
    QCoreApplication::processEvents();
    int typed = 0;
    for (auto _ : state) {
        chain->setText(QString::fromStdString(steps + std::to_string(typed++ % 2)));
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_PercentPageMakeAndPaintCompare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PercentPageMakeAndPaintTip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PercentPageKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PercentPageChainKeystroke)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
