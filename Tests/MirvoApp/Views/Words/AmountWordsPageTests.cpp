/*
 * Tests the amount-in-words feature at two levels: first the model alone, then the page with its
 * real widgets. Expected English phrases mostly come from the core AmountWords functions, so these
 * tests check that the right amount, entry and cheque flag reach the core, while one test spells
 * out the wording in full. Table entries other than the first are looked up by kind, so the tests
 * do not depend on their positions. Page tests open the view through the fixture, which owns it,
 * and let queued events run before they read labels or visibility.
 */
#include "Support/DrawnText.h"
#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Shell/PageSwitch.h"
#include "MirvoApp/Views/Words/AmountWordsView.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Numbers/Words/AmountWords.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

#include <memory>
#include <set>
#include <string>

namespace {

// Called for its effect during static initialisation, before the tests run; the value itself is
// not read.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::click;
using PageTest::settle;
using Kind = AmountWords::Money::Kind;

std::size_t firstOf(Kind kind) {
    const auto& table = AmountWords::currencies();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].kind == kind) {
            return i;
        }
    }
    // A function that returns a value cannot use a fatal assertion, so a missing kind is recorded
    // as a failure and the caller carries on with index 0.
    ADD_FAILURE() << "no entry of that kind";
    return 0;
}

// The amount must parse and be within the range that has words, because both optionals are
// dereferenced directly.
QString english(const char* amount, std::size_t index, bool cheque) {
    return QString::fromStdString(
        *AmountWords::english(*Num::parse(amount), AmountWords::currencies()[index], cheque));
}

// ---- The model ----

TEST(AmountWordsModel, StartsOnTheFirstEntryACurrencyWithChequeStyleOffered) {
    AmountWordsModel model;
    EXPECT_EQ(model.inputs().amountText, QStringLiteral("1250.50"));
    // Later tests rely on index 0 being a currency: they pass 0 with cheque style on and expect
    // the cheque wording.
    EXPECT_EQ(model.inputs().moneyIndex, 0U);
    EXPECT_EQ(model.money().kind, Kind::currency);
    EXPECT_FALSE(model.inputs().cheque);
    EXPECT_TRUE(model.offersCheque());
    const auto words = model.words();
    ASSERT_TRUE(words);
    EXPECT_EQ(words->english, english("1250.50", 0, false));
    EXPECT_TRUE(model.message().isEmpty());
}

TEST(AmountWordsModel, AmountsWithoutWordsSayWhy) {
    const QString enter = QStringLiteral("Enter an amount.");
    const QString range = QStringLiteral("Up to 999,999,999,999.99, and not below zero.");
    // An empty message marks an amount that must have words. The edges matter most:
    // 999999999999.991 is only a thousandth over the limit and must be refused rather than rounded
    // down to the accepted 999,999,999,999.99, and -0.01 must count as below zero although its
    // whole part is 0.
    const struct {
        const char* typed;
        QString message;
    } cases[] = {
        {"", enter},
        {"   ", enter},
        {"abc", enter},
        {"-1", range},
        {"-0.01", range},
        {"1000000000000", range},
        {"999999999999.991", range},
        {"999,999,999,999.99", {}},
        {"0", {}},
    };
    // One model serves all the rows in turn, so the two valid amounts at the end also show that
    // seven refused ones leave no message behind.
    AmountWordsModel model;
    for (const auto& c : cases) {
        model.edit([&](AmountWordsInputs& inputs) { inputs.amountText = QString::fromUtf8(c.typed); });
        EXPECT_EQ(model.message(), c.message) << c.typed;
        EXPECT_EQ(model.words().has_value(), c.message.isEmpty()) << c.typed;
    }
}

TEST(AmountWordsModel, TheLargestAmountIsWrittenOutInBothLanguages) {
    AmountWordsModel model;
    model.edit([](AmountWordsInputs& inputs) {
        // The plain number kind adds no currency name, so the phrase holds the number alone and
        // the fraction is read out as "point nine nine".
        inputs.moneyIndex = firstOf(Kind::number);
        inputs.amountText = QStringLiteral("999,999,999,999.99");
    });
    const auto words = model.words();
    ASSERT_TRUE(words);
    EXPECT_EQ(words->english,
              QStringLiteral("Nine hundred ninety-nine billion nine hundred ninety-nine million nine "
                             "hundred ninety-nine thousand nine hundred ninety-nine point nine nine"));
    EXPECT_EQ(words->arabic,
              QStringLiteral("تسعمئة وتسعة وتسعون مليارًا وتسعمئة وتسعة وتسعون مليونًا وتسعمئة وتسعة وتسعون "
                             "ألفًا وتسعمئة وتسعة وتسعون فاصلة تسعة وتسعون"));
}

