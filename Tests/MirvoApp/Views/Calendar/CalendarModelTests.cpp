/*
 * Drives CalendarPageModel without widgets: a test opens the page on a fixed day, sends it steps,
 * view changes, keys or clicks, and reads back its anchor, selection, marks, texts and tables. The
 * anchor decides which period is shown, the selection is a day within it, and the marks are a
 * separate set that events are written to. Dates are compared as day keys such as 2027-03-10. The
 * store outlives a page within a test, so a view saved by one page shapes the next one opened. A
 * page has to be opened before the key helpers are used, because they dereference it.
 */
#include "CalendarTestSupport.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Dates/Hijri.h"
#include "MirvoCore/Store/Store.h"
#include "Support/ExecuteSql.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Initialised before main runs, so the environment is set up before a test body starts. The
// variable exists for that side effect and is not read.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

class CalendarModel : public CalendarTest::CalendarFixture {
protected:
    // Null until open() is called. A second open() replaces the page, so a reference returned by
    // the first one dangles; tests that reopen go through this pointer instead.
    std::unique_ptr<CalendarPageModel> page;

    /// The page as it comes on screen with today at noon of that day.
    CalendarPageModel& open(int year, int month, int dayOfMonth) {
        page = std::make_unique<CalendarPageModel>(*model, schedulerAt(year, month, dayOfMonth));
        // start() stands for the page appearing on screen. Settings, events and holidays a test
        // wants present from the start go into the store or model before this.
        page->start();
        return *page;
    }

    std::string anchorKey() const { return key(page->anchor()); }
    std::string selectedKey() const { return key(page->selected()); }
    // Keeps the order in which marked() yields the days, so comparing the result checks date order
    // as well as membership.
    std::vector<std::string> markedKeys() const {
        std::vector<std::string> keys;
        for (const Instant date : page->marked()) {
            keys.push_back(key(date));
        }
        return keys;
    }
};

// "Year" and the empty string fall back to the month view, which shows that the saved name is
// matched with its case and that an unknown name is no error.
TEST_F(CalendarModel, TheSavedViewIsRestoredOnlyWhenItNamesAViewExactly) {
    struct Case {
        std::optional<std::string> saved;
        CalendarScope expected;
    };
    const Case cases[] = {
        {"year", CalendarScope::year},    {"week", CalendarScope::week}, {"day", CalendarScope::day},
        {"Year", CalendarScope::month},   {"", CalendarScope::month},    {std::nullopt, CalendarScope::month},
        {"month ", CalendarScope::month},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.value_or("(none)"));
        if (c.saved) {
            // Has to come before open(), since the page takes up its view while it is being
            // opened.
            store->setSetting(CalendarPageModel::scopeKey, *c.saved);
        }
        CalendarPageModel& calendar = open(2027, 3, 10);
        EXPECT_EQ(calendar.scope(), c.expected);
        EXPECT_EQ(anchorKey(), "2027-03-10");
        EXPECT_EQ(selectedKey(), "2027-03-10");
        // The scheduler stands at noon, yet the anchor must be the start of the day. The key check
        // above cannot see a leftover time of day; comparing instants can.
        EXPECT_EQ(calendar.anchor(), CalendarKit::startOfDay(day(2027, 3, 10), model->calendar()));
    }
    // A second appearance of the same page keeps what the first one set up.
    page->step(1);
    page->start();
    // The last case left a month view on 10 March, and one step made it 10 April. Had the second
    // start() set the page up again, the anchor would be back on 10 March.
    EXPECT_EQ(anchorKey(), "2027-04-10");
}

