/*
 * Checks the converter page from the outside, mainly its units tab: a test acts on the amount box,
 * the pills, the unit pickers or the swap button, lets events run, and reads rows, notes and cards
 * back from the widgets. What should outlast a page goes through the fixture's store, filled
 * before opening or read after a click, and history entries appear as the clock is advanced by
 * hand. Reopening within one test shows what is remembered and what starts afresh.
 */
#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/CopyChip.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/SwapButton.h"
#include "MirvoApp/Views/Converter/ConverterView.h"
#include "MirvoApp/Views/Converter/UnitsSection.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs during static initialisation, so it precedes the tests.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::click;
using PageTest::settle;

// A value without a pill fails the test and gives null; an ASSERT cannot be used in a function
// that returns a pointer.
Pill* pill(PillTabs* tabs, const QString& value) {
    for (Pill* candidate : tabs->pills()) {
        if (candidate->option().value.toString() == value) {
            return candidate;
        }
    }
    ADD_FAILURE() << "no pill " << value.toStdString();
    return nullptr;
}

class ConverterPage : public PageTest::PageFixture {
protected:
    std::unique_ptr<ConverterView> view;

    // Call this after storing the settings to be restored. On reopening, reset the view first:
    // plain assignment would keep the old page alive until the new one is built.
    ConverterView& open(int width = 900) {
        view = std::make_unique<ConverterView>(context());
        view->resize(width, 800);
        view->show();
        settle();
        return *view;
    }

    // Needs the units tab on show; its section is null under the other tab.
    UnitsSection& units() {
        UnitsSection* section = view->unitsSection();
        EXPECT_NE(section, nullptr);
        return *section;
    }

    std::vector<HistoryEntry> history() { return store->history(std::nullopt, "", 100); }

    void TearDown() override {
        // Destroyed ahead of the fixture's own teardown, since the page was built on its context.
        view.reset();
        PageFixture::TearDown();
    }
};

} // namespace

TEST_F(ConverterPage, ATypedValueReachesTheRowsAndTheTitleKeepsItAsTyped) {
    open();
    UnitsSection& tab = units();
    EXPECT_EQ(tab.fromPicker()->currentData().toString(), QStringLiteral("mi"));
    EXPECT_EQ(tab.toPicker()->currentData().toString(), QStringLiteral("km"));
    EXPECT_EQ(tab.results()->rows().size(), 3u);

    // 1000 × 1.609344 = 1609.344. The row groups the digits, while the title repeats the typed
    // text.
    tab.amountField()->box()->setText(QStringLiteral("1000"));
    settle();
    ASSERT_FALSE(tab.results()->rows().empty());
    EXPECT_EQ(tab.results()->rows()[0].value, "1,609.344 km");
    EXPECT_EQ(tab.results()->title(), QStringLiteral("1000 mi \u2192 km"));

    tab.amountField()->box()->setText(QStringLiteral("x"));
    settle();
    EXPECT_TRUE(tab.results()->rows().empty());
    EXPECT_TRUE(tab.amountField()->showsError());
    EXPECT_TRUE(tab.results()->emptyLabel()->isVisible());
    EXPECT_EQ(tab.results()->emptyLabel()->text(), Loc::t("Type a value to convert it."));
}

