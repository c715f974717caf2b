#include "Support/DrawnText.h"

#include "MirvoCore/Dates/Hijri.h"
#include "MirvoCore/Exchange/Translate.h"
#include "MirvoCore/Exchange/UnitConvert.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace AppTest {

namespace {

/// A paint engine that draws nothing and keeps the text items it is handed.
class TextKeeper final : public QPaintEngine {
public:
    TextKeeper() : QPaintEngine(QPaintEngine::AllFeatures) {}

    QStringList texts;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts.append(item.text()); }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
};

class TextDevice final : public QPaintDevice {
public:
    explicit TextDevice(QSize size) : size_(size) {}
    ~TextDevice() override = default;
    TextDevice(const TextDevice&) = delete;
    TextDevice& operator=(const TextDevice&) = delete;

    QPaintEngine* paintEngine() const override { return &keeper; }
    QStringList texts() const { return keeper.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size_;
    mutable TextKeeper keeper;
};

/// Names, and what the program shows in English on purpose, in the Arabic window.
const QSet<QString>& fixedWords() {
    static const QSet<QString> words{
        // The program and the services it names.
        QStringLiteral("Mirvo"),
        QStringLiteral("Oskel"),
        QStringLiteral("Google"),
        QStringLiteral("Translate"), // "via Google Translate"
        QStringLiteral("MyMemory"),
        QStringLiteral("Gemini"),
        QStringLiteral("Markdown"),
        QStringLiteral("Noto"),
        QStringLiteral("Sans"),
        // Keys, as the keyboard is labelled.
        QStringLiteral("Ctrl"),
        QStringLiteral("Alt"),
        QStringLiteral("Shift"),
        QStringLiteral("Tab"),
        QStringLiteral("Enter"),
        QStringLiteral("Esc"),
        QStringLiteral("Space"),
        // Programs named as where a copy goes.
        QStringLiteral("LibreOffice"),
        QStringLiteral("Calc"),
        QStringLiteral("Writer"),
        QStringLiteral("Impress"),
        // Shown in English by design: the unit captions of Add & Subtract and the week view's title.
        QStringLiteral("Years"),
        QStringLiteral("Months"),
        QStringLiteral("Weeks"),
        QStringLiteral("Days"),
        QStringLiteral("Workdays"),
        QStringLiteral("Hours"),
        QStringLiteral("Minutes"),
        QStringLiteral("Seconds"),
        QStringLiteral("Week"),
        // The notes counter ("6 words · 1 table").
        QStringLiteral("word"),
        QStringLiteral("words"),
        QStringLiteral("table"),
        QStringLiteral("tables"),
    };
    return words;
}

/// The Latin words of the converter's unit symbols ("km", "mph", "kWh", "Pa"); of the English Hijri
/// months, which the Hijri date's note gives in Arabic ("9 Rajab 1448 AH") beside the Arabic date; and
/// of the languages' own names, which the translate page's pickers show beside their Arabic names
/// ("الفرنسية — Français") and the settings page on its "English" button.
const QSet<QString>& tableWords() {
    static const QSet<QString> words = [] {
        QSet<QString> found;
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]+"));
        const auto add = [&found](const std::string& text) {
            auto matches = latin.globalMatch(QString::fromStdString(text));
            while (matches.hasNext()) {
                found.insert(matches.next().captured());
            }
        };
        for (const UnitKind kind : UnitKinds::allCases) {
            for (const UnitDef& unit : UnitConvert::units(kind)) {
                add(unit.symbol);
            }
        }
        for (const std::string_view month : Hijri::monthsEnglish()) {
            add(std::string(month));
        }
        for (const TranslationLanguage& language : Translate::languages()) {
            add(language.nativeName);
        }
        return found;
    }();
    return words;
}

QString runningTest() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    return info ? QString::fromUtf8(info->test_suite_name()) + u'.' + QString::fromUtf8(info->name())
                : QString();
}

/// What the running test wrote as the user's: the words it allowed, the keys it typed, and the widgets
/// that show English on purpose.
struct UserText {
    QString test;
    QSet<QString> words;
    QString typed;
    std::vector<QPointer<const QWidget>> english;
    /// Where more of the user's text is kept (the notes in the store), read once a look finds a word
    /// it cannot place otherwise.
    std::function<QStringList()> source;
    QSet<QString> sourceWords;
    bool sourceRead = false;
};

