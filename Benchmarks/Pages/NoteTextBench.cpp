// A text block of a note: loading a 5,000-word block with 200 styled runs and two pictures into its
// view, and capturing it back (what every keystroke in such a block costs). The same block in plain
// text stands beside it as the reference.

#include "Pages/PageBench.h"

#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/RichTextFormat.h"

#include <QBuffer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Encodes a one-colour image as PNG in memory. The length goes to the string explicitly because
// PNG data holds zero bytes, at which a plain C-string copy would stop.
std::string picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(60, 140, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

/// 5,000 words in 50 paragraphs; every 25th word styled (200 runs); two pictures.
RichText styledBlock() {
    RichTextFormat::Document document;
    // The order matters: the picture runs below refer to these entries by index.
    document.attachments = {{"image/png", 1200, 800, "", picture(1200, 800)},
                            {"image/png", 300, 200, "", picture(300, 200)}};
    // Runs on across paragraphs, 0 to 4,999, so 5,000 / 25 gives the 200 styled runs, four in each
    // paragraph.
    int word = 0;
    for (int p = 0; p < 50; ++p) {
        RichTextFormat::Paragraph paragraph;
        std::string plain;
        for (int w = 0; w < 100; ++w, ++word) {
            const std::string text = "word" + std::to_string(word % 97) + " ";
            if (word % 25 == 0) {
                // Plain words gathered so far go in before the styled one, which keeps the text in
                // order. The buffer is empty at the start of each paragraph, since 100 is a
                // multiple of 25, and no empty run is added there.
                if (!plain.empty()) {
                    RichTextFormat::Run run;
                    run.text = plain;
                    paragraph.runs.push_back(run);
                    plain.clear();
                }
                RichTextFormat::Run styled;
                styled.text = text;
                // Styles alternate: words 0 and 50 are bold and upright, 25 and 75 are of weight
                // 400 and italic.
                styled.weight = word % 50 == 0 ? 700 : 400;
                styled.italic = word % 50 != 0;
                paragraph.runs.push_back(styled);
            } else {
                plain += text;
            }
        }
        // The 24 words after the paragraph's last styled one are still waiting here; without this
        // step they would be lost.
        if (!plain.empty()) {
            RichTextFormat::Run run;
            run.text = plain;
            paragraph.runs.push_back(run);
        }
        if (p == 10 || p == 40) {
            RichTextFormat::Run attachment;
            attachment.text = std::string(RichTextFormat::attachmentCharacter);
            attachment.attachment = p == 10 ? 0 : 1;
            paragraph.runs.push_back(attachment);
        }
        document.paragraphs.push_back(std::move(paragraph));
    }
    // Both forms come from the same document, so the plain text matches the styled data.
    return RichText(RichTextFormat::plainText(document), RichTextFormat::write(document));
}

void loadBlock(benchmark::State& state, const RichText& value) {
    PageBench::ensureApplication();
    for (auto _ : state) {
        // Made inside the loop, so its construction and destruction count in the figure along with
        // the loading.
        BlockTextView view;
        view.setValue(value);
        benchmark::DoNotOptimize(view.string().size());
    }
}

void captureBlock(benchmark::State& state, const RichText& value) {
    PageBench::ensureApplication();
    BlockTextView view;
    // Filled once, outside the timing; each iteration captures the same unchanged content.
    view.setValue(value);
    for (auto _ : state) {
        const RichText captured = view.captured();
        benchmark::DoNotOptimize(captured.plain.size());
    }
}

void NoteText_LoadStyled(benchmark::State& state) {
    // Static because the library may call this function several times while it settles the
    // iteration count; the block and its PNGs are built once.
    static const RichText value = styledBlock();
    loadBlock(state, value);
}

void NoteText_LoadPlain(benchmark::State& state) {
    // Takes only the text of the styled block, so both loads work on the same words.
    static const RichText value(styledBlock().plain);
    loadBlock(state, value);
}

void NoteText_CaptureStyled(benchmark::State& state) {
    static const RichText value = styledBlock();
    captureBlock(state, value);
}

void NoteText_CapturePlain(benchmark::State& state) {
    static const RichText value(styledBlock().plain);
    captureBlock(state, value);
}

} // namespace

// Only the reporting unit is set; the number of iterations is left to the library.
BENCHMARK(NoteText_LoadStyled)->Unit(benchmark::kMillisecond);
BENCHMARK(NoteText_LoadPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(NoteText_CaptureStyled)->Unit(benchmark::kMillisecond);
BENCHMARK(NoteText_CapturePlain)->Unit(benchmark::kMillisecond);
