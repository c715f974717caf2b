// The percentage page on the offscreen platform: fields, pills, presets and buttons reach the model,
// and the model's rows reach the result list; every tab in pictures, and in Arabic without a text the
// translation table lacks.

#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/StepperField.h"
#include "MirvoApp/Controls/SwapButton.h"
#include "MirvoApp/Views/Percent/PercentParts.h"
#include "MirvoApp/Views/Percent/PercentSectionView.h"
#include "MirvoApp/Views/Percent/PercentView.h"
#include "MirvoCore/Store/Store.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

// The variable exists for its initializer, which makes the call during static initialization,
// ahead of the tests. Nothing reads the value, hence the attribute.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::click;
using PageTest::settle;

/// Types `text` into the focused-or-not box key by key, as the keyboard would.
void type(QLineEdit* box, const QString& text) {
    // The events go straight to the box, so it needs no focus. The key code is 0 because QLineEdit
    // inserts the text an event carries, and sendEvent delivers before it returns, which lets the
    // events live on the stack.
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(box, &release);
    }
}

class PercentPage : public PageTest::PageFixture {
protected:
    // Owned by the test and not by the base fixture, so a test can close the page halfway and open
    // another.
    std::unique_ptr<PercentView> view;

    // The new view is built before the assignment drops an old one. A test that wants the first
    // page closed beforehand has to reset `view` itself.
    PercentView& open() {
        view = std::make_unique<PercentView>(context());
        view->resize(1000, 900);
        // isVisible() is true only when the ancestors are shown too, so the visibility checks in
        // these tests depend on this call.
        view->show();
        settle();
        return *view;
    }

    // Asks the view afresh each time, because another tab brings another section; the object name
    // changes with it.
    PercentSectionView* section() const { return view->section(); }

    /// The number field whose English label is `label`, in the section on show.
    NumberField* field(const char* label) const {
        // Captions are drawn translated and in capitals, so the English label goes through the
        // same two steps before comparing. That lets one test run in both languages. Some labels
        // hold a dash outside ASCII, hence fromUtf8.
        const QString caption = Loc::t(QString::fromUtf8(label)).toUpper();
        for (NumberField* found : section()->findChildren<NumberField*>()) {
            if (found->caption()->text() == caption) {
                return found;
            }
        }
        // Records which label was missing before the null pointer reaches the caller.
        ADD_FAILURE() << "no field " << label;
        return nullptr;
    }

    // Finds the pill by its raw value, which does not depend on the language, and clicks it, so
    // the way from the strip to the model is tested as well.
    void chooseTab(const char* raw) {
        for (Pill* pill : view->tabs()->pills()) {
            if (pill->option().value.toString() == QString::fromLatin1(raw)) {
                click(pill);
                return;
            }
        }
        ADD_FAILURE() << "no pill " << raw;
    }

    // Reads the rows from the result list widget and not from the model, so a row that was
    // computed but not passed on counts as missing.
    std::vector<std::string> shownLines() const {
        std::vector<std::string> lines;
        for (const ResultRow& row : section()->results()->rows()) {
            lines.push_back(row.plainText());
        }
        return lines;
    }

    bool shows(const std::string& line) const {
        const auto lines = shownLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    void TearDown() override {
        // The view was built on the fixture's context, so it has to go before the base class takes
        // its parts down.
        view.reset();
        PageFixture::TearDown();
    }
};

TEST_F(PercentPage, TypingInAFieldChangesTheRowsOnTheNextTurnOfTheEventLoop) {
    PercentView& page = open();
    ASSERT_TRUE(shows("Mean of A and B: 62.5"));
    QLineEdit* a = field("Value A \u2014 the starting point")->box();
    // With the old text selected the first key replaces it. Otherwise the characters would be
    // added to the 50 already there.
    a->selectAll();
    type(a, QStringLiteral("1,000"));
    // The rows follow on a later turn of the event loop, so without this the list could still show
    // 62.5. Afterwards the mean is (1000 + 75) / 2 = 537.5.
    settle();
    EXPECT_TRUE(shows("Mean of A and B: 537.5"));
    EXPECT_EQ(page.section()->results()->title(), QStringLiteral("1,000 compared with 75"));

    // The automatic save keeps the title as typed.
    scheduler->advance(2);
    const auto saved = store->history(std::string_view("percent"), "", 10);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.front().title, "1,000 compared with 75");

    a->clear();
    settle();
    EXPECT_TRUE(section()->results()->rows().empty());
    EXPECT_TRUE(section()->results()->emptyLabel()->isVisible());
    EXPECT_EQ(section()->results()->emptyLabel()->text(), Loc::t("Type two numbers to compare them."));
}