TEST_F(CalendarModel, SteppingMovesByTheViewsPeriodAndClampsTheSelection) {
    CalendarPageModel& calendar = open(2027, 1, 31);
    // 31 January plus a month has no such day, so the anchor clamps to 28 February. The selected
    // 31 January is outside February and moves to the first day shown.
    calendar.step(1);
    EXPECT_EQ(anchorKey(), "2027-02-28");
    EXPECT_EQ(selectedKey(), "2027-02-01");
    // The step counts from the clamped anchor and not from the day first opened, so this gives 28
    // January and not the 31st.
    calendar.step(-1);
    EXPECT_EQ(anchorKey(), "2027-01-28");
    EXPECT_EQ(selectedKey(), "2027-01-01");

    // In the week view the selection lands on the Monday, not on the day first selected.
    open(2027, 1, 6);
    // 6 January 2027 is a Wednesday. Changing to the week view keeps it selected; the step back
    // then shows the week from Monday 28 December, and the step forward the one from Monday 4
    // January.
    page->setScope(CalendarScope::week);
    EXPECT_EQ(selectedKey(), "2027-01-06");
    page->step(-1);
    EXPECT_EQ(selectedKey(), "2026-12-28");
    page->step(1);
    EXPECT_EQ(selectedKey(), "2027-01-04");
    // The setting stays in the store, so the page opened next starts in the week view.
    EXPECT_EQ(store->setting(CalendarPageModel::scopeKey), std::optional<std::string>("week"));

    // Month to day: the selection moves to the anchor; day to year keeps a selection in that year.
    open(2027, 5, 20);
    page->click(day(2027, 5, 3), Qt::NoModifier);
    // The day view shows the anchor's day, so a selection elsewhere cannot stay: 3 May gives way
    // to the anchor, 20 May.
    page->setScope(CalendarScope::day);
    EXPECT_EQ(selectedKey(), "2027-05-20");
    page->click(day(2027, 5, 3), Qt::NoModifier);
    page->setScope(CalendarScope::year);
    EXPECT_EQ(selectedKey(), "2027-05-03");
    // The anchor goes to 2025, where the selected 3 May 2027 does not lie, so the selection falls
    // to that year's first day.
    page->step(-2);
    EXPECT_EQ(selectedKey(), "2025-01-01");
    // Going to today resets both anchor and selection but leaves the view as it is.
    page->goToToday();
    EXPECT_EQ(page->scope(), CalendarScope::year);
    EXPECT_EQ(anchorKey(), "2027-05-20");
    EXPECT_EQ(selectedKey(), "2027-05-20");
}

TEST_F(CalendarModel, KeysStepGoToTodayAndChooseViewsOnlyWithoutControlAltOrMeta) {
    CalendarPageModel& calendar = open(2027, 6, 15);
    // The last argument says whether the modifiers allow a shortcut. With false the key is
    // reported as not handled and neither the date nor the view changes.
    EXPECT_FALSE(calendar.handleKey(Qt::Key_Right, QString(), false));
    EXPECT_FALSE(calendar.handleKey(Qt::Key_1, QStringLiteral("1"), false));
    EXPECT_EQ(anchorKey(), "2027-06-15");
    EXPECT_EQ(calendar.scope(), CalendarScope::month);

    EXPECT_TRUE(calendar.handleKey(Qt::Key_Right, QString(), true));
    EXPECT_EQ(anchorKey(), "2027-07-15");
    // Up steps back as Right steps forward: July to June to May. The selection left 15 June on the
    // first step and has followed as the first of the month since, ending on 1 May.
    EXPECT_TRUE(calendar.handleKey(Qt::Key_Up, QString(), true));
    EXPECT_TRUE(calendar.handleKey(Qt::Key_Up, QString(), true));
    EXPECT_EQ(anchorKey(), "2027-05-15");
    EXPECT_EQ(selectedKey(), "2027-05-01");
    // The capital letter counts too, so the shortcut works with Shift or Caps Lock.
    EXPECT_TRUE(calendar.handleKey(Qt::Key_T, QStringLiteral("T"), true));
    EXPECT_EQ(anchorKey(), "2027-06-15");
    EXPECT_EQ(selectedKey(), "2027-06-15");

    // "3" in the month view still writes the month.
    store->setSetting(CalendarPageModel::scopeKey, "day");
    // The page is already in the month view while the store says "day". If choosing the current
    // view were skipped as no change, the store would keep "day".
    EXPECT_TRUE(calendar.handleKey(Qt::Key_3, QStringLiteral("3"), true));
    EXPECT_EQ(store->setting(CalendarPageModel::scopeKey), std::optional<std::string>("month"));

    // Twelve months back is June 2026 with the 1st selected. That day lies in the year shown next,
    // so it stays selected.
    calendar.step(-12);
    EXPECT_TRUE(calendar.handleKey(Qt::Key_4, QStringLiteral("4"), true));
    EXPECT_EQ(calendar.scope(), CalendarScope::year);
    EXPECT_EQ(store->setting(CalendarPageModel::scopeKey), std::optional<std::string>("year"));
    EXPECT_EQ(selectedKey(), "2026-06-01");

    // Digits past the four views and letters without a meaning must return false, so that the
    // caller can pass the key on.
    for (const char* other : {"5", "9", "x", "q"}) {
        EXPECT_FALSE(calendar.handleKey(Qt::Key_unknown, QString::fromLatin1(other), true)) << other;
    }
    EXPECT_EQ(calendar.scope(), CalendarScope::year);
}

