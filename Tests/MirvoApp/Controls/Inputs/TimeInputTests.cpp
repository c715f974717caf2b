/*
 * Drives a TimeInput through its named child widgets and checks that the boxes, the AM/PM choice
 * and the caption stay in step with one time value. The caption is written in the form opposite to
 * the one being edited: 24-hour text beside a 12-hour box, and the reverse. The table tests build
 * a new control for each row, so no edit carries over into the next. Only the last test branches
 * on the interface language.
 */
#include "InputsTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/IntField.h"
#include "MirvoApp/Controls/TimeInput.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QLabel>

namespace {

using namespace InputsTest;

struct Shown {
    QString hour;
    bool pm;
    QString caption;
};

// Reads the widgets and not time(), so a display that lags behind the value is caught. Neither a
// text nor a checked state needs the control to be on screen.
Shown shown(TimeInput& input) {
    return {child<IntField>(&input, QStringLiteral("hourField"))->text(),
            child<QAbstractButton>(&input, QStringLiteral("pmButton"))->isChecked(),
            child<QLabel>(&input, QStringLiteral("timeCaption"))->text()};
}

TEST(TimeInput, TwelveHourFormShowsTheHalfAndTheTwentyFourHourCaption) {
    struct Case {
        TimeOfDay time;
        const char* hour;
        bool pm;
        const char* caption;
    };
    // PM starts at hour 12, and the box shows the hour modulo 12 with 0 written as 12: 00:30 gives
    // 12 AM, 13:05 gives 1 PM. The hour has no leading zero.
    const Case cases[] = {
        {{0, 30, 0}, "12", false, "00:30:00"},
        {{12, 5, 9}, "12", true, "12:05:09"},
        {{13, 5, 9}, "1", true, "13:05:09"},
        {{11, 59, 59}, "11", false, "11:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TimeInput input(QStringLiteral("Start"), c.time, false, Qt::blue);
        const Shown s = shown(input);
        EXPECT_EQ(s.hour, QString::fromLatin1(c.hour));
        EXPECT_EQ(s.pm, c.pm);
        EXPECT_EQ(s.caption, QString::fromLatin1(c.caption));
        // minutes and seconds with two digits, as the caption writes them
        EXPECT_EQ(child<IntField>(&input, QStringLiteral("minuteField"))->text(),
                  QString::fromLatin1(c.caption).mid(3, 2));
        // The seconds start at index 6 of HH:MM:SS, so 12:05:09 gives 09.
        EXPECT_EQ(child<IntField>(&input, QStringLiteral("secondField"))->text(),
                  QString::fromLatin1(c.caption).mid(6, 2));
    }
    // A value set from outside is written with two digits too.
    TimeInput input(QStringLiteral("Start"), TimeOfDay(9, 0, 0), false, Qt::blue);
    // Both 7 and 3 are below ten, so a missing zero would show.
    input.setTime(TimeOfDay(9, 7, 3));
    EXPECT_EQ(child<IntField>(&input, QStringLiteral("minuteField"))->text(), QStringLiteral("07"));
    EXPECT_EQ(child<IntField>(&input, QStringLiteral("secondField"))->text(), QStringLiteral("03"));
}

TEST(TimeInput, TypingAndChoosingWriteOneWholeTime) {
    enum class Edit { hour, minute, second, choosePM, chooseAM };
    struct Case {
        bool use24Hour;
        TimeOfDay before;
        Edit edit;
        const char* typed;
        TimeOfDay after;
    };
    // In the 12-hour form a typed hour keeps the current half. Numbers out of range go to the
    // nearest limit and are not refused: 75 minutes become 59, -3 become 0. The parts not edited
    // stay as they were.
    const Case cases[] = {
        {false, {9, 0, 0}, Edit::choosePM, "", {21, 0, 0}},
        {false, {21, 0, 0}, Edit::chooseAM, "", {9, 0, 0}},
        {false, {9, 15, 0}, Edit::hour, "12", {0, 15, 0}},   // 12 AM
        {false, {21, 15, 0}, Edit::hour, "12", {12, 15, 0}}, // 12 PM
        {false, {21, 15, 0}, Edit::hour, "0", {13, 15, 0}},  // clamped to 1, still PM
        {false, {9, 15, 0}, Edit::hour, "13", {0, 15, 0}},   // clamped to 12, still AM
        {true, {9, 15, 0}, Edit::hour, "24", {23, 15, 0}},
        {true, {9, 15, 0}, Edit::hour, "0", {0, 15, 0}},
        {true, {9, 15, 0}, Edit::minute, "75", {9, 59, 0}},
        {true, {9, 15, 7}, Edit::minute, "-3", {9, 0, 7}},
        {true, {9, 15, 7}, Edit::second, "60", {9, 15, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.use24Hour ? "24h " : "12h ") + c.before.display24() + " " + c.typed);
        TimeInput input(QStringLiteral("Start"), c.before, c.use24Hour, Qt::blue);
        int changes = 0;
        // Connected after construction, so the count covers the edit alone.
        QObject::connect(&input, &TimeInput::timeChanged, [&changes] { ++changes; });
        switch (c.edit) {
        case Edit::hour:
            // The text arrives in one call, so the box never holds the 1 on the way to 12.
            child<IntField>(&input, QStringLiteral("hourField"))->setText(QString::fromLatin1(c.typed));
            break;
        case Edit::minute:
            child<IntField>(&input, QStringLiteral("minuteField"))->setText(QString::fromLatin1(c.typed));
            break;
        case Edit::second:
            child<IntField>(&input, QStringLiteral("secondField"))->setText(QString::fromLatin1(c.typed));
            break;
        case Edit::choosePM:
            click(child<QAbstractButton>(&input, QStringLiteral("pmButton")));
            break;
        case Edit::chooseAM:
            click(child<QAbstractButton>(&input, QStringLiteral("amButton")));
            break;
        }
        EXPECT_EQ(input.time(), c.after);
        // A clamped entry must also report once, not first as typed and then corrected.
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(child<QLabel>(&input, QStringLiteral("timeCaption"))->text().toStdString(),
                  c.use24Hour ? c.after.display12() : c.after.display24());
    }
}

TEST(TimeInput, TwentyFourHourFormShowsTheTwelveHourCaptionWithoutAChoice) {
    TimeInput input(QStringLiteral("Start"), TimeOfDay(23, 0, 0), true, Qt::blue);
    // A child of a hidden window is never visible, so without this the first halfChoice check
    // would prove nothing and the second would fail.
    input.show();
    EXPECT_EQ(child<QLabel>(&input, QStringLiteral("timeCaption"))->text(), QStringLiteral("11:00:00 PM"));
    EXPECT_FALSE(child<QWidget>(&input, QStringLiteral("halfChoice"))->isVisible());
    EXPECT_EQ(child<IntField>(&input, QStringLiteral("hourField"))->text(), QStringLiteral("23"));
    // Switching the form changes only the presentation.
    input.setUse24Hour(false);
    EXPECT_EQ(input.time(), TimeOfDay(23, 0, 0));
    EXPECT_TRUE(child<QWidget>(&input, QStringLiteral("halfChoice"))->isVisible());
    EXPECT_EQ(child<IntField>(&input, QStringLiteral("hourField"))->text(), QStringLiteral("11"));
    EXPECT_EQ(child<QLabel>(&input, QStringLiteral("timeCaption"))->text(), QStringLiteral("23:00:00"));
    // The new hour box reads the 12-hour form.
    child<IntField>(&input, QStringLiteral("hourField"))->setText(QStringLiteral("12"));
    // The half is still PM from 23:00, so 12 means noon and not midnight.
    EXPECT_EQ(input.time(), TimeOfDay(12, 0, 0));
}

// A QDateTime built without a zone is in local time, so the expected hour holds whatever zone the
// machine is in. The fraction shows that the seconds are cut and not rounded, which would give
// 14:03:23.
TEST(TimeInput, NowTakesTheSchedulersTimeInTheSystemZoneAndTheLabelFollowsTheLanguage) {
    // 14:03:22.75 on the wall clock: the control keeps whole seconds.
    const auto scheduler = std::make_shared<ManualScheduler>(
        double(QDateTime(QDate(2024, 5, 1), QTime(14, 3, 22)).toSecsSinceEpoch()) + 0.75);
    TimeInput input(QStringLiteral("Start"), TimeOfDay(3, 0, 0), true, Qt::blue, nullptr, scheduler);
    click(child<QAbstractButton>(&input, QStringLiteral("nowButton")));
    EXPECT_EQ(input.time(), TimeOfDay(14, 3, 22));
    scheduler->advance(3600);
    // The second click must read the clock again, not reuse the first reading.
    click(child<QAbstractButton>(&input, QStringLiteral("nowButton")));
    EXPECT_EQ(input.time(), TimeOfDay(15, 3, 22));
    const QString label = child<QLabel>(&input, QStringLiteral("timeLabel"))->text();
    if (arabicRun()) {
        EXPECT_EQ(label, Loc::t("Start").toUpper());
        // Arabic letters join, and extra spacing would pull them apart.
        EXPECT_EQ(child<QLabel>(&input, QStringLiteral("timeLabel"))->font().letterSpacing(), 0.0);
    } else {
        EXPECT_EQ(label, QStringLiteral("START"));
    }
}

} // namespace
