// The keyboard's focus on a real X server, where the window is shown first and made active later, by
// the window manager (here the server's input focus given to it from another connection, as a window
// manager gives it), or never, when keys go to the window under the pointer. Keys and clicks come through
// XTest, as from a keyboard and a mouse. Letters that reach the sidebar's list change the page by its
// type-ahead: none may get there unless the user put the focus there.

#include "ShellTestSupport.h"
#include "Support/PageFixture.h"
#include "Support/PrivateDisplay.h"
#include "Support/WaitUntil.h"
#include "Support/XTestInput.h"

#include "MirvoApp/Shell/MainWindow.h"
#include "MirvoApp/Shell/PageHost.h"
#include "MirvoApp/Shell/Sidebar.h"
#include "MirvoApp/Views/Countdowns/CountdownsModel.h"
#include "MirvoApp/Views/Countdowns/CountdownsView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using AppTest::waitUntil;
using AppTest::x11Run;
using AppTest::XInput;

/// Counts the keys the window was handed (each once, where the system delivers it).
class KeyCount final : public QObject {
public:
    KeyCount() { qApp->installEventFilter(this); }
    ~KeyCount() override { qApp->removeEventFilter(this); }
    int released = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease && qobject_cast<QWindow*>(watched)) {
            ++released;
        }
        return false;
    }
};

