#include "InputsTestSupport.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/MonthPicker.h"
#include "MirvoApp/Controls/Theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace InputsTest;

class DateInputTest : public testing::Test {
protected:
    std::shared_ptr<ManualScheduler> scheduler =
        std::make_shared<ManualScheduler>(day(2026, 3, 5) + 3600 * 10); // 5 March 2026, 10:00
    Instant start = day(2026, 3, 15);
    DateInput input{QStringLiteral("Date"), start, calendar(), QColor(0x2f, 0x7d, 0xd1), nullptr, scheduler};
    QLineEdit* dayField = nullptr;
    QLineEdit* monthField = nullptr;
    QLineEdit* yearField = nullptr;

    void SetUp() override {
        input.show();
        dayField = child<QLineEdit>(&input, QStringLiteral("dayField"));
        monthField = child<QLineEdit>(&input, QStringLiteral("monthField"));
        yearField = child<QLineEdit>(&input, QStringLiteral("yearField"));
    }

    /// Writes the three boxes at once and lets the commit see them together, as a paste of all
    /// three would.
    void enter(const QString& d, const QString& m, const QString& y) {
        for (QLineEdit* box : {dayField, monthField, yearField}) {
            box->blockSignals(true);
        }
        dayField->setText(d);
        monthField->setText(m);
        yearField->setText(QString());
        for (QLineEdit* box : {dayField, monthField, yearField}) {
            box->blockSignals(false);
        }
        yearField->setText(y);
    }
    QString texts() const { return dayField->text() + u'|' + monthField->text() + u'|' + yearField->text(); }
};

TEST_F(DateInputTest, ShowingFillsTheBoxesZeroPadded) {
    EXPECT_EQ(texts(), QStringLiteral("15|03|2026"));
    EXPECT_FALSE(input.invalid());
    EXPECT_EQ(input.date(), start);
}

TEST_F(DateInputTest, TypedNumbersCommitOnlyRealDates) {
    struct Case {
        const char16_t* day;
        const char16_t* month;
        const char16_t* year;
        bool warns;
        std::optional<std::string> committed; // none: the date stays as it was
    };
    const Case cases[] = {
        {u"31", u"02", u"2025", true, std::nullopt},   {u"29", u"02", u"2024", false, "2024-02-29"},
        {u"29", u"02", u"1900", true, std::nullopt},   {u"29", u"02", u"2000", false, "2000-02-29"},
        {u"15", u"03", u"197", false, std::nullopt},   // three characters: not yet a year
        {u"15", u"03", u"1975 ", false, std::nullopt}, // five characters
        {u"15", u"03", u" 975", false, "0975-03-15"},  // four characters, trimmed
        {u"+7", u"03", u"2026", false, "2026-03-07"},  {u"-7", u"03", u"2026", true, std::nullopt},
        {u"0", u"03", u"2026", true, std::nullopt},    {u"31", u"04", u"2026", true, std::nullopt},
        {u"01", u"13", u"2026", true, std::nullopt},   {u"01", u"01", u"0000", true, std::nullopt},
        {u"١٥", u"03", u"2026", false, std::nullopt}, // Eastern Arabic digits are not numbers
        {u"", u"03", u"2026", false, std::nullopt},    {u"1a", u"03", u"2026", false, std::nullopt},
    };
    for (const Case& c : cases) {
        input.setDate(start);
        const QString typed = QString::fromUtf16(c.day) + u'|' + QString::fromUtf16(c.month) + u'|' +
                              QString::fromUtf16(c.year);
        SCOPED_TRACE(typed.toStdString());
        enter(QString::fromUtf16(c.day), QString::fromUtf16(c.month), QString::fromUtf16(c.year));
        EXPECT_EQ(input.invalid(), c.warns);
        EXPECT_EQ(child<QWidget>(&input, QStringLiteral("dateWarning"))->isVisibleTo(&input), c.warns);
        EXPECT_EQ(key(input.date()), c.committed.value_or("2026-03-15"));
        EXPECT_EQ(texts(), typed) << "typed text is never rewritten";
    }
}

TEST_F(DateInputTest, TheChipShowsTheCommittedDate) {
    enter(QStringLiteral("29"), QStringLiteral("02"), QStringLiteral("2024"));
    const auto* badge = child<QLabel>(&input, QStringLiteral("weekdayBadge"));
    const auto* longDate = child<QLabel>(&input, QStringLiteral("longDate"));
    if (!arabicRun()) {
        EXPECT_EQ(badge->text(), QStringLiteral("THU"));
        EXPECT_EQ(longDate->text(), QStringLiteral("Thursday, 29 February 2024"));
    } else {
        EXPECT_EQ(badge->text(), QStringLiteral("خميس"));
        EXPECT_EQ(longDate->text(), QStringLiteral("الخميس، 29 فبراير 2024"));
    }
    // A date that is not real keeps the last good one on the chip.
    dayField->setText(QStringLiteral("30"));
    EXPECT_TRUE(input.invalid());
    EXPECT_EQ(longDate->text(), toQString(CalendarKit::longDate(day(2024, 2, 29), calendar())));
}

