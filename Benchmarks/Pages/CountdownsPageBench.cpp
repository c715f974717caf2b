// The countdowns page over a stored list of 100 and 5,000 countdowns, made and first painted, in a
// process whose window has painted a page already (the goal is 50 ms whatever the list holds). The days lie
// from about three years back to eleven years ahead, so most rows count their workdays.

#include "Pages/PageBench.h"

#include "MirvoApp/Shell/PageSwitch.h"
#include "MirvoApp/Views/Countdowns/CountdownsModel.h"
#include "MirvoCore/Dates/CalendarKit.h"

#include <QCoreApplication>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

PageBench::Run& filled(int count) {
    static std::map<int, PageBench::Run*> runs;
    PageBench::Run*& run = runs[count];
    if (!run) {
        run = new PageBench::Run;
        const Calendar calendar = CalendarKit::calendar(TimeZone::utc());
        const Instant today = CalendarKit::startOfDay(run->scheduler()->now(), calendar);
        std::vector<CountdownsModel::Item> items;
        for (int i = 0; i < count; ++i) {
            const Instant day =
                calendar.adding(Calendar::Unit::day, (i * 7919) % 5000 - 1000, today).value_or(today);
            items.push_back(
                {Uuid::random(), "Countdown " + std::to_string(i), CalendarKit::dayKey(day, calendar)});
        }
        run->store().setSetting("countdowns", CountdownsModel::encode(items));
    }
    return *run;
}

void BM_CountdownsPageOpenAndPaint(benchmark::State& state) {
    PageBench::windowPainted();
    PageBench::Run& run = filled(int(state.range(0)));
    // Into a window already on screen, as in the program's detail column; what the page posts (layout
    // requests) is handled before the picture, as the event loop would.
    PageBench::DetailColumn detail;
    QWidget& host = detail.host;
    QVBoxLayout* column = detail.column;
    for (auto _ : state) {
        std::unique_ptr<QWidget> page(PageSwitch::makePage(Module::countdown, run.context(), &host));
        column->addWidget(page.get());
        page->show();
        PageBench::runUntilIdle();
        column->activate();
        QImage image = host.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
        page.reset();
        QCoreApplication::processEvents();
    }
    state.counters["countdowns"] = double(state.range(0));
}

} // namespace

BENCHMARK(BM_CountdownsPageOpenAndPaint)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
