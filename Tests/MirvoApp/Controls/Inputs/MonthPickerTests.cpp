#include "InputsTestSupport.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/MonthPicker.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoCore/Dates/Hijri.h"
#include "Support/AppEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace InputsTest;

TEST(MonthPickerGrid, SixWeeksFromTheMondayOnOrBeforeTheFirst) {
    struct Case {
        int month;
        int year;
        std::string first;
    };
    const Case cases[] = {
        {6, 2026, "2026-06-01"}, // the 1st is a Monday: nothing of May
        {9, 2026, "2026-08-31"}, // the 1st is a Tuesday
        {3, 2026, "2026-02-23"}, // the 1st is a Sunday: six days of February
        {2, 2021, "2021-02-01"}, // 28 days from a Monday: two whole weeks of March follow
        {1, 1, "0001-01-01"},    // the first day of the era was a Monday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        const auto days = MonthPicker::days(c.month, c.year, calendar());
        ASSERT_EQ(days.size(), std::size_t(MonthPicker::cellCount));
        EXPECT_EQ(key(days.front()), c.first);
        for (std::size_t i = 1; i < days.size(); ++i) {
            EXPECT_EQ(CalendarKit::dayCount(days[i - 1], days[i], calendar()), 1);
        }
    }
    EXPECT_TRUE(MonthPicker::days(13, 2026, calendar()).empty());
    EXPECT_TRUE(MonthPicker::days(1, 0, calendar()).empty());
}

TEST(MonthPickerGrid, WholeNumbersAreAsciiDigitsWithOneOptionalSign) {
    EXPECT_EQ(MonthPicker::wholeNumber(QStringLiteral(" \t1975 ")), 1975);
    EXPECT_EQ(MonthPicker::wholeNumber(QStringLiteral("+7")), 7);
    EXPECT_EQ(MonthPicker::wholeNumber(QStringLiteral("-7")), -7);
    for (const char16_t* bad : {u"", u" ", u"+", u"-", u"+-7", u"--7", u"7 7", u"١٩٧٥", u"1975\n", u"0x10"}) {
        EXPECT_EQ(MonthPicker::wholeNumber(QString::fromUtf16(bad)), std::nullopt)
            << QString::fromUtf16(bad).toStdString();
    }
}

class MonthPickerTest : public testing::Test {
protected:
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>(day(2026, 9, 8) + 60);
    MonthPicker picker{day(2026, 9, 15), calendar(), QColor(0x2f, 0x7d, 0xd1), nullptr, scheduler};
    QLineEdit* yearField = nullptr;
    QList<QAbstractButton*> cells;

    void SetUp() override {
        picker.show();
        yearField = child<QLineEdit>(&picker, QStringLiteral("yearField"));
        cells = picker.findChildren<QAbstractButton*>(QStringLiteral("dayCell"));
    }
};

TEST_F(MonthPickerTest, ShowsTheMonthOfTheDateUnderMondayHeadings) {
    EXPECT_EQ(picker.shownMonth(), 9);
    EXPECT_EQ(yearField->text(), QStringLiteral("2026"));
    ASSERT_EQ(cells.size(), MonthPicker::cellCount);
    QStringList headings;
    for (QLabel* label : picker.findChildren<QLabel*>(QStringLiteral("weekdayHeading"))) {
        headings << label->text();
    }
    const QStringList english = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const QStringList arabic = {"اثنين", "ثلاثاء", "أربعاء", "خميس", "جمعة", "سبت", "أحد"};
    EXPECT_EQ(headings, arabicRun() ? arabic : english);
    // 31 August, then September from the 1st.
    EXPECT_EQ(cells[0]->toolTip(), toQString(CalendarKit::longDate(day(2026, 8, 31), calendar())));
    EXPECT_EQ(cells[1]->toolTip(), toQString(CalendarKit::longDate(day(2026, 9, 1), calendar())));
    const auto* menu = child<QComboBox>(&picker, QStringLiteral("monthMenu"));
    EXPECT_EQ(menu->count(), 12);
    EXPECT_EQ(menu->currentText(), toQString(CalendarKit::monthLong()[9]));
    const auto hijri = Hijri::date(day(2026, 9, 15), calendar());
    ASSERT_TRUE(hijri);
    EXPECT_EQ(child<QLabel>(&picker, QStringLiteral("hijriLine"))->text(), toQString(Hijri::english(*hijri)));
}

// Numbers are Western in both languages: the day numbers of the grid too, where an Arabic locale would
// give ١٥ beside a year field that says 2026.
TEST_F(MonthPickerTest, EveryNumberOnTheGridIsWrittenInWesternDigits) {
    QStringList days;
    for (QAbstractButton* cell : cells) {
        days << cell->text();
    }
    EXPECT_EQ(days.mid(0, 3), QStringList({"31", "1", "2"}));
    EXPECT_EQ(days.at(15), QStringLiteral("15"));
    EXPECT_EQ(AppTest::withEasternDigits(AppTest::shownTexts(&picker)), QStringList());
}

