#include "HostTestSupport.h"

#include "MirvoApp/Host/HotKey.h"
#include "MirvoApp/Shell/CalculatorWiring.h"
#include "Support/ClipboardOwner.h"
#include "Support/PrivateDisplay.h"
#include "Support/XTestInput.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>
#include <QWebEngineView>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace HostTest;

namespace {

using AppTest::keycodeOf;
using AppTest::x11Run;

// Presses Control+Alt+T as a keyboard would, through the XTest extension of the server.
void pressControlAltT(xcb_connection_t* xcb) {
    const xcb_keycode_t control = keycodeOf(xcb, 0xffe3);
    const xcb_keycode_t alt = keycodeOf(xcb, 0xffe9);
    const xcb_keycode_t t = keycodeOf(xcb, 0x74);
    ASSERT_NE(control, 0);
    ASSERT_NE(alt, 0);
    ASSERT_NE(t, 0);
    for (xcb_keycode_t code : {control, alt, t}) {
        xcb_test_fake_input(xcb, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    for (xcb_keycode_t code : {t, alt, control}) {
        xcb_test_fake_input(xcb, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    xcb_flush(xcb);
}

// The hot key needs an X server: the suite starts its own Xvfb and runs the X11 cases in a child
// process of this executable on it.
TEST(HotKeyX11, TheX11CasesPassOnTheirOwnServer) {
    if (x11Run()) {
        GTEST_SKIP() << "this is the X11 run";
    }
    AppTest::runX11Cases(
        QStringLiteral("HotKeyX11.*:SheetPasteX11.*:ProgramTest.Starting*:-HotKeyX11.TheX11Cases*"),
        QStringLiteral("1024x768x24"), 180'000);
}

TEST(HotKeyX11, ControlAltTBringsTheCalculatorAndHandsItTheClipboard) {
    if (!x11Run()) {
        GTEST_SKIP() << "runs on the suite's own X server";
    }
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    CalculatorHost host(fixtureRoot());
    int shown = 0;
    host.showCalculator = [&shown] { ++shown; };
    ASSERT_TRUE(loadPage(host));
    const auto key = CalculatorWiring::launched(host);
    ASSERT_TRUE(key->registered());
    QGuiApplication::clipboard()->setText(QStringLiteral("19 + 23"));

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> keyboard(xcb_connect(nullptr, nullptr),
                                                                          &xcb_disconnect);
    ASSERT_FALSE(xcb_connection_has_error(keyboard.get()));
    pressControlAltT(keyboard.get());
    ASSERT_TRUE(waitUntil([&] { return shown == 1; }));
    ASSERT_TRUE(waitUntil([&] { return received(host).size() == 1; }));
    EXPECT_EQ(received(host)[0].toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("19 + 23"));

    // With Caps Lock on the key still works (the grab covers the lock variants).
    const xcb_keycode_t caps = keycodeOf(keyboard.get(), 0xffe5);
    ASSERT_NE(caps, 0);
    xcb_test_fake_input(keyboard.get(), XCB_KEY_PRESS, caps, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(keyboard.get(), XCB_KEY_RELEASE, caps, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    pressControlAltT(keyboard.get());
    ASSERT_TRUE(waitUntil([&] { return shown == 2; }));
    xcb_test_fake_input(keyboard.get(), XCB_KEY_PRESS, caps, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(keyboard.get(), XCB_KEY_RELEASE, caps, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(keyboard.get());
    QGuiApplication::clipboard()->clear();
}

TEST(HotKeyX11, AKeyHeldByAnotherProgramIsLeftAlone) {
    if (!x11Run()) {
        GTEST_SKIP() << "runs on the suite's own X server";
    }
    // Another client grabs Control+Alt+T first.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> other(xcb_connect(nullptr, nullptr),
                                                                       &xcb_disconnect);
    ASSERT_FALSE(xcb_connection_has_error(other.get()));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other.get())).data->root;
    const xcb_keycode_t t = keycodeOf(other.get(), 0x74);
    xcb_generic_error_t* error = xcb_request_check(
        other.get(), xcb_grab_key_checked(other.get(), 1, root, HotKey::controlMask | HotKey::altMask, t,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr);
    HotKey key([] {});
    EXPECT_FALSE(key.registered());
}

const char* const ownerRun = "MIRVO_TEST_X11_SHEET_OWNER";

// Presses Control+V as a keyboard would, through the XTest extension of the server.
void pressControlV(xcb_connection_t* xcb) {
    const xcb_keycode_t control = keycodeOf(xcb, 0xffe3);
    const xcb_keycode_t v = keycodeOf(xcb, 0x76);
    ASSERT_NE(control, 0);
    ASSERT_NE(v, 0);
    for (xcb_keycode_t code : {control, v}) {
        xcb_test_fake_input(xcb, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    for (xcb_keycode_t code : {v, control}) {
        xcb_test_fake_input(xcb, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    xcb_flush(xcb);
}

// Ctrl+V typed in the calculator sheet, with the clipboard owned by another program. The web engine reads
// the clipboard through Qt, which waits five seconds for each format an owner that never answers offers
// (thirty for this one), the window frozen meanwhile. The paste asks the owner once, waits about a second
// while the window goes on, and the page says the clipboard did not answer; an owner that answers has
// its text pasted at the caret as before.
TEST(SheetPasteX11, ControlVInTheSheetWaitsForASilentOwnerOnceAndSaysSo) {
    if (!x11Run()) {
        GTEST_SKIP() << "runs on the suite's own X server";
    }
    if (arabicRun()) {
        GTEST_SKIP() << "the English run covers it";
    }
    CalculatorHost host;
    ASSERT_TRUE(loadPage(host));
    QWebEngineView* view = viewOf(host);
    view->resize(900, 700);
    view->show();
    view->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return view->focusProxy() && QGuiApplication::focusWindow(); }));
    view->focusProxy()->setFocus();
    const auto text = [&](const char* script) {
        return evaluate(host, QString::fromLatin1(script)).toString();
    };
    const auto sheet = [&] { return text("document.getElementById('input').value"); };
    const auto message = [&] { return text("document.getElementById('aimsg').innerText"); };
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> keyboard(xcb_connect(nullptr, nullptr),
                                                                          &xcb_disconnect);
    ASSERT_FALSE(xcb_connection_has_error(keyboard.get()));

    struct Case {
        const char* owner;
        QString sheet;
        QString message;
    };
    const Case cases[] = {
        {"answers", QStringLiteral("1\n5\n6"), QString()},
        {"silent", QStringLiteral("1\n"), QStringLiteral("The clipboard did not answer.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        host.send({{QStringLiteral("text"), QStringLiteral("1\n")}});
        ASSERT_TRUE(waitUntil([&] { return sheet() == QLatin1String("1\n"); }));
        text("(() => { const i = document.getElementById('input'); i.focus(); i.setSelectionRange(2, 2);"
             " document.getElementById('aimsg').innerText = ''; return ''; })()");

        QProcess owner;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ownerRun), QString::fromLatin1(c.owner));
        owner.setProcessEnvironment(environment);
        owner.setProcessChannelMode(QProcess::MergedChannels);
        owner.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=ClipboardOwnerX11.Run"), QStringLiteral("--gtest_brief=1")});
        ASSERT_TRUE(waitUntil([&] { return owner.readAll().contains("owning"); }));
        ASSERT_FALSE(QGuiApplication::clipboard()->ownsClipboard());

        // The window goes on while the paste waits: its timer keeps its pace.
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 longestGap = 0;
        QTimer alive;
        QObject::connect(&alive, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, clock.elapsed() - last);
            last = clock.elapsed();
        });
        alive.start(20);
        pressControlV(keyboard.get());
        const bool done = waitUntil([&] { return sheet() != QLatin1String("1\n") || !message().isEmpty(); });
        const qint64 milliseconds = clock.elapsed();
        alive.stop();
        owner.kill();
        owner.waitForFinished();
        ASSERT_TRUE(done) << sheet().toStdString();
        EXPECT_EQ(sheet(), c.sheet);
        EXPECT_EQ(message(), c.message);
        // Far less than the one wait of Qt's own it stands for (five seconds per format).
        EXPECT_LT(milliseconds, 5000);
        EXPECT_LT(longestGap, 2000);
    }
}

// The other program of the case above: owns the clipboard, answering ("answers", with "5\n6" as text) or
// never ("silent"), until the case ends it.
TEST(ClipboardOwnerX11, Run) {
    const QString role = qEnvironmentVariable(ownerRun);
    if (role.isEmpty()) {
        GTEST_SKIP() << "runs as the clipboard's owner of the sheet's X11 case";
    }
    if (role == QLatin1String("silent")) {
        ASSERT_TRUE(MirvoTest::ownTheClipboardAndNeverAnswer());
        return;
    }
    auto* data = new QMimeData;
    data->setText(QStringLiteral("5\n6"));
    MirvoTest::ownTheClipboardWith(data);
}

} // namespace
