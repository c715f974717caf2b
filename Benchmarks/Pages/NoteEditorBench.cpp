// The notes page's editor column on a long note: 50 blocks, of them 10 tables of 20 rows × 6 columns.
// Opening it (every block editor made, the column laid out and the page drawn) against opening a note
// of one line, and one keystroke in a text block carried through to the note: the publish 0.35 s later,
// the note stamped and the column brought up to date.

#include "Pages/PageBench.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Notes/BlockTextView.h"
#include "MirvoApp/Notes/NotesController.h"
#include "MirvoApp/Views/Notes/NoteColumn.h"
#include "MirvoApp/Views/Notes/NotesView.h"
#include "MirvoApp/Views/Notes/TextBlockEditor.h"
#include "MirvoCore/Notes/Note.h"
#include "MirvoCore/Store/Store.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTextCursor>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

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
    return Note(0, std::move(blocks), 1'700'000'000, 1'700'000'000, false, std::nullopt);
}

/// The page in a window on screen, over a store holding the long note and a short one.
struct EditorPage {
    PageBench::Run run;
    QWidget host;
    NotesView* view = nullptr;
    std::int64_t longID = 0;
    std::int64_t shortID = 0;

    EditorPage() {
        PageBench::ensureApplication();
        shortID = run.store()
                      .createNote(Note(0, {NoteBlock::text("A short note")}, 1'600'000'000, 1'600'000'000,
                                       false, std::nullopt))
                      ->id;
        longID = run.store().createNote(longNote())->id;
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        view = new NotesView(run.context().model, run.clock(), &host);
        column->addWidget(view);
        host.resize(1100, 800);
        host.show();
        view->controller().load(false);
        PageBench::settle();
    }

    void openNote(std::int64_t id) {
        view->controller().select(id);
        PageBench::settle();
    }
    void draw() {
        QImage image = host.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
};

void BM_NoteEditor50Blocks_Open(benchmark::State& state) {
    EditorPage page;
    for (auto _ : state) {
        state.PauseTiming();
        page.openNote(page.shortID);
        state.ResumeTiming();
        page.openNote(page.longID);
        page.draw();
    }
    state.counters["editors"] = static_cast<double>(page.view->column()->editors().size());
}
BENCHMARK(BM_NoteEditor50Blocks_Open)->Unit(benchmark::kMillisecond);

/// The same for a note of one line: what the page costs without the blocks.
void BM_NoteEditor1Block_Open(benchmark::State& state) {
    EditorPage page;
    for (auto _ : state) {
        state.PauseTiming();
        page.openNote(page.longID);
        state.ResumeTiming();
        page.openNote(page.shortID);
        page.draw();
    }
}
BENCHMARK(BM_NoteEditor1Block_Open)->Unit(benchmark::kMillisecond);

/// One letter typed into the note's first paragraph and published 0.35 s later.
void BM_NoteEditor50Blocks_KeystrokePublish(benchmark::State& state) {
    EditorPage page;
    page.openNote(page.longID);
    TextBlockEditor* editor = page.view->column()->textBlockEditors().front();
    BlockTextView* text = editor->textView();
    QTextCursor end(text->document());
    end.movePosition(QTextCursor::End);
    text->setTextCursor(end);
    int typed = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(text, &press);
        page.run.clock()->advance(TextBlockEditor::publishDelay);
        ++typed;
    }
    state.counters["published"] =
        static_cast<double>(page.view->controller().draft()->blocks.front().textValue().size());
    benchmark::DoNotOptimize(typed);
}
BENCHMARK(BM_NoteEditor50Blocks_KeystrokePublish)->Unit(benchmark::kMicrosecond);

} // namespace
