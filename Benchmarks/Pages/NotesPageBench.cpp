// The notes page on full note books: loading the list of 1,000 notes (grouped by date, rows built) and
// drawing the page with it, and a search over 10,000 notes that reloads and redraws the list. Each stands
// beside the store's own query for the same list in the same run, so the ratio is what the page adds
// to the database's work.

#include "Pages/PageBench.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Notes/NotesController.h"
#include "MirvoApp/Views/Notes/NotesView.h"
#include "MirvoCore/Notes/Note.h"
#include "MirvoCore/Store/Store.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::array<const char*, 8> kWords = {"rent", "salary",  "invoice", "budget",
                                               "fuel", "grocery", "bonus",   "savings"};

/// A note book of `count` notes changed over the last 90 days (every 50th pinned, every 4th with a table),
/// written straight into a fresh file in one transaction before anything is measured.
class NoteBook {
public:
    explicit NoteBook(int count) {
        PageBench::ensureApplication();
        const std::string path =
            QFile::encodeName(folder_.filePath(QStringLiteral("notes.sqlite"))).toStdString();
        { Store create(path); }
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(
            db, "INSERT INTO notes (created_at, updated_at, pinned, blocks, search) VALUES (?, ?, ?, ?, ?);",
            -1, &insert, nullptr);
        const double now = clock_->now();
        for (int n = 0; n < count; ++n) {
            const auto index = static_cast<std::size_t>(n);
            std::vector<NoteBlock> blocks = {NoteBlock::text(
                std::string("Note ") + std::to_string(n) + " about " + kWords[index % kWords.size()] + "\n" +
                "Second line with " + kWords[(index * 3) % kWords.size()] + " and more words to show")};
            if (n % 4 == 0) {
                blocks.push_back(
                    NoteBlock::table(GridTable({"Item", "Amount"}, {{"Tea", "3"}, {"Bread", "2.50"}})));
            }
            const double changed = now - (n * 90.0 * 86400.0 / count);
            const Note note(0, std::move(blocks), changed, changed, n % 50 == 0, std::nullopt);
            const std::string stored = note.encodedBlocks();
            const std::string search = note.searchText();
            sqlite3_bind_double(insert, 1, changed);
            sqlite3_bind_double(insert, 2, changed);
            sqlite3_bind_int(insert, 3, note.pinned ? 1 : 0);
            sqlite3_bind_text(insert, 4, stored.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 5, search.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        store_ = std::make_shared<Store>(path);
        model_ = std::make_unique<AppModel>(store_, clock_);
    }

    Store& store() { return *store_; }
    AppModel& model() { return *model_; }
    std::shared_ptr<ManualScheduler> clock() const { return clock_; }

private:
    QTemporaryDir folder_;
    std::shared_ptr<ManualScheduler> clock_ = std::make_shared<ManualScheduler>();
    std::shared_ptr<Store> store_;
    std::unique_ptr<AppModel> model_;
};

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
        view = new NotesView(book.model(), book.clock(), &host);
        column->addWidget(view);
        host.resize(1100, 800);
        host.show();
        PageBench::settle();
    }
};

void BM_NotesList1000_LoadAndDraw(benchmark::State& state) {
    NoteBook& book = thousand();
    ShownPage page(book);
    for (auto _ : state) {
        page.view->controller().load(false);
        PageBench::settle(); // the list is rebuilt once the command is done
        QImage image = page.host.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["notes"] = static_cast<double>(page.view->controller().notes().size());
}
BENCHMARK(BM_NotesList1000_LoadAndDraw)->Unit(benchmark::kMillisecond);

void BM_NotesList1000_StoreQuery(benchmark::State& state) {
    Store& store = thousand().store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.notes("", NotesController::listLimit));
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
        page.view->controller().setSearch(searches[turn++ % searches.size()]);
        PageBench::settle();
        QImage image = page.host.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = static_cast<double>(page.view->controller().notes().size());
}
BENCHMARK(BM_NotesSearch10000_PageReloadAndDraw)->Unit(benchmark::kMillisecond);

void BM_NotesSearch10000_StoreQuery(benchmark::State& state) {
    Store& store = tenThousand().store();
    const std::array<const char*, 2> searches = {"invoice", "budget"};
    std::size_t turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.notes(searches[turn++ % searches.size()], NotesController::listLimit));
    }
}
BENCHMARK(BM_NotesSearch10000_StoreQuery)->Unit(benchmark::kMillisecond);

} // namespace
