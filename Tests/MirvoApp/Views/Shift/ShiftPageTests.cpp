/*
 * Checks the page that moves a base date forwards or backwards by amounts in several units. The
 * base, the direction and the amounts are the inputs; the terms, the title, the result and the
 * rows are worked out from them, so a test changes inputs through edit() or the widgets and reads
 * the rest back. The clock is pinned to 15 December 2026, which lets expected results be written
 * as plain dates. A new page begins with 30 days, so tests that need other amounts alone clear
 * that first.
 */
#include "Support/PinnedDayPage.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/IntField.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/StepperField.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Views/Shift/ShiftView.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::click;
using PageTest::settle;
using Unit = ShiftModel::Unit;

using PageTest::pinnedNow;

class ShiftPage : public PageTest::PinnedDayPage<ShiftView> {
protected:
    // Taken from the pinned moment in the model's calendar, so it does not depend on the day the
    // tests are run.
    Instant today() const { return CalendarKit::startOfDay(pinnedNow, model->calendar()); }

    /// The title after the full date of the base.
    QString titleTail() const {
        const QString date =
            QString::fromStdString(CalendarKit::fullDate(view->model().inputs().base, model->calendar()));
        const QString title = view->model().title();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(title.startsWith(date + u' '));
        // Skips the date and the space after it: "Tue, 15 Dec 2026 + 30 days" leaves "+ 30 days".
        // The cases can then be compared without regard to the language of the date.
        return title.mid(date.size() + 1);
    }
};

TEST_F(ShiftPage, TheFirstAppearanceAddsThirtyDaysToTheStartOfToday) {
    open();
    EXPECT_EQ(page().inputs().base, today());
    EXPECT_FALSE(page().inputs().subtracting);
    for (const Unit unit : DateMath::allUnits) {
        EXPECT_EQ(page().inputs().amount(unit), unit == Unit::days ? 30 : 0);
    }
    ASSERT_TRUE(row("Result"));
    // Sixteen days reach 31 December and the other fourteen reach 14 January.
    EXPECT_EQ(key(page().result().result), "2027-01-14");
    EXPECT_EQ(row("Result")->value,
              CalendarKit::longDate(*model->calendar().date(2027, 1, 14), model->calendar()));
    // The full title has English day and month names in it, so it is compared only where the
    // calendar uses those.
    if (!CalendarKit::arabicNames) {
        EXPECT_EQ(page().title(), QStringLiteral("Tue, 15 Dec 2026 + 30 days"));
    }
    EXPECT_EQ(view->results()->title(), page().title());
    EXPECT_EQ(view->stepper(Unit::days).field->field()->text(), QStringLiteral("30"));
    // The direction tabs carry the subtracting flag as their value, so false is the adding side.
    EXPECT_EQ(view->directionTabs()->selection(), QVariant(false));

    // A page made again starts over from today and 30 days.
    page().edit([](ShiftInputs& inputs) { inputs.amount(Unit::weeks) = 4; });
    open();
    EXPECT_EQ(page().inputs().amount(Unit::weeks), 0);
    EXPECT_EQ(page().inputs().amount(Unit::days), 30);
}

