// The notes page's editor column with 100, 1,000 and 10,000 notes in the store: opening a note of one
// block (from another such note, and from a long one whose editors go), opening a long note of 50 blocks
// of which 10 are tables of 20 rows × 6 columns, one keystroke in that note's first paragraph and in a
// cell of one of its tables, and the publish of the block 0.35 s later. Every figure runs until the
// window's next frame is drawn: the posted events (layout requests, deferred deletions, the window's
// update request, which paints what changed through its backing store) are handled as the event loop
// would handle them. The editors of the note left behind are deleted on the turn of the event loop after
// that frame: a figure of its own measures that for the long note's, and the others leave it out.

#include "Pages/NoteBook.h"
#include "Pages/PageBench.h"

#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/Views/Notes/NoteColumn.h"
#include "MirvoApp/Views/Notes/NotesView.h"
#include "MirvoApp/Views/Notes/TableBlockEditor.h"
#include "MirvoApp/Views/Notes/TableBlockModel.h"
#include "MirvoApp/Views/Notes/TextBlockEditor.h"
#include "MirvoCore/Notes/Note.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

Note longNote() {
    std::vector<NoteBlock> blocks;
    for (int n = 0; n < 50; ++n) {
        if (n % 5 == 2) {
            std::vector<std::vector<std::string>> rows;
            for (int r = 0; r < 20; ++r) {
                std::vector<std::string> row;
                for (int c = 0; c < 6; ++c) {
                    row.push_back(c == 0 ? "Item " + std::to_string(r)
                                         : std::to_string(r * 7 + c * 3) + ".50");
                }
                rows.push_back(std::move(row));
            }
            blocks.push_back(
                NoteBlock::table(GridTable({"Item", "Mon", "Tue", "Wed", "Thu", "Fri"}, std::move(rows))));
        } else {
            blocks.push_back(NoteBlock::text("Paragraph " + std::to_string(n) +
                                             ": the weekly figures, with a few words of comment on how the "
                                             "budget went and what to look at next time."));
        }
    }
    return Note(0, std::move(blocks), 0, 0, false, std::nullopt);
}

Note shortNote(const char* text) {
    return Note(0, {NoteBlock::text(text)}, 0, 0, false, std::nullopt);
}

/// A note book of `count` notes with two notes of one line and the long note on top.
struct Shelf {
    PageBench::NoteBook book;
    std::int64_t shortA = 0;
    std::int64_t shortB = 0;
    std::int64_t longID = 0;

    explicit Shelf(int count) : book(count) {
        shortA = book.add(shortNote("Call the bank about the card"));
        shortB = book.add(shortNote("A short note"));
        longID = book.add(longNote());
    }
};

Shelf& shelf(int count) {
    static std::map<int, Shelf*> shelves;
    Shelf*& made = shelves[count];
    if (!made) {
        made = new Shelf(count);
    }
    return *made;
}

/// Handles what is pending as the event loop would, until nothing is left: the window system's events,
/// the layouts, the deletions and the window's update request, which paints what changed.
void drawn() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        PageBench::settle();
    }
}

/// The page in a window on screen, as the program's detail column holds it, with its list loaded.
struct EditorPage {
    Shelf& books;
    QWidget host;
    NotesView* view = nullptr;

    explicit EditorPage(int count) : EditorPage(shelf(count)) {}
    explicit EditorPage(Shelf& shelf) : books(shelf) {
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        view = new NotesView(books.book.context(), &host);
        column->addWidget(view);
        host.resize(1100, 800);
        host.show();
        view->controller().list().load(false);
        drawn();
    }
    ~EditorPage() {
        delete view;
        drawn();
    }

    void open(std::int64_t id) {
        view->controller().list().select(id);
        drawn();
    }
    /// What follows the frame: the editors of the note left behind are deleted.
    void afterFrame() {
        books.book.scheduler()->advance(0);
        drawn();
    }
    /// One key pressed and released in `target`, as typing sends it.
    static void type(QWidget* target, Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }
    /// The first paragraph's text view with the caret at its end.
    BlockTextView* firstParagraph() const {
        BlockTextView* text = view->column()->textBlockEditors().front()->textView();
        text->setFocus();
        QTextCursor end(text->document());
        end.movePosition(QTextCursor::End);
        text->setTextCursor(end);
        return text;
    }
    TableBlockEditor* firstTable() const {
        for (BlockEditor* editor : view->column()->editors()) {
            if (auto* table = qobject_cast<TableBlockEditor*>(editor)) {
                return table;
            }
        }
        return nullptr;
    }
};

void sizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(100)->Arg(1000)->Arg(10'000)->Unit(benchmark::kMillisecond);
}

