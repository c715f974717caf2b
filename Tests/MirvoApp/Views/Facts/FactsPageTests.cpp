/*
 * Checks the facts page: a chosen day feeds the list of facts, the title and a strip of seven day
 * tiles, while a Hijri converter and a weekday finder below work from inputs of their own. Both
 * tools can hand their result back as the chosen day, and doing so must leave their inputs alone.
 * Tests change the page through its widgets or by editing the inputs, then compare the model's
 * answer with what the widgets show. The clock is pinned to Tuesday 15 December 2026 and moves
 * when a test advances it, and the copy tests read the application's clipboard.
 */
#include "Support/PinnedDayPage.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/CopyChip.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/IntField.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Views/Facts/FactsParts.h"
#include "MirvoApp/Views/Facts/FactsView.h"
#include "MirvoCore/Dates/Hijri.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using AppTest::differingPixels;
using AppTest::drawn;
using AppTest::expectTabRingsAlong;
using PageTest::click;
using PageTest::settle;

using PageTest::pinnedNow;

class FactsPage : public PageTest::PinnedDayPage<FactsView> {
protected:
    // Formats with the model's calendar, so expected texts follow the same time zone as the page.
    QString longDate(Instant date) const {
        return QString::fromStdString(CalendarKit::longDate(date, model->calendar()));
    }

    /// Chooses `date` on the model, as a tile or a tool's "Show its facts above" does.
    void setDate(Instant date) {
        page().edit([date](FactsInputs& inputs) { inputs.date = date; });
    }

    // Picks an entry by its stored value, not its position. Qt does not emit activated() when the
    // index is set from code, so it is emitted by hand to look like a user's choice. A value the
    // box does not offer gives index -1, which clears the selection.
    static void choose(QComboBox* box, int value) {
        box->setCurrentIndex(box->findData(value));
        box->activated(box->currentIndex());
        settle();
    }
};

// The labels in the order the page must show them. A day outside the Hijri table shows exactly
// these; on other days occasions may follow them.
const std::vector<std::string> factLabels{
    "Day of week",       "Date",           "Hijri date",       "Working day",   "Day of year",
    "ISO week",          "Week of month",  "Quarter",          "Days in month", "Leap year",
    "Relative to today", "Unix timestamp", "Julian day number"};

TEST_F(FactsPage, TheFirstAppearanceShowsTodayWithTheHijriDateThirdAndTheToolsReady) {
    open();
    EXPECT_EQ(page().inputs().date, CalendarKit::startOfDay(pinnedNow, model->calendar()));
    auto shown = labels();
    // Guards the range taken below, which would run past the end of a shorter list, and also
    // requires at least one occasion after the facts.
    ASSERT_GT(shown.size(), factLabels.size());
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + std::ptrdiff_t(factLabels.size())),
              factLabels);
    EXPECT_EQ(row("Relative to today")->value, "Today");
    // The occasions follow the facts.
    EXPECT_NE(shown.back().find(" 14"), std::string::npos);
    if (!CalendarKit::arabicNames) {
        EXPECT_EQ(page().title(), QStringLiteral("Tue, 15 Dec 2026"));
    }
    EXPECT_EQ(view->results()->title(), page().title());

    // Tuesday: the third tile of a Sunday-first strip.
    ASSERT_EQ(view->tiles().size(), 7U);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(view->tiles()[i]->day().selected, i == 2) << i;
    }
    EXPECT_EQ(key(view->tiles()[0]->day().date), "2026-12-13");

    const auto hijri = Hijri::date(page().inputs().date, model->calendar());
    ASSERT_TRUE(hijri);
    // The converter opens on day 1 of month 9 in the Hijri year that today falls in, so the
    // expected year is worked out from today and not written down.
    EXPECT_EQ(page().inputs().hDay, 1);
    EXPECT_EQ(page().inputs().hMonth, 9);
    EXPECT_EQ(page().inputs().hYear, hijri->year);
    EXPECT_EQ(view->hijriYearField()->text(), QString::number(hijri->year));
    ASSERT_TRUE(page().hijriResult());
    // isVisibleTo() asks whether the widget is hidden within the page, so the answer does not
    // depend on the window being on the screen.
    EXPECT_TRUE(view->hijriFound()->isVisibleTo(view.get()));
    EXPECT_EQ(view->hijriFound()->dateLabel()->text(), longDate(*page().hijriResult()));
    // Converting the result back must give the same Hijri day, which checks the answer without
    // fixing a Gregorian date here.
    EXPECT_EQ(Hijri::date(*page().hijriResult(), model->calendar()), (Hijri::HDate{1, 9, hijri->year}));

    EXPECT_EQ(page().inputs().finderYear, 2027);
    ASSERT_TRUE(page().finderResult());
    // The finder opens on the third Monday of March 2027. That month begins on a Monday, so its
    // Mondays are 1, 8 and 15.
    EXPECT_EQ(key(*page().finderResult()), "2027-03-15");
    EXPECT_EQ(view->finderFound()->dateLabel()->text(), longDate(day(2027, 3, 15)));
    if (!CalendarKit::arabicNames) {
        EXPECT_EQ(view->finderFound()->dateLabel()->text(), QStringLiteral("Monday, 15 March 2027"));
    }
}

