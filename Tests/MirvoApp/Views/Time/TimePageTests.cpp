/*
 * Drives the time page the way a user would and checks the rows, titles, fields and stored
 * settings that come out. The fixture opens the page on a pinned day, choose() switches tab by
 * clicking a pill, and section() hands back the section on show; tests then edit its fields or its
 * model and look rows up by label. The store outlives a single view, so a second open() within a
 * test shows what the page remembers. A section's inputs are not remembered: choosing its tab
 * again starts from the first values.
 */
#include "Support/PinnedDayPage.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/IntField.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/SwapButton.h"
#include "MirvoApp/Controls/TimeInput.h"
#include "MirvoApp/Views/Time/BetweenSection.h"
#include "MirvoApp/Views/Time/ShiftLengthSection.h"
#include "MirvoApp/Views/Time/TimeView.h"
#include "MirvoApp/Views/Time/ZoneSection.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Set during static initialisation, so the call runs before the test bodies. Nothing reads the
// value, hence maybe_unused.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::click;
using PageTest::settle;

using PageTest::pinnedNow;

// An empty result means that no row has this label, which is how the tests check that a row is
// absent.
std::optional<ResultRow> find(const std::vector<ResultRow>& rows, const std::string& label) {
    return PageTest::rowLabelled(rows, label);
}

using PageTest::labelsOf;

class TimePage : public PageTest::PinnedDayPage<TimeView> {
protected:
    // The system zone differs from the settings zone the tests expect (Asia/Dubai), so a result
    // shows which of the two was used.
    TimeView& open(std::string systemZone = "America/Sao_Paulo") {
        PageContext made = context();
        made.systemZone = std::move(systemZone);
        return PinnedDayPage::open(made);
    }

    // The enumerator's number is the index of the pill, so the pills must stand in the order of
    // TimeTab's values. Reordering one without the other would click the wrong tab.
    void choose(TimeTab tab) {
        const auto& pills = view->tabs()->pills();
        click(pills[static_cast<std::size_t>(tab)]);
    }

    // The cast gives null when another kind of section is on show, so a null check also tells
    // which tab is open. Ask again after choose() instead of keeping the old pointer.
    template <class Section> Section* section() const { return qobject_cast<Section*>(view->section()); }
};

TEST(TimeTabs, RawValuesAreExactlyTheThreeNames) {
    EXPECT_EQ(timeTabFromRaw("shift"), TimeTab::shift);
    EXPECT_EQ(timeTabFromRaw("between"), TimeTab::between);
    EXPECT_EQ(timeTabFromRaw("zones"), TimeTab::zones);
    // The match is exact: a capital, a missing letter, a leading space or an empty name gives no
    // tab, not a near one.
    for (const char* other : {"", "Zones", "zone", " shift", "calendar"}) {
        EXPECT_EQ(timeTabFromRaw(other), std::nullopt) << other;
    }
    EXPECT_EQ(rawValue(TimeTab::between), "between");
}

TEST_F(TimePage, TheTabIsRememberedAndAnUnknownSettingOpensTheShiftLength) {
    open();
    EXPECT_NE(section<ShiftLengthSection>(), nullptr);
    // Opening the page writes nothing; the setting appears only once a tab is chosen.
    EXPECT_EQ(store->setting("tab.time"), std::nullopt);
    choose(TimeTab::zones);
    EXPECT_NE(section<ZoneSection>(), nullptr);
    EXPECT_EQ(store->setting("tab.time"), std::optional<std::string>("zones"));
    EXPECT_EQ(view->tabs()->selection(), QVariant(QStringLiteral("zones")));

    // A new view over the same store, so the tab can only come from the setting saved above.
    open();
    EXPECT_EQ(view->model().tab(), TimeTab::zones);
    EXPECT_NE(section<ZoneSection>(), nullptr);

    // The capital and the trailing space make this name unknown, so the page falls back to the
    // shift tab.
    store->setSetting("tab.time", "Zones ");
    open();
    EXPECT_EQ(view->model().tab(), TimeTab::shift);
    EXPECT_NE(section<ShiftLengthSection>(), nullptr);
}

