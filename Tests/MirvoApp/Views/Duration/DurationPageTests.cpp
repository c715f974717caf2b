/*
 * Drives the duration page through its controls and its model, with the clock pinned to 15
 * December 2026, and checks which result rows come out. A change goes in through a widget, the
 * page's inputs or the shared settings, settle() follows where the change was not a click, and the
 * rows are then looked up by label. The page takes its starting dates when it is opened, so a test
 * that needs another "today" has to move the clock before open().
 */
#include "Support/DrawnText.h"
#include "Support/PinnedDayPage.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/SwapButton.h"
#include "MirvoApp/Views/Duration/DurationView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <string>

namespace {

[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::click;
using PageTest::settle;

using PageTest::pinnedNow;

class DurationPage : public PageTest::PinnedDayPage<DurationView> {
protected:
    // Adds to what the store already holds, then hands the store's whole list to the model, so two
    // calls with one holiday each leave the page with two. The store alone does not tell the page:
    // setHolidays() does that.
    void saveHolidays(std::vector<Holiday> holidays) {
        for (const Holiday& holiday : holidays) {
            // The user's names, kept as written.
            AppTest::allowUserText({QString::fromStdString(holiday.name)});
            store->addHoliday(holiday);
        }
        model->setHolidays(store->holidays());
        settle();
    }
};

TEST_F(DurationPage, TheFirstAppearanceCountsThirtyDaysFromTodayWithTheEndDateOptional) {
    open();
    EXPECT_EQ(key(page().inputs().start), "2026-12-15");
    EXPECT_EQ(key(page().inputs().end), "2027-01-14");
    // The start is the first instant of today, not the pinned moment itself, so the hour at which
    // the page is opened cannot change the count.
    EXPECT_EQ(page().inputs().start, CalendarKit::startOfDay(pinnedNow, model->calendar()));
    ASSERT_TRUE(row("Total days"));
    EXPECT_EQ(row("Total days")->value, "30");
    EXPECT_EQ(row("Total days")->note, std::optional<std::string>("end date not included"));
    EXPECT_EQ(view->results()->rows().front().label, "Total days");
    // The spelled-out title holds for English names alone; the comparison after it holds in either
    // language.
    if (!CalendarKit::arabicNames) {
        EXPECT_EQ(page().title(), QStringLiteral("Tue, 15 Dec 2026 → Thu, 14 Jan 2027"));
    }
    EXPECT_EQ(view->results()->title(), page().title());

    click(view->includeEndBox());
    EXPECT_TRUE(page().inputs().includeEndDate);
    EXPECT_EQ(row("Total days")->value, "31");
    EXPECT_EQ(row("Total days")->note, std::optional<std::string>("end date included"));

    // A page made again starts from today and 30 days whatever the last one showed.
    click(view->quickSpanButtons()[0]);
    open();
    EXPECT_EQ(key(page().inputs().end), "2027-01-14");
    EXPECT_FALSE(page().inputs().includeEndDate);
}

TEST_F(DurationPage, QuickSpansCountFromTodayInDaysNotCalendarUnits) {
    // 1 March 2027: the year ahead holds 29 February 2028, so 365 days end a day short of 1 March.
    scheduler->advance(*model->calendar().date(2027, 3, 1, 10) - scheduler->now());
    open();
    struct Case {
        std::size_t button;
        const char* endKey;
        const char* totalDays;
    };
    // Each end is 1 March plus the span: 30 days give 31 March, and 90 give 30 May (31 to 1 April,
    // 30 more to 1 May, 29 more).
    for (const Case& c : {Case{0, "2027-03-01", "0"}, Case{1, "2027-03-08", "7"}, Case{2, "2027-03-31", "30"},
                          Case{3, "2027-05-30", "90"}, Case{4, "2028-02-29", "365"}}) {
        SCOPED_TRACE(c.endKey);
        // The start is moved away first, so the check below proves that the button itself puts it
        // back to today rather than leaving an old value in place.
        page().edit([](DurationInputs& inputs) { inputs.start = 0; });
        click(view->quickSpanButtons()[c.button]);
        EXPECT_EQ(key(page().inputs().start), "2027-03-01");
        EXPECT_EQ(key(page().inputs().end), c.endKey);
        EXPECT_EQ(row("Total days")->value, c.totalDays);
    }
    // "Today" with the end date included is one day.
    click(view->quickSpanButtons()[0]);
    click(view->includeEndBox());
    EXPECT_EQ(row("Total days")->value, "1");
}

TEST_F(DurationPage, TheHolidayCaptionCountsTheSavedHolidaysAndTheToggleNeedsOne) {
    open();
    EXPECT_EQ(page().holidayCaption(), QStringLiteral("No holidays saved yet — add them in Settings"));
    EXPECT_FALSE(view->excludeHolidaysBox()->isEnabled());
    // The box is ticked even while it is disabled, so the first holiday saved counts at once
    // without a click.
    EXPECT_TRUE(view->excludeHolidaysBox()->isChecked());
    // The page's caption stays in English in both languages; the label shows its translation, so
    // the two are compared differently.
    EXPECT_EQ(view->holidayCaption()->text(), Loc::t("No holidays saved yet — add them in Settings"));

    saveHolidays({Holiday("2026-12-29", "Year end")});
    EXPECT_EQ(page().holidayCaption(), QStringLiteral("1 holiday saved"));
    EXPECT_TRUE(view->excludeHolidaysBox()->isEnabled());
    saveHolidays({Holiday("2027-01-01", "New Year")});
    EXPECT_EQ(page().holidayCaption(), QStringLiteral("2 holidays saved"));
    EXPECT_EQ(view->holidayCaption()->text(), Loc::t("2 holidays saved"));
}

TEST_F(DurationPage, HolidaysLeaveTheWorkdaysOnlyWhileTheToggleIsOn) {
    open();
    // 15 Dec 2026 to 14 Jan 2027, Saturday and Sunday off: 22 workdays before any holiday.
    ASSERT_EQ(row("Workdays")->value, "22");
    saveHolidays({Holiday("2026-12-29", "Year end"), Holiday("2027-01-01", "New Year"),
                  Holiday("2027-01-02", "A Saturday")});
    // 29 December is a Tuesday and 1 January a Friday, so 22 - 2 = 20. The holiday on Saturday 2
    // January falls on a day already off and must not be taken away twice.
    EXPECT_EQ(row("Workdays")->value, "20");
    ASSERT_TRUE(row("Holidays in range"));
    EXPECT_EQ(page().options().holidays.size(), 3U);

    click(view->excludeHolidaysBox());
    EXPECT_FALSE(page().inputs().excludeHolidays);
    // Switching the toggle off empties the list given to the calculation; the saved holidays stay
    // in the store.
    EXPECT_TRUE(page().options().holidays.empty());
    EXPECT_EQ(row("Workdays")->value, "22");
    EXPECT_FALSE(row("Holidays in range"));
}

TEST_F(DurationPage, SwappingReportsTheDirectionAndTwiceRestoresTheDates) {
    open();
    const Instant start = page().inputs().start;
    const Instant end = page().inputs().end;
    click(view->swapButton()->button());
    EXPECT_EQ(page().inputs().start, end);
    EXPECT_EQ(page().inputs().end, start);
    // The total has no sign: swapped dates still give 30, and the order is told by a separate row
    // that is absent when the dates run forwards.
    EXPECT_EQ(row("Total days")->value, "30");
    ASSERT_TRUE(row("Direction"));
    EXPECT_EQ(row("Direction")->value, "End date is before start date");
    click(view->swapButton()->button());
    EXPECT_EQ(page().inputs().start, start);
    EXPECT_EQ(page().inputs().end, end);
    EXPECT_FALSE(row("Direction"));
}

TEST_F(DurationPage, TheWeekendRuleOfTheSettingsReachesTheWorkdaysAndTheNote) {
    open();
    const QString satSun = QString::fromStdString(WeekendRule::satSun().summary());
    EXPECT_TRUE(view->note()->text()->text().contains(satSun));
    // A "%@" left in the text would mean that the weekend's name was not put into its place in the
    // sentence.
    EXPECT_FALSE(view->note()->text()->text().contains(QStringLiteral("%@")));
    model->setWeekendPresetID("fri-sat");
    settle();
    const QString friSat = QString::fromStdString(WeekendRule::friSat().summary());
    EXPECT_TRUE(view->note()->text()->text().contains(friSat));
    if (!CalendarKit::arabicNames) {
        EXPECT_TRUE(view->note()->text()->text().endsWith(QStringLiteral("currently Fri + Sat.")));
    }
    EXPECT_NE(row("Workdays")->note->find(WeekendRule::friSat().summary()), std::string::npos);
}

TEST_F(DurationPage, TypedDatesReachTheCountAndAZoneChangeKeepsTheDaysShown) {
    open();
    QLineEdit* day = view->endInput()->findChild<QLineEdit*>(QStringLiteral("dayField"));
    ASSERT_NE(day, nullptr);
    // Typing the day alone keeps the month and year: 14 January becomes 24 January, and 30 + 10 =
    // 40.
    day->setText(QStringLiteral("24"));
    settle();
    EXPECT_EQ(key(page().inputs().end), "2027-01-24");
    EXPECT_EQ(row("Total days")->value, "40");

    // A day that does not exist is refused and leaves the count as it was.
    day->setText(QStringLiteral("32"));
    settle();
    EXPECT_TRUE(view->endInput()->invalid());
    EXPECT_EQ(row("Total days")->value, "40");

    // The days must be kept, not the instants: midnight in Dubai on 15 December is still noon on
    // 14 December in Los Angeles, so an unchanged instant would show the day before.
    model->setTimeZoneIdentifier("America/Los_Angeles");
    settle();
    EXPECT_EQ(key(page().inputs().start), "2026-12-15");
    EXPECT_EQ(key(page().inputs().end), "2027-01-24");
    EXPECT_EQ(row("Total days")->value, "40");
}

TEST_F(DurationPage, Pictures) {
    saveHolidays({Holiday("2026-12-29", "Year end")});
    open();
    // The check is just that a picture was made; its content is not compared with anything.
    const QImage image = PageTest::shoot(view.get(), 900, QStringLiteral("duration"));
    EXPECT_FALSE(image.isNull());
}

} // namespace