TEST_F(FactsPage, APageMadeBeforeMidnightAndShownAfterShowsTheNewDay) {
    // 23:00 on Tuesday 15 December 2026 in Dubai, then two hours on: Wednesday 16 December.
    scheduler->advance(13 * 3600);
    // The view is made by hand instead of through open(), because the clock has to move between
    // making it and showing it.
    view = std::make_unique<FactsView>(context());
    EXPECT_EQ(key(page().inputs().date), "2026-12-15");
    scheduler->advance(2 * 3600);
    view->resize(900, 800);
    view->show();
    settle();
    // Showing the page must take today afresh: at 01:00 the day read when the page was made is
    // already yesterday.
    EXPECT_EQ(key(page().inputs().date), "2026-12-16");
    EXPECT_EQ(key(view->dateInput()->date()), "2026-12-16");
    EXPECT_EQ(row("Date")->value, CalendarKit::longDate(day(2026, 12, 16), model->calendar()));
}

TEST_F(FactsPage, ADayOutsideTheUmmAlQuraTableHasOneHijriRowAndNoOccasions) {
    open();
    // These are the days just outside each end of the table, which runs from 1950 to 2070.
    for (const Instant date : {day(1949, 12, 31), day(2071, 1, 1)}) {
        setDate(date);
        // Equality with the whole list proves two things: the Hijri row stays in its place, and no
        // occasion row is added after the facts.
        EXPECT_EQ(labels(), factLabels);
        EXPECT_EQ(row("Hijri date")->value, "Outside the Umm al-Qura table");
        EXPECT_EQ(row("Hijri date")->note, std::optional<std::string>("Covers 1950 to 2070"));
        EXPECT_EQ(row("Hijri date")->weight, ResultRow::Weight::detail);
    }
    // The plain text is label, colon, value, then two spaces and the note in brackets. The row
    // read here is that of the last date in the loop.
    EXPECT_EQ(row("Hijri date")->plainText(),
              "Hijri date: Outside the Umm al-Qura table  (Covers 1950 to 2070)");
}

TEST_F(FactsPage, TheStripRunsSundayToSaturdayAndMarksTheDaysOff) {
    open();
    // 15 and 21 March are the two ends of one week, so both choices give the same strip and only
    // the selected tile moves.
    setDate(day(2026, 3, 15)); // a Sunday
    EXPECT_TRUE(view->tiles().front()->day().selected);
    setDate(day(2026, 3, 21)); // a Saturday
    EXPECT_TRUE(view->tiles().back()->day().selected);
    EXPECT_EQ(key(view->tiles().front()->day().date), "2026-03-15");

    setDate(day(2026, 3, 16)); // a Monday
    const StripTile* monday = view->tiles()[1];
    EXPECT_EQ(monday->toolTip(), page().dayTip(day(2026, 3, 16), true));
    if (!Loc::arabic()) {
        EXPECT_EQ(
            monday->toolTip(),
            QStringLiteral("Monday, 16 March 2026 — working day. Click to select, right-click to copy."));
        EXPECT_EQ(monday->day().weekday, QStringLiteral("MON"));
    }
    EXPECT_EQ(monday->day().number, QStringLiteral("16"));

    // The chosen day does not change here, so the strip has to follow the settings by itself.
    model->setWeekendPresetID("fri-sat");
    store->addHoliday(Holiday("2026-03-18", "Midweek"));
    model->setHolidays(store->holidays());
    settle();
    std::vector<bool> working;
    for (const StripTile* tile : view->tiles()) {
        working.push_back(tile->day().working);
    }
    // The strip is Sunday 15 to Saturday 21 March: Wednesday 18 is off as a holiday, Friday and
    // Saturday as the weekend, and Sunday now counts as a working day.
    EXPECT_EQ(working, (std::vector<bool>{true, true, true, false, true, false, false}));
    EXPECT_TRUE(view->tiles()[5]->toolTip().contains(Loc::t("non-working day")));

    // A click on a tile chooses its day: the facts, title and strip follow.
    click(view->tiles()[4]);
    EXPECT_EQ(key(page().inputs().date), "2026-03-19");
    EXPECT_TRUE(view->tiles()[4]->day().selected);
    EXPECT_EQ(view->results()->title(),
              QString::fromStdString(CalendarKit::fullDate(day(2026, 3, 19), model->calendar())));
    EXPECT_EQ(row("Date")->value, CalendarKit::longDate(day(2026, 3, 19), model->calendar()));
}