/// The program's window on a run, shown as the program shows it at launch (not made active).
class LaunchedWindow {
public:
    LaunchedWindow(PageTest::Run& run, Module module) {
        run.model->setSelection(module);
        window_ = std::make_unique<MainWindow>(run.context());
        window_->resize(MainWindow::defaultContentSize);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    MainWindow& window() const { return *window_; }
    QWidget* page() const { return window_->pageHost()->page(); }
    QListWidget* list() const { return window_->sidebar()->list(); }

    /// Made active by the window manager, some time after it was shown.
    void activate(XInput& input) const {
        input.focus(xcb_window_t(window_->winId()));
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    /// Types `keys` (small letters) and waits until the window was handed each of them.
    void type(XInput& input, const QString& keys) const {
        KeyCount count;
        ASSERT_TRUE(input.type(keys));
        EXPECT_TRUE(waitUntil([&] { return count.released >= keys.size(); }, 10'000));
        PageTest::settle();
    }

    void press(XInput& input, xcb_keysym_t key, bool shifted = false) const {
        KeyCount count;
        ASSERT_TRUE(input.key(key, shifted));
        EXPECT_TRUE(waitUntil([&] { return count.released >= 1; }, 10'000));
        PageTest::settle();
    }

    QPoint rowCentre(Module module) const {
        for (int row = 0; row < list()->count(); ++row) {
            if (const auto shown = Sidebar::module(list()->item(row)); shown && *shown == module) {
                list()->scrollToItem(list()->item(row));
                PageTest::settle();
                return list()->viewport()->mapToGlobal(list()->visualItemRect(list()->item(row)).center());
            }
        }
        ADD_FAILURE() << "no row for " << module.rawValue();
        return {};
    }

private:
    std::unique_ptr<MainWindow> window_;
};

TEST(KeyboardX11, TheX11CasesPassOnTheirOwnServer) {
    if (x11Run()) {
        GTEST_SKIP() << "this is the X11 run";
    }
    AppTest::runX11Cases(QStringLiteral("KeyboardX11.*:-KeyboardX11.TheX11Cases*"),
                         QStringLiteral("1400x1000x24"), 300'000);
}

// Relaunched on the countdowns page, typing at once fills the title, and Tab goes on from there, whether
// the window manager made the window active after showing it or there is none (the keys then go to the
// window under the pointer).
TEST(KeyboardX11, KeysTypedAtLaunchGoToThePagesFirstField) {
    if (!x11Run()) {
        GTEST_SKIP() << "runs on the suite's own X server";
    }
    struct Case {
        bool managed;
        bool tabFirst;
    };
    for (const Case& given : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(std::string(given.managed ? "made active by the window manager" : "no window manager") +
                     (given.tabFirst ? ", Tab first" : ""));
        PageTest::Run run;
        LaunchedWindow launched(run, Module::countdown);
        XInput input;
        ASSERT_TRUE(input.connected());
        if (given.managed) {
            launched.activate(input);
        } else {
            input.point(launched.page()->mapToGlobal(launched.page()->rect().center()));
        }
        auto* title = launched.page()->findChild<QLineEdit*>(QStringLiteral("title"));
        ASSERT_NE(title, nullptr);
        if (given.tabFirst) {
            launched.press(input, XInput::tab);
            QWidget* focused = launched.window().focusWidget();
            ASSERT_NE(focused, nullptr);
            EXPECT_TRUE(launched.page()->isAncestorOf(focused)) << "Tab at launch left the page";
            EXPECT_NE(focused, title);
        }
        launched.type(input, QStringLiteral("trip"));
        EXPECT_EQ(run.model->selection(), Module::countdown) << "the letters went to the sidebar";
        EXPECT_EQ(title->text(), given.tabFirst ? QString() : QStringLiteral("trip"));
    }
}

// A row of the sidebar clicked, Tab goes into that page, and the letters typed after it stay there:
// for every page but the calculator, whose web page has keys of its own.
TEST(KeyboardX11, TabAfterAClickOnASidebarRowGoesIntoThePage) {
    if (!x11Run()) {
        GTEST_SKIP() << "runs on the suite's own X server";
    }
    PageTest::Run run;
    LaunchedWindow launched(run, Module::settings);
    XInput input;
    ASSERT_TRUE(input.connected());
    launched.activate(input);
    for (const Module module : Module::allCases()) {
        if (module == Module::calculator || module == Module::settings) {
            continue;
        }
        SCOPED_TRACE(module.rawValue());
        input.click(launched.rowCentre(module));
        ASSERT_TRUE(waitUntil([&] { return run.model->selection() == module; }, 10'000));
        PageTest::settle();
        // The click leaves the focus on the list, as any list keeps it.
        EXPECT_EQ(QApplication::focusWidget(), launched.list());
        launched.press(input, XInput::tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(launched.page()->isAncestorOf(focused)) << "Tab from the sidebar left the page out";
        launched.type(input, QStringLiteral("trip"));
        EXPECT_EQ(run.model->selection(), module);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_TRUE(launched.page()->isAncestorOf(QApplication::focusWidget()));
    }
}

// By the keyboard alone, a countdown added with Space on "Add countdown" leaves the focus in the title
// for the next one, and one removed with Space on its bin leaves it on the row that takes its place;
// the next letters typed never reach the sidebar.
TEST(KeyboardX11, AddingAndRemovingCountdownsKeepsTheFocusOnThePage) {
    if (!x11Run()) {
        GTEST_SKIP() << "runs on the suite's own X server";
    }
    PageTest::Run run;
    LaunchedWindow launched(run, Module::countdown);
    XInput input;
    ASSERT_TRUE(input.connected());
    launched.activate(input);
    auto* view = qobject_cast<CountdownsView*>(launched.page());
    ASSERT_NE(view, nullptr);
    auto* title = view->findChild<QLineEdit*>(QStringLiteral("title"));
    QWidget* add = view->findChild<QWidget*>(QStringLiteral("add"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(add, nullptr);
    for (const QString& name : {QStringLiteral("trip"), QStringLiteral("visa")}) {
        ASSERT_EQ(QApplication::focusWidget(), title);
        launched.type(input, name);
        for (int presses = 0; presses < 20 && QApplication::focusWidget() != add; ++presses) {
            launched.press(input, XInput::tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), add);
        launched.press(input, XInput::space);
        EXPECT_EQ(QApplication::focusWidget(), title)
            << "the focus left the form once the countdown was added";
    }
    ASSERT_EQ(view->model().shown().size(), 2u);
    launched.type(input, QStringLiteral("next"));
    EXPECT_EQ(run.model->selection(), Module::countdown);
    EXPECT_EQ(title->text(), QStringLiteral("next"));

    // Tab on to the first row's bin; Space removes that row, and the focus goes to the row now first.
    for (int presses = 0; presses < 20 && QApplication::focusWidget() &&
                          QApplication::focusWidget()->objectName() != QLatin1String("remove");
         ++presses) {
        launched.press(input, XInput::tab);
    }
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("remove"));
    launched.press(input, XInput::space);
    ASSERT_EQ(view->model().shown().size(), 1u);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), QStringLiteral("remove"));
    EXPECT_TRUE(view->isAncestorOf(focused));
    // The last row removed, the focus goes back to the title.
    launched.press(input, XInput::space);
    ASSERT_TRUE(view->model().shown().empty());
    EXPECT_EQ(QApplication::focusWidget(), title);
    launched.type(input, QStringLiteral("trip"));
    EXPECT_EQ(run.model->selection(), Module::countdown);
}

// A dialog of the page answered from the keyboard turns off the control that opened it (Clear unpinned,
// with nothing left to clear); the window manager then makes the window active again, and the focus
// goes on in the page, where Qt gave it to the window's first control, the sidebar.
TEST(KeyboardX11, TheFocusStaysOnThePageWhenItsDialogCloses) {
    if (!x11Run()) {
        GTEST_SKIP() << "runs on the suite's own X server";
    }
    PageTest::Run run;
    LaunchedWindow launched(run, Module::loan);
    XInput input;
    ASSERT_TRUE(input.connected());
    launched.activate(input);
    const auto tabTo = [&](const char* name) {
        for (int presses = 0; presses < 30 && QApplication::focusWidget() &&
                              QApplication::focusWidget()->objectName() != QLatin1String(name);
             ++presses) {
            launched.press(input, XInput::tab);
        }
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(name));
    };
    tabTo("saveToHistory");
    launched.press(input, XInput::space);
    input.click(launched.rowCentre(Module::history));
    ASSERT_TRUE(waitUntil([&] { return run.model->selection() == Module::history; }, 10'000));
    PageTest::settle();
    launched.press(input, XInput::tab);
    tabTo("clearHistory");
    // Through the list of entries and back, which then has a current row.
    launched.press(input, XInput::tab);
    launched.press(input, XInput::tab, true);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("clearHistory"));

    const AppTest::ExpectedDialogs asked;
    launched.press(input, XInput::space);
    QWidget* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = QApplication::activeModalWidget()) != nullptr; }, 10'000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    input.focus(xcb_window_t(dialog->winId()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    tabTo("confirm");
    launched.press(input, XInput::space);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeModalWidget() == nullptr; }, 10'000));
    launched.activate(input);

    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(launched.page()->isAncestorOf(focused)) << "the window came back with the focus off the page";
    launched.type(input, QStringLiteral("trip"));
    EXPECT_EQ(run.model->selection(), Module::history);
}

} // namespace
