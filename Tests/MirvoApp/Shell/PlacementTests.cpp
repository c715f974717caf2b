// Window placement after a language relaunch, and the language switch itself.

#include "ShellTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Shell/LanguageSwitch.h"
#include "MirvoApp/Shell/WindowPlacer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Tests how a window's frame and the chosen language pass to the next start through the user
// defaults. LanguageSwitch::run stores both, the frame as text, and WindowPlacer::restore later
// takes that text out and applies it if its size and position are acceptable. The tests of run()
// put a recorder in place of its hooks, so no process starts and this one does not quit; the last
// test starts a real shell. Stored values outlive a test, so tests that use them clear the keys
// first.
const QString languagesKey = QStringLiteral("AppleLanguages");
const QString pageLanguageKey = QStringLiteral("pendra.lang");

// Covers the values run() writes: the language list, the page language and the saved frame. One
// left behind would change what the next test reads.
void clearDefaults() {
    for (const QString& key : {languagesKey, pageLanguageKey, WindowPlacer::frameKey}) {
        UserDefaults::remove(key);
    }
}

// The caller must keep the returned pointer for as long as the window should count:
// frameToRemember() takes no window and finds the shown ones by itself.
std::unique_ptr<QWidget> shownWindow(const QRect& frame, Qt::WindowFlags flags = Qt::Window) {
    auto window = std::make_unique<QWidget>(nullptr, flags);
    window->setGeometry(frame);
    window->show();
    return window;
}

// --- the frame text ---------------------------------------------------------------------------

TEST(WindowPlacer, FrameTextRoundTripsAndUnreadableTextGivesAnEmptyFrame) {
    const QRect frame(-40, 25, 1120, 787);
    EXPECT_EQ(WindowPlacer::frameText(frame), QStringLiteral("{{-40, 25}, {1120, 787}}"));
    EXPECT_EQ(WindowPlacer::frameFromText(WindowPlacer::frameText(frame)), frame);
    // Fractions go to the nearest whole number: 10.4 becomes 10 and 20.6 becomes 21.
    EXPECT_EQ(WindowPlacer::frameFromText(QStringLiteral("{{10.4, 20.6}, {700, 500}}")),
              QRect(10, 21, 700, 500));
    // Missing numbers count as 0, so a text without a size keeps its position but still gives an
    // empty frame.
    EXPECT_EQ(WindowPlacer::frameFromText(QStringLiteral("{{10, 20}}")), QRect(10, 20, 0, 0));
    EXPECT_TRUE(WindowPlacer::frameFromText(QStringLiteral("wide")).isEmpty());
    // 1e300 is a valid number but far beyond the range of int, so it has to be caught before it
    // becomes a width.
    EXPECT_TRUE(WindowPlacer::frameFromText(QStringLiteral("{{0, 0}, {1e300, 500}}")).isEmpty());
}

TEST(WindowPlacer, AcceptsOnlyFramesLargeEnoughThatTouchAScreen) {
    // The second screen covers x from 1920 to 3199 and y from 0 to 999. A frame at (3000, 900)
    // therefore shares 200 columns and 100 rows with it, while one at x = 3300 starts past its
    // edge. The first screen's last row is 1049, so a frame at y = 1050 just misses it. Both size
    // limits are strict: 300 wide or 200 high fails, 301 by 201 passes.
    const QList<QRect> screens{QRect(0, 0, 1920, 1050), QRect(1920, 0, 1280, 1000)};
    struct Case {
        QRect frame;
        bool accepted;
        const char* why;
    };
    const std::vector<Case> cases{
        {QRect(100, 100, 300, 400), false, "exactly 300 wide"},
        {QRect(100, 100, 800, 200), false, "exactly 200 high"},
        {QRect(100, 100, 301, 201), true, "301 by 201"},
        {QRect(3000, 900, 900, 700), true, "partly on the second screen"},
        {QRect(3300, 0, 900, 700), false, "wholly right of every screen"},
        {QRect(-1000, -900, 900, 700), false, "wholly above and left"},
        {QRect(0, 1050, 900, 700), false, "below the first screen's usable area"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowPlacer::acceptable(c.frame, screens), c.accepted) << c.why;
    }
    EXPECT_FALSE(WindowPlacer::acceptable(QRect(0, 0, 900, 700), {})) << "no screen attached";
}