TEST_F(FactsPage, TabShowsTheFocusRingOnEachTileAndSpaceChoosesItButAClickShowsNoRing) {
    open();
    setDate(day(2026, 3, 16)); // a Monday: the strip holds the chosen tile, working days and days off
    // Keyboard focus belongs to the active window, so without this the Tab and Space presses below
    // would have no focused tile to reach.
    QApplication::setActiveWindow(view.get());
    settle();
    const std::vector<StripTile*>& tiles = view->tiles();
    ASSERT_EQ(tiles.size(), 7U);
    // From the date's last control, by the keyboard, onto the first tile, then along the strip.
    ASSERT_NO_FATAL_FAILURE(expectTabRingsAlong(std::vector<QWidget*>(tiles.begin(), tiles.end()), "tile"));

    // Space chooses the focused tile's day, as a click does; the ring stays while the keyboard led.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    // The Tab walk ended on the seventh tile, so Space chooses Saturday 21 March.
    EXPECT_EQ(key(page().inputs().date), "2026-03-21");
    EXPECT_TRUE(tiles.back()->day().selected);
    EXPECT_TRUE(Theme::showsFocusRing(tiles.back()));

    // A click chooses a day and takes the focus, but shows no ring.
    click(tiles[2]);
    settle();
    EXPECT_EQ(key(page().inputs().date), "2026-03-17");
    EXPECT_FALSE(Theme::showsFocusRing(tiles[2]));
    // The tile is drawn with the focus and again without it. It stays selected both times, so a
    // differing pixel could come only from the focus.
    const QImage clicked = drawn(tiles[2]);
    tiles[2]->clearFocus();
    settle();
    EXPECT_EQ(differingPixels(clicked, drawn(tiles[2])), 0) << "a click shows a ring";
}

TEST_F(FactsPage, TheTileMenuCopiesTheLongAndTheFullDateAsPlainText) {
    open();
    setDate(day(2026, 3, 16));
    StripTile* tile = view->tiles()[1];
    // The menu has no parent, so the pointer here owns it, and it must outlive the loop below
    // because its actions belong to it. It is never opened; the actions are triggered directly.
    std::unique_ptr<QMenu> menu(tile->makeMenu(nullptr));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    const QString longText =
        QString::fromStdString(CalendarKit::longDate(day(2026, 3, 16), model->calendar()));
    const QString fullText =
        QString::fromStdString(CalendarKit::fullDate(day(2026, 3, 16), model->calendar()));
    if (!Loc::arabic()) {
        EXPECT_EQ(actions[0]->text(), QStringLiteral("Copy “Monday, 16 March 2026”"));
        EXPECT_EQ(actions[1]->text(), QStringLiteral("Copy “Mon, 16 Mar 2026”"));
    }
    for (const auto& [action, text] : {std::pair{actions[0], longText}, std::pair{actions[1], fullText}}) {
        action->trigger();
        // The clipboard owns this data and replaces it on the next copy, so it is fetched again
        // after each action.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // Exactly one format means that no styled text goes along to the program it is pasted
        // into.
        EXPECT_EQ(data->formats(), QStringList{QStringLiteral("text/plain")});
        EXPECT_EQ(data->text(), text);
    }
}

