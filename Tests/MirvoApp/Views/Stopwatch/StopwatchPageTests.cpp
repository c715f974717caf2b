/*
 * Checks the page that holds a stopwatch and a countdown timer on two tabs. Time comes from the
 * fixture's scheduler and moves only when a test calls advance() with a number of seconds, so
 * nothing waits for the real clock. The running state is kept in stopwatch(), outside the page,
 * and so outlives a page that is closed. The page sits in a main window that must be active,
 * because one test sends it key presses.
 */
#include "Support/PageFixture.h"

#include "MirvoApp/Base/ClockState.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/IntField.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Views/Stopwatch/StopwatchTimerView.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::settle;

// Hours appear from 3600 seconds on and are not wrapped at 24, so 25 hours read 25:00:00.
// Hundredths are cut: 0.29 times 100 is slightly under 29 in floating point and shows as 28.
// Negative and not-a-number input both read as zero.
TEST(StopwatchText, TimesAreCutNotRoundedAndHoursAreNotWrapped) {
    struct Case {
        double seconds;
        bool hundredths;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, true, "00:00.00"},          {59.999, true, "00:59.99"},
        {3599.5, true, "59:59.50"},     {3600, false, "1:00:00"},
        {25 * 3600, false, "25:00:00"}, {0.29, true, "00:00.28"},
        {247.25, true, "04:07.25"},     {3723, false, "1:02:03"},
        {-4, false, "00:00"},           {std::nan(""), true, "00:00.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StopwatchModel::show(c.seconds, c.hundredths), QString::fromLatin1(c.text)) << c.seconds;
    }
    // The timer face rounds the time left up to a whole second.
    for (const auto& [left, text] : std::vector<std::pair<double, const char*>>{
             {300, "05:00"}, {299.2, "05:00"}, {299, "04:59"}, {0.5, "00:01"}, {0.0005, "00:00"}}) {
        // The test adds 0.999 itself and show() then cuts: 299.2 becomes 300.199 and reads 05:00,
        // while 299 becomes 299.999 and reads 04:59. For 0.0005 the sum stays below 1, so the face
        // reads zero.
        EXPECT_EQ(StopwatchModel::show(left + 0.999, false), QString::fromLatin1(text)) << left;
    }
}

class StopwatchPage : public PageTest::PageFixture {
protected:
    std::unique_ptr<QMainWindow> window;
    // Borrowed: the window owns the page as its central widget, so this pointer must not be used
    // once the window is reset.
    StopwatchTimerView* view = nullptr;

    StopwatchTimerView& open() {
        window = std::make_unique<QMainWindow>();
        view = new StopwatchTimerView(context());
        window->setCentralWidget(view);
        window->resize(900, 800);
        window->show();
        window->activateWindow();
        // Waits for the window system to make the window active, as key presses may otherwise not
        // reach the page. It is EXPECT because the function returns a reference, which a fatal
        // assertion could not.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        settle();
        return *view;
    }
    void TearDown() override {
        // Deleting the window deletes the page in it, which must happen before the base class
        // clears away what the page was built on.
        window.reset();
        PageFixture::TearDown();
    }
};

TEST_F(StopwatchPage, TheStoredTabIsOpenedAndEveryChoiceIsWritten) {
    const std::vector<std::pair<std::optional<std::string>, StopwatchModel::Tab>> cases = {
        {"timer", StopwatchModel::Tab::timer},
        {"Timer", StopwatchModel::Tab::stopwatch},
        {"stopwatch", StopwatchModel::Tab::stopwatch},
        {std::nullopt, StopwatchModel::Tab::stopwatch},
    };
    for (const auto& [stored, tab] : cases) {
        // Each case has its own store and model, so a tab written by one cannot be found by the
        // next.
        PageTest::Run run;
        if (stored) {
            run.store->setSetting("tab.stopwatch", *stored);
        }
        StopwatchModel shown(*run.model, run.stopwatch());
        // The stored tab is picked up when the model appears, so checking before this call would
        // not test it. The match is exact: "Timer" with a capital opens the stopwatch.
        shown.appear();
        EXPECT_EQ(shown.tab(), tab) << stored.value_or("(none)");
    }

    store->setSetting("tab.stopwatch", "timer");
    StopwatchTimerView& page = open();
    EXPECT_EQ(page.model().tab(), StopwatchModel::Tab::timer);
    EXPECT_TRUE(page.startButton()->isVisibleTo(&page));
    EXPECT_FALSE(page.primaryButton()->isVisibleTo(&page));
    // The entry starts at five minutes.
    EXPECT_EQ(page.minutesField()->value(), 5);

    // The first pill is the stopwatch and the last one the timer. Choosing a tab writes it to the
    // store at once.
    page.tabs()->pills().front()->click();
    settle();
    EXPECT_EQ(store->setting("tab.stopwatch"), "stopwatch");
    EXPECT_TRUE(page.primaryButton()->isVisibleTo(&page));
}