TEST_F(CalendarModel, TheArrowHelpNamesTheViewsPeriod) {
    CalendarPageModel& calendar = open(2027, 6, 15);
    struct Case {
        CalendarScope scope;
        QString previous;
        QString next;
    };
    // Both languages' wording is spelled out for each view, so a change to a label needs its
    // English and its Arabic text here.
    const Case cases[] = {
        {CalendarScope::day, shown("Previous day", "اليوم السابق"), shown("Next day", "اليوم التالي")},
        {CalendarScope::week, shown("Previous week", "الأسبوع السابق"), shown("Next week", "الأسبوع التالي")},
        {CalendarScope::month, shown("Previous month", "الشهر السابق"), shown("Next month", "الشهر التالي")},
        {CalendarScope::year, shown("Previous year", "السنة السابقة"), shown("Next year", "السنة التالية")},
    };
    for (const Case& c : cases) {
        calendar.setScope(c.scope);
        EXPECT_EQ(calendar.previousHelp(), c.previous);
        EXPECT_EQ(calendar.nextHelp(), c.next);
    }
}

TEST_F(CalendarModel, HeadingsNameThePeriodTheHijriMonthsAndTheWeekend) {
    CalendarPageModel& calendar = open(2027, 2, 10);
    const Calendar cal = model->calendar();
    EXPECT_EQ(toStdString(calendar.title()),
              CalendarGrid::title(CalendarScope::month, day(2027, 2, 10), calendar.options()));
    ASSERT_TRUE(calendar.hijriHeading());
    // The weekend text goes with the month and year views; the day and week views return nothing
    // for it, as checked below.
    EXPECT_EQ(calendar.weekendSummary(), Loc::t(toQString(WeekendRule::satSun().summary())));

    calendar.setScope(CalendarScope::day);
    EXPECT_EQ(calendar.title(), toQString(CalendarKit::longDate(day(2027, 2, 10), cal)));
    // Hijri::date() gives no value outside its table, so dereferencing it is sound just for dates
    // known to be inside, as this one is.
    EXPECT_EQ(calendar.hijriHeading(),
              Loc::t(toQString(Hijri::english(*Hijri::date(day(2027, 2, 10), cal)))));
    EXPECT_FALSE(calendar.weekendSummary());

    calendar.setScope(CalendarScope::week);
    EXPECT_TRUE(calendar.hijriHeading());
    EXPECT_FALSE(calendar.weekendSummary());

    calendar.setScope(CalendarScope::year);
    EXPECT_EQ(calendar.title(), QStringLiteral("2027"));
    EXPECT_FALSE(calendar.hijriHeading());
    // The open page picks up the new preset without being opened again. Having no weekend is said
    // in words, which differs from a view that has no weekend text at all.
    model->setWeekendPresetID("none");
    EXPECT_EQ(calendar.weekendSummary(), shown("No weekend", "بلا عطلة"));

    // Outside the Hijri table the heading leaves the Hijri text out.
    open(1949, 6, 1);
    // The store still says "year", a view without a Hijri heading at any date. The view has to be
    // set here for the missing heading to say something about the table.
    page->setScope(CalendarScope::day);
    EXPECT_FALSE(page->hijriHeading());
    page->setScope(CalendarScope::month);
    EXPECT_FALSE(page->hijriHeading());
}