TEST_F(FactsPage, TheConverterSaysWhichHijriDayDoesNotExist) {
    open();
    // A month of 29 days in the chosen year.
    int shortMonth = 0;
    // Looks for the first month whose day 29 converts and whose day 30 does not. Testing day 29 as
    // well keeps out a month that cannot be converted at all.
    for (int month = 1; month <= 12 && !shortMonth; ++month) {
        if (Hijri::gregorian(29, month, 1448, model->calendar()) &&
            !Hijri::gregorian(30, month, 1448, model->calendar())) {
            shortMonth = month;
        }
    }
    ASSERT_NE(shortMonth, 0);
    view->hijriYearField()->setText(QStringLiteral("1448"));
    choose(view->hijriMonthPicker(), shortMonth);
    view->hijriDayField()->setText(QStringLiteral("30"));
    settle();
    EXPECT_EQ(page().inputs().hDay, 30);
    EXPECT_FALSE(page().hijriResult());
    // The result and the message take turns: when the day does not exist, the result is hidden and
    // the message appears.
    EXPECT_FALSE(view->hijriFound()->isVisibleTo(view.get()));
    EXPECT_TRUE(view->hijriMessage()->isVisibleTo(view.get()));
    EXPECT_EQ(view->hijriMessage()->text(), page().hijriMessage());
    if (!Loc::arabic()) {
        EXPECT_EQ(page().hijriMessage(),
                  QString::fromStdString(Hijri::monthName(shortMonth)) +
                      QStringLiteral(" 1448 has no day 30, or the year is outside 1369 to "
                                     "1494 AH (1950 to 2070)."));
    }

    // The fields keep within their ranges.
    view->hijriDayField()->setText(QStringLiteral("45"));
    settle();
    // Day 30 lies within the field's range although this month lacks it, so it is accepted and
    // explained by the message, while 45 never reaches the inputs.
    EXPECT_EQ(page().inputs().hDay, 30);
    // The limit also holds for a change made on the model: 1300 is raised to 1369, the first year
    // of the table, and the field shows the raised value.
    page().edit([](FactsInputs& inputs) { inputs.hYear = 1300; });
    EXPECT_EQ(page().inputs().hYear, 1369);
    EXPECT_EQ(view->hijriYearField()->text(), QStringLiteral("1369"));
    // Back to 1448, because the short month was found for that year and may be longer in another.
    view->hijriYearField()->setText(QStringLiteral("1448"));

    view->hijriDayField()->setText(QStringLiteral("29"));
    settle();
    ASSERT_TRUE(page().hijriResult());
    click(view->hijriFound()->showButton());
    // The button moves the chosen day to the result, and the converter still holds the day and
    // month that were typed.
    EXPECT_EQ(page().inputs().date, *page().hijriResult());
    EXPECT_EQ(page().inputs().hDay, 29);
    EXPECT_EQ(page().inputs().hMonth, shortMonth);
}

TEST_F(FactsPage, TheFinderFindsTheNthOrLastWeekdayOrSaysThereIsNone) {
    open();
    // Weekdays are numbered from Sunday as 1, so 2 is Monday and 6 is Friday; ordinal -1 asks for
    // the last one in the month. The year is left at 2027 throughout.
    struct Case {
        int ordinal;
        int weekday;
        int month;
        const char* found; // day key, or none
        const char* message;
    };
    // March 2027 begins on a Monday and has a fifth one on the 29th. February has 28 days, so each
    // weekday comes exactly four times: its last Friday is the 26th and a fifth does not exist.
    const Case cases[] = {
        {3, 2, 3, "2027-03-15", nullptr},
        {5, 2, 3, "2027-03-29", nullptr},
        {-1, 6, 2, "2027-02-26", nullptr},
        {1, 1, 8, "2027-08-01", nullptr},
        {5, 6, 2, nullptr, "There is no 5th Friday in February 2027."},
        {5, 4, 2, nullptr, "There is no 5th Wednesday in February 2027."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ordinal << " " << c.weekday << " " << c.month);
        choose(view->ordinalPicker(), c.ordinal);
        choose(view->weekdayPicker(), c.weekday);
        choose(view->monthPicker(), c.month);
        const auto found = page().finderResult();
        // Exactly one of the two is visible in each case, so a date from the case before cannot
        // stay beside a message.
        EXPECT_EQ(view->finderFound()->isVisibleTo(view.get()), c.found != nullptr);
        EXPECT_EQ(view->finderMessage()->isVisibleTo(view.get()), c.found == nullptr);
        if (c.found) {
            ASSERT_TRUE(found);
            EXPECT_EQ(key(*found), c.found);
        } else {
            EXPECT_FALSE(found);
            EXPECT_EQ(view->finderMessage()->text(), page().finderMessage());
            if (!Loc::arabic()) {
                EXPECT_EQ(page().finderMessage(), QString::fromUtf8(c.message));
            }
        }
    }
    // The pickers show the model's choice, kept within what they offer.
    page().edit([](FactsInputs& inputs) {
        inputs.ordinal = 9;
        inputs.weekday = 0;
        inputs.finderMonth = 13;
    });
    EXPECT_EQ(view->ordinalPicker()->currentData().toInt(), 5);
    EXPECT_EQ(view->weekdayPicker()->currentData().toInt(), 1);
    EXPECT_EQ(view->monthPicker()->currentData().toInt(), 12);
    EXPECT_EQ(FactsModel::ordinalLabel(4), QStringLiteral("4th"));
    EXPECT_EQ(FactsModel::ordinalLabel(-1), QStringLiteral("last"));
}