TEST_F(StopwatchPage, TheButtonsFollowTheStopwatchAndTheLapsListTheirLengths) {
    StopwatchTimerView& page = open();
    EXPECT_EQ(page.primaryButton()->text(), Loc::t("Start"));
    EXPECT_FALSE(page.resetButton()->isEnabled());
    EXPECT_FALSE(page.lapButton()->isEnabled());

    page.primaryButton()->click();
    EXPECT_EQ(page.primaryButton()->text(), Loc::t("Stop"));
    EXPECT_TRUE(page.lapButton()->isEnabled());
    EXPECT_FALSE(page.resetButton()->isEnabled());
    for (const double at : {10.0, 15.0, 20.0}) {
        // Each step is counted from the one before, so 10, 15 and 20 are the lap lengths and 10,
        // 25 and 45 the running totals.
        scheduler->advance(at);
        page.lapButton()->click();
    }
    settle();
    const QList<QWidget*> rows = page.lapList()->findChildren<QWidget*>(QStringLiteral("lap"));
    // The rows are indexed below, so a wrong count ends the test here. The newest lap is expected
    // first.
    ASSERT_EQ(rows.size(), 3);
    const std::vector<std::vector<QString>> expected = {
        {Loc::t("Lap 3"), QStringLiteral("+00:20.00"), QStringLiteral("00:45.00")},
        {Loc::t("Lap 2"), QStringLiteral("+00:15.00"), QStringLiteral("00:25.00")},
        {Loc::t("Lap 1"), QStringLiteral("+00:10.00"), QStringLiteral("00:10.00")},
    };
    for (int i = 0; i < 3; ++i) {
        for (const auto& [name, text] :
             {std::pair{"title", expected[i][0]}, std::pair{"length", expected[i][1]},
              std::pair{"total", expected[i][2]}}) {
            EXPECT_EQ(rows[i]->findChild<QLabel*>(QString::fromLatin1(name))->text(), text) << i << name;
        }
    }

    page.primaryButton()->click();
    // A stopped stopwatch that holds time offers to resume and can be reset, but takes no laps;
    // while running it is the other way round.
    EXPECT_EQ(page.primaryButton()->text(), Loc::t("Resume"));
    EXPECT_TRUE(page.resetButton()->isEnabled());
    EXPECT_FALSE(page.lapButton()->isEnabled());
    page.resetButton()->click();
    settle();
    EXPECT_EQ(page.primaryButton()->text(), Loc::t("Start"));
    EXPECT_TRUE(page.lapList()->findChildren<QWidget*>(QStringLiteral("lap")).isEmpty());
}

TEST_F(StopwatchPage, SpaceStartsAndStopsTheStopwatchOnlyOnItsTab) {
    StopwatchTimerView& page = open();
    QTest::keyClick(window.get(), Qt::Key_Space);
    settle();
    EXPECT_TRUE(stopwatch().swStart());
    QTest::keyClick(window.get(), Qt::Key_Space);
    settle();
    EXPECT_FALSE(stopwatch().swStart());

    page.tabs()->pills().back()->click();
    settle();
    QTest::keyClick(window.get(), Qt::Key_Space);
    settle();
    EXPECT_FALSE(stopwatch().swStart());
    // The scheduler does not move in this test, so starting and stopping banks no time, and the
    // key pressed on the timer tab adds none.
    EXPECT_EQ(stopwatch().swBanked(), 0);
}