TEST_F(CalendarModel, TheDayViewShowsTheFactsWithTheHijriRowsAfterTheFirstTwo) {
    CalendarPageModel& calendar = open(2027, 1, 4);
    calendar.setScope(CalendarScope::day);
    const std::vector<ResultRow> rows = calendar.dayRows();
    // ASSERT stops the test on a short list, because the lines below index into it.
    ASSERT_GT(rows.size(), 3U);
    EXPECT_EQ(rows[0].label, "Day of week");
    EXPECT_EQ(rows[1].label, "Date");
    EXPECT_EQ(rows[2].label, "Hijri date");
    EXPECT_EQ(calendar.dayTitle(), toQString(CalendarKit::fullDate(day(2027, 1, 4), model->calendar())));
}

TEST_F(CalendarModel, MonthsShowTheirWeeksAndMiniMonthsAlwaysSix) {
    CalendarPageModel& calendar = open(2027, 2, 10);
    // February 2027 begins on a Monday and has 28 days, so it fills exactly four rows.
    EXPECT_EQ(calendar.monthRows().size(), 4U);
    // The mini month keeps six slots whatever the month needs. Those past its last week, here
    // indexes 4 and 5, are empty, so a slot has to be tested before it is read.
    const auto mini = calendar.miniMonth(2);
    ASSERT_EQ(mini.size(), 6U);
    EXPECT_TRUE(mini[3]);
    EXPECT_FALSE(mini[4]);
    EXPECT_FALSE(mini[5]);

    open(2027, 8, 10); // 1 August is a Sunday, 31 August a Tuesday
    // With weeks starting on Monday, 1 August stands alone in the first row and the 30th and 31st
    // in the last, with four full weeks between.
    EXPECT_EQ(page->monthRows().size(), 6U);
    EXPECT_EQ(page->yearSummaries().size(), 12U);
}

TEST_F(CalendarModel, ASaturdayHolidayCountsUnderWeekendAndHolidaysButNotWorking) {
    model->setHolidays({Holiday("2027-01-09", "Founding day"), Holiday("2027-01-12", "Bridge"),
                        Holiday("2027-03-02", "Spring"), Holiday("2027-03-03", "Spring")});
    CalendarPageModel& calendar = open(2027, 1, 6);
    const WeekRow row = calendar.weekRow();
    // The week runs from 4 to 10 January. Its counts add up to 8 for seven days, because Saturday
    // the 9th is both weekend and holiday; the holiday on the 12th belongs to the next week.
    const CalendarPageModel::WeekCounts counts = CalendarPageModel::counts(row);
    EXPECT_EQ(counts.working, 5);
    EXPECT_EQ(counts.weekend, 2);
    EXPECT_EQ(counts.holidays, 1);
    EXPECT_EQ(CalendarPageModel::countText(5, QStringLiteral("Working")), shown("5 working", "5 أيام عمل"));

    // Days run from Monday at index 0, so 5 is Saturday. The kind stays "Weekend" and the
    // holiday's name travels in its own field, as the user's text.
    const CalendarPageModel::Tile saturday = calendar.tile(row.days[5]);
    EXPECT_EQ(saturday.kind, Loc::t("Weekend"));
    EXPECT_EQ(saturday.holiday, Loc::user(QStringLiteral("Founding day")));
    const QString help = saturday.help;
    EXPECT_TRUE(help.startsWith(toQString(CalendarKit::longDate(row.days[5].date, model->calendar()))));
    EXPECT_TRUE(help.endsWith(QStringLiteral(" \u2014 weekend: Founding day"))) << help.toStdString();
    EXPECT_TRUE(calendar.tile(row.days[2]).help.endsWith(QStringLiteral(" \u2014 working day")));

    // The year's summary counts the holidays that take a working day: one in January, in the singular.
    const auto summaries = calendar.yearSummaries();
    // Of January's two holidays the 9th falls on a Saturday and is not counted, which leaves the
    // 12th.
    EXPECT_EQ(CalendarPageModel::summaryHolidaysText(summaries[0]),
              QStringLiteral("\u00B7 ") + shown("1 holiday", "عطلة رسمية واحدة"));
    // A month without such holidays gives no text at all, not a zero.
    EXPECT_FALSE(CalendarPageModel::summaryHolidaysText(summaries[1]));
    // 2 and 3 March are a Tuesday and a Wednesday, so both count even though they share a name.
    // Arabic has a form of its own for two.
    EXPECT_EQ(CalendarPageModel::summaryHolidaysText(summaries[2]),
              QStringLiteral("\u00B7 ") + shown("2 holidays", "عطلتان رسميتان"));
}

