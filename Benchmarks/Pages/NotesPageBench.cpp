// The notes page on full note books: loading the list of 1,000 notes (grouped by date, rows built) and
// drawing the page with it, and a search over 10,000 notes that reloads and redraws the list. Each stands
// beside the store's own query for the same list in the same run, so the ratio is what the page adds
// to the database's work.

#include "Pages/NoteBook.h"
#include "Pages/PageBench.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/Shell/PageSwitch.h"
#include "MirvoApp/Views/Notes/NotesView.h"
#include "MirvoCore/Store/Store.h"

#include <QEvent>
#include <QImage>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

using PageBench::NoteBook;

NoteBook& thousand() {
    static auto* book = new NoteBook(1000);
    return *book;
}

NoteBook& tenThousand() {
    static auto* book = new NoteBook(10'000);
    return *book;
}

/// The page in a window on screen, as the program's detail column holds it.
struct ShownPage {
    QWidget host;
    NotesView* view;

    explicit ShownPage(NoteBook& book) {
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        view = new NotesView(book.context(), &host);
        column->addWidget(view);
        host.resize(1100, 800);
        host.show();
        PageBench::settle();
    }
};

/// Counts the paint events a widget receives: the proof that a page was painted on screen.
class Paints final : public QObject {
public:
    explicit Paints(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

/// The notes page opened over 10,000 notes in the window's detail column, until the event loop has
/// nothing left to do at once, its picture included: the first opening in the process (the goal is
/// 50 ms), then each later one (16 ms). The picture is the one the window paints on screen, once, as
/// the program's window does when the page comes; painting the page a second time into an image
/// (`QWidget::grab`) and copying the screen's picture back are work no user waits for, and are left
/// out. The first is first only where no benchmark made the page before it: run it alone,
/// `mirvo-bench --benchmark_filter=BM_NotesPageOpen`.
void openPage(benchmark::State& state) {
    NoteBook& book = tenThousand();
    PageBench::DetailColumn detail;
    PageBench::windowPainted();
    for (auto _ : state) {
        std::unique_ptr<QWidget> page(PageSwitch::makePage(Module::notes, book.context(), &detail.host));
        const Paints painted(*page);
        detail.column->addWidget(page.get());
        page->show();
        PageBench::runUntilIdle();
        state.PauseTiming();
        if (painted.count == 0) {
            state.SkipWithError("the page was not painted on screen");
            break;
        }
        page.reset();
        PageBench::runUntilIdle();
        state.ResumeTiming();
    }
}

void BM_NotesPageOpen10000_First(benchmark::State& state) {
    openPage(state);
}
BENCHMARK(BM_NotesPageOpen10000_First)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_NotesPageOpen10000_Later(benchmark::State& state) {
    openPage(state);
}
BENCHMARK(BM_NotesPageOpen10000_Later)->Unit(benchmark::kMillisecond);

void BM_NotesList1000_LoadAndDraw(benchmark::State& state) {
    NoteBook& book = thousand();
    ShownPage page(book);
    for (auto _ : state) {
        page.view->controller().list().load(false);
        PageBench::settle(); // the list is rebuilt once the command is done
        QImage image = page.host.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["notes"] = static_cast<double>(page.view->controller().list().notes().size());
}
BENCHMARK(BM_NotesList1000_LoadAndDraw)->Unit(benchmark::kMillisecond);

void BM_NotesList1000_StoreQuery(benchmark::State& state) {
    Store& store = thousand().store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.notes("", NoteList::limit));
    }
}
BENCHMARK(BM_NotesList1000_StoreQuery)->Unit(benchmark::kMillisecond);

/// Two searches in turn, each a keystroke's reload of the list and the page drawn after it.
void BM_NotesSearch10000_PageReloadAndDraw(benchmark::State& state) {
    NoteBook& book = tenThousand();
    ShownPage page(book);
    const std::array<QString, 2> searches = {QStringLiteral("invoice"), QStringLiteral("budget")};
    std::size_t turn = 0;
    for (auto _ : state) {
        page.view->controller().list().setSearch(searches[turn++ % searches.size()]);
        PageBench::settle();
        QImage image = page.host.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = static_cast<double>(page.view->controller().list().notes().size());
}
BENCHMARK(BM_NotesSearch10000_PageReloadAndDraw)->Unit(benchmark::kMillisecond);

void BM_NotesSearch10000_StoreQuery(benchmark::State& state) {
    Store& store = tenThousand().store();
    const std::array<const char*, 2> searches = {"invoice", "budget"};
    std::size_t turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.notes(searches[turn++ % searches.size()], NoteList::limit));
    }
}
BENCHMARK(BM_NotesSearch10000_StoreQuery)->Unit(benchmark::kMillisecond);

} // namespace