UserText& userText() {
    static UserText kept;
    if (kept.test != runningTest()) {
        kept = UserText{};
        kept.test = runningTest();
    }
    return kept;
}

const QRegularExpression& latinWord() {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
    return latin;
}

void addWords(QSet<QString>& words, const QString& text) {
    auto found = latinWord().globalMatch(text);
    while (found.hasNext()) {
        words.insert(found.next().captured());
    }
}

bool userWord(const QString& word) {
    UserText& user = userText();
    if (!user.typed.isEmpty()) {
        addWords(user.words, std::exchange(user.typed, {}));
    }
    if (user.words.contains(word)) {
        return true;
    }
    if (user.source && !user.sourceRead) {
        // Kept from look to look: a note emptied from the Trash was the user's when it was drawn.
        user.sourceRead = true;
        for (const QString& text : user.source()) {
            addWords(user.sourceWords, text);
        }
    }
    return user.sourceWords.contains(word);
}

/// Whether `start`, the start of a word cut short where the text was elided ("th…"), begins one of
/// the user's words.
bool userWordStart(const QString& start) {
    if (userWord(start)) {
        return true;
    }
    const UserText& user = userText();
    for (const QSet<QString>* words : {&user.words, &user.sourceWords}) {
        for (const QString& word : *words) {
            if (word.startsWith(start)) {
                return true;
            }
        }
    }
    return false;
}

/// Keeps the text of a key pressed where the focus is (once, not again as the key goes up to the
/// parents that did not take it).
void keepTyped(QObject* receiver, const QKeyEvent& key) {
    if (receiver != QApplication::focusWidget() || key.text().isEmpty()) {
        return;
    }
    QString& typed = userText().typed;
    if (key.key() == Qt::Key_Backspace) {
        typed.chop(1);
    } else if (key.text().at(0).isPrint()) {
        typed += key.text();
    } else {
        typed += u' ';
    }
}

bool shownInEnglish(const QWidget* widget) {
    for (const QPointer<const QWidget>& english : userText().english) {
        if (english && (english == widget || english->isAncestorOf(widget))) {
            return true;
        }
    }
    return false;
}

QStringList& drawnLatin() {
    static QStringList found;
    return found;
}

bool allowed(const QString& word, const QString& token, bool cut) {
    // Codes and abbreviations: USD, CSV, PNG, QR, AM.
    if (word == word.toUpper()) {
        return true;
    }
    // A time zone's identifier or a path: "Asia/Riyadh", "America/Sao_Paulo"; a server's name:
    // "open.er-api.com".
    static const QRegularExpression host(QStringLiteral("^[a-z0-9-]+(\\.[a-z0-9-]+)+$"));
    if (token.contains(u'/') || token.contains(u'_') || host.match(token).hasMatch()) {
        return true;
    }
    return fixedWords().contains(word) || tableWords().contains(word) ||
           (cut ? userWordStart(word) : userWord(word));
}

bool typedIn(const QWidget* widget);

/// The widget that drew a word, for the failure: its class and name, and its parent's.
QString drawer(const QWidget* widget) {
    QString named = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) {
        named += u' ' + widget->objectName();
    }
    if (const QWidget* parent = widget->parentWidget()) {
        named += QStringLiteral(" in ") + QString::fromLatin1(parent->metaObject()->className());
    }
    return named;
}

/// Looks at what widgets draw, a moment after they draw it (when posted events next run): the text of
/// a widget drawn again through the keeper, within the region it painted.
class DrawWatch final : public QObject {
public:
    using QObject::QObject;

    /// Drops what was drawn before the running test began: each test answers for its own drawing.
    void forget() {
        pending_.clear();
        drawnLatin().clear();
    }

    bool looking() const { return looking_; }