TEST_F(ConverterPage, AChosenKindIsRememberedAndBringsItsPairCardNoteAndChips) {
    open();
    UnitsSection& tab = units();
    EXPECT_FALSE(tab.temperatureNote()->isVisible());
    ASSERT_NE(tab.referenceCard(), nullptr);
    EXPECT_EQ(tab.referenceCard()->findChildren<CopyChip*>().size(), 5);

    click(pill(tab.kinds(), QStringLiteral("temperature")));
    EXPECT_EQ(store->setting("converter.kind"), std::optional<std::string>("temperature"));
    EXPECT_EQ(tab.unitsCard()->shownTitle(), Loc::t("Temperature").toUpper());
    EXPECT_EQ(tab.fromPicker()->currentData().toString(), QStringLiteral("celsius"));
    EXPECT_EQ(tab.toPicker()->currentData().toString(), QStringLiteral("fahrenheit"));
    EXPECT_EQ(tab.fromPicker()->count(), tab.toPicker()->count());
    EXPECT_TRUE(tab.temperatureNote()->isVisible());
    if (Loc::arabic()) {
        // Each reading is set apart so that it keeps its left-to-right order inside the Arabic sentence.
        EXPECT_EQ(tab.temperatureNote()->textLabel()->text().count(QChar(0x2066)), 4);
    }
    ASSERT_NE(tab.referenceCard(), nullptr);
    const auto chips = tab.referenceCard()->findChildren<CopyChip*>();
    ASSERT_EQ(chips.size(), 5);
    // 100 × 9 / 5 + 32 = 212.
    EXPECT_EQ(chips.back()->chipText(), QStringLiteral("100 \u00B0C = 212 \u00B0F"));

    // A unit picked from the list, then swapped with the other.
    const int kelvin = tab.toPicker()->findData(QStringLiteral("kelvin"));
    ASSERT_GE(kelvin, 0);
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the test sends
    // the signal itself.
    tab.toPicker()->setCurrentIndex(kelvin);
    emit tab.toPicker()->activated(kelvin);
    settle();
    EXPECT_EQ(tab.model().toID(), "kelvin");
    tab.swapButton()->button()->click();
    settle();
    EXPECT_EQ(tab.fromPicker()->currentData().toString(), QStringLiteral("kelvin"));
    EXPECT_EQ(tab.toPicker()->currentData().toString(), QStringLiteral("celsius"));

    // A new page opens on the remembered kind with its default pair.
    view.reset();
    settle();
    open();
    EXPECT_EQ(units().model().kind(), UnitKind::temperature);
    // The kind is kept, the picked units are not: kelvin stood here when the page closed.
    EXPECT_EQ(units().fromPicker()->currentData().toString(), QStringLiteral("celsius"));
}

TEST_F(ConverterPage, OnlyTheRestoredConversionIsSavedToHistory) {
    store->setSetting("converter.kind", "mass");
    open();
    clock->advance(2);
    auto saved = history();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].module, "converter");
    EXPECT_EQ(saved[0].title, "1 kg \u2192 lb");

    // Typing on: one entry once the value stays put.
    units().amountField()->box()->setText(QStringLiteral("2"));
    // The 2 stands for half a second, too briefly to be saved. The 25 gets a full 1.5 seconds
    // after the last edit, so the history gains one entry, placed first.
    clock->advance(0.5);
    units().amountField()->box()->setText(QStringLiteral("25"));
    clock->advance(1.5);
    saved = history();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].title, "25 kg \u2192 lb");
}

TEST_F(ConverterPage, TheChosenTabIsRemembered) {
    open();
    EXPECT_EQ(view->modes()->selection().toString(), QStringLiteral("units"));
    click(pill(view->modes(), QStringLiteral("currency")));
    EXPECT_EQ(store->setting("tab.converter"), std::optional<std::string>("currency"));
    // The section goes with its tab, so a reference taken from units() earlier is not to be used
    // after this click.
    EXPECT_EQ(view->unitsSection(), nullptr);
    click(pill(view->modes(), QStringLiteral("units")));
    EXPECT_EQ(store->setting("tab.converter"), std::optional<std::string>("units"));
    ASSERT_NE(view->unitsSection(), nullptr);
    EXPECT_EQ(view->unitsSection()->model().amountText(), QStringLiteral("1")); // a fresh tab

    // Matching is case-sensitive, and an unknown name opens the units tab.
    store->setSetting("tab.converter", "Currency"); // not a tab's name
    view.reset();
    settle();
    open();
    EXPECT_NE(view->unitsSection(), nullptr);
}

TEST_F(ConverterPage, Pictures) {
    // Temperature is restored so that the picture includes the note, which the default kind hides.
    store->setSetting("converter.kind", "temperature");
    open();
    PageTest::shoot(view.get(), 900, QStringLiteral("converter-units"));
}