TEST(WindowPlacer, RestoreConsumesTheSavedFrameWhetherOrNotItIsUsed) {
    clearDefaults();
    QWidget window;
    window.resize(1000, 700);
    // With no frame stored, restore() returns false and leaves the size alone.
    EXPECT_FALSE(WindowPlacer::restore(window)) << "an ordinary launch";
    EXPECT_EQ(window.size(), QSize(1000, 700));

    // Placed relative to a real screen, since restore() checks the frame against the screens
    // attached.
    const QRect screen = WindowPlacer::availableScreens().value(0);
    const QRect saved(screen.x() + 20, screen.y() + 30, 640, 480);
    UserDefaults::setValue(WindowPlacer::frameKey, WindowPlacer::frameText(saved));
    EXPECT_TRUE(WindowPlacer::restore(window));
    EXPECT_EQ(window.geometry(), saved);
    EXPECT_FALSE(UserDefaults::value(WindowPlacer::frameKey).isValid());

    // One text for each reason to refuse: too narrow at exactly 300, unreadable, and large enough
    // but off the screens. Each time the key is gone afterwards, so a bad frame is not tried
    // again, and the window keeps the geometry from the successful restore above.
    for (const char* text : {"{{0, 0}, {300, 500}}", "nonsense", "{{99999, 99999}, {800, 600}}"}) {
        UserDefaults::setValue(WindowPlacer::frameKey, QString::fromLatin1(text));
        EXPECT_FALSE(WindowPlacer::restore(window)) << text;
        EXPECT_FALSE(UserDefaults::value(WindowPlacer::frameKey).isValid()) << text;
        EXPECT_EQ(window.geometry(), saved) << text;
    }
}

TEST(WindowPlacer, RemembersTheFirstShownTitledWindowWiderThan600) {
    // Each of these three fails on one point: exactly 600 wide, no title bar, or shown once but
    // hidden now.
    const auto narrow = shownWindow(QRect(10, 10, 600, 500));
    const auto frameless = shownWindow(QRect(10, 10, 900, 500), Qt::Window | Qt::FramelessWindowHint);
    auto hidden = std::make_unique<QWidget>();
    hidden->setGeometry(10, 10, 1000, 500);
    hidden->show();
    hidden->hide();
    EXPECT_EQ(WindowPlacer::frameToRemember(), std::nullopt);

    // 601 is the smallest width that counts. The second window is larger, yet the one shown first
    // wins.
    const auto first = shownWindow(QRect(20, 30, 601, 400));
    const auto second = shownWindow(QRect(40, 50, 900, 600));
    EXPECT_EQ(WindowPlacer::frameToRemember(), QRect(20, 30, 601, 400));
}

// --- the language switch ----------------------------------------------------------------------

TEST(LanguageSwitch, ForwardsTheArgumentsWithoutTheLanguageOverrides) {
    // The program path in front is dropped, and so are both language names, each with the "en"
    // after it. "-3 + 4" starts with a dash too, but it is the text of "--add-up" and must not be
    // read as a name.
    const QStringList arguments{QStringLiteral("/usr/bin/mirvo-oskel"),
                                QStringLiteral("-MirvoDatabase"),
                                QStringLiteral("/tmp/x.sqlite"),
                                QStringLiteral("-AppleLanguages"),
                                QStringLiteral("en"),
                                QStringLiteral("--add-up"),
                                QStringLiteral("-3 + 4"),
                                QStringLiteral("-pendra.lang"),
                                QStringLiteral("en"),
                                QStringLiteral("-MirvoOskelDemo")};
    // "--add-up" is a switch, not a name, so its text stays with it; a name at the end stands alone.
    EXPECT_EQ(LanguageSwitch::forwardedArguments(arguments),
              (QStringList{QStringLiteral("-MirvoDatabase"), QStringLiteral("/tmp/x.sqlite"),
                           QStringLiteral("--add-up"), QStringLiteral("-3 + 4"),
                           QStringLiteral("-MirvoOskelDemo")}));
    EXPECT_TRUE(LanguageSwitch::forwardedArguments({QStringLiteral("mirvo-oskel")}).isEmpty());
}

// Notes each hook call by name so that a test can compare the order. The failure field is what the
// start hook answers: nullopt means the program started, a text says why it did not.
struct Recorder {
    QStringList calls;
    QString program;
    QStringList arguments;
    std::optional<QString> failure;
    QString reported;

    // The lambdas hold a pointer to this Recorder, so it must neither move nor go away while the
    // hooks are in use.
    LanguageSwitch::Hooks hooks() {
        LanguageSwitch::Hooks h;
        h.start = [this](const QString& p, const QStringList& a) {
            calls << QStringLiteral("start");
            program = p;
            arguments = a;
            return failure;
        };
        h.quit = [this] { calls << QStringLiteral("quit"); };
        h.release = [this] { calls << QStringLiteral("release"); };
        h.reclaim = [this] { calls << QStringLiteral("reclaim"); };
        h.report = [this](const QString& message) {
            calls << QStringLiteral("report");
            reported = message;
        };
        return h;
    }
};