TEST_F(DateInputTest, ClearingAFieldAfterAWarningRemovesItAndKeepsTheDate) {
    dayField->setText(QStringLiteral("32"));
    EXPECT_TRUE(input.invalid());
    dayField->clear();
    EXPECT_FALSE(input.invalid());
    EXPECT_EQ(input.date(), start);
}

TEST_F(DateInputTest, TypingDigitByDigitMovesTheDateAndKeepsTheText) {
    int changes = 0;
    QObject::connect(&input, &DateInput::dateChanged, [&changes] { ++changes; });
    dayField->setText(QStringLiteral("3"));
    EXPECT_EQ(key(input.date()), "2026-03-03");
    EXPECT_EQ(dayField->text(), QStringLiteral("3"));
    dayField->setText(QStringLiteral("31"));
    EXPECT_EQ(key(input.date()), "2026-03-31");
    EXPECT_EQ(dayField->text(), QStringLiteral("31"));
    EXPECT_EQ(changes, 2);
}

TEST_F(DateInputTest, ADateFromThePageRewritesTheBoxes) {
    int changes = 0;
    QObject::connect(&input, &DateInput::dateChanged, [&changes] { ++changes; });
    input.setDate(day(2026, 3, 5));
    EXPECT_EQ(texts(), QStringLiteral("05|03|2026"));
    // A time of day other than midnight comes back as the start of its day only after a commit.
    input.setDate(day(2031, 7, 9) + 3600 * 13);
    EXPECT_EQ(texts(), QStringLiteral("09|07|2031"));
    EXPECT_EQ(input.date(), day(2031, 7, 9));
    // Five digits of year are shown but not committed back.
    input.setDate(day(12026, 1, 2));
    EXPECT_EQ(texts(), QStringLiteral("02|01|12026"));
    EXPECT_EQ(input.date(), day(12026, 1, 2));
    EXPECT_FALSE(input.invalid());
    EXPECT_EQ(changes, 1); // only the noon date was moved back to midnight
}

TEST_F(DateInputTest, TodayWritesTheStartOfTodayAndPadsTheBoxes) {
    dayField->setText(QStringLiteral("7"));
    click(child<QAbstractButton>(&input, QStringLiteral("todayButton")));
    EXPECT_EQ(input.date(), day(2026, 3, 5));
    EXPECT_EQ(texts(), QStringLiteral("05|03|2026"));
}

TEST_F(DateInputTest, PickingInThePopoverWritesTheDayAndCloses) {
    click(child<QAbstractButton>(&input, QStringLiteral("calendarButton")));
    ASSERT_TRUE(input.pickerShown());
    MonthPicker* picker = input.picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->shownMonth(), 3);
    EXPECT_EQ(picker->shownYear(), 2026);
    // March 2026 begins on a Sunday: the grid opens on Monday 23 February; cell 14 is 9 March.
    const auto cells = picker->findChildren<QAbstractButton*>(QStringLiteral("dayCell"));
    ASSERT_EQ(cells.size(), MonthPicker::cellCount);
    click(cells[14]);
    EXPECT_FALSE(input.pickerShown());
    EXPECT_EQ(input.date(), day(2026, 3, 9));
    EXPECT_EQ(texts(), QStringLiteral("09|03|2026"));
    // The button toggles the pop-over.
    auto* button = child<QAbstractButton>(&input, QStringLiteral("calendarButton"));
    click(button);
    EXPECT_TRUE(input.pickerShown());
    click(button);
    EXPECT_FALSE(input.pickerShown());
}

// The page hands a new calendar when the application's zone changes: the boxes keep their day and the
// page gets that day's start in the new zone (the old midnight would fall on the day before in a zone
// to the west), once, from the input alone even while its picker exists.
TEST_F(DateInputTest, ANewCalendarKeepsTheShownDayAndHandsThePageItsStart) {
    const Calendar losAngeles = CalendarKit::calendar(*TimeZone::named("America/Los_Angeles"));
    std::vector<Instant> changes;
    QObject::connect(&input, &DateInput::dateChanged, [&changes](Instant d) { changes.push_back(d); });
    click(child<QAbstractButton>(&input, QStringLiteral("calendarButton")));
    ASSERT_NE(input.picker(), nullptr);
    click(child<QAbstractButton>(&input, QStringLiteral("calendarButton")));

    input.setCalendar(losAngeles);
    EXPECT_EQ(input.calendar(), losAngeles);
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0], *CalendarKit::makeDate(15, 3, 2026, 0, 0, 0, losAngeles));
    EXPECT_EQ(input.date(), changes[0]);
    EXPECT_EQ(texts(), QStringLiteral("15|03|2026"));
    EXPECT_EQ(child<QLabel>(&input, QStringLiteral("longDate"))->text(),
              toQString(CalendarKit::longDate(changes[0], losAngeles)));
    EXPECT_EQ(input.picker()->calendar(), losAngeles);
    EXPECT_EQ(input.picker()->date(), changes[0]);
    input.setCalendar(losAngeles);
    EXPECT_EQ(changes.size(), 1U) << "the same calendar again changes nothing";

    // Typing, Today and the picker now work in the new zone: 10:00 in Dubai on 5 March is still
    // the evening of 4 March in Los Angeles.
    dayField->setText(QStringLiteral("20"));
    EXPECT_EQ(input.date(), *CalendarKit::makeDate(20, 3, 2026, 0, 0, 0, losAngeles));
    click(child<QAbstractButton>(&input, QStringLiteral("todayButton")));
    EXPECT_EQ(CalendarKit::dayKey(input.date(), losAngeles), "2026-03-04");
    EXPECT_EQ(input.date(), CalendarKit::startOfDay(input.date(), losAngeles));

    // Numbers that make no date stay as typed; the last good day moves with the calendar.
    enter(QStringLiteral("31"), QStringLiteral("02"), QStringLiteral("2025"));
    ASSERT_TRUE(input.invalid());
    input.setCalendar(calendar());
    EXPECT_EQ(texts(), QStringLiteral("31|02|2025"));
    EXPECT_TRUE(input.invalid());
    EXPECT_EQ(input.date(), day(2026, 3, 4));
}

