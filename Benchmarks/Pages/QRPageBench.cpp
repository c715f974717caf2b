// Typing on the QR page: one letter typed at the end of the link, in the window's detail column, timed
// until the event loop has nothing left to do at once, with the picture of the page. Every key makes a
// text the page has never drawn, so neither the code nor a design's thumbnail comes from a cache. The
// goal is one frame, 16 ms. BM_QRPageThumbnailsAfterPause times what the page does once typing pauses:
// the design thumbnails of the new text drawn and painted.

#include "Pages/PageBench.h"

#include "MirvoApp/Shell/PageSwitch.h"
#include "MirvoApp/Views/QR/QRView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QThread>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

void type(QWidget* field, QChar letter) {
    const QString text(letter);
    QKeyEvent press(QEvent::KeyPress, letter.toUpper().unicode(), Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, letter.toUpper().unicode(), Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &release);
}

/// The page in the detail column, its QR library open and its first thumbnails drawn.
struct ShownPage {
    PageBench::DetailColumn detail;
    QRView* page;
    QPlainTextEdit* text;

    ShownPage() {
        page = qobject_cast<QRView*>(PageSwitch::makePage(Module::qr, PageBench::context(), &detail.host));
        detail.column->addWidget(page);
        page->show();
        text = page->textEditor();
        text->setFocus();
        restart();
        waitForThumbnails();
    }
    ~ShownPage() {
        delete page;
        PageBench::runUntilIdle();
    }

    /// A link of a few characters, the caret at its end.
    void restart() {
        text->setPlainText(QStringLiteral("https://example.org/"));
        text->moveCursor(QTextCursor::End);
        PageBench::runUntilIdle();
    }

    void waitForThumbnails() {
        QElapsedTimer waited;
        waited.start();
        while ((page->model().opening() || !page->thumbnailsDone()) && waited.elapsed() < 10'000) {
            PageBench::runUntilIdle();
            QThread::msleep(1);
        }
    }
};

/// Letters that make every text new for as long as the link keeps growing.
QChar letter(std::size_t n) {
    return QChar(u'a' + char16_t(n % 26));
}

void BM_QRPageKeystroke(benchmark::State& state) {
    ShownPage shown;
    std::size_t typed = 0;
    for (auto _ : state) {
        type(shown.text, letter(typed++));
        PageBench::runUntilIdle();
        QImage image = shown.detail.host.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
        if (shown.text->toPlainText().size() > 200) {
            state.PauseTiming();
            shown.restart();
            shown.waitForThumbnails();
            state.ResumeTiming();
        }
    }
}

void BM_QRPageThumbnailsAfterPause(benchmark::State& state) {
    ShownPage shown;
    std::size_t typed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (shown.text->toPlainText().size() > 200) {
            shown.restart();
            shown.waitForThumbnails();
        }
        type(shown.text, letter(typed++));
        PageBench::runUntilIdle();
        // The pause: what the page keeps until typing stops comes due.
        QThread::msleep(400);
        state.ResumeTiming();
        shown.waitForThumbnails();
        QImage image = shown.detail.host.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK(BM_QRPageKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QRPageThumbnailsAfterPause)->Iterations(20)->Unit(benchmark::kMillisecond);
