// The calendar page: making and first painting the month and the year views, and one step forward in
// each view with the layout it posts and the repaint that follows. The goal of each is one frame (16 ms)
// or less; a month step over 5,000 events, 12 ms.

#include "Pages/FilledStore.h"
#include "Pages/PageBench.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Views/Calendar/CalendarPageModel.h"
#include "MirvoApp/Views/Calendar/CalendarView.h"
#include "MirvoCore/Store/Store.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

/// The run's scratch folder: removed when the program ends.
QTemporaryDir& scratch() {
    static QTemporaryDir folder;
    return folder;
}

/// A model over a database in the scratch folder, under the benchmarks' one application; made on first
/// use and never destroyed, like the application.
struct CalendarRun {
    QTemporaryDir& folder = scratch();
    std::shared_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<PageBench::ModelRun> pages;

    CalendarRun() {
        PageBench::ensureApplication();
        store = std::make_shared<Store>(
            QFile::encodeName(folder.filePath(QStringLiteral("calendar-bench.sqlite"))).toStdString());
        model = std::make_unique<AppModel>(store);
        pages = std::make_unique<PageBench::ModelRun>(*model);
        // A month with holidays and events, as a used calendar has them.
        model->setHolidays({Holiday("2026-12-02", "National Day"), Holiday("2026-12-03", "National Day"),
                            Holiday("2027-01-01", "New Year")});
        for (const char* day : {"2026-12-10", "2026-12-11", "2026-12-24"}) {
            store->setEvent(day, "Team offsite");
        }
    }
};

CalendarRun& run() {
    static CalendarRun* shared = new CalendarRun;
    return *shared;
}

void makeAndPaint(benchmark::State& state, const char* scope) {
    CalendarRun& made = run();
    made.store->setSetting(CalendarPageModel::scopeKey, scope);
    for (auto _ : state) {
        CalendarView view(made.pages->context());
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(1000, 800);
        view.show();
        PageBench::runUntilIdle();
        QImage image = view.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    QCoreApplication::processEvents();
}

void stepAndPaint(benchmark::State& state, CalendarScope scope) {
    CalendarRun& made = run();
    CalendarView view(made.pages->context());
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1000, 800);
    view.show();
    view.model().setScope(scope);
    view.grab();
    int direction = 1;
    for (auto _ : state) {
        // Back and forth, so every step shows a period already seen as often as a new one.
        view.model().step(direction);
        direction = -direction;
        // The layout the step posted runs before the picture, as the event loop runs it.
        PageBench::runUntilIdle();
        QImage image = view.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_CalendarMonthMakeAndPaint(benchmark::State& state) {
    makeAndPaint(state, "month");
}

void BM_CalendarYearMakeAndPaint(benchmark::State& state) {
    makeAndPaint(state, "year");
}

void BM_CalendarStepDay(benchmark::State& state) {
    stepAndPaint(state, CalendarScope::day);
}

void BM_CalendarStepWeek(benchmark::State& state) {
    stepAndPaint(state, CalendarScope::week);
}

void BM_CalendarStepMonth(benchmark::State& state) {
    stepAndPaint(state, CalendarScope::month);
}

void BM_CalendarStepYear(benchmark::State& state) {
    stepAndPaint(state, CalendarScope::year);
}

/// A month step with the store holding `state.range(0)` events, one a day up to and through the months
/// shown (June and July 2025 on the run's clock).
void BM_CalendarStepMonthWithEvents(benchmark::State& state) {
    static std::map<int, PageBench::Run*> runs;
    PageBench::Run*& run = runs[int(state.range(0))];
    if (!run) {
        run = new PageBench::Run;
        // The last event falls on 2025-07-19 whatever the count, so both months have theirs.
        FilledStore::addEvents(run->store().url(), int(state.range(0)), 2025, 7, 19);
        run->store().setSetting(CalendarPageModel::scopeKey, "month");
    }
    CalendarView view(run->context());
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1000, 800);
    view.show();
    view.model().setScope(CalendarScope::month);
    view.grab();
    int direction = 1;
    for (auto _ : state) {
        view.model().step(direction);
        direction = -direction;
        // The layout the step posted runs before the picture, as the event loop runs it.
        PageBench::runUntilIdle();
        QImage image = view.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["events"] = double(state.range(0));
}

} // namespace

BENCHMARK(BM_CalendarStepMonthWithEvents)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarMonthMakeAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarYearMakeAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarStepDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarStepWeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarStepMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarStepYear)->Unit(benchmark::kMillisecond);