TEST_F(TimePage, ATabChosenOnAWidePageIsDrawnAsLargeAsOneThePageOpenedOn) {
    // Every widget of the section, where it stands and in what font, at a window wide enough to zoom.
    const auto drawn = [this] {
        QStringList parts;
        for (const QWidget* widget : view->section()->findChildren<QWidget*>()) {
            // Leaves out widgets hidden within the page, whose geometry need not be up to date.
            if (widget->isVisibleTo(view.get())) {
                // Measured from the section's own corner, so both runs are compared in the same
                // coordinates.
                const QRect at(widget->mapTo(view->section(), QPoint()), widget->size());
                parts.append(QStringLiteral("%1 %2,%3 %4x%5 %6")
                                 .arg(QString::fromLatin1(widget->metaObject()->className()))
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(at.width())
                                 .arg(at.height())
                                 .arg(widget->font().pixelSize()));
            }
        }
        return parts;
    };
    open();
    // The page is widened before the tab is chosen, so the zone section is built on a page that is
    // already wide.
    view->resize(1800, 900);
    settle();
    choose(TimeTab::zones);
    settle();
    const QStringList chosen = drawn();

    // The choice above was stored, so this page opens on the zones and is widened afterwards, the
    // reverse of the first order.
    open();
    view->resize(1800, 900);
    settle();
    // Without this a page opened on another tab would fail below as a difference in layout, hiding
    // the real cause.
    ASSERT_NE(section<ZoneSection>(), nullptr);
    EXPECT_EQ(drawn(), chosen);
}

TEST_F(TimePage, TheFirstShiftIsSevenAndAHalfHoursHalfAnHourShortOfTheDay) {
    open();
    const ShiftLengthModel& shift = section<ShiftLengthSection>()->model();
    const auto rows = section<ShiftLengthSection>()->results()->rows();
    EXPECT_EQ(rows, shift.rows());
    // 09:00 to 17:30 is 510 minutes; less the first break of 60 that leaves 450, or 7h 30m.
    // Against a standard day of 8 hours (480 minutes) it is 30 short.
    EXPECT_EQ(find(rows, "Duration")->value, "7h 30m 00s");
    ASSERT_TRUE(find(rows, "Short of the day"));
    EXPECT_EQ(find(rows, "Short of the day")->value, "0h 30m 00s");
    EXPECT_EQ(find(rows, "Short of the day")->tone, ResultRow::Tone::down);
    EXPECT_FALSE(find(rows, "Pay"));
    EXPECT_EQ(shift.title(), QStringLiteral("09:00:00 → 17:30:00"));
    EXPECT_EQ(section<ShiftLengthSection>()->results()->title(), shift.title());
}

// The numbers typed inline (the standard day's hours, the pay rate) look as the unpaid break's field
// beside them: the same font, centred.
TEST_F(TimePage, TheInlineNumberFieldsLookAsTheOtherNumberFields) {
    open();
    auto* shift = section<ShiftLengthSection>();
    const auto* reference = shift->findChild<QLineEdit*>(QStringLiteral("breakField"));
    ASSERT_TRUE(reference);
    for (const char* name : {"standardHours", "rate"}) {
        const auto* field = shift->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(field) << name;
        EXPECT_EQ(field->font().pixelSize(), reference->font().pixelSize()) << name;
        // alignment() also carries the vertical flags, so they are masked off before comparing.
        EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << name;
    }
}

