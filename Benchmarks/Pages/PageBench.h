#pragma once

// What the page benchmarks share: one offscreen application for the whole program (made the first time
// a page benchmark runs, in English, with the Fusion style as the page tests run) and runs of the model
// over a fresh database file in a temporary folder, on a hand-moved clock, with the run's services
// pointed at a port where nothing listens, so no page reaches the network.

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/ClockState.h"
#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/RunServices.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoCore/Store/Store.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace PageBench {

/// The application, offscreen unless QT_QPA_PLATFORM says otherwise, in English.
void ensureApplication();

/// What a page is made from, around a model a benchmark made itself: the model's scheduler, services
/// whose network is closed, and a stopwatch of its own.
class ModelRun {
public:
    explicit ModelRun(AppModel& model);
    ~ModelRun();

    PageContext context();

private:
    AppModel& model_;
    std::unique_ptr<RunServices> services_;
    std::unique_ptr<ClockState> stopwatch_;
};

class Run {
public:
    Run();
    ~Run();

    Store& store() { return *store_; }
    std::shared_ptr<ManualScheduler> scheduler() const { return scheduler_; }
    PageContext context() { return pages_->context(); }

private:
    QTemporaryDir folder_;
    std::shared_ptr<ManualScheduler> scheduler_ = std::make_shared<ManualScheduler>();
    std::shared_ptr<Store> store_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<ModelRun> pages_;
};

/// The page context of one run shared by the whole program (no calculator host, no demo).
PageContext context();

/// The program has painted its window's sidebar before any page but the calculator is opened: the
/// system's fonts are listed and the interface's fonts loaded. Called before a page's first opening is
/// timed, once per process, so the figure holds what the page loads for itself and nothing of that.
void windowPainted();

/// A window of 900 × 700 on screen whose one column, without margins, takes a page, as the program's
/// detail column does.
struct DetailColumn {
    DetailColumn();
    QWidget host;
    QVBoxLayout* column;
};

/// Each iteration makes the module's page as the page switch does, puts it into a window of 900 × 700
/// that is on screen, paints the window once into an image, then deletes the page.
void makeAndPaint(benchmark::State& state, Module module, bool demo = false);
/// The same over a run of the benchmark's own (a store filled for it).
void makeAndPaint(benchmark::State& state, Module module, const PageContext& page);

/// Shows `page` at a window's size and paints it once, as its first frame on screen.
void showAndPaint(QWidget* page);
/// Runs the posted events (deferred deletes, queued calls).
void settle();
/// Runs the event loop until nothing is due now: posted events, layout, the repaint of what changed,
/// and timers that fire at once (work a page spreads over turns of the loop), as the user waits for
/// them. Timers due later (a pause in typing, a clock's next tick) stay pending.
void runUntilIdle();

} // namespace PageBench
