#include "HostTestSupport.h"

#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Host/CalculatorView.h"
#include "MirvoApp/Host/TraceLog.h"
#include "MirvoApp/Host/Web/CalculatorWebPage.h"
#include "Support/PageFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace HostTest;

namespace {

// Shows `window` at the page's usual size and makes it the active window, as the program's is.
bool shownActive(QWidget& window) {
    window.resize(900, 800);
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

QString resultText(CalculatorHost& host) {
    return evaluate(host, QStringLiteral("document.querySelector('#result').innerText")).toString();
}

// The calculator page itself, served from the program's own resources.
TEST(CalculatorWebPage, TextHandedOverIsWorkedOutAndTheSheetOutlivesAReload) {
    QSettings(UserDefaults::filePath(), QSettings::IniFormat).clear();
    CalculatorHost host;
    ASSERT_TRUE(loadPage(host));
    host.send({{QStringLiteral("text"), QStringLiteral("12 + 30")}});
    ASSERT_TRUE(waitUntil([&] { return resultText(host) == QLatin1String("42.00"); }))
        << resultText(host).toStdString();

    int readies = 0;
    QObject::connect(&host, &CalculatorHost::webPageReady, [&readies] { ++readies; });
    pageOf(host)->triggerAction(QWebEnginePage::Reload);
    ASSERT_TRUE(waitUntil([&] { return readies == 1; }));
    EXPECT_EQ(evaluate(host, QStringLiteral("document.querySelector('#input').value")).toString(),
              QStringLiteral("12 + 30"));
    EXPECT_EQ(resultText(host), QStringLiteral("42.00"));

    // Clicking the answer copies it, through the host, to the system clipboard.
    QGuiApplication::clipboard()->clear();
    evaluate(host, QStringLiteral("document.getElementById('answer').click(); true"));
    ASSERT_TRUE(waitUntil([] { return QGuiApplication::clipboard()->text() == QLatin1String("42.00"); }));

    // The page saves its sheet through "set" a moment after the last change.
    ASSERT_TRUE(waitUntil([] {
        return UserDefaults::value(QStringLiteral("pendra.sheet")).toString() == QLatin1String("12 + 30");
    }));
    QSettings(UserDefaults::filePath(), QSettings::IniFormat).clear();
}

// The page writes its sheet a moment after the last key; a program ending within that moment (Quit,
// a signal, a change of language) has the page hand the sheet over at once instead of losing it.
TEST(CalculatorWebPage, ASheetTypedJustBeforeTheEndIsKeptAtOnce) {
    QSettings(UserDefaults::filePath(), QSettings::IniFormat).clear();
    const auto kept = [] { return UserDefaults::value(QStringLiteral("pendra.sheet")).toString(); };
    CalculatorHost unloaded;
    unloaded.keepNow(std::chrono::minutes(1)); // no page: nothing to wait for

    CalculatorHost host;
    ASSERT_TRUE(loadPage(host));
    host.send({{QStringLiteral("text"), QStringLiteral("12 + 30")}});
    ASSERT_TRUE(waitUntil([&] { return kept() == QLatin1String("12 + 30"); }));
    evaluate(host, QStringLiteral(
                       "const i = document.getElementById('input'); i.focus(); i.setSelectionRange(7, 7);"
                       "document.execCommand('insertText', false, '5'); true"));
    EXPECT_EQ(kept(), QStringLiteral("12 + 30")); // the page's own save is still to come
    host.keepNow(std::chrono::seconds(5));
    EXPECT_EQ(kept(), QStringLiteral("12 + 305"));

    // A write the page sent before it was asked arrives late: it is older, and left out.
    host.receive(QStringLiteral(R"({"cmd":"set","key":"sheet","value":"12 + 30"})"));
    EXPECT_EQ(kept(), QStringLiteral("12 + 305"));
    host.receive(QStringLiteral(R"({"cmd":"set","key":"places","value":"3"})"));
    EXPECT_EQ(UserDefaults::value(QStringLiteral("pendra.places")).toString(), QStringLiteral("3"));

    // A program that goes on after all (a new instance that could not start) takes the page's writes again.
    host.resumeWrites();
    host.receive(QStringLiteral(R"({"cmd":"set","key":"sheet","value":"7"})"));
    EXPECT_EQ(kept(), QStringLiteral("7"));
    QSettings(UserDefaults::filePath(), QSettings::IniFormat).clear();
}

TEST(CalculatorWebPage, PasteAndAddReachTheClipboardThroughTheHost) {
    CalculatorHost host;
    ASSERT_TRUE(loadPage(host));
    QGuiApplication::clipboard()->setText(QStringLiteral("5\n6"));
    evaluate(host, QStringLiteral("document.getElementById('paste').click(); true"));
    ASSERT_TRUE(waitUntil([&] { return resultText(host) == QLatin1String("11.00"); }))
        << resultText(host).toStdString();
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    evaluate(host, QStringLiteral("document.getElementById('append').click(); true"));
    ASSERT_TRUE(waitUntil([&] { return resultText(host) == QLatin1String("20.00"); }))
        << resultText(host).toStdString();
    QGuiApplication::clipboard()->clear();
}

// The sheet's own paste (Ctrl+V, Shift+Insert, the Edit menu's Paste, the context menu's Paste) asks the
// host's gate first, once per paste: what the clipboard holds goes in at the caret as before when the gate
// lets it, and nothing is read when it does not.
TEST(CalculatorWebPage, EveryPasteIntoTheSheetAsksTheGateFirst) {
    CalculatorHost host;
    ASSERT_TRUE(loadPage(host));
    QWebEngineView* view = viewOf(host);
    view->resize(900, 700);
    view->show();
    ASSERT_TRUE(waitUntil([&] { return view->focusProxy() != nullptr; }));
    const auto sheet = [&] {
        return evaluate(host, QStringLiteral("document.getElementById('input').value")).toString();
    };
    int asked = 0;
    bool lets = true;
    pageOf(host)->setPasteGate([&] {
        ++asked;
        return lets;
    });
    struct Case {
        const char* name;
        std::function<void()> paste;
        std::vector<bool> gate;
    };
    // Shift+Insert is taken by the engine twice when it goes on (a second paste at the caret, as before
    // the gate), so only its stop is checked.
    const Case cases[] = {
        {"Ctrl+V",
         [&] { QTest::keyClick(view->focusProxy(), Qt::Key_V, Qt::ControlModifier); },
         {true, false}},
        {"Shift+Insert",
         [&] { QTest::keyClick(view->focusProxy(), Qt::Key_Insert, Qt::ShiftModifier); },
         {false}},
        {"the context menu's Paste",
         [&] { pageOf(host)->action(QWebEnginePage::Paste)->trigger(); },
         {true, false}},
    };
    for (const Case& c : cases) {
        for (const bool gateLets : c.gate) {
            SCOPED_TRACE(std::string(c.name) + (gateLets ? ", let" : ", stopped"));
            host.send({{QStringLiteral("text"), QStringLiteral("1\n")}});
            ASSERT_TRUE(waitUntil([&] { return sheet() == QLatin1String("1\n"); }));
            view->focusProxy()->setFocus();
            evaluate(host, QStringLiteral("(() => { const i = document.getElementById('input'); i.focus();"
                                          " i.setSelectionRange(2, 2); return true; })()"));
            QGuiApplication::clipboard()->setText(QStringLiteral("5\n6"));
            lets = gateLets;
            asked = 0;
            c.paste();
            if (gateLets) {
                ASSERT_TRUE(waitUntil([&] { return resultText(host) == QLatin1String("12.00"); }))
                    << sheet().toStdString();
                EXPECT_EQ(sheet(), QStringLiteral("1\n5\n6"));
            } else {
                // A paste let through reaches the sheet in a few milliseconds.
                EXPECT_FALSE(waitUntil([&] { return sheet() != QLatin1String("1\n"); }, 1500))
                    << sheet().toStdString();
            }
            EXPECT_EQ(asked, 1);
        }
    }
    QGuiApplication::clipboard()->clear();
}

// A picture from outside, chosen with the Picture button or pasted as a copied file, is an SVG picture
// that names other files: a picture with text in it, and a FIFO that nothing ever writes to. The page
// reads the SVG picture alone: nothing it names is opened (the text is not found, and the FIFO does not
// stop the window), and a FIFO or a device chosen as the picture itself never reaches the page.
TEST(CalculatorWebPage, PicturesFromOutsideAreReadWithoutTheFilesTheyName) {
    if (arabicRun()) {
        GTEST_SKIP() << "the English run covers it";
    }
    QTemporaryDir dir;
    QImage text(900, 160, QImage::Format_RGB32);
    text.fill(Qt::white);
    {
        QPainter painter(&text);
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(64);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(text.rect(), Qt::AlignCenter, QStringLiteral("Coffee 4.75"));
    }
    const QString textPath = dir.filePath(QStringLiteral("text.png"));
    ASSERT_TRUE(text.save(textPath, "PNG"));
    const QString fifo = dir.filePath(QStringLiteral("never.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto svgNaming = [&](const QString& name, const QString& named) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' "
                                  "xmlns:xlink='http://www.w3.org/1999/xlink' width='900' height='160'>"
                                  "<rect width='900' height='160' fill='white'/>"
                                  "<image width='900' height='160' xlink:href='%1'/>"
                                  "<image width='900' height='160' href='file://%1'/></svg>")
                       .arg(named)
                       .toUtf8());
        return path;
    };
    const QString namesText = svgNaming(QStringLiteral("text.svg"), textPath);
    const QString namesFifo = svgNaming(QStringLiteral("fifo.svg"), fifo);

    CalculatorHost host;
    ASSERT_TRUE(loadPage(host));
    ASSERT_TRUE(evaluate(host, QStringLiteral("!document.getElementById('picture').hidden")).toBool())
        << "text recognition is not offered";
    QWebEngineView* view = viewOf(host);
    view->resize(900, 700);
    view->show();
    ASSERT_TRUE(waitUntil([&] { return view->focusProxy() != nullptr; }));
    const auto message = [&] {
        return evaluate(host, QStringLiteral("document.getElementById('aimsg').innerText")).toString();
    };
    const auto clearMessage = [&] {
        evaluate(host, QStringLiteral("document.getElementById('aimsg').innerText = ''; true"));
    };
    const auto click = [&](const char* id) {
        const QVariantList box =
            evaluate(host, QStringLiteral("(() => { const r = document.getElementById('%1')"
                                          ".getBoundingClientRect(); return [r.left + r.width / 2, "
                                          "r.top + r.height / 2]; })()")
                               .arg(QLatin1String(id)))
                .toList();
        ASSERT_EQ(box.size(), 2);
        // A real click: a page may open its file chooser only from what the user does.
        QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {},
                          QPoint(int(box[0].toDouble()), int(box[1].toDouble())));
    };
    const QString nothingFound = QStringLiteral("No text was found in the picture.");