// A found date stands on one line beside its short label wherever it fits: at the narrowest window the
// long date took only half the width beside the label and wrapped.
TEST_F(FactsPage, AFoundDateTakesTheWidthBesideItsLabel) {
    open();
    choose(view->ordinalPicker(), 3);
    choose(view->weekdayPicker(), 2);
    choose(view->monthPicker(), 3);
    view->resize(700, view->height());
    settle();
    auto* date = view->finderFound()->findChild<QLabel*>(QStringLiteral("foundLongDate"));
    ASSERT_TRUE(date);
    ASSERT_FALSE(date->text().isEmpty());
    const QFontMetrics metrics(date->font());
    // Room for it beside the label, but not in half of that room.
    ASSERT_LT(metrics.horizontalAdvance(date->text()), view->finderFound()->width() - 160);
    // A label lower than two line spacings holds a single line, whatever font the machine uses.
    EXPECT_LT(date->height(), 2 * metrics.lineSpacing()) << date->text().toStdString();
}

TEST_F(FactsPage, TheNextFiveFollowTheChosenDayAndCopyOneALine) {
    open();
    setDate(day(2027, 3, 15)); // a Monday; the finder looks for Mondays
    // The weekday comes from the finder, the starting point from the chosen day, which is itself
    // left out: from Monday 15 March the list runs 22 and 29 March, then 5, 12 and 19 April.
    const std::vector<Instant> next = page().nextFive();
    ASSERT_EQ(next.size(), 5U);
    EXPECT_EQ(key(next.front()), "2027-03-22");
    EXPECT_EQ(key(next.back()), "2027-04-19");
    ASSERT_EQ(view->nextFiveChips().size(), 5U);
    EXPECT_EQ(view->nextFiveChips()[0]->chipText(),
              QString::fromStdString(CalendarKit::fullDate(next.front(), model->calendar())));
    if (!Loc::arabic()) {
        EXPECT_EQ(view->nextFiveCaption()->text(), QStringLiteral("Next five Mondays after the date above"));
    }

    click(view->copyAllButton());
    const QString copied = QGuiApplication::clipboard()->text();
    // A line break after the last date would give a sixth, empty piece here.
    EXPECT_EQ(copied.split(u'\n').size(), 5);
    EXPECT_FALSE(copied.endsWith(u'\n'));
    EXPECT_EQ(copied, page().nextFiveText());
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});

    // "Show its facts above" on the finder's date moves the chosen day; the finder keeps its inputs.
    choose(view->ordinalPicker(), -1);
    click(view->finderFound()->showButton());
    // The last Monday of March 2027 is the 29th. The five dates count from the new day, so their
    // first moves on to 5 April.
    EXPECT_EQ(key(page().inputs().date), "2027-03-29");
    EXPECT_EQ(key(page().nextFive().front()), "2027-04-05");
    EXPECT_EQ(page().inputs().ordinal, -1);
    EXPECT_EQ(view->ordinalPicker()->currentData().toInt(), -1);
}

TEST_F(FactsPage, Pictures) {
    open();
    EXPECT_FALSE(PageTest::shoot(view.get(), 900, QStringLiteral("facts")).isNull());
    // The second picture asks for a fifth Friday in February 2027, which does not exist, so the
    // finder is drawn with its message in place of a date.
    choose(view->ordinalPicker(), 5);
    choose(view->weekdayPicker(), 6);
    choose(view->monthPicker(), 2);
    view->hijriDayField()->setText(QStringLiteral("30"));
    settle();
    EXPECT_FALSE(PageTest::shoot(view.get(), 900, QStringLiteral("facts-messages")).isNull());
}

} // namespace
