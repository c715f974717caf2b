// The history page over a store of 1,000, 10,000 and 100,000 saved results: made and first painted
// (the goal is 50 ms), and one keystroke in its search box that still matches, carried through to the
// window's next picture (the goal is one frame, 16 ms, at 100,000). The keystroke alternately
// completes and takes back the last letter of a word: "Zakat", in one entry in 97, and "salary", in one
// title in 12.
//
// The first one or two letters of a search are the keys the index cannot serve: BM_HistoryPageShortSearch
// types one letter into the box (empty, or holding the first letter) and times that key until the event
// loop is idle, with the picture; the letter is taken back outside the clock. A rare letter ("z", only in
// "Zakat") and an absent one ("q") make the store look at every entry. BM_HistoryPageShortSearchShown
// times the same key until the list shows the entries found.

#include "Pages/FilledStore.h"
#include "Pages/PageBench.h"

#include "MirvoApp/Shell/PageSwitch.h"
#include "MirvoApp/Views/History/HistoryView.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <array>
#include <map>
#include <memory>

namespace {

/// One filled store per size, made on first use and kept for the whole program.
PageBench::Run& filled(int entries) {
    static std::map<int, PageBench::Run*> runs;
    PageBench::Run*& run = runs[entries];
    if (!run) {
        run = new PageBench::Run;
        FilledStore::addHistory(run->store().url(), entries);
    }
    return *run;
}

void BM_HistoryPageOpenAndPaint(benchmark::State& state) {
    PageBench::makeAndPaint(state, Module::history, filled(int(state.range(0))).context());
    state.counters["entries"] = double(state.range(0));
}

void type(QWidget* field, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &release);
}

void searchKeystroke(benchmark::State& state, const QString& word) {
    PageBench::Run& run = filled(int(state.range(0)));
    PageBench::DetailColumn detail;
    QWidget& host = detail.host;
    QVBoxLayout* column = detail.column;
    QWidget* page = PageSwitch::makePage(Module::history, run.context(), &host);
    column->addWidget(page);
    page->show();
    auto* field = page->findChild<QLineEdit*>();
    if (!field) {
        state.SkipWithError("the page has no search box");
        return;
    }
    field->setText(word.chopped(1));
    QCoreApplication::processEvents();
    host.grab();
    const QString last = word.right(1);
    bool complete = true;
    for (auto _ : state) {
        if (complete) {
            type(field, last.at(0).toUpper().unicode(), last);
        } else {
            type(field, Qt::Key_Backspace, QString());
        }
        complete = !complete;
        // What the keystroke posted (a reload, deferred deletions) runs before the picture, as in the loop.
        QCoreApplication::processEvents();
        QImage image = host.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["entries"] = double(state.range(0));
    delete page;
    QCoreApplication::processEvents();
}

/// One short search: the box holds `before`, the key types `letter`.
struct ShortSearch {
    const char* name;
    const char* before;
    char letter;
};

constexpr std::array<ShortSearch, 5> shortSearches{{
    {"FirstRare", "", 'z'},
    {"FirstAbsent", "", 'q'},
    {"FirstCommon", "", 's'},
    {"SecondRare", "z", 'a'},
    {"SecondAbsent", "z", 'q'},
}};

void shortSearch(benchmark::State& state, const ShortSearch& search, bool untilShown) {
    PageBench::Run& run = filled(int(state.range(0)));
    PageBench::DetailColumn detail;
    auto* page =
        qobject_cast<HistoryView*>(PageSwitch::makePage(Module::history, run.context(), &detail.host));
    detail.column->addWidget(page);
    page->show();
    QLineEdit* field = page->searchField();
    const auto settled = [&] {
        // The list a search leads to, once shown (a search may be answered after its key).
        QElapsedTimer waited;
        waited.start();
        do {
            PageBench::runUntilIdle();
        } while ((page->model().inputs().search != field->text() || page->model().searching()) &&
                 waited.elapsed() < 10'000);
        PageBench::runUntilIdle();
    };
    field->setText(QString::fromLatin1(search.before));
    settled();
    const QString letter(QChar::fromLatin1(search.letter));
    std::uint64_t found = 0;
    for (auto _ : state) {
        const std::uint64_t before = page->model().generation();
        type(field, letter.at(0).toUpper().unicode(), letter);
        if (untilShown) {
            QElapsedTimer waited;
            waited.start();
            while (page->model().generation() == before && waited.elapsed() < 10'000) {
                // Asleep until the answer comes, as the program is: waiting costs no time of the thread.
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                PageBench::runUntilIdle();
            }
        }
        PageBench::runUntilIdle();
        QImage image = detail.host.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        settled();
        found = page->model().entries().size();
        type(field, Qt::Key_Backspace, QString());
        settled();
        state.ResumeTiming();
    }
    state.counters["entries"] = double(state.range(0));
    state.counters["found"] = double(found);
    delete page;
    PageBench::runUntilIdle();
}

void BM_HistoryPageSearchKeystrokeRare(benchmark::State& state) {
    searchKeystroke(state, QStringLiteral("Zakat"));
}

void BM_HistoryPageSearchKeystrokeCommon(benchmark::State& state) {
    searchKeystroke(state, QStringLiteral("salary"));
}

const bool registered = [] {
    for (const ShortSearch& search : shortSearches) {
        for (const bool shown : {false, true}) {
            const std::string name =
                std::string(shown ? "BM_HistoryPageShortSearchShown/" : "BM_HistoryPageShortSearch/") +
                search.name;
            benchmark::RegisterBenchmark(name.c_str(), shortSearch, search, shown)
                ->Arg(10'000)
                ->Arg(100'000)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace

BENCHMARK(BM_HistoryPageOpenAndPaint)->Arg(1000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryPageSearchKeystrokeRare)
    ->Arg(1000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryPageSearchKeystrokeCommon)
    ->Arg(1000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