TEST_F(CalendarModel, ClicksSelectAndMarkDaysAloneOneByOneOrAsRanges) {
    CalendarPageModel& calendar = open(2027, 1, 6);
    // Shift with no anchor toggles the day alone and makes it the anchor.
    calendar.click(day(2027, 1, 20), Qt::ShiftModifier);
    EXPECT_EQ(markedKeys(), std::vector<std::string>{"2027-01-20"});
    // A range backwards from the anchor, both ends included.
    calendar.click(day(2027, 1, 18), Qt::ShiftModifier);
    EXPECT_EQ(markedKeys(), (std::vector<std::string>{"2027-01-18", "2027-01-19", "2027-01-20"}));
    EXPECT_EQ(selectedKey(), "2027-01-18");
    // Ranges only add: far, then near from the same anchor.
    calendar.click(day(2027, 1, 25), Qt::ShiftModifier);
    calendar.click(day(2027, 1, 21), Qt::ShiftModifier);
    // The 18th to the 25th make 8 days. The later click on the 21st must not shrink the range to
    // the nearer day.
    EXPECT_EQ(calendar.markedCount(), 8U);
    // Control unmarks a marked day and still makes it the anchor and the selection.
    calendar.click(day(2027, 1, 22), Qt::ControlModifier);
    EXPECT_FALSE(calendar.isMarked(day(2027, 1, 22)));
    // The anchor need not be a marked day: the one just unmarked now starts the next range.
    EXPECT_EQ(key(*calendar.markAnchor()), "2027-01-22");
    EXPECT_EQ(selectedKey(), "2027-01-22");
    // A plain click leaves that day alone marked.
    calendar.click(day(2026, 12, 30), Qt::NoModifier);
    EXPECT_EQ(markedKeys(), std::vector<std::string>{"2026-12-30"});
    EXPECT_EQ(selectedKey(), "2026-12-30");
    // A range across the turn of the year.
    calendar.click(day(2027, 1, 2), Qt::ShiftModifier);
    EXPECT_EQ(markedKeys(),
              (std::vector<std::string>{"2026-12-30", "2026-12-31", "2027-01-01", "2027-01-02"}));

    // A new time zone keeps the same days marked and selected.
    model->setTimeZoneIdentifier("Pacific/Kiritimati");
    // This zone is 14 hours ahead of UTC, so the instants at which these days begin shift. What
    // has to hold is the calendar days.
    EXPECT_EQ(markedKeys(),
              (std::vector<std::string>{"2026-12-30", "2026-12-31", "2027-01-01", "2027-01-02"}));
    EXPECT_EQ(selectedKey(), "2027-01-02");

    // The anchor goes with the marks, so the next Shift click toggles one day again instead of
    // drawing a range from a forgotten one.
    calendar.unmarkAll();
    EXPECT_EQ(calendar.markedCount(), 0U);
    EXPECT_FALSE(calendar.markAnchor());
}