    void flush() {
        looking_ = true;
        // What the user keeps may have changed since the last look.
        userText().sourceRead = false;
        const auto waiting = std::exchange(pending_, {});
        for (const auto& [widget, region] : waiting) {
            if (widget && widget->isVisible() && !typedIn(widget) && !shownInEnglish(widget)) {
                for (const QString& found : unexpectedLatin(drawnTexts(widget, region))) {
                    drawnLatin().append(found + QStringLiteral(" by ") + drawer(widget));
                }
            }
        }
        drawnLatin().removeDuplicates();
        looking_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            keepTyped(watched, static_cast<const QKeyEvent&>(*event));
            return false;
        }
        if (event->type() != QEvent::Paint || looking_ || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        // What draws through the graphics stack (the calculator's web view) draws no text of ours.
        if (widget->inherits("QQuickWidget") || widget->inherits("QOpenGLWidget")) {
            return false;
        }
        pending_.emplace_back(widget, static_cast<QPaintEvent*>(event)->region());
        if (!posted_) {
            posted_ = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        }
        return false;
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            posted_ = false;
            flush();
            return true;
        }
        return QObject::event(event);
    }

private:
    std::vector<std::pair<QPointer<QWidget>, QRegion>> pending_;
    bool looking_ = false;
    bool posted_ = false;
};

/// Whether `widget` shows what the user types (a field, an editor, a table's cells): the words there
/// are the user's, whatever the language of the window.
bool typedIn(const QWidget* widget) {
    for (const QWidget* each = widget; each != nullptr && !each->isWindow(); each = each->parentWidget()) {
        if (each->testAttribute(Qt::WA_InputMethodEnabled)) {
            const auto* field = qobject_cast<const QLineEdit*>(each);
            const auto* editor = qobject_cast<const QTextEdit*>(each);
            const auto* plain = qobject_cast<const QPlainTextEdit*>(each);
            return !(field && field->isReadOnly()) && !(editor && editor->isReadOnly()) &&
                   !(plain && plain->isReadOnly());
        }
        // Only the widget itself or the scroll area it is the viewport of.
        if (each != widget) {
            break;
        }
    }
    return false;
}

QPointer<DrawWatch>& watch() {
    static QPointer<DrawWatch> shared;
    return shared;
}

class TestStart final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        if (watch()) {
            watch()->forget();
        }
    }
};

} // namespace

QStringList drawnTexts(QWidget* widget, const QRegion& region) {
    TextDevice device(widget->size().expandedTo(QSize(1, 1)));
    widget->render(&device, QPoint(), region.isEmpty() ? QRegion(widget->rect()) : region, {});
    return device.texts();
}

QStringList unexpectedLatin(const QStringList& texts) {
    static const QRegularExpression token(QStringLiteral("\\S+"));
    const QRegularExpression& latin = latinWord();
    QStringList found;
    for (const QString& text : texts) {
        auto tokens = token.globalMatch(text);
        while (tokens.hasNext()) {
            const QString each = tokens.next().captured();
            auto words = latin.globalMatch(each);
            while (words.hasNext()) {
                const QRegularExpressionMatch match = words.next();
                const QString word = match.captured();
                const bool cut =
                    match.capturedEnd() < each.size() && each.at(match.capturedEnd()) == QChar(0x2026);
                if (!allowed(word, each, cut)) {
                    found.append(QStringLiteral("%1 (in \u201C%2\u201D)").arg(word, text));
                }
            }
        }
    }
    return found;
}

void watchDrawnText() {
    if (!watch()) {
        watch() = new DrawWatch(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch());
        testing::UnitTest::GetInstance()->listeners().Append(new TestStart);
    }
}

bool watchIsDrawing() {
    return watch() && watch()->looking();
}

QStringList takeDrawnLatin() {
    if (!watch()) {
        return {};
    }
    watch()->flush();
    return std::exchange(drawnLatin(), {});
}

void allowUserText(const QStringList& texts) {
    UserText& user = userText();
    for (const QString& text : texts) {
        addWords(user.words, text);
    }
}

void allowUserTextFrom(std::function<QStringList()> source) {
    UserText& user = userText();
    user.source = std::move(source);
    user.sourceRead = false;
}

void allowEnglishIn(const QWidget* widget) {
    userText().english.emplace_back(widget);
}

} // namespace AppTest