TEST_F(TimePage, TheTogglesAndFieldsOnlyAddOrRemoveRows) {
    open();
    ShiftLengthSection* shift = section<ShiftLengthSection>();
    auto rows = [shift] { return shift->results()->rows(); };

    click(shift->rateBox());
    ASSERT_TRUE(find(rows(), "Pay"));
    // 7.5 hours at the first rate of 50 is 375.00.
    EXPECT_EQ(find(rows(), "Pay")->value, "375.00");
    EXPECT_EQ(find(rows(), "Decimal hours")->value, "7.5");
    shift->rateField()->clear();
    // QLineEdit sends textEdited only for a user's edits, not for clear() or setText(), so the
    // test sends it by hand.
    shift->rateField()->textEdited(QString());
    EXPECT_FALSE(find(rows(), "Pay"));
    shift->rateField()->setText(QStringLiteral("abc"));
    shift->rateField()->textEdited(QStringLiteral("abc"));
    EXPECT_FALSE(find(rows(), "Pay"));

    shift->standardHoursField()->setText(QStringLiteral("7"));
    shift->standardHoursField()->textEdited(QStringLiteral("7"));
    // 450 minutes worked against 7 hours (420) is 30 over, so the row turns from short to
    // overtime.
    EXPECT_EQ(find(rows(), "Overtime")->value, "0h 30m 00s");
    click(shift->standardDayBox());
    EXPECT_FALSE(find(rows(), "Overtime"));
    EXPECT_FALSE(find(rows(), "Short of the day"));

    shift->breakField()->setText(QStringLiteral("0"));
    settle();
    EXPECT_EQ(shift->model().inputs().breakMinutes, 0);
    EXPECT_FALSE(find(rows(), "Gross before break"));
    EXPECT_FALSE(find(rows(), "Break deducted"));
    shift->breakField()->setText(QStringLiteral("5000"));
    settle();
    // The break is held to the 1440 minutes of one day, whatever larger number is entered.
    EXPECT_EQ(shift->model().inputs().breakMinutes, 1440);
    // A break of 1440 minutes would outlast the eight-hour night below, and a shift shorter than
    // its break shows no rows.
    shift->breakField()->setText(QStringLiteral("30"));
    settle();

    // 22:00 to 06:00 crosses midnight; swapping twice gives the times back.
    shift->model().edit([](ShiftLengthInputs& inputs) {
        inputs.start = TimeOfDay(22, 0, 0);
        inputs.end = TimeOfDay(6, 0, 0);
    });
    EXPECT_EQ(find(rows(), "Crosses midnight")->value, "Yes");
    click(shift->swapButton()->button());
    EXPECT_EQ(shift->model().inputs().start, TimeOfDay(6, 0, 0));
    // Swapped, the shift runs from 06:00 to 22:00 within one day, so the row goes away.
    EXPECT_FALSE(find(rows(), "Crosses midnight"));
    EXPECT_EQ(shift->startInput()->time(), TimeOfDay(6, 0, 0));
    click(shift->swapButton()->button());
    EXPECT_EQ(shift->model().inputs().start, TimeOfDay(22, 0, 0));
    EXPECT_EQ(shift->model().inputs().end, TimeOfDay(6, 0, 0));

    // Another tab and back: the section starts again from its first values.
    choose(TimeTab::between);
    choose(TimeTab::shift);
    // The model is fetched anew because the earlier section was left when the tab changed.
    const ShiftLengthModel& fresh = section<ShiftLengthSection>()->model();
    EXPECT_EQ(fresh.inputs().start, TimeOfDay(9, 0, 0));
    EXPECT_EQ(fresh.inputs().end, TimeOfDay(17, 30, 0));
    EXPECT_EQ(fresh.inputs().breakMinutes, 60);
    EXPECT_FALSE(fresh.inputs().applyRate);
    EXPECT_TRUE(fresh.inputs().compareToStandardDay);
    EXPECT_EQ(section<ShiftLengthSection>()->rateField()->text(), QStringLiteral("50"));
}

// A break longer than the shift leaves nothing to count: the page says so, and shows no negative
// length and no pay; a break as long as the shift is a shift of no time, paid nothing.
TEST_F(TimePage, ABreakLongerThanTheShiftIsSaidAndGivesNoPay) {
    open();
    // The keys below are sent to no named widget, so they go to whatever has the focus; that needs
    // the page's window to be active.
    QApplication::setActiveWindow(view.get());
    ShiftLengthSection* shift = section<ShiftLengthSection>();
    ResultList* results = shift->results();
    QTest::mouseClick(shift->rateBox(), Qt::LeftButton); // pay at 50 an hour
    const auto typeBreak = [&](const QString& minutes) {
        QTest::mouseClick(shift->breakField(), Qt::LeftButton);
        // Ctrl+A selects the old number so that the typed one replaces it. The cast picks the
        // QWidget overload, since a bare nullptr would fit QWindow as well.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(nullptr, minutes);
        settle();
    };
    // Taken before the break is typed, so an automatic save of the impossible shift would show as
    // a higher count.
    const std::int64_t saved = store->historyCount();
    // 09:00 to 17:30 is 510 minutes.
    typeBreak(QStringLiteral("600"));
    EXPECT_EQ(shift->model().inputs().breakMinutes, 600);
    EXPECT_TRUE(results->rows().empty());
    EXPECT_TRUE(results->emptyLabel()->isVisible());
    EXPECT_EQ(results->emptyLabel()->text(), Loc::t("The break is longer than the shift."));
    // Moves the scheduler on by the automatic save's delay, when a pending save would be due.
    scheduler->advance(AppModel::autoSaveDelay);
    EXPECT_EQ(store->historyCount(), saved) << "nothing for the break";

    typeBreak(QStringLiteral("510"));
    // 510 minutes less 510 is exactly zero, which still counts as a result and keeps its rows.
    EXPECT_EQ(find(results->rows(), "Duration")->value, "0h 00m 00s");
    EXPECT_EQ(find(results->rows(), "Pay")->value, "0.00");
    typeBreak(QStringLiteral("30"));
    // 510 less 30 is 480 minutes, 8 hours, and at 50 an hour that pays 400.00.
    EXPECT_EQ(find(results->rows(), "Duration")->value, "8h 00m 00s");
    EXPECT_EQ(find(results->rows(), "Pay")->value, "400.00");
    EXPECT_FALSE(results->emptyLabel()->isVisible());
    // The label is hidden again, and its text must also return to the general hint, or the break
    // message would linger for the next empty result.
    EXPECT_EQ(results->emptyLabel()->text(), Loc::t("Enter values above to see results."));
}