TEST_F(CalendarModel, SummariesNotesAndMenuTitlesOfTheMarkedDays) {
    store->setEvent("2027-01-04", "A");
    store->setEvent("2027-01-05", "A");
    store->setEvent("2027-01-06", "B");
    CalendarPageModel& calendar = open(2027, 1, 6);
    EXPECT_EQ(calendar.markedSummary(), shown("Nothing marked", "لا يوجد يوم محدّد"));
    EXPECT_EQ(calendar.markedNote(), QString());

    const QString monday = toQString(CalendarKit::longDate(day(2027, 1, 4), model->calendar()));
    const QString wednesday = toQString(CalendarKit::longDate(day(2027, 1, 6), model->calendar()));
    calendar.click(day(2027, 1, 4), Qt::NoModifier);
    EXPECT_EQ(calendar.markedSummary(),
              shown("1 day marked", "يوم واحد محدّد") + QStringLiteral(" · ") + monday);
    EXPECT_EQ(calendar.inputs().eventText, QStringLiteral("A"));
    // One marked day is not offered as a table; the entry has a title for two and for three days
    // below.
    EXPECT_FALSE(calendar.copyMarkedMenuTitle());
    // The fixed English text pins the date's format too, which the check above takes from
    // longDate() itself.
    if (!Loc::arabic()) {
        EXPECT_EQ(calendar.markedSummary(), QStringLiteral("1 day marked · Monday, 4 January 2027"));
    }

    calendar.click(day(2027, 1, 6), Qt::ShiftModifier);
    EXPECT_EQ(calendar.markedSummary(), shown("3 days marked", "3 أيام محدّدة") + QStringLiteral(" · ") +
                                            monday + QStringLiteral(" \u2014 ") + wednesday);
    if (!Loc::arabic()) {
        EXPECT_EQ(calendar.markedSummary(),
                  QStringLiteral("3 days marked · Monday, 4 January 2027 — Wednesday, 6 January 2027"));
    }
    // When the texts differ each marked day's text is listed, repeats included. When those present
    // agree, the text appears once, as further down.
    EXPECT_EQ(calendar.markedNote(), QStringLiteral("A · A · B"));
    EXPECT_EQ(calendar.inputs().eventText, QString()); // the texts differ
    EXPECT_EQ(calendar.copyMarkedMenuTitle(),
              shown("Copy 3 marked days as a table", "نسخ 3 أيام محدّدة كجدول"));

    calendar.click(day(2027, 1, 6), Qt::ControlModifier);
    EXPECT_EQ(calendar.copyMarkedMenuTitle(),
              shown("Copy 2 marked days as a table", "نسخ اليومين المحدّدين كجدول"));
    // With the 6th unmarked, the 4th and 5th remain and share their text, so the field can show it
    // for both.
    EXPECT_EQ(calendar.inputs().eventText, QStringLiteral("A")); // both say A
    calendar.click(day(2027, 1, 7), Qt::ControlModifier);
    EXPECT_EQ(calendar.markedNote(), QStringLiteral("A"));
    // The note skips the 7th, which has no event, but the field counts it as differing. It stays
    // blank rather than suggest that all three days say A.
    EXPECT_EQ(calendar.inputs().eventText, QString()); // A, A and nothing
    EXPECT_EQ(calendar.markMenuTitle(day(2027, 1, 7)), shown("Unmark this day", "إلغاء تحديد هذا اليوم"));
    EXPECT_EQ(calendar.markMenuTitle(day(2027, 1, 8)), shown("Mark this day", "تحديد هذا اليوم"));
}

TEST_F(CalendarModel, AnEventIsStoredTrimmedForEveryMarkedDayAndDeletedWhenEmpty) {
    // This day is outside the marked range and must come through the writes and deletions below
    // untouched.
    store->setEvent("2027-03-02", "Kept");
    CalendarPageModel& calendar = open(2027, 3, 1);
    calendar.click(day(2027, 3, 3), Qt::NoModifier);
    calendar.click(day(2027, 3, 5), Qt::ShiftModifier);
    // Spaces and the line break at the ends are dropped, while the spaces between the words stay.
    calendar.edit([](CalendarInputs& inputs) { inputs.eventText = QStringLiteral("  Trip to Al Ain \n"); });
    calendar.applyEvent();
    const auto stored = store->events();
    EXPECT_EQ(stored, (std::map<std::string, std::string>{{"2027-03-02", "Kept"},
                                                          {"2027-03-03", "Trip to Al Ain"},
                                                          {"2027-03-04", "Trip to Al Ain"},
                                                          {"2027-03-05", "Trip to Al Ain"}}));
    EXPECT_EQ(calendar.events(), stored);
    // A successful save is confirmed through the same flag as a copy.
    EXPECT_TRUE(calendar.copied());
    EXPECT_FALSE(calendar.eventSaveFailed());
    // The clock is moved by hand: 0.49 seconds is still inside the half second, and 0.02 more
    // makes 0.51 and ends it.
    now->advance(0.49);
    EXPECT_TRUE(calendar.copied());
    now->advance(0.02);
    EXPECT_FALSE(calendar.copied());

    // The tiles show the stored text; the note row of the marked table carries it once.
    const WeekRow row = calendar.weekRow();
    EXPECT_EQ(calendar.tile(row.days[2]).event, Loc::user(QStringLiteral("Trip to Al Ain")));
    EXPECT_EQ(calendar.markedNote(), QStringLiteral("Trip to Al Ain"));
    // The note is the first cell of the table's last body row.
    EXPECT_EQ(calendar.markedTable().bodyRows.back().front().text, "Trip to Al Ain");

    calendar.click(day(2027, 3, 4), Qt::NoModifier);
    EXPECT_EQ(calendar.inputs().eventText, QStringLiteral("Trip to Al Ain"));
    // White space alone trims to nothing, which deletes the day's event instead of storing an
    // empty one: four stored events become three.
    calendar.edit([](CalendarInputs& inputs) { inputs.eventText = QStringLiteral(" \t "); });
    calendar.applyEvent();
    EXPECT_EQ(store->events().count("2027-03-04"), 0U);
    EXPECT_EQ(store->events().size(), 3U);
    calendar.click(day(2027, 3, 3), Qt::NoModifier);
    // Clearing acts on the marked day, here the 3rd, and empties the field as well. The events of
    // the 2nd and the 5th remain.
    calendar.clearEvent();
    EXPECT_EQ(calendar.inputs().eventText, QString());
    EXPECT_EQ(store->events().size(), 2U);

    // Unmarking all keeps the stored events.
    calendar.unmarkAll();
    EXPECT_EQ(store->events().size(), 2U);
}