TEST_F(PercentPage, ChoosingATabStoresItShowsItsDefaultsAndTheNextPageOpensOnIt) {
    PercentView& page = open();
    EXPECT_EQ(page.model().tab(), PercentTab::compare);
    EXPECT_EQ(page.tabs()->selection().toString(), QStringLiteral("compare"));
    ASSERT_EQ(page.tabs()->pills().size(), 9U);

    chooseTab("discount");
    // An edit away from the default of 250, so that coming back to this tab later can show it was
    // dropped.
    field("List price")->box()->setText(QStringLiteral("999"));
    settle();
    chooseTab("tip");
    EXPECT_EQ(store->setting("tab.percent"), "tip");
    EXPECT_EQ(page.section()->objectName(), QStringLiteral("section-tip"));
    EXPECT_TRUE(shows("Each of 4 pays: 132.00"));
    chooseTab("discount");
    EXPECT_EQ(field("List price")->text(), QStringLiteral("250"));

    // Closes the first page before the next is opened, so discount, the last tab chosen, can only
    // come back through the store.
    view.reset();
    PercentView& again = open();
    EXPECT_EQ(again.model().tab(), PercentTab::discount);
    EXPECT_EQ(again.tabs()->selection().toString(), QStringLiteral("discount"));
    EXPECT_EQ(again.section()->objectName(), QStringLiteral("section-discount"));
}

TEST_F(PercentPage, SwapAndPresetButtonsRewriteTheFields) {
    open();
    click(section()->findChild<SwapButton*>()->button());
    EXPECT_EQ(field("Value A \u2014 the starting point")->text(), QStringLiteral("75"));
    EXPECT_EQ(section()->results()->title(), QStringLiteral("75 compared with 50"));

    chooseTab("discount");
    // Stays usable through the edits below, because typing and presets change the text of this
    // field and leave the section in place.
    NumberField* discount = field("Discount");
    discount->box()->setText(QStringLiteral("20, 10"));
    settle();
    EXPECT_FALSE(discount->showsError());
    EXPECT_TRUE(shows("You pay: 180.00"));
    // From here on there is no settle(): the error line has to follow the text at once, even
    // though the rows wait for the event loop. The plus sign counts as a separator and must not
    // raise it.
    discount->box()->setText(QStringLiteral("20+10"));
    EXPECT_FALSE(discount->errorLine()->isVisible());
    discount->box()->setText(QStringLiteral("20, abc"));
    EXPECT_TRUE(discount->errorLine()->isVisible());
    // The preset replaces the faulty list, and the price becomes 250 × 0.75 = 187.50.
    click(section()->findChild<QPushButton*>(QStringLiteral("preset-25")));
    EXPECT_EQ(discount->text(), QStringLiteral("25"));
    EXPECT_TRUE(shows("You pay: 187.50"));

    chooseTab("tip");
    click(section()->findChild<QPushButton*>(QStringLiteral("preset-15")));
    EXPECT_EQ(field("Tip")->text(), QStringLiteral("15"));
    EXPECT_EQ(field("Bill amount")->text(), QStringLiteral("480"));
}

TEST_F(PercentPage, SolveFadesTheFieldSolvedForAndIgnoresItsText) {
    open();
    chooseTab("solve");
    // Both pointers are held across the change of target, since the fields are only enabled or
    // disabled and not rebuilt.
    NumberField* percent = field("Percent (P)");
    NumberField* result = field("Result (R)");
    EXPECT_FALSE(result->isEnabled());
    EXPECT_TRUE(percent->isEnabled());
    auto* targets = section()->findChild<PillTabs*>(QStringLiteral("solveTargets"));
    click(targets->pills()[1]); // R is what % of V?
    EXPECT_FALSE(percent->isEnabled());
    EXPECT_TRUE(result->isEnabled());
    EXPECT_EQ(percent->text(), QStringLiteral("15")); // kept, unread
    // Setting text from code works on a disabled field too. The answer still comes from 30 / 200,
    // which shows that the faded field is not read.
    percent->box()->setText(QStringLiteral("abc"));
    settle();
    EXPECT_TRUE(shows("30 is this much of 200: 15%"));
}

TEST_F(PercentPage, TheChainCardShowsItsLinesOnlyWhileAStepAndTheValueRead) {
    open();
    chooseTab("change");
    auto* lines = section()->findChild<QWidget*>(QStringLiteral("chainLines"));
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(lines->isVisible());
    // The chain has a field type of its own, so field(), which looks for NumberField captions, is
    // not used for it.
    auto* chain = section()->findChild<NumberFieldFree*>()->box();
    chain->setText(QStringLiteral("10, -10"));
    settle();
    EXPECT_TRUE(lines->isVisible());
    // Counts what is really on the card. The first line is the final value, 1200 × 1.1 × 0.9 =
    // 1188.
    const auto shown = lines->findChildren<ChainLine*>();
    ASSERT_EQ(shown.size(), 5); // final value, cumulative change, the plain sum, two steps
    EXPECT_EQ(shown.front()->valueText()->text(), Loc::t("1,188"));
    // Neither copied nor saved: the result list holds only the change rows.
    EXPECT_FALSE(shows("Final value: 1,188"));
    // The steps still read here but the value does not, and that alone hides the lines.
    field("Value")->box()->setText(QStringLiteral("x"));
    settle();
    EXPECT_FALSE(lines->isVisible());
    // Now the other half: the value is good again, but separators alone make no step. The chain is
    // emptied before the value returns, so the two conditions are tested apart.
    chain->setText(QStringLiteral(" ; , "));
    field("Value")->box()->setText(QStringLiteral("1200"));
    settle();
    EXPECT_FALSE(lines->isVisible());
}