TEST_F(TimePage, BetweenStartsWithNineHoursTodayAndSwappingReportsTheDirection) {
    open();
    choose(TimeTab::between);
    BetweenSection* between = section<BetweenSection>();
    ASSERT_NE(between, nullptr);
    const Instant today = CalendarKit::startOfDay(pinnedNow, model->calendar());
    EXPECT_EQ(between->model().inputs().startDate, today);
    EXPECT_EQ(between->model().inputs().endDate, today);
    auto rows = [between] { return between->results()->rows(); };
    // The end is 17:30, as the swap below shows, so nine hours puts the start at 08:30.
    EXPECT_EQ(find(rows(), "Duration")->value, "9h 00m 00s");
    EXPECT_EQ(between->results()->title(), QStringLiteral("Span between two date-times"));
    EXPECT_FALSE(find(rows(), "Direction"));

    between->model().edit([&](BetweenInputs& inputs) { inputs.endDate = day(2026, 12, 17); });
    // Moving only the end date two days on adds two whole days to the nine hours.
    EXPECT_EQ(find(rows(), "Duration")->value, "2d 9h 00m 00s");
    click(between->swapButton()->button());
    EXPECT_EQ(between->model().inputs().startTime, TimeOfDay(17, 30, 0));
    EXPECT_EQ(between->model().inputs().startDate, day(2026, 12, 17));
    ASSERT_TRUE(find(rows(), "Direction"));
    // The length stays positive when the end comes before the start; only the Direction row tells
    // the order.
    EXPECT_EQ(find(rows(), "Duration")->value, "2d 9h 00m 00s");
    click(between->swapButton()->button());
    EXPECT_FALSE(find(rows(), "Direction"));
}

TEST_F(TimePage, TheZonesStartFromTheSettingsZoneAndTodayAtNine) {
    open();
    choose(TimeTab::zones);
    ZoneSection* zones = section<ZoneSection>();
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(zones->model().inputs().sourceZone, "Asia/Dubai");
    EXPECT_EQ(zones->model().inputs().targetZone, "Europe/London");
    EXPECT_EQ(zones->model().inputs().time, TimeOfDay(9, 0, 0));
    EXPECT_EQ(zones->model().inputs().date, CalendarKit::startOfDay(pinnedNow, model->calendar()));
    EXPECT_EQ(zones->results()->title(), QStringLiteral("Asia/Dubai → Europe/London"));
    EXPECT_EQ(zones->sourcePicker()->currentText(), QStringLiteral("Asia/Dubai"));
    EXPECT_EQ(zones->targetPicker()->currentText(), QStringLiteral("Europe/London"));
    const auto rows = zones->results()->rows();
    EXPECT_EQ(labelsOf(rows), (std::vector<std::string>{"In Europe/London", "In Asia/Dubai", "Difference"}));
    // In December Dubai is at UTC+4 and London at UTC+0, so the target is four hours behind. The
    // sign is the true minus, U+2212, not a hyphen.
    EXPECT_EQ(find(rows, "Difference")->value, "\u221204:00");

    click(zones->swapButton()->button());
    EXPECT_EQ(zones->results()->title(), QStringLiteral("Europe/London → Asia/Dubai"));
    EXPECT_EQ(zones->sourcePicker()->currentText(), QStringLiteral("Europe/London"));

    model->setTimeZoneIdentifier("Europe/London");
    // Leaving the tab and returning builds the section again, which is when it takes up the new
    // settings zone.
    choose(TimeTab::shift);
    choose(TimeTab::zones);
    EXPECT_EQ(section<ZoneSection>()->model().inputs().sourceZone, "Europe/London");
    // With London already the source, the target becomes UTC, so the two zones differ.
    EXPECT_EQ(section<ZoneSection>()->model().inputs().targetZone, "UTC");
}

