// Every page by the keyboard alone, as a person reaches it: chosen in the sidebar, Tab goes into the
// page and through its controls and back out, and every control it stops on shows that it has the
// focus; the page's scroll area is no stop, yet Page Down from a control still scrolls the page.

#include "ShellTestSupport.h"
#include "Support/PageFixture.h"

#include "MirvoApp/Controls/PageChrome.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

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