TEST_F(CalendarModel, ARefusedEventWriteIsSaidAndNotConfirmed) {
    CalendarPageModel& calendar = open(2027, 3, 1);
    calendar.click(day(2027, 3, 3), Qt::NoModifier);
    calendar.click(day(2027, 3, 4), Qt::ShiftModifier);
    // Another connection makes the file refuse one of the two days.
    MirvoTest::executeSql(path, "CREATE TRIGGER refuse BEFORE INSERT ON events WHEN NEW.key = '2027-03-04' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    calendar.edit([](CalendarInputs& inputs) { inputs.eventText = QStringLiteral("Audit"); });
    calendar.applyEvent();
    // One refused day is enough to report failure and hold back the confirmation. The typed text
    // stays in the field, so it can be saved again.
    EXPECT_TRUE(calendar.eventSaveFailed());
    EXPECT_FALSE(calendar.copied());
    EXPECT_EQ(calendar.inputs().eventText, QStringLiteral("Audit"));
    // The tiles show what the store holds.
    EXPECT_EQ(calendar.events(), (std::map<std::string, std::string>{{"2027-03-03", "Audit"}}));

    // A new marking starts without the warning.
    calendar.click(day(2027, 3, 3), Qt::NoModifier);
    EXPECT_FALSE(calendar.eventSaveFailed());
}

TEST_F(CalendarModel, TheListTableKeepsDateOrderAcrossYearsWithEnglishWeekdays) {
    store->setEvent("2027-01-01", "New year");
    CalendarPageModel& calendar = open(2027, 1, 1);
    calendar.click(day(2027, 1, 1), Qt::NoModifier);
    // The earlier day is marked second, so the rows below show date order and not the order of
    // clicks.
    calendar.click(day(2026, 12, 31), Qt::ControlModifier);
    const DataTable list = calendar.markedListTable();
    EXPECT_EQ(list.title, "Selected days");
    EXPECT_EQ(list.header(), (std::vector<std::string>{"Date", "Day", "Event"}));
    // A day without an event still gets an empty third cell, so its row matches the header.
    EXPECT_EQ(list.rows(),
              (std::vector<std::vector<std::string>>{
                  {CalendarKit::longDate(day(2026, 12, 31), model->calendar()), "Thursday", ""},
                  {CalendarKit::longDate(day(2027, 1, 1), model->calendar()), "Friday", "New year"}}));
}

TEST_F(CalendarModel, TheSelectedDayCaptionHolidayAndDayViewButton) {
    model->setHolidays({Holiday("2027-01-04", "Bridge day")});
    CalendarPageModel& calendar = open(2027, 1, 20);
    calendar.click(day(2027, 1, 4), Qt::NoModifier);
    const QString hijri = toQString(Hijri::english(*Hijri::date(day(2027, 1, 4), model->calendar())));
    // Monday 4 January 2027 opens ISO week 1, the week that holds the year's first Thursday.
    EXPECT_EQ(calendar.selectedCaption(), hijri + QStringLiteral(" · ") +
                                              shown("ISO week 1 · day 4 of the year · Q1",
                                                    "أسبوع ISO رقم 1 · اليوم 4 من السنة · الربع 1"));
    EXPECT_EQ(calendar.selectedHoliday(), Loc::user(QStringLiteral("Bridge day")));

    calendar.click(day(2027, 1, 1), Qt::NoModifier); // a Friday in the last ISO week of 2026
    // The ISO week still belongs to 2026, while the day number and the quarter already count from
    // 1 January 2027.
    EXPECT_TRUE(calendar.selectedCaption().endsWith(
        shown("ISO week 53 · day 1 of the year · Q1", "أسبوع ISO رقم 53 · اليوم 1 من السنة · الربع 1")));
    EXPECT_FALSE(calendar.selectedHoliday());

    // The anchor moves from 20 January to the selected day. setScope(day) works the other way and
    // pulls the selection to the anchor.
    calendar.openSelectedInDayView();
    EXPECT_EQ(calendar.scope(), CalendarScope::day);
    EXPECT_EQ(anchorKey(), "2027-01-01");
    EXPECT_EQ(store->setting(CalendarPageModel::scopeKey), std::optional<std::string>("day"));

    open(1949, 6, 1);
    // Without a Hijri date the caption begins with the week, with no separator left in front.
    EXPECT_TRUE(page->selectedCaption().startsWith(shown("ISO week ", "أسبوع ISO رقم ")));
}

TEST_F(CalendarModel, TheYearViewOpensMonthsAndDays) {
    CalendarPageModel& calendar = open(2027, 5, 20);
    calendar.setScope(CalendarScope::year);
    // Months are numbered from 1 here, so 3 is March, whereas yearSummaries() is indexed from 0.
    calendar.openMonthRow(3);
    EXPECT_EQ(calendar.scope(), CalendarScope::month);
    EXPECT_EQ(anchorKey(), "2027-03-01");
    EXPECT_EQ(selectedKey(), "2027-03-01");

    calendar.setScope(CalendarScope::year);
    // openDay() leads to the month that holds the day; showDay(), at the end, leads to the day
    // view.
    calendar.openDay(day(2027, 9, 15));
    EXPECT_EQ(calendar.scope(), CalendarScope::month);
    EXPECT_EQ(selectedKey(), "2027-09-15");

    // The card outside the days: the selection stays when it already lies in that month.
    calendar.setScope(CalendarScope::year);
    calendar.openMonthCard(9);
    EXPECT_EQ(anchorKey(), "2027-09-01");
    EXPECT_EQ(selectedKey(), "2027-09-15");
    calendar.setScope(CalendarScope::year);
    // The selected 15 September is not in November, so the selection moves to that month's first
    // day.
    calendar.openMonthCard(11);
    EXPECT_EQ(selectedKey(), "2027-11-01");
    EXPECT_EQ(store->setting(CalendarPageModel::scopeKey), std::optional<std::string>("month"));

    calendar.showDay(day(2027, 11, 9));
    EXPECT_EQ(calendar.scope(), CalendarScope::day);
    EXPECT_EQ(anchorKey(), "2027-11-09");
    EXPECT_EQ(selectedKey(), "2027-11-09");
}

TEST_F(CalendarModel, TheCopiedTableIsThePeriodShownWithoutMarks) {
    CalendarPageModel& calendar = open(2027, 1, 6);
    const DataTable plain = calendar.table();
    calendar.click(day(2027, 1, 4), Qt::NoModifier);
    calendar.click(day(2027, 1, 6), Qt::ShiftModifier);
    // Marks change what markedTable() returns but leave the table of the shown period equal to the
    // one taken before the clicks.
    EXPECT_EQ(calendar.table(), plain);
    EXPECT_NE(calendar.markedTable(), plain);
    calendar.setScope(CalendarScope::year);
    EXPECT_EQ(calendar.yearSummaryTable(), CalendarGrid::yearSummaryTable(2027, calendar.options()));
}

} // namespace