/// From one note of one line to another.
void BM_NoteOpen_OneBlock(benchmark::State& state) {
    EditorPage page(static_cast<int>(state.range(0)));
    bool turn = false;
    for (auto _ : state) {
        page.open((turn = !turn) ? page.books.shortA : page.books.shortB);
        state.PauseTiming();
        page.afterFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NoteOpen_OneBlock)->Apply(sizes);

/// From the long note to a note of one line: the long note's editors are hidden on the way.
void BM_NoteOpen_OneBlockAfterLong(benchmark::State& state) {
    EditorPage page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        page.open(page.books.longID);
        page.afterFrame();
        state.ResumeTiming();
        page.open(page.books.shortB);
        state.PauseTiming();
        page.afterFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NoteOpen_OneBlockAfterLong)->Apply(sizes);

/// The turn after that frame: the long note's editors deleted, and whatever that draws. With the figure
/// above, the whole cost of leaving the long note.
void BM_NoteOpen_OneBlockAfterLong_Teardown(benchmark::State& state) {
    EditorPage page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        page.open(page.books.longID);
        page.afterFrame();
        page.open(page.books.shortB);
        state.ResumeTiming();
        page.afterFrame();
    }
}
BENCHMARK(BM_NoteOpen_OneBlockAfterLong_Teardown)->Apply(sizes);

/// From a note of one line to the long note.
void BM_NoteOpen_50Blocks(benchmark::State& state) {
    EditorPage page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        page.open(page.books.shortB);
        page.afterFrame();
        state.ResumeTiming();
        page.open(page.books.longID);
    }
    state.counters["editors"] = static_cast<double>(page.view->column()->editors().size());
}
BENCHMARK(BM_NoteOpen_50Blocks)->Apply(sizes);

/// A letter typed at the end of the long note's first paragraph, drawn; the block is published after
/// each, outside the measure, as when the typist pauses.
void BM_NoteKeystroke_50Blocks(benchmark::State& state) {
    EditorPage page(static_cast<int>(state.range(0)));
    page.open(page.books.longID);
    BlockTextView* text = page.firstParagraph();
    for (auto _ : state) {
        EditorPage::type(text, Qt::Key_A, QStringLiteral("a"));
        drawn();
        state.PauseTiming();
        page.books.book.scheduler()->advance(TextBlockEditor::publishDelay);
        drawn();
        state.ResumeTiming();
    }
    page.open(page.books.shortB);
}
BENCHMARK(BM_NoteKeystroke_50Blocks)->Apply(sizes);

/// The publish of that paragraph 0.35 s after the keystroke: the note stamped, its header and the list
/// brought up to date, drawn.
void BM_NotePublish_50Blocks(benchmark::State& state) {
    EditorPage page(static_cast<int>(state.range(0)));
    page.open(page.books.longID);
    BlockTextView* text = page.firstParagraph();
    for (auto _ : state) {
        state.PauseTiming();
        EditorPage::type(text, Qt::Key_A, QStringLiteral("a"));
        drawn();
        state.ResumeTiming();
        page.books.book.scheduler()->advance(TextBlockEditor::publishDelay);
        drawn();
    }
    page.open(page.books.shortB);
}
BENCHMARK(BM_NotePublish_50Blocks)->Apply(sizes);

/// A note holding one table of 2,000 rows × 50 columns, opened from a note of one line, drawn; the
/// book holds 100 other notes.
void BM_NoteOpen_Table2000x50(benchmark::State& state) {
    static Shelf* books = [] {
        auto* made = new Shelf(100);
        std::vector<std::string> header;
        for (int c = 0; c < 50; ++c) {
            header.push_back("Col " + std::to_string(c));
        }
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < 2000; ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < 50; ++c) {
                row.push_back(c == 0 ? "Item " + std::to_string(r) : std::to_string(r * 50 + c) + ".25");
            }
            rows.push_back(std::move(row));
        }
        made->longID = made->book.add(
            Note(0, {NoteBlock::text("Stock count"), NoteBlock::table(GridTable(header, rows))}, 0, 0, false,
                 std::nullopt));
        return made;
    }();
    EditorPage page(*books);
    for (auto _ : state) {
        state.PauseTiming();
        page.open(books->shortB);
        page.afterFrame();
        state.ResumeTiming();
        page.open(books->longID);
    }
}
BENCHMARK(BM_NoteOpen_Table2000x50)->Unit(benchmark::kMillisecond)->Iterations(3);

/// A digit typed into a cell of the long note's first table, drawn; published after each outside the
/// measure.
void BM_NoteKeystrokeInCell_50Blocks(benchmark::State& state) {
    EditorPage page(static_cast<int>(state.range(0)));
    page.open(page.books.longID);
    TableBlockEditor* table = page.firstTable();
    QLineEdit* cell = table->cellField(5, 2);
    cell->setFocus();
    cell->end(false);
    for (auto _ : state) {
        EditorPage::type(cell, Qt::Key_5, QStringLiteral("5"));
        drawn();
        state.PauseTiming();
        page.books.book.scheduler()->advance(TableBlockModel::publishDelay);
        drawn();
        state.ResumeTiming();
    }
    page.open(page.books.shortB);
}
BENCHMARK(BM_NoteKeystrokeInCell_50Blocks)->Apply(sizes);

} // namespace