TEST_F(MonthPickerTest, TheHeaderFitsItsItemsSideBySideWithTheirGaps) {
    // In reading order: the arrows, the menu, the year field and its stepper.
    QList<QWidget*> items = {child<QWidget>(&picker, QStringLiteral("previousMonth")),
                             child<QWidget>(&picker, QStringLiteral("monthMenu")), yearField,
                             child<QWidget>(&picker, QStringLiteral("yearUp"))->parentWidget(),
                             child<QWidget>(&picker, QStringLiteral("nextMonth"))};
    if (picker.layoutDirection() == Qt::RightToLeft) {
        std::reverse(items.begin(), items.end());
    }
    for (qsizetype i = 1; i < items.size(); ++i) {
        EXPECT_GE(items[i]->geometry().left(), items[i - 1]->geometry().right() + 1 + 8)
            << items[i - 1]->objectName().toStdString() << " | " << items[i]->objectName().toStdString();
    }
    EXPECT_GE(items.front()->geometry().left(), 16);
    EXPECT_LE(items.back()->geometry().right() + 1, picker.width() - 16);
}

TEST_F(MonthPickerTest, TheYearFieldTakesFourCharactersOrReturnWithinItsRange) {
    yearField->setText(QStringLiteral("197"));
    EXPECT_EQ(picker.shownYear(), 2026);
    yearField->setText(QStringLiteral("1975"));
    EXPECT_EQ(picker.shownYear(), 1975);
    EXPECT_EQ(picker.shownMonth(), 9);
    for (const char* ignored : {"1850", "2150", "abcd"}) {
        yearField->setText(QString::fromLatin1(ignored));
        EXPECT_EQ(picker.shownYear(), 1975) << ignored;
        EXPECT_EQ(yearField->text(), QString::fromLatin1(ignored)) << "the text stays as typed";
    }
    yearField->setText(QStringLiteral("1980 "));
    EXPECT_EQ(picker.shownYear(), 1975);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(yearField, &press);
    EXPECT_EQ(picker.shownYear(), 1980);
}

TEST_F(MonthPickerTest, TheStepperStopsAt2100ButTheArrowsGoOn) {
    yearField->setText(QStringLiteral("2100"));
    auto* up = child<QAbstractButton>(&picker, QStringLiteral("yearUp"));
    click(up);
    EXPECT_EQ(picker.shownYear(), 2100);
    auto* down = child<QAbstractButton>(&picker, QStringLiteral("yearDown"));
    click(down);
    EXPECT_EQ(picker.shownYear(), 2099);
    EXPECT_EQ(yearField->text(), QStringLiteral("2099"));
    click(up);
    auto* menu = child<QComboBox>(&picker, QStringLiteral("monthMenu"));
    menu->setCurrentIndex(11);
    emit menu->activated(11);
    EXPECT_EQ(picker.shownMonth(), 12);
    click(child<QAbstractButton>(&picker, QStringLiteral("nextMonth")));
    EXPECT_EQ(picker.shownMonth(), 1);
    EXPECT_EQ(picker.shownYear(), 2101);
    EXPECT_EQ(yearField->text(), QStringLiteral("2101"));
    click(child<QAbstractButton>(&picker, QStringLiteral("previousMonth")));
    EXPECT_EQ(picker.shownYear(), 2100);
    EXPECT_EQ(picker.shownMonth(), 12);
}

TEST_F(MonthPickerTest, PickingAGreyDayWritesItCallsDoneAndKeepsTheMonth) {
    std::vector<Instant> changes;
    int done = 0;
    QObject::connect(&picker, &MonthPicker::dateChanged, [&changes](Instant d) { changes.push_back(d); });
    QObject::connect(&picker, &MonthPicker::done, [&done] { ++done; });
    click(cells[41]); // the grid of September 2026 ends on Sunday 11 October
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(key(changes[0]), "2026-10-11");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(picker.shownMonth(), 9);
    // Today writes the start of today, again with done.
    click(child<QAbstractButton>(&picker, QStringLiteral("pickerToday")));
    EXPECT_EQ(key(picker.date()), "2026-09-08");
    EXPECT_EQ(picker.date(), day(2026, 9, 8));
    EXPECT_EQ(done, 2);
}

