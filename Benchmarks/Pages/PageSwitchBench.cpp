// Page switches as a click on the sidebar makes them, in the program's own window with its sidebar and
// menu bar, on screen, the calculator page's web view loaded: the row chosen, the previous page taken
// down, the next one made, laid out and painted, until the event loop has nothing left to do at once.
// The goal of each is one frame, 16 ms.
//
// BM_PageFirstVisit/<page> is each page's first switch in the process, in the modules' order from the
// calculator the window opens on (the goal is 50 ms). It is a first visit only where no other benchmark
// made the page before it: run it alone, `mirvo-bench --benchmark_filter='BM_Page(FirstVisit|Switch)/'`.
// BM_PageSwitch/<page> is every later switch to the page from another one. BM_PageMemoryAfterVisits,
// after the first visits, reports the memory of the process and of its tree (the web engine's processes
// included) as PSS in MiB; the goal for the tree is 200 MiB.

#include "Pages/PageBench.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Host/CalculatorHost.h"
#include "MirvoApp/Shell/MainWindow.h"
#include "MirvoApp/Shell/PageHost.h"
#include "MirvoApp/Shell/Sidebar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QThread>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <memory>
#include <string>

namespace {

/// The window, made once for the whole program, on the calculator page as the program starts.
struct Window {
    PageBench::Run run;
    CalculatorHost host;
    std::unique_ptr<MainWindow> window;
    bool webReady = false;

    Window() {
        PageContext context = run.context();
        context.calculator = &host;
        window = std::make_unique<MainWindow>(context);
        window->show();
        PageBench::runUntilIdle();
        // The page's web view loads as in the program once the window is up; the switches to the
        // calculator move the loaded view into the column.
        if (host.web()) {
            QElapsedTimer waited;
            waited.start();
            while (!host.ready() && waited.elapsed() < 60'000) {
                PageBench::runUntilIdle();
                QThread::msleep(5);
            }
        }
        webReady = host.ready();
        PageBench::runUntilIdle();
    }

    /// Chooses the module's row in the sidebar's list, as a click does, and waits for what follows.
    void choose(Module module) {
        QListWidget* list = window->sidebar()->list();
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            if (const auto shown = Sidebar::module(item); shown && *shown == module) {
                list->setCurrentItem(item);
                break;
            }
        }
        PageBench::runUntilIdle();
    }
};

Window& window() {
    // Never destroyed, like the application: the web engine's clean-up would run after Qt's.
    static auto* shared = new Window;
    return *shared;
}

std::string name(Module module) {
    return std::string(module.rawValue());
}

void check(benchmark::State& state, Window& shown, Module module) {
    if (module == Module::calculator && !shown.webReady) {
        state.SkipWithError("the calculator page's web view did not load");
    }
}

void BM_PageFirstVisit(benchmark::State& state, Module module) {
    Window& shown = window();
    check(state, shown, module);
    for (auto _ : state) {
        shown.choose(module);
    }
    if (shown.window->model().selection() != module) {
        state.SkipWithError("the page was not chosen");
    }
}

void BM_PageSwitch(benchmark::State& state, Module module) {
    Window& shown = window();
    check(state, shown, module);
    // From a small page and back, so each switch takes one page down and makes the other.
    const Module other = module == Module::duration ? Module::words : Module::duration;
    shown.choose(other);
    for (auto _ : state) {
        shown.choose(module);
        state.PauseTiming();
        shown.choose(other);
        state.ResumeTiming();
    }
}

/// The proportional set size of process `pid` in KiB, from its smaps roll-up; 0 when unreadable.
double pssKiB(const QString& pid) {
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith("Pss:")) {
            return line.mid(4).trimmed().split(' ').value(0).toDouble();
        }
    }
    return 0;
}

/// The PSS of `pid` and every process below it, in KiB.
double treePssKiB(const QString& pid) {
    double total = pssKiB(pid);
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly)) {
            continue;
        }
        for (const QByteArray& child : children.readAll().split(' ')) {
            if (!child.trimmed().isEmpty()) {
                total += treePssKiB(QString::fromLatin1(child.trimmed()));
            }
        }
    }
    return total;
}

void BM_PageMemoryAfterVisits(benchmark::State& state) {
    Window& shown = window();
    // Every page once more, as a user going through the sidebar, and back to the calculator.
    for (const Module module : Module::allCases()) {
        shown.choose(module);
    }
    shown.choose(Module::calculator);
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (auto _ : state) {
        PageBench::runUntilIdle();
    }
    state.counters["main_MiB"] = pssKiB(self) / 1024;
    state.counters["tree_MiB"] = treePssKiB(self) / 1024;
}

const bool registered = [] {
    // The calculator is first in the sidebar and the page the window opens on: its first visit is
    // the switch back to it at the end.
    for (const Module module : Module::allCases()) {
        if (module != Module::calculator) {
            benchmark::RegisterBenchmark(("BM_PageFirstVisit/" + name(module)).c_str(), BM_PageFirstVisit,
                                         module)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark(("BM_PageFirstVisit/" + name(Module::calculator)).c_str(), BM_PageFirstVisit,
                                 Module::calculator)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PageMemoryAfterVisits", BM_PageMemoryAfterVisits)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (const Module module : Module::allCases()) {
        benchmark::RegisterBenchmark(("BM_PageSwitch/" + name(module)).c_str(), BM_PageSwitch, module)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
