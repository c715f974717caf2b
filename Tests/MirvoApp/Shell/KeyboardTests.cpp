// Every page by the keyboard alone, as a person reaches it: chosen in the sidebar, Tab goes into the
// page and through its controls and back out, and every control it stops on shows that it has the
// focus; the page's scroll area is no stop, yet Page Down from a control still scrolls the page.

#include "ShellTestSupport.h"
#include "Support/PageFixture.h"

#include "MirvoApp/Controls/PageChrome.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<Module> nativePages() {
    std::vector<Module> pages;
    for (const Module module : Module::allCases()) {
        // The calculator is a web page, with its own keys (the web page's tests).
        if (module != Module::calculator) {
            pages.push_back(module);
        }
    }
    return pages;
}

class KeyboardWalk : public testing::TestWithParam<Module> {};

TEST_P(KeyboardWalk, TabGoesThroughThePageFromTheSidebarShowingEveryStop) {
    PageTest::Run run;
    PageTest::WindowOnPage window(run, GetParam());
    QWidget* page = window.page();
    QWidget* sidebar = window.sidebarList();
    const std::vector<QWidget*> stops =
        AppTest::tabUntil([sidebar](QWidget* focused) { return focused == sidebar; }, 120);
    ASSERT_GE(stops.size(), 3u) << "Tab from the sidebar reaches nothing on the page";
    EXPECT_TRUE(page->isAncestorOf(stops[1])) << "the first Tab from the sidebar leaves the page out";
    for (QWidget* stop : stops) {
        EXPECT_EQ(qobject_cast<QScrollArea*>(stop), nullptr) << "a scroll area takes the focus";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPage, KeyboardWalk, testing::ValuesIn(nativePages()),
                         [](const testing::TestParamInfo<Module>& param) {
                             return std::string(param.param.rawValue());
                         });

// A control that turns itself off or hides when pressed with Space (a form cleared, a row removed, a view
// left) would have Qt pass the focus on as Tab does, out of the page at its end and onto the sidebar,
// whose type-ahead changes the page with the next letters typed. The focus goes where the next keys are
// meant for, on the page.
struct Press {
    enum Kind { tabTo, type, space } kind;
    const char* what = "";
};

struct GoneCase {
    const char* name;
    Module page;
    std::vector<Press> presses;
    /// The control with the focus after: the one named so, or any on the page when empty.
    const char* focusAfter;
};

class FocusOnAControlGone : public testing::TestWithParam<GoneCase> {};

TEST_P(FocusOnAControlGone, StaysOnThePage) {
    const GoneCase& given = GetParam();
    PageTest::Run run;
    PageTest::WindowOnPage window(run, given.page);
    for (const Press& press : given.presses) {
        switch (press.kind) {
        case Press::tabTo:
            for (int presses = 0; presses < 80 && QApplication::focusWidget() &&
                                  QApplication::focusWidget()->objectName() != QLatin1String(press.what);
                 ++presses) {
                window.press(Qt::Key_Tab);
            }
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            ASSERT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(press.what))
                << "not reached by Tab";
            break;
        case Press::type:
            QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(press.what));
            PageTest::settle();
            break;
        case Press::space:
            window.press(Qt::Key_Space);
            break;
        }
    }
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(window.page()->isAncestorOf(focused))
        << "the focus left the page for " << focused->metaObject()->className() << " "
        << focused->objectName().toStdString();
    if (*given.focusAfter) {
        EXPECT_EQ(focused->objectName(), QLatin1String(given.focusAfter));
    }
    QTest::keyClicks(focused, QStringLiteral("trip"));
    PageTest::settle();
    EXPECT_EQ(run.model->selection(), given.page);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, FocusOnAControlGone,
    testing::Values(
        GoneCase{"clearedSearch",
                 Module::notes,
                 {{Press::tabTo, "searchField"},
                  {Press::type, "x"},
                  {Press::tabTo, "clearSearch"},
                  {Press::space}},
                 "searchField"},
        GoneCase{"trashOpenedAndLeft",
                 Module::notes,
                 {{Press::tabTo, "trashButton"}, {Press::space}},
                 "leaveTrash"},
        GoneCase{"trashLeft",
                 Module::notes,
                 {{Press::tabTo, "trashButton"}, {Press::space}, {Press::space}},
                 "trashButton"},
        GoneCase{"clearedText",
                 Module::translate,
                 {{Press::tabTo, "input"}, {Press::type, "hola"}, {Press::tabTo, "clear"}, {Press::space}},
                 "input"},
        GoneCase{"dayViewOpened", Module::calendar, {{Press::tabTo, "openDay"}, {Press::space}}, ""},
        GoneCase{"holidayAdded",
                 Module::settings,
                 {{Press::tabTo, "holidayName"},
                  {Press::type, "eid"},
                  {Press::tabTo, "addHoliday"},
                  {Press::space}},
                 "holidayName"},
        GoneCase{"holidayRemoved",
                 Module::settings,
                 {{Press::tabTo, "holidayName"},
                  {Press::type, "eid"},
                  {Press::tabTo, "addHoliday"},
                  {Press::space},
                  {Press::tabTo, "remove"},
                  {Press::space}},
                 "holidayName"},
        GoneCase{"countdownAdded",
                 Module::countdown,
                 {{Press::tabTo, "title"}, {Press::type, "trip"}, {Press::tabTo, "add"}, {Press::space}},
                 "title"}),
    [](const testing::TestParamInfo<GoneCase>& param) { return std::string(param.param.name); });

TEST(KeyboardScrolling, PageDownOnAControlScrollsThePage) {
    PageTest::Run run;
    PageTest::WindowOnPage window(run, Module::qr);
    auto* chrome = window.page()->findChild<PageChrome*>();
    ASSERT_NE(chrome, nullptr);
    QScrollBar* bar = chrome->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page fits the window: nothing to scroll";
    QWidget* control = window.press(Qt::Key_Tab);
    ASSERT_TRUE(window.page()->isAncestorOf(control));
    window.press(Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(QApplication::focusWidget(), control);
}

} // namespace