TEST(LanguageSwitch, StoresTheChoiceAndFrameThenStartsTheNewInstanceBeforeQuitting) {
    clearDefaults();
    const auto window = shownWindow(QRect(30, 40, 1000, 700));
    Recorder recorder;
    EXPECT_TRUE(LanguageSwitch::run(true, recorder.hooks()));
    // The channel is released before the start, so the new instance can take it instead of handing
    // its command line back. Quitting comes last, once the start is known to have worked.
    EXPECT_EQ(recorder.calls, (QStringList{"release", "start", "quit"}));
    EXPECT_EQ(recorder.program, QCoreApplication::applicationFilePath());
    EXPECT_EQ(recorder.arguments, LanguageSwitch::forwardedArguments(QCoreApplication::arguments()));
    EXPECT_EQ(Loc::languageList(UserDefaults::value(languagesKey)), QStringList{"ar"});
    EXPECT_EQ(UserDefaults::value(pageLanguageKey).toString(), QStringLiteral("ar"));
    EXPECT_EQ(WindowPlacer::frameFromText(UserDefaults::value(WindowPlacer::frameKey).toString()),
              QRect(30, 40, 1000, 700));
    // Written through to the file, where the new process reads it.
    QFile ini(UserDefaults::filePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("pendra.lang=ar"));

    // The temporary Recorder lives until the end of this full expression, which covers the whole
    // call to run(). The second choice replaces both stored languages.
    EXPECT_TRUE(LanguageSwitch::run(false, Recorder().hooks()));
    EXPECT_EQ(Loc::languageList(UserDefaults::value(languagesKey)), QStringList{"en"});
    EXPECT_EQ(UserDefaults::value(pageLanguageKey).toString(), QStringLiteral("en"));
    clearDefaults();
}

TEST(LanguageSwitch, WithoutAWideWindowNoFrameIsStoredAndAnOldOneStays) {
    clearDefaults();
    UserDefaults::setValue(WindowPlacer::frameKey, QStringLiteral("{{1, 2}, {700, 500}}"));
    // At 500 wide this window is below the limit for remembering, so run() has no frame to write
    // over the stored one.
    const auto narrow = shownWindow(QRect(0, 0, 500, 400));
    Recorder recorder;
    EXPECT_TRUE(LanguageSwitch::run(true, recorder.hooks()));
    EXPECT_EQ(UserDefaults::value(WindowPlacer::frameKey).toString(), QStringLiteral("{{1, 2}, {700, 500}}"));
    clearDefaults();
}

TEST(LanguageSwitch, WhenTheNewInstanceCannotStartThisOneStaysAndSaysWhy) {
    clearDefaults();
    const auto window = shownWindow(QRect(30, 40, 1000, 700));
    Recorder recorder;
    recorder.failure = QStringLiteral("No such file or directory");
    EXPECT_FALSE(LanguageSwitch::run(true, recorder.hooks()));
    // After a failed start the channel is taken back before the message is shown, and quit is not
    // called.
    EXPECT_EQ(recorder.calls, (QStringList{"release", "start", "reclaim", "report"}));
    EXPECT_TRUE(recorder.reported.contains(QStringLiteral("No such file or directory")));
    // The frame run() stored for the relaunch is removed again, so a later ordinary start does not
    // pick it up.
    EXPECT_FALSE(UserDefaults::value(WindowPlacer::frameKey).isValid());
    // The choice stays for the next start.
    EXPECT_EQ(UserDefaults::value(pageLanguageKey).toString(), QStringLiteral("ar"));
    clearDefaults();
}

TEST(LanguageSwitch, StartsARealDetachedProcessWithTheArgumentsInThisFolder) {
    const QString folder = ShellTest::scratch() + QStringLiteral("/relaunch");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString previous = QDir::currentPath();
    // The new process inherits the current folder, and the script writes to a relative name. The
    // folder belongs to the whole test process, so it is put back right after the call.
    QDir::setCurrent(folder);
    // The word "sh" after the script becomes $0, so "$@" holds just the two arguments that follow.
    // Output goes to started.tmp and is then renamed, because the loop below looks only for the
    // file's existence and could otherwise read it half written.
    const auto failure = LanguageSwitch::startDetached(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("printf '%s\\n' \"$PWD\" \"$@\" > started.tmp && "
                        "mv started.tmp started"),
         QStringLiteral("sh"), QStringLiteral("-MirvoDatabase"), QStringLiteral("a b.sqlite")});
    QDir::setCurrent(previous);
    ASSERT_EQ(failure, std::nullopt);

    QFile started(folder + QStringLiteral("/started"));
    QElapsedTimer waited;
    waited.start();
    // A detached process leaves no QProcess object to wait on, so the file is polled for up to 20
    // seconds.
    while (!started.exists() && waited.elapsed() < 20'000) {
        QThread::msleep(20);
    }
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    // "a b.sqlite" on a single line shows that the space did not split the argument.
    EXPECT_EQ(QString::fromUtf8(started.readAll()),
              QDir(folder).canonicalPath() + QStringLiteral("\n-MirvoDatabase\na b.sqlite\n"));

    // A program that does not exist must give a reason with text in it, since run() puts that
    // reason into its report.
    const auto missing = LanguageSwitch::startDetached(folder + QStringLiteral("/no-such-program"), {});
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(missing->isEmpty());
}

} // namespace
