// The notes page on huge inputs, each until the window's next frame is drawn and the table count that
// follows an opening has run: the page made at start with a note stored as one text block of 10 MB
// (lines of 80 characters) leading the list, opening such a note,
// opening a note whose one line is 400,000 characters long, pasting HTML of 100,000 nested tags into a
// text block with Ctrl+V through the clipboard, and pasting 10 MB of lines the same way. Smaller sizes
// run beside them so the growth shows.

#include "Pages/NoteBook.h"
#include "Pages/PageBench.h"

#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/Views/Notes/NoteColumn.h"
#include "MirvoApp/Views/Notes/NotesView.h"
#include "MirvoApp/Views/Notes/TextBlockEditor.h"
#include "MirvoCore/Notes/Note.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

void drawn() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        PageBench::settle();
    }
}

/// `bytes` of text in lines of 80 characters (79 letters and spaces, then a line feed).
std::string linesOf(std::int64_t bytes) {
    static const std::string words = "the weekly figures with a few words of comment on how the budget went ";
    std::string text;
    text.reserve(std::size_t(bytes));
    while (std::int64_t(text.size()) < bytes) {
        for (int c = 0; c < 79; ++c) {
            text += words[(text.size() + std::size_t(c)) % words.size()];
        }
        text += '\n';
    }
    text.resize(std::size_t(bytes));
    return text;
}

/// One line of `length` characters: words and spaces, no line break.
std::string lineOf(std::int64_t length) {
    static const std::string words = "figures budget comment weekly ";
    std::string text;
    text.reserve(std::size_t(length));
    while (std::int64_t(text.size()) < length) {
        text += words;
    }
    text.resize(std::size_t(length));
    return text;
}

struct HugePage {
    PageBench::NoteBook book{100};
    QWidget host;
    NotesView* view = nullptr;
    std::int64_t shortID = 0;

    HugePage() {
        shortID = book.add(Note(0, {NoteBlock::text("A short note")}, 0, 0, false, std::nullopt));
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        view = new NotesView(book.context(), &host);
        column->addWidget(view);
        host.resize(1100, 800);
        host.show();
        view->controller().list().load(false);
        drawn();
    }
    ~HugePage() {
        delete view;
        drawn();
    }
    void open(std::int64_t id) {
        view->controller().list().select(id);
        drawn();
    }
};

void openNote(benchmark::State& state, const std::string& text) {
    HugePage page;
    const std::int64_t id = page.book.add(Note(0, {NoteBlock::text(text)}, 0, 0, false, std::nullopt));
    page.view->controller().list().load(false);
    drawn();
    for (auto _ : state) {
        state.PauseTiming();
        page.open(page.shortID);
        // The long note's editor is deleted on the turn after the frame.
        page.book.scheduler()->advance(0);
        drawn();
        state.ResumeTiming();
        page.open(id);
        // The table count that follows the opening.
        page.book.scheduler()->advance(TextBlockEditor::analysisDelay);
        drawn();
    }
    state.counters["editors"] = double(page.view->column()->editors().size());
}

/// The notes page made, as at start, over a book whose latest note is one text block of `range(0)`
/// kilobytes in lines of 80 characters: the list read, the note opened (its header counts its words) and
/// the first frame drawn. The one-kilobyte note is the measure of a small note in the same run.
void BM_NotesStart_LinesKB(benchmark::State& state) {
    PageBench::NoteBook book{100};
    book.add(Note(0, {NoteBlock::text(linesOf(state.range(0) * 1024))}, 0, 0, false, std::nullopt));
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    host.resize(1100, 800);
    host.show();
    drawn();
    for (auto _ : state) {
        auto* view = new NotesView(book.context(), &host);
        column->addWidget(view);
        view->controller().list().load(false);
        drawn();
        book.scheduler()->advance(TextBlockEditor::analysisDelay);
        drawn();
        state.PauseTiming();
        state.counters["editors"] = double(view->column()->editors().size());
        delete view;
        book.scheduler()->advance(0);
        drawn();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NotesStart_LinesKB)->Arg(1)->Arg(10 * 1024)->Unit(benchmark::kMillisecond)->Iterations(3);

/// A note of one text block of `range(0)` kilobytes in lines of 80 characters.
void BM_NoteOpen_LinesKB(benchmark::State& state) {
    openNote(state, linesOf(state.range(0) * 1024));
}
BENCHMARK(BM_NoteOpen_LinesKB)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// A note of one line of `range(0)` characters.
void BM_NoteOpen_OneLine(benchmark::State& state) {
    openNote(state, lineOf(state.range(0)));
}
BENCHMARK(BM_NoteOpen_OneLine)
    ->Arg(10'000)
    ->Arg(40'000)
    ->Arg(400'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// HTML of `range(0)` nested tags pasted with Ctrl+V into the empty text block of a new note.
void BM_NotePaste_NestedHtml(benchmark::State& state) {
    HugePage page;
    const auto depth = std::size_t(state.range(0));
    QString html;
    html.reserve(qsizetype(depth) * 15 + 16);
    for (std::size_t n = 0; n < depth; ++n) {
        html += n % 2 ? QStringLiteral("<span>") : QStringLiteral("<b>");
    }
    html += QStringLiteral("deep");
    for (std::size_t n = depth; n-- > 0;) {
        html += n % 2 ? QStringLiteral("</span>") : QStringLiteral("</b>");
    }
    for (auto _ : state) {
        state.PauseTiming();
        page.view->controller().newNote();
        drawn();
        BlockTextView* text = page.view->column()->textEditors().front();
        text->setFocus();
        auto* clip = new QMimeData;
        clip->setHtml(html);
        clip->setText(QStringLiteral("deep"));
        QGuiApplication::clipboard()->setMimeData(clip);
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("v"));
        QApplication::sendEvent(text, &press);
        drawn();
    }
}
BENCHMARK(BM_NotePaste_NestedHtml)
    ->Arg(1000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// `range(0)` kilobytes of lines pasted with Ctrl+V into the empty text block of a new note.
void BM_NotePaste_LinesKB(benchmark::State& state) {
    HugePage page;
    const QString text = QString::fromStdString(linesOf(state.range(0) * 1024));
    for (auto _ : state) {
        state.PauseTiming();
        page.view->controller().newNote();
        drawn();
        BlockTextView* view = page.view->column()->textEditors().front();
        view->setFocus();
        QGuiApplication::clipboard()->setText(text);
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("v"));
        QApplication::sendEvent(view, &press);
        drawn();
        page.book.scheduler()->advance(TextBlockEditor::analysisDelay);
        drawn();
    }
    state.counters["editors"] = double(page.view->column()->editors().size());
}
BENCHMARK(BM_NotePaste_LinesKB)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
