// The loan and gratuity pages: making and first painting each page, and one keystroke in the amount or
// salary field with the repaint that follows. The goal is one frame (16 ms) for making and painting,
// and 2 ms for the keystroke's recomputation (the model alone).

#include "Pages/PageBench.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Views/Gratuity/GratuityView.h"
#include "MirvoApp/Views/Loan/LoanView.h"
#include "MirvoCore/Store/Store.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// A model over a database in a scratch folder, under the benchmarks' one application; made on first
/// use and never destroyed, like the application.
struct MoneyRun {
    QTemporaryDir folder;
    std::shared_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<PageBench::ModelRun> pages;

    MoneyRun() {
        PageBench::ensureApplication();
        store = std::make_shared<Store>(
            QFile::encodeName(folder.filePath(QStringLiteral("money-bench.sqlite"))).toStdString());
        model = std::make_unique<AppModel>(store);
        // Nothing the pages save is wanted here.
        model->setAutoSaveHistory(false);
        pages = std::make_unique<PageBench::ModelRun>(*model);
    }
};

MoneyRun& run() {
    static MoneyRun* shared = new MoneyRun;
    return *shared;
}

template <class View> void makeAndPaint(benchmark::State& state) {
    MoneyRun& made = run();
    for (auto _ : state) {
        View view(made.pages->context());
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(1000, 800);
        view.show();
        QImage image = view.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    QCoreApplication::processEvents();
}

void BM_LoanMakeAndPaint(benchmark::State& state) {
    makeAndPaint<LoanView>(state);
}

void BM_GratuityMakeAndPaint(benchmark::State& state) {
    makeAndPaint<GratuityView>(state);
}

/// A keystroke alternately adds and removes a digit, so every step recomputes and redraws the rows.
template <class View, class Type> void keystrokeAndPaint(benchmark::State& state, Type type) {
    MoneyRun& made = run();
    View view(made.pages->context());
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1000, 800);
    view.show();
    view.grab();
    bool longer = true;
    for (auto _ : state) {
        type(view, longer);
        longer = !longer;
        QImage image = view.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    QCoreApplication::processEvents();
}

void BM_LoanKeystrokeAndPaint(benchmark::State& state) {
    keystrokeAndPaint<LoanView>(state, [](LoanView& view, bool longer) {
        view.model().edit([longer](LoanInputs& inputs) {
            inputs.amountText = longer ? QStringLiteral("1000005") : QStringLiteral("100000");
        });
    });
}

void BM_GratuityKeystrokeAndPaint(benchmark::State& state) {
    keystrokeAndPaint<GratuityView>(state, [](GratuityView& view, bool longer) {
        view.model().edit([longer](GratuityInputs& inputs) {
            inputs.basicText = longer ? QStringLiteral("100005") : QStringLiteral("10000");
        });
    });
}

void BM_LoanKeystrokeRows(benchmark::State& state) {
    LoanModel loan;
    bool longer = true;
    for (auto _ : state) {
        loan.edit([longer](LoanInputs& inputs) {
            inputs.amountText = longer ? QStringLiteral("1000005") : QStringLiteral("100000");
        });
        longer = !longer;
        benchmark::DoNotOptimize(loan.rows().data());
    }
}

void BM_GratuityKeystrokeRows(benchmark::State& state) {
    MoneyRun& made = run();
    GratuityModel gratuity(*made.model, 1'750'000'000.0);
    gratuity.appear(1'750'000'000.0);
    bool longer = true;
    for (auto _ : state) {
        gratuity.edit([longer](GratuityInputs& inputs) {
            inputs.basicText = longer ? QStringLiteral("100005") : QStringLiteral("10000");
        });
        longer = !longer;
        benchmark::DoNotOptimize(gratuity.rows().data());
    }
}

} // namespace

BENCHMARK(BM_LoanMakeAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GratuityMakeAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoanKeystrokeAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GratuityKeystrokeAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoanKeystrokeRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GratuityKeystrokeRows)->Unit(benchmark::kMicrosecond);