TEST_F(MonthPickerTest, TheDaysAreOneTabStopWalkedWithTheArrowsAndPickedWithSpaceButAClickShowsNoRing) {
    using AppTest::differingPixels;
    using AppTest::drawn;
    QApplication::setActiveWindow(&picker);
    AppTest::settle();
    std::vector<Instant> changes;
    QObject::connect(&picker, &MonthPicker::dateChanged, [&changes](Instant d) { changes.push_back(d); });
    const auto press = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        AppTest::settle();
        return QApplication::focusWidget();
    };

    // From the header, by the keyboard, into the grid: it is entered once, on the picked day (15
    // September, the grid starting on Monday 31 August), and the next Tab leaves it for Today.
    QTest::keyClick(&picker, Qt::Key_Tab);
    const std::vector<QWidget*> stops = AppTest::tabUntil(cells[15]);
    EXPECT_EQ(std::count_if(stops.begin(), stops.end(), [this](QWidget* w) { return cells.contains(w); }), 1)
        << "Tab walks the days one by one";
    EXPECT_TRUE(Theme::showsFocusRing(cells[15]));
    EXPECT_EQ(press(Qt::Key_Tab), child<QAbstractButton>(&picker, QStringLiteral("pickerToday")));
    EXPECT_EQ(press(Qt::Key_Backtab), cells[15]);

    // Down a week, on a day in reading order, with the ring that stays behind on no day.
    const Qt::Key forward = AppTest::arabicRun() ? Qt::Key_Left : Qt::Key_Right;
    const QImage plain22 = drawn(cells[22]);
    const QImage plain23 = drawn(cells[23]);
    EXPECT_EQ(press(Qt::Key_Down), cells[22]);
    EXPECT_EQ(press(forward), cells[23]);
    EXPECT_TRUE(Theme::showsFocusRing(cells[23]));
    EXPECT_GT(differingPixels(plain23, drawn(cells[23])), cells[23]->height());
    EXPECT_EQ(differingPixels(plain22, drawn(cells[22])), 0) << "the ring stays on the day the focus left";
    EXPECT_TRUE(changes.empty()) << "moving picks";

    // Up past the grid's first week shows August, with the focus on the day a week before 2 September.
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    QWidget* august = press(Qt::Key_Up);
    EXPECT_EQ(picker.shownMonth(), 8);
    ASSERT_TRUE(cells.contains(august));
    EXPECT_TRUE(Theme::showsFocusRing(august));
    // Space picks the focused day, as a click does.
    press(Qt::Key_Space);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(key(changes[0]), "2026-08-26");

    // A click picks a day and takes the focus, but shows no ring.
    click(cells[20]);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_FALSE(Theme::showsFocusRing(cells[20]));
    const QImage clicked = drawn(cells[20]);
    cells[20]->clearFocus();
    EXPECT_EQ(differingPixels(clicked, drawn(cells[20])), 0) << "a click shows a ring";
}

TEST_F(MonthPickerTest, ANewCalendarKeepsThePickedDayAndTheShownMonth) {
    const Calendar losAngeles = CalendarKit::calendar(*TimeZone::named("America/Los_Angeles"));
    std::vector<Instant> changes;
    QObject::connect(&picker, &MonthPicker::dateChanged, [&changes](Instant d) { changes.push_back(d); });
    picker.setCalendar(losAngeles);
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(picker.date(), *CalendarKit::makeDate(15, 9, 2026, 0, 0, 0, losAngeles));
    EXPECT_EQ(changes[0], picker.date());
    EXPECT_EQ(picker.shownMonth(), 9);
    EXPECT_EQ(picker.shownYear(), 2026);
    // The cells are the new zone's days: 31 August first, 11 October last.
    EXPECT_EQ(cells[0]->toolTip(),
              toQString(CalendarKit::longDate(*CalendarKit::makeDate(31, 8, 2026, 0, 0, 0, losAngeles),
                                              losAngeles)));
    click(cells[41]);
    EXPECT_EQ(picker.date(), *CalendarKit::makeDate(11, 10, 2026, 0, 0, 0, losAngeles));
    // A minute past midnight in Dubai on 8 September is the afternoon of the 7th in Los Angeles.
    click(child<QAbstractButton>(&picker, QStringLiteral("pickerToday")));
    EXPECT_EQ(CalendarKit::dayKey(picker.date(), losAngeles), "2026-09-07");
}

TEST(MonthPickerGrid, TheSameLocalTimeInAnotherCalendar) {
    const Calendar losAngeles = CalendarKit::calendar(*TimeZone::named("America/Los_Angeles"));
    struct Case {
        Instant date;
        std::optional<Instant> expected;
    };
    const Case cases[] = {
        {day(2026, 3, 15), CalendarKit::makeDate(15, 3, 2026, 0, 0, 0, losAngeles)},
        {day(2026, 7, 1) + 3600 * 13 + 61, CalendarKit::makeDate(1, 7, 2026, 13, 1, 1, losAngeles)},
        // Los Angeles changes its clocks on 8 March 2026; Dubai does not.
        {day(2026, 3, 8) + 3600 * 12, CalendarKit::makeDate(8, 3, 2026, 12, 0, 0, losAngeles)},
        // Year 0 is no year of the validated dates: nothing to move to.
        {*calendar().date(0, 6, 1), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MonthPicker::sameLocalTime(c.date, calendar(), losAngeles), c.expected) << key(c.date);
    }
    EXPECT_EQ(MonthPicker::sameLocalTime(day(2026, 3, 15), calendar(), calendar()), day(2026, 3, 15));
}

TEST(MonthPickerRange, ADateOutsideTheReachableYearsStillShowsWithoutHijri) {
    MonthPicker picker(day(1850, 5, 2), calendar(), Qt::red);
    picker.show();
    EXPECT_EQ(picker.shownYear(), 1850);
    EXPECT_EQ(child<QLineEdit>(&picker, QStringLiteral("yearField"))->text(), QStringLiteral("1850"));
    EXPECT_TRUE(child<QLabel>(&picker, QStringLiteral("hijriLine"))->text().isEmpty());
}

} // namespace