TEST_F(StopwatchPage, TheEntryPresetsAndTheRunOutOfTheTimer) {
    store->setSetting("tab.stopwatch", "timer");
    StopwatchTimerView& page = open();
    // The minutes start at 5, so all three fields have to be emptied to reach a total of zero, for
    // which Start is disabled.
    for (IntField* field : {page.hoursField(), page.minutesField(), page.secondsField()}) {
        field->setText(QStringLiteral("0"));
    }
    settle();
    EXPECT_FALSE(page.startButton()->isEnabled());
    page.secondsField()->setText(QStringLiteral("1"));
    settle();
    ASSERT_TRUE(page.startButton()->isEnabled());
    page.startButton()->click();
    settle();
    EXPECT_EQ(stopwatch().tTotal(), 1);
    EXPECT_TRUE(page.cancelButton()->isVisibleTo(&page));
    EXPECT_EQ(page.timerFace()->text(), QStringLiteral("00:01"));
    // The bar runs the card's width up to its maximum, centred under the face.
    const QProgressBar* bar = page.progressBar();
    EXPECT_EQ(bar->width(), bar->maximumWidth());
    // Centres are whole pixels, so a bar of odd width in a parent of even width can be off by one.
    EXPECT_NEAR(bar->geometry().center().x(), bar->parentWidget()->rect().center().x(), 1);

    // The whole one-second timer passes, which swaps the cancel button for the message that time
    // is up.
    scheduler->advance(1);
    settle();
    EXPECT_TRUE(stopwatch().finished());
    EXPECT_TRUE(page.timesUp()->isVisibleTo(&page));
    EXPECT_FALSE(page.cancelButton()->isVisibleTo(&page));

    // 60 minutes: 1 h 0 min 0 s, started at once.
    page.presetButtons().back()->click();
    settle();
    EXPECT_EQ(page.model().inputs().hours, 1);
    EXPECT_EQ(page.model().inputs().minutes, 0);
    EXPECT_EQ(stopwatch().tTotal(), 3600);
    // Starting a preset clears the finished state left by the one-second run.
    EXPECT_FALSE(stopwatch().finished());
    // Pressed while the timer runs, this button pauses it, and its text then offers to resume.
    page.timerPrimaryButton()->click();
    EXPECT_EQ(page.timerPrimaryButton()->text(), Loc::t("Resume"));
    page.cancelButton()->click();
    settle();
    EXPECT_FALSE(page.model().timerActive());
    EXPECT_FALSE(page.timesUp()->isVisibleTo(&page));
}

TEST_F(StopwatchPage, TheTimerRingsWhileAnotherPageIsShown) {
    int rings = 0;
    // Counts the rings in a local variable, which must outlive every advance() that can ring the
    // bell.
    stopwatch().bell = [&rings] { ++rings; };
    {
        StopwatchTimerView& page = open();
        page.model().startPreset(1);
        window.reset(); // the page is left
    }
    // No page exists any more. The preset of 1 is in minutes, so 60 seconds use it up, and the
    // bell must ring exactly once.
    scheduler->advance(60);
    EXPECT_EQ(rings, 1);
    EXPECT_TRUE(stopwatch().finished());
}

TEST_F(StopwatchPage, Pictures) {
    StopwatchTimerView& page = open();
    page.primaryButton()->click();
    // The laps end at 12.5, 42.75 and 83.75 seconds, so the pictured list has fractions and a
    // total above a minute.
    for (const double at : {12.5, 30.25, 41.0}) {
        scheduler->advance(at);
        page.lapButton()->click();
    }
    scheduler->advance(3.3);
    settle();
    // Takes the page out of the window so that it can be drawn by itself. Ownership passes to the
    // test, which is why the page is deleted by hand at the end.
    window->takeCentralWidget();
    PageTest::shoot(&page, 900, QStringLiteral("stopwatch"));
    store->setSetting("tab.stopwatch", "timer");
    // Makes the same page read the stored tab again, without building a new one.
    page.model().appear();
    page.model().startPreset(25);
    // Of 25 minutes, or 1500 seconds, 1405 are left, so the timer is pictured part of the way
    // through.
    scheduler->advance(95);
    settle();
    PageTest::shoot(&page, 900, QStringLiteral("timer"));
    delete &page;
}

} // namespace