    for (const QString& svg : {namesText, namesFifo}) {
        SCOPED_TRACE(svg.toStdString());
        // Chosen with the Picture button: the page reads the file and hands the picture over.
        clearMessage();
        pageOf(host)->setFileChooser([&](QWidget*, bool) { return QStringList{svg}; });
        click("picture");
        ASSERT_TRUE(waitUntil([&] { return message() == nothingFound; })) << message().toStdString();
        EXPECT_FALSE(resultText(host).contains(QLatin1String("4.75")));

        // Copied in a file manager and pasted: the host reads the file.
        clearMessage();
        auto* copied = new QMimeData;
        copied->setUrls({QUrl::fromLocalFile(svg)});
        QGuiApplication::clipboard()->setMimeData(copied);
        evaluate(host, QStringLiteral("document.getElementById('paste').click(); true"));
        ASSERT_TRUE(waitUntil([&] {
            return !evaluate(host, QStringLiteral("document.getElementById('offer').hidden")).toBool();
        }));
        click("offer-read");
        ASSERT_TRUE(waitUntil([&] { return message() == nothingFound; })) << message().toStdString();
        EXPECT_FALSE(resultText(host).contains(QLatin1String("4.75")));
    }

    // The FIFO itself, or a device, pasted as a copied file: the paste says at once there is nothing.
    for (const QString& file : {fifo, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(file.toStdString());
        clearMessage();
        auto* copied = new QMimeData;
        copied->setUrls({QUrl::fromLocalFile(file)});
        QGuiApplication::clipboard()->setMimeData(copied);
        evaluate(host, QStringLiteral("document.getElementById('paste').click(); true"));
        ASSERT_TRUE(waitUntil([&] { return message() == QLatin1String("The clipboard is empty."); }))
            << message().toStdString();
    }
    QGuiApplication::clipboard()->clear();

    // The picture file itself is still read, so the above found nothing only because nothing was opened.
    clearMessage();
    pageOf(host)->setFileChooser([&](QWidget*, bool) { return QStringList{textPath}; });
    click("picture");
    ASSERT_TRUE(waitUntil([&] { return resultText(host).contains(QLatin1String("4.75")); }))
        << message().toStdString();
}

TEST(CalculatorWebPage, TheFileInputsGetOnlyOrdinaryFiles) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.png"));
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    const QString fifo = dir.filePath(QStringLiteral("b.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath(QStringLiteral("c.png"));
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_EQ(CalculatorWebPage::ordinaryFiles({file, fifo, QStringLiteral("/dev/zero"), dir.path(), link,
                                                dir.filePath(QStringLiteral("missing.png"))}),
              (QStringList{file, link}));
}

// The calculator page in the window's appearance: dark when the window is dark as the page starts,
// and following each change of the window's palette at once, and after a reload.
TEST(CalculatorWebPage, ThePageFollowsTheWindowsLightOrDarkAppearance) {
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    for (const auto& [role, colour] : {std::pair{QPalette::Window, QColor(0x1e, 0x1e, 0x1e)},
                                       {QPalette::WindowText, QColor(0xea, 0xea, 0xea)},
                                       {QPalette::Base, QColor(0x2a, 0x2a, 0x2a)},
                                       {QPalette::Text, QColor(0xea, 0xea, 0xea)}}) {
        dark.setColor(role, colour);
    }
    // The lightness of the page's ground, of its footer's, and of the toolbar's title.
    const auto shades = [](CalculatorHost& host) {
        return evaluate(host, QStringLiteral(
                                  "(() => { const light = (c) => { const [r, g, b] = c.match(/[\\d.]+/g)"
                                  ".map(Number); return (r + g + b) / 765; };"
                                  " return [getComputedStyle(document.body).backgroundColor,"
                                  " getComputedStyle(document.querySelector('.summary')).backgroundColor,"
                                  " getComputedStyle(document.querySelector('.title')).color]"
                                  ".map(light).join(' '); })()"))
            .toString();
    };
    const auto inAppearance = [&](CalculatorHost& host, bool darkWanted) {
        const QStringList values = shades(host).split(u' ');
        if (values.size() != 3) {
            return false;
        }
        const bool groundsDark = values[0].toDouble() < 0.2 && values[1].toDouble() < 0.2;
        const bool groundsLight = values[0].toDouble() > 0.8 && values[1].toDouble() > 0.8;
        const bool inkLight = values[2].toDouble() > 0.8;
        return darkWanted ? groundsDark && inkLight : groundsLight && !inkLight;
    };
    const auto allDark = [&](CalculatorHost& host) { return inAppearance(host, true); };
    const auto allLight = [&](CalculatorHost& host) { return inAppearance(host, false); };

    QApplication::setPalette(dark);
    {
        CalculatorHost host;
        ASSERT_TRUE(loadPage(host));
        EXPECT_TRUE(allDark(host)) << shades(host).toStdString();

        QApplication::setPalette(light);
        ASSERT_TRUE(waitUntil([&] { return allLight(host); })) << shades(host).toStdString();

        QApplication::setPalette(dark);
        ASSERT_TRUE(waitUntil([&] { return allDark(host); })) << shades(host).toStdString();
        int readies = 0;
        QObject::connect(&host, &CalculatorHost::webPageReady, [&readies] { ++readies; });
        pageOf(host)->triggerAction(QWebEnginePage::Reload);
        ASSERT_TRUE(waitUntil([&] { return readies == 1; }));
        EXPECT_TRUE(allDark(host)) << shades(host).toStdString();
    }
    QApplication::setPalette(light);
}

// A sheet kept from before that is far larger than the page takes in at once (a kept sheet of 20 MB
// made the page's renderer grow past 3 GB and never answer): the page answers with its first lines
// and says what it holds back, and what is kept stays whole: opening the sheet saves nothing, an edit
// writes the lines shown and not the whole sheet again, and the next start shows the edit with the
// rest still held.
TEST(CalculatorWebPage, AKeptSheetTooLargeToShowIsShownInPartAndKeptWhole) {
    QStringList lines;
    for (int i = 1; i <= 200'000; ++i) {
        lines.append(QStringLiteral("Item %1 1.25").arg(i));
    }
    const QString stored = lines.join(u'\n');
    UserDefaults::setValue(QStringLiteral("pendra.sheet"), stored);
    const auto sheet = [](CalculatorHost& host) {
        return evaluate(host, QStringLiteral("document.querySelector('#input').value")).toString();
    };
    const auto held = [](CalculatorHost& host) {
        return evaluate(host, QStringLiteral("document.getElementById('held').innerText")).toString();
    };
    const QString shown = QStringList(lines.mid(0, 10'000)).join(u'\n');
    {
        CalculatorHost host;
        QList<qsizetype> saves;
        QObject::connect(&host, &CalculatorHost::handled, [&saves](const QString& command) {
            if (command == QLatin1String("set")) {
                saves.append(UserDefaults::value(QStringLiteral("pendra.sheet.head")).toString().size());
            }
        });
        ASSERT_TRUE(loadPage(host));
        ASSERT_TRUE(waitUntil([&] { return resultText(host) == QLatin1String("12,500.00"); }))
            << resultText(host).toStdString();
        EXPECT_TRUE(sheet(host) == shown);
        EXPECT_TRUE(held(host).contains(QLatin1String("10,000")) &&
                    held(host).contains(QLatin1String("190,000")))
            << held(host).toStdString();

        evaluate(host, QStringLiteral(
                           "const i = document.getElementById('input'); i.focus(); i.setSelectionRange(0, 0);"
                           "document.execCommand('insertText', false, '100\\n'); true"));
        ASSERT_TRUE(waitUntil([&] { return resultText(host) == QLatin1String("12,600.00"); }))
            << resultText(host).toStdString();
        ASSERT_TRUE(waitUntil([&] { return !saves.isEmpty(); }));
        EXPECT_EQ(saves.size(), 1);
        EXPECT_LT(saves.value(0), 300'000);
        EXPECT_TRUE(UserDefaults::value(QStringLiteral("pendra.sheet")).toString() == stored);
    }
    CalculatorHost next;
    ASSERT_TRUE(loadPage(next));
    ASSERT_TRUE(waitUntil([&] { return resultText(next) == QLatin1String("12,600.00"); }))
        << resultText(next).toStdString();
    EXPECT_TRUE(sheet(next) == QStringLiteral("100\n") + shown);
    EXPECT_TRUE(held(next).contains(QLatin1String("190,000"))) << held(next).toStdString();
    QSettings(UserDefaults::filePath(), QSettings::IniFormat).clear();
}

class TraceTest : public testing::Test {
protected:
    void SetUp() override { qputenv("MIRVO_TRACE", QFile::encodeName(path_)); }
    void TearDown() override { qunsetenv("MIRVO_TRACE"); }

    // The messages of the log without their time stamps. A message may span lines (a stack trace):
    // a record starts only where a line starts with a stamp.
    QStringList messages() const {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.isEmpty() || text.endsWith(u'\n'));
        static const QRegularExpression start(QStringLiteral("(?:^|\\n)(\\d{1,3}\\.\\d\\d) "));
        QStringList found;
        qsizetype previous = -1;
        for (auto it = start.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            if (previous >= 0) {
                found.append(text.mid(previous, match.capturedStart() - previous));
            }
            previous = match.capturedEnd();
        }
        if (previous >= 0) {
            found.append(text.mid(previous).chopped(1));
        }
        return found;
    }
    bool has(const QString& message) const { return messages().contains(message); }

    QTemporaryDir dir_;
    QString path_ = dir_.filePath(QStringLiteral("trace.log"));
};

TEST_F(TraceTest, TheLogFollowsThePagesLifeAndItsErrors) {
    CalculatorHost host(fixtureRoot());
    ASSERT_TRUE(loadPage(host));
    ASSERT_TRUE(waitUntil([&] { return has(QStringLiteral("page loaded")); }));
    // The host's description, the channel, the error forwarder, and the window's appearance.
    EXPECT_EQ(pageOf(host)->scripts().toList().size(), 4);
    EXPECT_EQ(pageOf(host)->scripts().find(QStringLiteral("pendra-errors")).size(), 1);
    const QStringList start = messages();
    ASSERT_GE(start.size(), 3);
    EXPECT_EQ(start[0], QStringLiteral("web view made"));
    EXPECT_TRUE(start.contains(QStringLiteral("page: ready")));

    evaluate(host, QStringLiteral("const s = document.createElement('script'); s.src = 'broken.js'; "
                                  "document.head.append(s); true"));
    ASSERT_TRUE(waitUntil([&] {
        return has(QStringLiteral("page: error Uncaught Error: fixture failure @ pendra://app/broken.js:12"));
    })) << messages().join(u'\n').toStdString();

    evaluate(host, QStringLiteral("const r = document.createElement('script'); r.src = 'reject.js'; "
                                  "document.head.append(r); true"));
    ASSERT_TRUE(waitUntil([&] { return has(QStringLiteral("page: error promise: plain")); }))
        << messages().join(u'\n').toStdString();
    // With a stack, the stack is the text (its first line is the error itself).
    EXPECT_EQ(messages()
                  .filter(QRegularExpression(
                      QStringLiteral("^page: error promise: Error: nobody waits\\n.*reject\\.js:2")))
                  .size(),
              1)
        << messages().join(u'\n').toStdString();

    evaluate(host, QStringLiteral("location.href = 'pendra://app/missing.html'; true"));
    ASSERT_TRUE(waitUntil([&] { return !messages().filter(QStringLiteral("page failed: ")).isEmpty(); }))
        << messages().join(u'\n').toStdString();
}

TEST_F(TraceTest, WithoutTheVariableNothingIsWrittenAndNoErrorForwarderIsInstalled) {
    qunsetenv("MIRVO_TRACE");
    CalculatorHost host(fixtureRoot());
    ASSERT_TRUE(loadPage(host));
    // The host's description, the channel and the window's appearance; no error forwarder.
    EXPECT_EQ(pageOf(host)->scripts().toList().size(), 3);
    EXPECT_TRUE(pageOf(host)->scripts().find(QStringLiteral("pendra-errors")).isEmpty());
    evaluate(host, QStringLiteral("const s = document.createElement('script'); s.src = 'broken.js'; "
                                  "document.head.append(s); true"));
    EXPECT_EQ(
        evaluate(host, QStringLiteral("typeof window.webkit.messageHandlers.pendra.postMessage")).toString(),
        QStringLiteral("function"));
    EXPECT_FALSE(QFile::exists(path_));
}

TEST(CalculatorZoom, ThePageGrowsWithThePaneBetweenOneAndTwoAndAHalf) {
    const std::tuple<double, double, double, const char*> cases[] = {
        {600, 640, 1.0, "1.0"},   {300, 200, 1.0, "1.0"},   {900, 800, 1.25, "1.25"},
        {1900, 2000, 2.5, "2.5"}, {700, 800, 1.15, "1.15"}, {1200, 1000, 1.55, "1.55"},
        {612, 2000, 1.0, "1.0"},  {630, 700, 1.05, "1.05"}, {6000, 6000, 2.5, "2.5"},
    };
    for (const auto& [width, height, zoom, text] : cases) {
        const double z = CalculatorZoom::factor(QSizeF(width, height));
        EXPECT_DOUBLE_EQ(z, zoom) << width << "x" << height;
        EXPECT_EQ(CalculatorZoom::text(z), QString::fromLatin1(text)) << width << "x" << height;
    }
}

TEST(CalculatorView, APageViewMadeBeforeTheWebViewTakesItOnceItIsMade) {
    CalculatorHost host(fixtureRoot());
    PageTest::Run run;
    PageContext context = run.context();
    context.calculator = &host;
    CalculatorView view(context);
    view.resize(700, 800);
    view.show();
    EXPECT_FALSE(host.hasWeb());
    EXPECT_FALSE(view.holdsWeb());
    ASSERT_TRUE(loadPage(host));
    EXPECT_TRUE(view.holdsWeb());
    EXPECT_DOUBLE_EQ(host.webZoom(), 1.15);
}

// The page view a window opens on takes what is typed before the page has loaded, and hands it to the
// sheet, in order, once the page says "ready"; from then on the page has the keys itself. The real page,
// its editor and the web engine's own keyboard path.
TEST(CalculatorView, KeysTypedBeforeThePageIsReadyReachTheSheetInOrder) {
    QSettings(UserDefaults::filePath(), QSettings::IniFormat).clear();
    CalculatorHost host;
    PageTest::Run run;
    PageContext context = run.context();
    context.calculator = &host;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new CalculatorView(context, &window);
    layout->addWidget(view);
    ASSERT_TRUE(shownActive(window));
    ASSERT_EQ(QApplication::focusWidget(), view);

    const auto typeAt = [](QWidget* target) {
        QTest::keyClicks(target, QStringLiteral("12+30"));
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClicks(target, QStringLiteral("8*2"));
    };
    typeAt(view);
    EXPECT_EQ(view->waitingKeys(), 18u);
    const auto sheet = [&] {
        return evaluate(host, QStringLiteral("document.querySelector('#input').value")).toString();
    };
    ASSERT_TRUE(loadPage(host));
    ASSERT_TRUE(waitUntil([&] { return sheet() == QLatin1String("12+30\n8*2"); })) << sheet().toStdString();
    EXPECT_EQ(view->waitingKeys(), 0u);
    ASSERT_TRUE(waitUntil([&] { return resultText(host) == QLatin1String("58.00"); }))
        << resultText(host).toStdString();

    // The keys now go to the page straight away.
    ASSERT_NE(QApplication::focusWidget(), view);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    ASSERT_TRUE(waitUntil([&] { return sheet() == QLatin1String("12+30\n8*4"); })) << sheet().toStdString();
    EXPECT_EQ(view->waitingKeys(), 0u);
    QSettings(UserDefaults::filePath(), QSettings::IniFormat).clear();
}

// A page whose process ends as it starts (a fault in the page, too little memory) is reloaded after a
// longer wait each time, and after a few ends in a row not at all: the page view says so in place of
// the empty page, and coming back to the calculator tries again. A page that gets to "ready" starts
// the count afresh. The real engine, whose page processes are killed as they start.
TEST(CalculatorView, APageWhoseProcessKeepsEndingIsReloadedLessOftenThenStops) {
    auto clock = std::make_shared<ManualScheduler>();
    CalculatorHost host(fixtureRoot(), nullptr, clock);
    QStringList unavailable;
    QObject::connect(&host, &CalculatorHost::webUnavailable,
                     [&unavailable](const QString& reason) { unavailable.append(reason); });
    PageTest::Run run;
    PageContext context = run.context();
    context.calculator = &host;
    // A window with the page view and, before it, a field standing for the sidebar.
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* sidebar = new QLineEdit(&window);
    layout->addWidget(sidebar);
    auto* view = new CalculatorView(context, &window);
    layout->addWidget(view);
    ASSERT_TRUE(shownActive(window));
    view->setFocus();
    ASSERT_TRUE(loadPage(host));
    ASSERT_TRUE(waitUntil([&] { return viewOf(host)->isAncestorOf(QApplication::focusWidget()); }));
    CalculatorWebPage* page = pageOf(host);
    // Every page process that starts is killed as soon as it is there, while kills are left.
    int killsLeft = 1000;
    qint64 killed = page->renderProcessPid();
    const auto killNew = [&] {
        const qint64 pid = page->renderProcessPid();
        if (pid > 0 && pid != killed && killsLeft > 0) {
            --killsLeft;
            killed = pid;
            ::kill(pid_t(pid), SIGKILL);
        }
    };
    int ended = 0;
    QObject::connect(page, &QWebEnginePage::renderProcessTerminated, [&ended] { ++ended; });

    // The page had been ready: it is reloaded at once, and its process ends again.
    ASSERT_EQ(::kill(pid_t(killed), SIGKILL), 0);
    const auto endsReach = [&](int count) {
        return waitUntil([&] {
            killNew();
            return ended == count;
        });
    };
    ASSERT_TRUE(endsReach(2));
    for (const double wait : {1.0, 2.0, 4.0}) {
        ASSERT_EQ(clock->pendingCount(), 1u) << wait;
        clock->advance(wait - 0.01);
        EXPECT_EQ(clock->pendingCount(), 1u) << "reloaded before " << wait << " s";
        const int before = ended;
        clock->advance(0.01);
        ASSERT_TRUE(endsReach(before + 1)) << wait;
    }
    EXPECT_TRUE(host.stopped());
    EXPECT_EQ(clock->pendingCount(), 0u);
    ASSERT_EQ(unavailable.size(), 1);
    EXPECT_TRUE(unavailable[0].contains(QStringLiteral("5 times"))) << unavailable[0].toStdString();
    EXPECT_TRUE(view->showsStopped());
    EXPECT_TRUE(viewOf(host)->isHidden());
    // The keys stay with the page, not with the sidebar, whose type-ahead would change the page.
    EXPECT_EQ(QApplication::focusWidget(), view);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("loans"));
    EXPECT_EQ(view->waitingKeys(), 0u);
    EXPECT_TRUE(sidebar->text().isEmpty());

    // Back on the calculator: the page is tried again.
    killsLeft = 0;
    delete view;
    auto* next = new CalculatorView(context, &window);
    layout->addWidget(next);
    next->show();
    EXPECT_FALSE(host.stopped());
    ASSERT_TRUE(waitUntil([&] { return host.ready(); }))
        << "ends " << ended << ", reloads waiting " << clock->pendingCount();
    EXPECT_EQ(ended, 5);
    EXPECT_FALSE(next->showsStopped());
    EXPECT_TRUE(next->holdsWeb());
    EXPECT_FALSE(viewOf(host)->isHidden());

    // Each "ready" starts the count afresh: a page that ran is reloaded at once, however often it ends.
    for (const int count : {6, 7}) {
        ASSERT_EQ(::kill(pid_t(page->renderProcessPid()), SIGKILL), 0);
        ASSERT_TRUE(endsReach(count));
        EXPECT_EQ(clock->pendingCount(), 0u) << count;
        ASSERT_TRUE(waitUntil([&] { return host.ready(); })) << count;
    }
    EXPECT_EQ(unavailable.size(), 1);
}

TEST_F(TraceTest, ThePageViewBorrowsTheWebViewAndZoomsItWithThePane) {
    CalculatorHost host(fixtureRoot());
    ASSERT_TRUE(loadPage(host));
    ASSERT_TRUE(waitUntil([&] { return has(QStringLiteral("page loaded")); }));
    PageTest::Run run;
    PageContext context = run.context();
    context.calculator = &host;
    auto view = std::make_unique<CalculatorView>(context);
    EXPECT_TRUE(view->holdsWeb());
    view->resize(900, 800);
    view->show();
    ASSERT_TRUE(waitUntil([&] { return has(QStringLiteral("calculator zoom 1.25")); }))
        << messages().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(host.webZoom(), 1.25);
    EXPECT_NEAR(viewOf(host)->zoomFactor(), 1.25, 0.001);

    // A few pixels that leave the zoom as it is write nothing.
    view->resize(904, 803);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages().filter(QStringLiteral("calculator zoom")).size(), 1);

    // A reload starts at the engine's default zoom; the host applies the pane's zoom again.
    pageOf(host)->triggerAction(QWebEnginePage::Reload);
    ASSERT_TRUE(waitUntil([&] { return messages().filter(QStringLiteral("page loaded")).size() == 2; }))
        << messages().join(u'\n').toStdString();
    EXPECT_NEAR(viewOf(host)->zoomFactor(), 1.25, 0.001);

    // The page view goes; the web view and its page stay, and the next page view takes them.
    QWebEngineView* web = viewOf(host);
    view.reset();
    EXPECT_EQ(host.web(), web);
    EXPECT_EQ(web->parentWidget(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return host.ready(); }));
    CalculatorView next(context);
    EXPECT_EQ(web->parentWidget(), &next);
    EXPECT_EQ(messages().filter(QStringLiteral("calculator view")).size(), 2);
    EXPECT_EQ(evaluate(host, QStringLiteral("window.loads")).toInt(), 2);
}

// As the window's page column does it: the calculator's page view is taken down for another page and a
// new one made when the calculator is chosen again. The new view is shown before the column's layout
// gives it its place, at the size every new widget has; the page is zoomed only for the pane it gets.
TEST_F(TraceTest, ChosenAgainThePageIsZoomedOnlyForThePaneItIsShownIn) {
    CalculatorHost host(fixtureRoot());
    ASSERT_TRUE(loadPage(host));
    PageTest::Run run;
    PageContext context = run.context();
    context.calculator = &host;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<CalculatorView> view = new CalculatorView(context, &window);
    layout->addWidget(view);
    window.resize(900, 800);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return has(QStringLiteral("calculator zoom 1.25")); }))
        << messages().join(u'\n').toStdString();
    // The zooms in the log, one a line.
    const auto zooms = [&] {
        return messages().filter(QStringLiteral("calculator zoom")).join(u'\n').toStdString();
    };
    const auto choose = [&](QWidget* page) {
        if (QLayoutItem* shown = layout->takeAt(0)) {
            shown->widget()->hide();
            shown->widget()->deleteLater();
            delete shown;
        }
        layout->addWidget(page);
        page->show();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };

    // Another page and back, the pane as it was: the page keeps its zoom.
    choose(new QLabel(QStringLiteral("another page"), &window));
    choose(view = new CalculatorView(context, &window));
    ASSERT_TRUE(view->holdsWeb());
    EXPECT_EQ(view->size(), QSize(900, 800));
    EXPECT_EQ(zooms(), "calculator zoom 1.25");
    EXPECT_NEAR(viewOf(host)->zoomFactor(), 1.25, 0.001);

    // The window made larger while another page is shown: back on the calculator, the page takes the
    // new pane's zoom, and no other on the way.
    choose(new QLabel(QStringLiteral("another page"), &window));
    window.resize(1200, 1000);
    QCoreApplication::processEvents();
    choose(view = new CalculatorView(context, &window));
    EXPECT_EQ(zooms(), "calculator zoom 1.25\ncalculator zoom 1.55");
    EXPECT_NEAR(viewOf(host)->zoomFactor(), 1.55, 0.001);
    EXPECT_DOUBLE_EQ(host.webZoom(), 1.55);
}

} // namespace