TEST_F(TimePage, TheMomentIsTheDayTheFieldShowsAtTheTimeInTheSourceZone) {
    open();
    choose(TimeTab::zones);
    ZoneSection* zones = section<ZoneSection>();
    // Setting the index from code would not send activated, which QComboBox keeps for a user's
    // choice, so the signal is sent by hand.
    zones->sourcePicker()->activated(zones->sourcePicker()->findText(QStringLiteral("America/New_York")));
    settle();
    zones->model().edit([&](ZoneInputs& inputs) { inputs.date = day(2027, 3, 15); });
    EXPECT_EQ(zones->model().inputs().sourceZone, "America/New_York");
    const Calendar newYork = CalendarKit::calendar(*TimeZone::named("America/New_York"));
    // Midnight of 15 March in Dubai is still 14 March in New York. The day is therefore the one
    // the field shows, placed at 09:00 in the source zone, not that midnight read in New York.
    EXPECT_EQ(zones->model().instant(), *newYork.date(2027, 3, 15, 9));
    EXPECT_EQ(find(zones->results()->rows(), "In America/New_York")->value,
              CalendarKit::fullDateTime(*newYork.date(2027, 3, 15, 9), newYork));

    // Tokyo at 05:00 is still the day before in Los Angeles.
    zones->model().edit([](ZoneInputs& inputs) {
        inputs.sourceZone = "Asia/Tokyo";
        inputs.targetZone = "America/Los_Angeles";
        inputs.time = TimeOfDay(5, 0, 0);
    });
    const auto rows = zones->results()->rows();
    ASSERT_TRUE(find(rows, "Calendar day"));
    // 05:00 on 15 March in Tokyo is 20:00 UTC on the 14th, which is 13:00 on the 14th in Los
    // Angeles.
    EXPECT_EQ(find(rows, "Calendar day")->value, "Previous day");

    // An identifier no system knows stands for the system's zone; the title keeps it as chosen.
    zones->model().edit([](ZoneInputs& inputs) { inputs.sourceZone = "Mars/Olympus_Mons"; });
    // The picker has no entry for the name, so nothing is selected.
    EXPECT_EQ(zones->sourcePicker()->currentIndex(), -1);
    EXPECT_EQ(zones->results()->title(), QStringLiteral("Mars/Olympus_Mons → America/Los_Angeles"));
    // America/Sao_Paulo is the system zone that open() passes by default.
    EXPECT_TRUE(find(zones->results()->rows(), "In America/Sao_Paulo"));
}

TEST_F(TimePage, TheCommonZonesPutAnUnlistedSystemZoneFirst) {
    const QStringList listed = ZoneModel::commonZones("Asia/Tokyo");
    ASSERT_EQ(listed.size(), 15);
    EXPECT_EQ(listed.front(), QStringLiteral("Asia/Dubai"));
    EXPECT_EQ(listed.back(), QStringLiteral("UTC"));
    const QStringList unlisted = ZoneModel::commonZones("America/Sao_Paulo");
    ASSERT_EQ(unlisted.size(), 16);
    EXPECT_EQ(unlisted.front(), QStringLiteral("America/Sao_Paulo"));
    // The extra zone is only put in front; the fifteen others keep their order.
    EXPECT_EQ(unlisted.mid(1), listed);

    // This system zone is already listed, so the picker must show the fifteen names with no
    // duplicate in front.
    open("Asia/Tokyo");
    choose(TimeTab::zones);
    QComboBox* picker = section<ZoneSection>()->targetPicker();
    QStringList shown;
    for (int i = 0; i < picker->count(); ++i) {
        shown.append(picker->itemText(i));
    }
    EXPECT_EQ(shown, listed);
}

TEST_F(TimePage, Pictures) {
    open();
    // Turns the pay on so that the picture includes its row.
    section<ShiftLengthSection>()->model().edit([](ShiftLengthInputs& inputs) { inputs.applyRate = true; });
    // Checks only that a picture was made, not how it looks.
    EXPECT_FALSE(PageTest::shoot(view.get(), 900, QStringLiteral("time-shift")).isNull());
    choose(TimeTab::between);
    EXPECT_FALSE(PageTest::shoot(view.get(), 900, QStringLiteral("time-between")).isNull());
    choose(TimeTab::zones);
    EXPECT_FALSE(PageTest::shoot(view.get(), 900, QStringLiteral("time-zones")).isNull());
}

} // namespace