TEST(AmountWordsModel, ChequeStyleCountsOnlyForACurrencyAndIsRemembered) {
    AmountWordsModel model;
    model.edit([](AmountWordsInputs& inputs) { inputs.cheque = true; });
    auto words = model.words();
    ASSERT_TRUE(words);
    EXPECT_EQ(words->english, english("1250.50", 0, true));
    EXPECT_TRUE(words->english.endsWith(QStringLiteral(" only")));
    EXPECT_TRUE(words->arabic.startsWith(QStringLiteral("فقط ")));

    // The cheque flag stays true in the inputs for these kinds, yet the expected phrase is built
    // with false: the kind decides whether the flag has an effect, and choosing another kind does
    // not clear it.
    for (Kind kind : {Kind::percent, Kind::measure, Kind::number}) {
        model.edit([&](AmountWordsInputs& inputs) { inputs.moneyIndex = firstOf(kind); });
        EXPECT_FALSE(model.offersCheque());
        EXPECT_TRUE(model.inputs().cheque);
        words = model.words();
        ASSERT_TRUE(words);
        EXPECT_EQ(words->english, english("1250.50", firstOf(kind), false));
        EXPECT_FALSE(words->arabic.startsWith(QStringLiteral("فقط ")));
    }
    // Going back to a currency brings the cheque wording back without the flag being set again.
    model.edit([](AmountWordsInputs& inputs) { inputs.moneyIndex = 0; });
    EXPECT_EQ(model.words()->english, english("1250.50", 0, true));
}

TEST(AmountWordsModel, TheDemoShowsDinarsAndLeavesChequeStyleAlone) {
    AmountWordsModel model;
    // Both inputs are moved off their starting values first, so the checks can tell what the demo
    // replaces (the amount "7") from what it keeps (the cheque flag).
    model.edit([](AmountWordsInputs& inputs) {
        inputs.cheque = true;
        inputs.amountText = QStringLiteral("7");
    });
    model.showDemo();
    EXPECT_EQ(model.inputs().amountText, QStringLiteral("1250.750"));
    EXPECT_EQ(model.money().code, "KWD");
    EXPECT_TRUE(model.inputs().cheque);
}

TEST(AmountWordsModel, ThePickerListsEveryEntryOnceUnderItsGroup) {
    const auto sections = AmountWordsModel::sections();
    ASSERT_FALSE(sections.empty());
    EXPECT_TRUE(sections.front().heading.isEmpty());
    const auto& groups = AmountWords::groups();
    // This index only moves forward across the sections. A group without a section is passed over,
    // while a heading that is unknown or out of order runs the index to the end and fails the
    // assertion below.
    std::size_t group = 0;
    std::set<std::size_t> seen;
    for (const auto& section : sections) {
        // Headings follow the groups' order.
        while (group < groups.size() && QString::fromStdString(groups[group]) != section.heading) {
            ++group;
        }
        ASSERT_LT(group, groups.size()) << section.heading.toStdString();
        std::size_t previous = 0;
        for (std::size_t index : section.entries) {
            EXPECT_EQ(AmountWords::currencies()[index].group, groups[group]);
            // insert() reports false for an index already listed. With the size comparison after
            // the loop, this proves that each table entry appears exactly once.
            EXPECT_TRUE(seen.insert(index).second);
            // The zero test lets the first entry of a section through, as well as an entry that
            // follows index 0. After that the indexes must rise: 4, 5, 9 passes and 5, 4 fails.
            EXPECT_TRUE(previous == 0 || index > previous);
            previous = index;
        }
    }
    EXPECT_EQ(seen.size(), AmountWords::currencies().size());
}

// ---- The page ----

class WordsPage : public PageTest::PageFixture {
protected:
    std::unique_ptr<QWidget> page;

    // Opening again builds the new page and then destroys the old one, so a view reference from an
    // earlier call must not be used afterwards. The page is made without a parent, which leaves
    // the fixture's pointer as its only owner.
    AmountWordsView& open(bool demo = false) {
        PageContext made = context();
        made.launch.demo = demo;
        page.reset(PageSwitch::makePage(Module::words, made, nullptr));
        auto* view = qobject_cast<AmountWordsView*>(page.get());
        EXPECT_NE(view, nullptr);
        // The English words, and the switch that quotes their ending, are English in both languages.
        AppTest::allowEnglishIn(view->englishCard());
        AppTest::allowEnglishIn(view->chequeSwitch());
        page->resize(900, 700);
        // isVisible() is true only once the window is shown, and the demo values are filled in
        // when the page comes on screen, so both must happen before the view is returned.
        page->show();
        settle();
        return *view;
    }

    void TearDown() override {
        // The page is destroyed first, so no view is left when the base fixture does its own
        // cleanup.
        page.reset();
        PageFixture::TearDown();
    }
};