TEST_F(DateInputTest, TabShowsTheFocusRingOnTheChipAndSpaceCopiesButAClickShowsNoRing) {
    using AppTest::differingPixels;
    using AppTest::drawn;
    auto* chip = child<QAbstractButton>(&input, QStringLiteral("dateChip"));
    QApplication::setActiveWindow(&input);
    QCoreApplication::processEvents();
    const QImage unfocused = drawn(chip);

    // From Today, by the keyboard: the badge covers the chip edge to edge, yet the ring shows over it.
    chip->previousInFocusChain()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(chip->hasFocus()) << "Tab skips the chip";
    EXPECT_TRUE(Theme::showsFocusRing(chip));
    EXPECT_GT(differingPixels(unfocused, drawn(chip)), chip->height())
        << "the focused chip looks as it does without the focus";

    // Space copies, as a click does.
    QTest::keyClick(chip, Qt::Key_Space);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), toQString(CalendarKit::longDate(start, calendar())));
    EXPECT_TRUE(input.copied());
    scheduler->advance(1);
    EXPECT_FALSE(input.copied());

    // Tab onward leaves the chip as it was; a click copies and takes the focus, but shows no ring.
    dayField->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(differingPixels(unfocused, drawn(chip)), 0) << "the ring stays on the chip the focus left";
    click(chip);
    scheduler->advance(1);
    EXPECT_FALSE(Theme::showsFocusRing(chip));
    EXPECT_EQ(differingPixels(unfocused, drawn(chip)), 0) << "a click shows a ring";
}

// Opened from the keyboard, the picker has the focus on the picked day with the ring; the arrows walk
// the days, Tab does not, and Enter picks and closes it.
TEST_F(DateInputTest, ThePickerOpensFromTheKeyboardOnThePickedDayWithTheFocusRing) {
    auto* button = child<QAbstractButton>(&input, QStringLiteral("calendarButton"));
    QApplication::setActiveWindow(&input);
    QCoreApplication::processEvents();
    const auto press = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
        return QApplication::focusWidget();
    };
    QTest::keyClick(&input, Qt::Key_Tab);
    AppTest::tabUntil(button);
    press(Qt::Key_Space);
    ASSERT_TRUE(input.pickerShown());
    // March 2026's grid starts on Monday 23 February: the 15th is cell 20.
    const auto cells = input.picker()->findChildren<QAbstractButton*>(QStringLiteral("dayCell"));
    ASSERT_EQ(cells.size(), MonthPicker::cellCount);
    EXPECT_EQ(QApplication::focusWidget(), cells[20]);
    EXPECT_TRUE(Theme::showsFocusRing(cells[20]));

    EXPECT_EQ(press(Qt::Key_Down), cells[27]);
    EXPECT_FALSE(cells.contains(press(Qt::Key_Tab)));
    EXPECT_EQ(press(Qt::Key_Backtab), cells[27]);
    press(Qt::Key_Return);
    EXPECT_FALSE(input.pickerShown());
    EXPECT_EQ(input.date(), day(2026, 3, 22));
    EXPECT_EQ(QApplication::focusWidget(), button);
}

TEST_F(DateInputTest, CopyingPutsTheLongDateAloneAndMarksUntilHalfASecondAfterTheLastClick) {
    auto* chip = child<QAbstractButton>(&input, QStringLiteral("dateChip"));
    click(chip);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), toQString(CalendarKit::longDate(start, calendar())));
    EXPECT_TRUE(input.copied());
    scheduler->advance(0.3);
    click(chip);
    scheduler->advance(0.3);
    EXPECT_TRUE(input.copied());
    scheduler->advance(0.25);
    EXPECT_FALSE(input.copied());
}

} // namespace