TEST_F(ShiftPage, TheTitleListsTheTermsInUnitOrderWithTheirSigns) {
    open();
    struct Case {
        std::vector<std::pair<Unit, std::int64_t>> amounts; // in the order they are entered
        bool subtracting;
        const char* tail;
    };
    // The cases fix the title's rules: a zero amount gives no term, a negative one keeps its own
    // sign after the direction's, and the unit word stays plural even for 1. The last case is
    // entered as seconds, workdays, years but is listed as years, days, workdays, seconds.
    // Subtraction is written with U+2212, not a hyphen.
    const std::vector<Case> cases{
        {{}, false, "+ 30 days"},
        {{}, true, "\u2212 30 days"},
        {{{Unit::days, 0}, {Unit::weeks, -2}}, false, "+ -2 weeks"},
        {{{Unit::days, 0}, {Unit::months, 1}}, false, "+ 1 months"},
        {{{Unit::seconds, 5}, {Unit::workdays, 3}, {Unit::years, 1}},
         false,
         "+ 1 years, 30 days, 3 workdays, 5 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        page().clearAll();
        page().edit([&c](ShiftInputs& inputs) {
            // Each case starts from 30 days, so one that wants no days has to set them to 0
            // itself.
            inputs.amount(Unit::days) = 30;
            inputs.subtracting = c.subtracting;
            for (const auto& [unit, amount] : c.amounts) {
                inputs.amount(unit) = amount;
            }
        });
        EXPECT_EQ(titleTail(), QString::fromUtf8(c.tail));
        EXPECT_EQ(view->results()->title(), page().title());
    }
}

TEST_F(ShiftPage, ClearAllLeavesNoTermsAndTheBaseAsTheResult) {
    open();
    // Added to the opening 30 days, so that clearing has two units to empty.
    page().edit([](ShiftInputs& inputs) { inputs.amount(Unit::hours) = 7; });
    click(view->clearButton());
    EXPECT_TRUE(page().terms().empty());
    // The direction's sign and the space after it stay even when no term follows.
    EXPECT_EQ(titleTail(), QStringLiteral("+ "));
    EXPECT_EQ(page().result().result, page().inputs().base);
    EXPECT_EQ(row("Added")->value, "nothing");
    EXPECT_EQ(page().inputs().base, today());
    EXPECT_FALSE(page().inputs().subtracting);
}

TEST_F(ShiftPage, OneYearOverANonLeapSpanIsThreeHundredAndSixtyFiveDays) {
    open();
    page().clearAll();
    page().edit([](ShiftInputs& inputs) { inputs.amount(Unit::years) = 1; });
    EXPECT_EQ(key(page().result().result), "2027-12-15");
    // From 15 December 2026 to 15 December 2027 the only February is that of 2027, with 28 days,
    // hence 365. The year back to 2025 has no leap day either.
    EXPECT_EQ(row("Net days moved")->value, "365");

    page().edit([](ShiftInputs& inputs) { inputs.subtracting = true; });
    EXPECT_EQ(key(page().result().result), "2025-12-15");
    // The direction changes the row's label, from "Added" to "Subtracted", while the amount itself
    // stays positive.
    EXPECT_EQ(row("Subtracted")->value, "1 years");
}

TEST_F(ShiftPage, AmountsAreBoundedAndAResultNoDateFieldCouldHoldShowsADash) {
    open();
    page().edit([](ShiftInputs& inputs) { inputs.amount(Unit::years) = 5'000'000; });
    // edit() itself holds amounts within the bound, so 5,000,000 comes back as the maximum,
    // whichever way it was entered.
    EXPECT_EQ(page().inputs().amount(Unit::years), ShiftModel::maxAmount);
    // Close to the lowest 64-bit value, to show that a huge negative amount is held at the lower
    // bound without overflowing.
    page().edit([](ShiftInputs& inputs) { inputs.amount(Unit::weeks) = -9'000'000'000'000'000'000LL; });
    EXPECT_EQ(page().inputs().amount(Unit::weeks), -ShiftModel::maxAmount);

    page().clearAll();
    // Allowed as an amount, yet the year it leads to is far beyond what a date field can show. The
    // rows that depend on the result show a dash, while those that only repeat the inputs stay
    // filled.
    page().edit([](ShiftInputs& inputs) { inputs.amount(Unit::years) = 1'000'000; });
    for (const char* label : {"Result", "Day of week", "Short form", "Net days moved"}) {
        SCOPED_TRACE(label);
        ASSERT_TRUE(row(label));
        EXPECT_EQ(row(label)->value, "\u2014");
    }
    EXPECT_TRUE(row("Starting from"));
    EXPECT_EQ(row("Added")->value, "1000000 years");

    // The largest workday count still lands at once, inside the years a field can show.
    page().clearAll();
    page().edit([](ShiftInputs& inputs) { inputs.amount(Unit::workdays) = 1'000'000; });
    EXPECT_NE(row("Result")->value, "\u2014");
    // At five workdays a week, a million of them take 200,000 weeks, about 3,833 years, which ends
    // near the year 5860 and well inside these limits.
    const auto year = model->calendar().fields(page().result().result)->year;
    EXPECT_GT(year, 5000);
    EXPECT_LT(year, 9999);
    // Back past year 1 is outside too.
    page().clearAll();
    page().edit([](ShiftInputs& inputs) {
        inputs.subtracting = true;
        // About 83,333 years back, long before year 1.
        inputs.amount(Unit::months) = 1'000'000;
    });
    EXPECT_EQ(row("Result")->value, "\u2014");
}

TEST_F(ShiftPage, TheSteppersAndBoxesDriveTheAmountsAndTheCaptionsFollowThem) {
    open();
    const ShiftView::Stepper& weeks = view->stepper(Unit::weeks);
    // The tint as text on the card: darkened where the tint itself would be too light to read.
    const QColor tint = Theme::readableText(Module(Module::shift).tint().color(), false);
    // Weeks are still 0 here, and a caption has the tint only while its amount is not zero.
    EXPECT_NE(weeks.caption->palette().color(QPalette::WindowText), tint);
    EXPECT_EQ(weeks.caption->text(), QStringLiteral("WEEKS"));

    weeks.field->field()->setText(QStringLiteral("-2"));
    settle();
    EXPECT_EQ(page().inputs().amount(Unit::weeks), -2);
    EXPECT_EQ(weeks.caption->palette().color(QPalette::WindowText), tint);
    click(weeks.field->downButton());
    EXPECT_EQ(page().inputs().amount(Unit::weeks), -3);
    EXPECT_EQ(weeks.field->field()->text(), QStringLiteral("-3"));
    // Three steps up from -3 reach 0, where the caption must lose its tint again.
    for (int i = 0; i < 3; ++i) {
        click(weeks.field->upButton());
    }
    EXPECT_EQ(page().inputs().amount(Unit::weeks), 0);
    EXPECT_NE(weeks.caption->palette().color(QPalette::WindowText), tint);

    // Clearing a box leaves its amount until a number is typed.
    const ShiftView::Stepper& days = view->stepper(Unit::days);
    // An empty box is not read as 0, so the 30 days survive while the user is between two numbers.
    days.field->field()->setText(QString());
    settle();
    EXPECT_EQ(page().inputs().amount(Unit::days), 30);
    days.field->field()->setText(QStringLiteral("31"));
    settle();
    EXPECT_EQ(page().inputs().amount(Unit::days), 31);

    // Typed beyond the bound, the box is held at it.
    days.field->field()->setText(QStringLiteral("12345678"));
    settle();
    EXPECT_EQ(page().inputs().amount(Unit::days), ShiftModel::maxAmount);
    // The box's own text is rewritten to the bound, so it does not go on showing a number the
    // model refused. At the bound the up button has nowhere to go and is disabled.
    EXPECT_EQ(days.field->field()->text(), QStringLiteral("1000000"));
    EXPECT_FALSE(days.field->upButton()->isEnabled());

    // The second pill is the subtracting side, and the amount held at the bound now appears under
    // the other label.
    click(view->directionTabs()->pills()[1]);
    EXPECT_TRUE(page().inputs().subtracting);
    EXPECT_EQ(row("Subtracted")->value, "1000000 days");
}

TEST_F(ShiftPage, TheAmountsGridStartsAtTheCardsLeadingEdge) {
    open();
    // The first column of steppers lines up with Clear all below it, as every card's fields do.
    const bool rtl = view->layoutDirection() == Qt::RightToLeft;
    // Both widgets are mapped into the view's coordinates, because positions relative to different
    // parents could not be compared. In a right-to-left layout the leading edge is the right one.
    const auto leading = [&](const QWidget* widget) {
        const QRect box(widget->mapTo(view.get(), QPoint(0, 0)), widget->size());
        return rtl ? box.right() : box.left();
    };
    for (const Unit unit : {Unit::years, Unit::workdays}) {
        EXPECT_EQ(leading(view->stepper(unit).caption), leading(view->clearButton()))
            << ShiftModel::label(unit).toStdString();
    }
}

// The base is kept as a calendar day, not as an instant: the same instant would fall on 14
// December further west. The result follows the base and stays on 14 January.
TEST_F(ShiftPage, AZoneChangeKeepsTheDayTheFieldShows) {
    open();
    model->setTimeZoneIdentifier("America/Los_Angeles");
    settle();
    EXPECT_EQ(key(page().inputs().base), "2026-12-15");
    EXPECT_EQ(key(page().result().result), "2027-01-14");
}

TEST_F(ShiftPage, Pictures) {
    open();
    page().edit([](ShiftInputs& inputs) {
        // A negative and a positive amount beside the opening 30 days, so the picture shows
        // several terms together.
        inputs.amount(Unit::weeks) = -2;
        inputs.amount(Unit::workdays) = 5;
    });
    const QImage image = PageTest::shoot(view.get(), 900, QStringLiteral("shift"));
    EXPECT_FALSE(image.isNull());
}

} // namespace