TEST_F(WordsPage, ATypedAmountReachesBothCardsAndCopies) {
    AmountWordsView& view = open();
    EXPECT_TRUE(view.englishCard()->isVisible());
    EXPECT_FALSE(view.resultCard()->isVisible());
    // The text goes in through the line edit rather than the model, so the checks cover the whole
    // path from field to model to labels.
    view.amountField()->box()->setText(QStringLiteral("12"));
    settle();
    EXPECT_EQ(view.model().inputs().amountText, QStringLiteral("12"));
    EXPECT_EQ(view.englishWords()->text(), english("12", 0, false));
    EXPECT_EQ(view.arabicWords()->text(), view.model().words()->arabic);

    // The two copies put different texts on the clipboard, so a button that did nothing would
    // leave the other language's words there and fail its check.
    click(view.arabicCopy());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), view.model().words()->arabic);
    click(view.englishCopy());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), english("12", 0, false));
}

TEST_F(WordsPage, AnEmptyOrOutOfRangeAmountShowsTheResultCard) {
    AmountWordsView& view = open();
    view.amountField()->box()->setText(QString());
    settle();
    EXPECT_FALSE(view.englishCard()->isVisible());
    EXPECT_FALSE(view.arabicCard()->isVisible());
    EXPECT_TRUE(view.resultCard()->isVisible());
    // The model tests compare this sentence untranslated; on the page it has gone through Loc::t,
    // so the expectation holds in both languages.
    EXPECT_EQ(view.resultLine()->text(), Loc::t("Enter an amount."));
    // The reason is shown once, in the result card, and not again under the field.
    EXPECT_FALSE(view.amountField()->errorLine()->isVisible());

    view.amountField()->box()->setText(QStringLiteral("-5"));
    settle();
    EXPECT_EQ(view.resultLine()->text(), Loc::t("Up to 999,999,999,999.99, and not below zero."));
}

TEST_F(WordsPage, ThePickerSkipsHeadingsAndHidesTheChequeSwitchForUnits) {
    AmountWordsView& view = open();
    QComboBox* picker = view.picker();
    EXPECT_TRUE(view.chequeSwitch()->isVisible());
    // Cheque style is switched on while a currency is chosen, so the last check can show that a
    // percentage ignores it.
    view.chequeSwitch()->click();
    EXPECT_TRUE(view.model().inputs().cheque);

    // Headings take up rows, so a row number is not a table index; each entry carries its index as
    // item data. A result above 0 rules out "not found" (-1) and makes the row before it valid.
    const int percent = picker->findData(int(firstOf(Kind::percent)));
    ASSERT_GT(percent, 0);
    // The item before the first percentage is its section's heading, which cannot be chosen.
    const auto* items = qobject_cast<QStandardItemModel*>(picker->model());
    EXPECT_EQ(items->item(percent - 1)->flags(), Qt::NoItemFlags);
    EXPECT_EQ(items->item(percent - 1)->text(), Loc::t("Percentages"));
    // setCurrentIndex() does not emit activated(), the signal for a user's choice, so the test
    // emits it by hand. For a heading it must leave the model on its entry.
    emit picker->activated(percent - 1);
    EXPECT_EQ(view.model().inputs().moneyIndex, 0U);
    picker->setCurrentIndex(percent);
    emit picker->activated(percent);
    settle();
    EXPECT_EQ(view.model().inputs().moneyIndex, firstOf(Kind::percent));
    EXPECT_FALSE(view.chequeSwitch()->isVisible());
    EXPECT_EQ(view.englishWords()->text(), english("1250.50", firstOf(Kind::percent), false));
}

TEST_F(WordsPage, EachCardRunsInItsOwnLanguagesDirection) {
    AmountWordsView& view = open();
    EXPECT_EQ(view.englishWords()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(view.arabicWords()->layoutDirection(), Qt::RightToLeft);
    // Qt mirrors AlignLeft and AlignRight in a right-to-left layout unless AlignAbsolute is set.
    // The horizontal mask includes that flag, so it is compared too.
    EXPECT_EQ(view.englishWords()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft | Qt::AlignAbsolute);
    EXPECT_EQ(view.arabicWords()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
}

TEST_F(WordsPage, TheDemoSwitchFillsInTheSampleWhenThePageComesOnScreen) {
    AmountWordsView& view = open(true);
    EXPECT_EQ(view.amountField()->text(), QStringLiteral("1250.750"));
    EXPECT_EQ(view.model().money().code, "KWD");
    // The picker must follow the model when the demo changes the entry, not just the other way
    // round.
    EXPECT_EQ(view.picker()->currentData().toInt(), int(view.model().inputs().moneyIndex));

    // Without the switch the page keeps its own start.
    AmountWordsView& plain = open(false);
    EXPECT_EQ(plain.amountField()->text(), QStringLiteral("1250.50"));
}

TEST_F(WordsPage, Pictures) {
    AmountWordsView& view = open(true);
    view.chequeSwitch()->click();
    settle();
    // Only a non-null picture is required; nothing is compared with a stored image.
    EXPECT_FALSE(PageTest::shoot(&view, 900, QStringLiteral("words")).isNull());
    view.amountField()->box()->setText(QStringLiteral("-1"));
    settle();
    EXPECT_FALSE(PageTest::shoot(&view, 900, QStringLiteral("words-range")).isNull());
}

} // namespace
