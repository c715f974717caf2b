#pragma once

// The one Qt set-up of the application's test programs. Each program runs with one QApplication on the
// offscreen platform (unless the caller chose another), the program's control style over Fusion, a
// private scratch folder for its settings, data and runtime files, and the interface language, names
// switch, translator and direction set as the program's start-up sets them. The process is English unless
// MIRVO_TEST_ARABIC=1, which the Arabic run sets for a child process of the same program (the interface
// language is fixed per process). A modal dialog that opens while no ExpectedDialogs lives fails the
// running test and is closed at once, so that a question nobody answers fails its test instead of
// hanging it until the time limit.
//
//     namespace { [[maybe_unused]] const bool environment = AppTest::useEnvironment(); }
//     MIRVO_ARABIC_RUN()   // once per program: every case again with the Arabic interface

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

#include <gtest/gtest.h>

namespace AppTest {

struct Options {
    /// The program starts the web engine: its scheme and shared context must be set up before the
    /// application object, and its sandbox refuses to start as root.
    bool webEngine = false;
    /// Runs once the application object exists (a suite's own palette, say).
    void (*afterStart)() = nullptr;
};

/// Registers the environment with GoogleTest. Call once per test program, from a global initialiser.
bool useEnvironment(Options options = {});

bool arabicRun();
/// The program's scratch folder; "config", "data" and "runtime" under it are the XDG folders.
QString scratch();
/// The texts shown since the last call that the Arabic table lacks (MIRVO_MISSES, which the Arabic run
/// names), and forgets them; empty in the English run.
QStringList takeMisses();
/// Runs posted events (queued calls, deferred deletes, layout requests).
void settle();

/// While one lives, the modal dialogs that open are the test's to find and answer (through the page's
/// accessor, say) instead of failures.
class ExpectedDialogs final {
public:
    ExpectedDialogs();
    ~ExpectedDialogs();
    ExpectedDialogs(const ExpectedDialogs&) = delete;
    ExpectedDialogs& operator=(const ExpectedDialogs&) = delete;
};
/// A left click (press and release) at `pos`, or at the centre of the widget.
void click(QWidget* widget, QPoint pos = QPoint(-1, -1));

/// `widget` and its children drawn alone on a clear image, as its paint code draws it now.
QImage drawn(QWidget* widget);
/// How many pixels of `a` and `b` differ at all (every pixel when the sizes differ).
int differingPixels(const QImage& a, const QImage& b);
/// Tab from the control before `stops` along them: each takes the focus in turn and shows the keyboard's
/// focus ring (it looks other than it did unfocused), and the one the focus left looks as before.
/// `what` names a stop in the messages ("day", "tile").
void expectTabRingsAlong(const std::vector<QWidget*>& stops, const char* what);

/// Presses Tab on the widget with the focus, once and then until `target` has the focus, at most `limit`
/// times, and gives the stops on the way (the first is where the focus was, the last `target`). Every stop
/// shows that it has the focus: it looks other than it does once Tab has taken the focus on (drawn without
/// its children when the focus went into them, so that a box showing nothing of its own does not pass on
/// theirs). The first is spared when a click gave it the focus, which no ring shows.
std::vector<QWidget*> tabUntil(QWidget* target, int limit = 40);
/// The same, until the widget with the focus is one that `reached` accepts.
std::vector<QWidget*> tabUntil(const std::function<bool(QWidget*)>& reached, int limit = 40);

/// The texts a person sees in `root` and its visible children: labels, buttons, line edits, spin boxes
/// and the current item of combo boxes.
QStringList shownTexts(const QWidget* root);
/// Those of `texts` that hold an Eastern Arabic digit (U+0660–U+0669, U+06F0–U+06F9): numbers are
/// Western in both languages.
QStringList withEasternDigits(const QStringList& texts);

/// Runs the cases the GoogleTest `filter` selects (empty for all) again, but the Arabic run itself, in
/// a child process with the Arabic interface and expects them to pass.
void expectArabicRunPasses(const QString& filter = {}, int timeoutMs = 180'000);

} // namespace AppTest

/// The suite again with the Arabic interface, in a child of this program: every case, or those the
/// GoogleTest filter given selects (and, after it, the time the child may take).
#define MIRVO_ARABIC_RUN(...)                                                                                \
    TEST(ArabicRun, TheSuitePassesWithTheArabicInterface) {                                                  \
        if (AppTest::arabicRun()) {                                                                          \
            GTEST_SKIP() << "this is the Arabic run";                                                        \
        }                                                                                                    \
        AppTest::expectArabicRunPasses(__VA_ARGS__);                                                         \
    }
