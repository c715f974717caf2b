#include "MirvoApp/Host/Reader/Reader.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <malloc.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Reader {

namespace {

// Arabic first, as the reading of mixed receipts favours it.
constexpr const char* languages = "ara+eng";

bool blankOfSpacesAndTabs(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

bool holdsArabic(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

// The folder of the models Debian's package installs, found when the program was configured; the
// program tells whether recognition is offered from the same folder (Host/ReaderLoader.cpp).
#ifdef MIRVO_TESSDATA
constexpr const char* configuredModels = MIRVO_TESSDATA;
#else
constexpr const char* configuredModels = nullptr;
#endif

QString dataDirectory() {
    return ReaderModels::directory(configuredModels);
}

struct Engine {
    std::unique_ptr<tesseract::TessBaseAPI> api;
    Engine() = default;
    Engine(Engine&&) = default;
    Engine& operator=(Engine&&) = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine() {
        if (api) {
            api->End();
            api.reset();
            // The models take tens of megabytes of the heap; without this the freed pages stay with the
            // process until something else reuses them.
            malloc_trim(0);
        }
    }
};

Engine engine() {
    // Tesseract spreads one picture over OpenMP threads that spin while they wait; on a busy machine
    // a fixed team of them makes a reading many times slower. Dynamic teams size themselves to the
    // processors that are free.
    omp_set_dynamic(1);
    Engine loaded;
    loaded.api = std::make_unique<tesseract::TessBaseAPI>();
    // Amounts and prices are read as written: no word lists pull a figure towards a dictionary word.
    const std::vector<std::string> names = {"load_system_dawg", "load_freq_dawg", "debug_file"};
    const std::vector<std::string> values = {"0", "0", "/dev/null"};
    const QByteArray directory = QFile::encodeName(dataDirectory());
    if (loaded.api->Init(directory.isEmpty() ? nullptr : directory.constData(), languages,
                         tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) != 0) {
        loaded.api.reset();
    }
    return loaded;
}

} // namespace

bool available() {
    static const bool offered = [] {
        const QString directory = dataDirectory();
        if (!directory.isEmpty()) {
            return ReaderModels::offeredIn(directory);
        }
        const Engine loaded = engine();
        if (!loaded.api) {
            return false;
        }
        std::vector<std::string> languages;
        loaded.api->GetLoadedLanguagesAsVector(&languages);
        return std::find(languages.begin(), languages.end(), "ara") != languages.end();
    }();
    return offered;
}

QString arrange(std::vector<Piece> pieces) {
    std::erase_if(pieces, [](const Piece& piece) { return blankOfSpacesAndTabs(piece.text); });
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.y < b.y; });

    struct Line {
        double cy;
        double h;
        std::vector<Piece> items;
    };
    std::vector<Line> lines;
    for (auto& piece : pieces) {
        // Only the line being built is compared, and only with its first fragment's measures.
        if (!lines.empty()) {
            Line& last = lines.back();
            if (std::abs(last.cy - piece.y) < std::min(last.h, piece.h) / 2) {
                last.items.push_back(std::move(piece));
                continue;
            }
        }
        const double cy = piece.y;
        const double h = piece.h;
        lines.push_back({cy, h, {std::move(piece)}});
    }

    QStringList texts;
    for (auto& line : lines) {
        const bool rightToLeft = std::any_of(line.items.begin(), line.items.end(),
                                             [](const Piece& p) { return holdsArabic(p.text); });
        std::stable_sort(line.items.begin(), line.items.end(), [rightToLeft](const Piece& a, const Piece& b) {
            return rightToLeft ? a.x > b.x : a.x < b.x;
        });
        QStringList parts;
        for (const auto& item : line.items) {
            parts.append(item.text);
        }
        texts.append(parts.join(u' '));
    }
    return texts.join(u'\n');
}

QString read(const QImage& picture) {
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        return {};
    }
    const Engine loaded = engine();
    tesseract::TessBaseAPI* api = loaded.api.get();
    if (!api) {
        return {};
    }
    // Transparent parts become white paper, so dark text on a clear background stays readable.
    QImage page(picture.size(), QImage::Format_RGB888);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.drawImage(0, 0, picture);
    }
    api->SetImage(page.constBits(), page.width(), page.height(), 3, static_cast<int>(page.bytesPerLine()));
    if (api->Recognize(nullptr) != 0) {
        return {};
    }
    std::vector<Piece> pieces;
    std::unique_ptr<tesseract::ResultIterator> it(api->GetIterator());
    constexpr auto level = tesseract::RIL_TEXTLINE;
    if (it && !it->Empty(level)) {
        const double width = page.width();
        const double height = page.height();
        do {
            std::unique_ptr<char[]> utf8(it->GetUTF8Text(level));
            int left = 0, top = 0, right = 0, bottom = 0;
            if (!utf8 || !it->BoundingBox(level, &left, &top, &right, &bottom)) {
                continue;
            }
            QString text = QString::fromUtf8(utf8.get());
            // Tesseract ends every line with its own line break; it is not part of what was read.
            while (text.endsWith(u'\n')) {
                text.chop(1);
            }
            pieces.push_back({text, left / width, (top + bottom) / 2.0 / height, (bottom - top) / height});
        } while (it->Next(level));
    }
    return arrange(std::move(pieces));
}

} // namespace Reader

static_assert(std::is_same_v<decltype(&mirvo_read_picture), PictureReader>);
static_assert(std::is_same_v<decltype(&mirvo_reader_offered), MirvoReaderOffered>);

QString mirvo_read_picture(const QImage& picture) {
    return Reader::read(picture);
}

bool mirvo_reader_offered() {
    return Reader::available();
}