TEST_F(PercentPage, TheTipStepperStopsAtOneAndTwoHundred) {
    open();
    chooseTab("tip");
    auto* people = section()->findChild<StepperField*>(QStringLiteral("people"));
    // Starts at the lower limit, where the down button must be off. One step up then splits 528
    // between two, 264 each.
    people->field()->setText(QStringLiteral("1"));
    settle();
    EXPECT_EQ(view->model().inputs().tip.people, 1);
    EXPECT_FALSE(people->downButton()->isEnabled());
    click(people->upButton());
    EXPECT_EQ(people->value(), 2);
    EXPECT_TRUE(shows("Each of 2 pays: 264.00"));
    // Typing can go past the limit although the button cannot. The model holds the count at 200
    // and the up button goes off.
    people->field()->setText(QStringLiteral("500"));
    settle();
    EXPECT_EQ(view->model().inputs().tip.people, 200);
    EXPECT_FALSE(people->upButton()->isEnabled());

    // Picks the third radio button by position, so the test depends on the order in which the
    // section creates them.
    auto* roundTotal = section()->findChildren<QRadioButton*>().at(2);
    click(roundTotal);
    EXPECT_EQ(view->model().inputs().tip.rounding, PercentMath::SplitRounding::roundTotalUp);
}

TEST_F(PercentPage, TheModeStripsChangeLabelsAndFieldsButKeepTheTexts) {
    open();
    chooseTab("tax");
    auto* directions = section()->findChild<PillTabs*>(QStringLiteral("taxDirections"));
    click(directions->pills()[1]);
    EXPECT_NE(field("Total including tax"), nullptr);
    EXPECT_EQ(field("Total including tax")->text(), QStringLiteral("1000"));

    chooseTab("margin");
    auto* modes = section()->findChild<PillTabs*>(QStringLiteral("marginModes"));
    // Taken while the field is still on show, so that it can be asked about its visibility once
    // the target margin mode hides it.
    NumberField* price = field("Selling price");
    click(modes->pills()[1]);
    EXPECT_FALSE(price->isVisible());
    EXPECT_TRUE(shows("Price to hit a 35% margin: 123.08"));
    click(modes->pills()[2]);
    // The 35 belongs to both target modes. It carries over from margin to markup, but now gives 80
    // × 1.35 = 108.00 instead of 123.08.
    EXPECT_EQ(field("Target markup")->text(), QStringLiteral("35"));
    EXPECT_TRUE(shows("Price at a 35% markup: 108.00"));

    chooseTab("tolerance");
    EXPECT_TRUE(shows("Against \u00B12% tolerance: PASS"));
    click(section()->findChild<QCheckBox*>(QStringLiteral("useTolerance")));
    EXPECT_FALSE(view->model().inputs().tolerance.useTolerance);
    for (const ResultRow& row : section()->results()->rows()) {
        // rfind with position 0 tests for a prefix, so this catches the check row whatever
        // tolerance its label names.
        EXPECT_NE(row.label.rfind("Against", 0), 0U) << row.label;
    }
}

TEST_F(PercentPage, EveryTabIsTranslated) {
    PercentView& page = open();
    for (const auto& option : PercentTabs::options()) {
        page.model().setTab(option.value);
        settle();
        // The modes of the sections that have them, so their labels are drawn too.
        for (auto* strip : page.section()->findChildren<PillTabs*>()) {
            // Ends on the last pill of the strip, having passed through each mode, so labels that
            // only one mode shows are put up as well.
            for (Pill* pill : strip->pills()) {
                click(pill);
            }
        }
        // Renders the page into a pixmap that is thrown away. The drawing is what counts, since it
        // makes the widgets paint their texts.
        page.grab();
    }
    // The English run still walks through the tabs and modes above and stops only before the check
    // of the table.
    if (!Loc::arabic()) {
        GTEST_SKIP() << "the table is checked in the Arabic run";
    }
    EXPECT_EQ(AppTest::takeMisses(), QStringList());
}

TEST_F(PercentPage, Pictures) {
    PercentView& page = open();
    for (const auto& option : PercentTabs::options()) {
        // The tab has to be set before the chain is typed: choosing another tab starts its section
        // at the defaults, which would clear the chain card before its picture is taken.
        page.model().setTab(option.value);
        // The chain card with its lines, as the placeholder suggests.
        page.model().edit([](PercentInputs& s) { s.change.chainText = "10, -5, 3"; });
        settle();
        // The raw value goes into the picture's name, so each tab gets a file of its own and the
        // name is the same in both languages.
        const QImage image = PageTest::shoot(
            &page, 1000, QStringLiteral("percent-%1").arg(toQString(PercentTabs::rawValue(option.value))));
        EXPECT_FALSE(image.isNull());
    }
}

} // namespace
