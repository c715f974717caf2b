/*
 * Checks the best-buy comparison twice: first as a bare model, then as a page with real widgets
 * over a store. The model tests edit the text inputs and compare the resulting rows with rows
 * computed from decimal offers. The page tests type into fields and click buttons, let events run
 * with settle(), and then look at the model, the shown rows or the saved history. Saving waits for
 * the fixture's scheduler, so the history test must advance it before reading the store.
 */
#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Shell/PageSwitch.h"
#include "MirvoApp/Views/BestBuy/BestBuyView.h"
#include "MirvoCore/Numbers/Money.h"
#include "MirvoCore/Numbers/ResultRow.h"
#include "MirvoCore/Store/Store.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

namespace {

// A namespace-scope constant, so the call runs during static initialization, before any test body.
// Only that effect is wanted and the value is never read, hence maybe_unused.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using BestBuy::Measure;
using PageTest::click;
using PageTest::settle;

// Joins the rows into one text, so that a test can search for an amount without depending on which
// row holds it, and can compare with the detail saved in history.
std::string plain(const std::vector<ResultRow>& rows) {
    return ResultRow::plainText(rows);
}

// ---- The model ----

TEST(BestBuyModel, TheDefaultsSetTwelveAgainstElevenAndAHalfPerKilogram) {
    // 18 for 1.5 kg is 12.00 per kilogram and 23 for 2 kg is 11.50, the two amounts searched for
    // below.
    BestBuyModel model;
    ASSERT_EQ(model.inputs().offers.size(), 2U);
    EXPECT_EQ(model.inputs().offers[0].price, QStringLiteral("18"));
    EXPECT_EQ(model.inputs().offers[1].size, QStringLiteral("2"));
    const std::string text = plain(model.rows());
    EXPECT_NE(text.find("12.00"), std::string::npos) << text;
    EXPECT_NE(text.find("11.50"), std::string::npos) << text;
    // The inputs are text while these offers are numbers, so equality also covers the parsing. The
    // last three arguments are packs, each and ply.
    EXPECT_EQ(model.rows(),
              BestBuy::rows({BestBuy::Offer(18, Decimal::fromString("1.5").value(), Measure::kg, 1, 1, 1),
                             BestBuy::Offer(23, 2, Measure::kg, 1, 1, 1)}));
}

TEST(BestBuyModel, FieldsThatAreNotNumbersCountAsZeroOrOne) {
    BestBuyModel model;
    // Builds the expected rows with only the first offer's three counts varying; price, size and
    // the whole second offer stay at the defaults.
    const auto two = [](const char* packs, const char* each, const char* ply) {
        return BestBuy::rows(
            {BestBuy::Offer(18, Decimal::fromString("1.5").value(), Measure::sheet,
                            Decimal::fromString(packs).value(), Decimal::fromString(each).value(),
                            Decimal::fromString(ply).value()),
             BestBuy::Offer(23, 2, Measure::sheet, 1, 1, 1)});
    };
    model.edit([](BestBuyInputs& inputs) {
        inputs.offers[0].measure = Measure::sheet;
        inputs.offers[1].measure = Measure::sheet;
        inputs.offers[0].packs = QStringLiteral("abc");
        inputs.offers[0].each = QString();
        inputs.offers[0].ply = QStringLiteral("two");
    });
    EXPECT_EQ(model.rows(), two("1", "1", "1"));
    // The field each is still empty from the edit before, so the expected middle count stays 1
    // while packs and ply now parse as 3 and 2.
    model.edit([](BestBuyInputs& inputs) {
        inputs.offers[0].packs = QStringLiteral("3");
        inputs.offers[0].ply = QStringLiteral("2");
    });
    EXPECT_EQ(model.rows(), two("3", "1", "2"));

    // Without a price or a size an offer does not count, and one offer compares with nothing.
    for (QString BestBuyOffer::*field : {&BestBuyOffer::price, &BestBuyOffer::size}) {
        // A fresh model for each field: reusing one would leave the price unusable in the second
        // pass, and the rows would be empty whatever the size did.
        BestBuyModel cleared;
        cleared.edit([field](BestBuyInputs& inputs) { (inputs.offers[1].*field).clear(); });
        EXPECT_TRUE(cleared.rows().empty());
        // Text that is not a number must act like an empty field here, unlike the counts above,
        // which fall back to 1.
        cleared.edit([field](BestBuyInputs& inputs) { inputs.offers[1].*field = QStringLiteral("kg"); });
        EXPECT_TRUE(cleared.rows().empty());
    }
}

TEST(BestBuyModel, ANewOfferTakesTheLastMeasureAndPlyUpToSixAndRemovingStopsAtTwo) {
    BestBuyModel model;
    // The demo offers are sheets with ply 2 and 5 packs, where the defaults are kilograms. The new
    // offer can therefore be seen to copy measure and ply, while its packs start at 1 and are not
    // copied.
    model.showDemo();
    model.add();
    ASSERT_EQ(model.inputs().offers.size(), 3U);
    const auto& added = model.inputs().offers[2];
    EXPECT_EQ(added.measure, Measure::sheet);
    EXPECT_EQ(added.ply, QStringLiteral("2"));
    EXPECT_TRUE(added.price.isEmpty());
    EXPECT_TRUE(added.size.isEmpty());
    EXPECT_EQ(added.packs, QStringLiteral("1"));
    EXPECT_EQ(added.each, QStringLiteral("1"));
    EXPECT_FALSE(added.id == model.inputs().offers[1].id);

    while (model.canAdd()) {
        model.add();
    }
    EXPECT_EQ(model.inputs().offers.size(), BestBuyModel::most);
    // At the limit a further add changes nothing, so callers need not ask canAdd() first.
    model.add();
    EXPECT_EQ(model.inputs().offers.size(), BestBuyModel::most);

    // Exactly the clicked offer goes, whatever its place.
    const Uuid second = model.inputs().offers[1].id;
    // The ids are copied before the removal, because the offers after the removed one move down a
    // place: the third ends up at index 1.
    const Uuid third = model.inputs().offers[2].id;
    model.remove(second);
    ASSERT_EQ(model.inputs().offers.size(), 5U);
    EXPECT_TRUE(model.inputs().offers[1].id == third);
    // An id that belongs to no offer leaves the list as it is.
    model.remove(Uuid::random());
    EXPECT_EQ(model.inputs().offers.size(), 5U);
    while (model.canRemove()) {
        model.remove(model.inputs().offers.back().id);
    }
    EXPECT_EQ(model.inputs().offers.size(), BestBuyModel::fewest);
    model.remove(model.inputs().offers.front().id);
    EXPECT_EQ(model.inputs().offers.size(), BestBuyModel::fewest);
}

TEST(BestBuyModel, TheDemoReplacesTheOffersWithTwoSheetOffers) {
    BestBuyModel model;
    model.add();
    // Both an extra offer and a changed price are put in first, so the demo has to replace the
    // list and not merely add to it or fill gaps.
    model.edit([](BestBuyInputs& inputs) { inputs.offers[0].price = QStringLiteral("99"); });
    model.showDemo();
    ASSERT_EQ(model.inputs().offers.size(), 2U);
    EXPECT_EQ(model.inputs().offers[0].price, QStringLiteral("18"));
    EXPECT_EQ(model.inputs().offers[0].size, QStringLiteral("100"));
    EXPECT_EQ(model.inputs().offers[1].size, QStringLiteral("170"));
    for (const auto& offer : model.inputs().offers) {
        EXPECT_EQ(offer.measure, Measure::sheet);
        EXPECT_EQ(offer.packs, QStringLiteral("5"));
        EXPECT_EQ(offer.ply, QStringLiteral("2"));
    }
    EXPECT_FALSE(model.rows().empty());
}

// ---- The page ----

class BestBuyPage : public PageTest::PageFixture {
protected:
    // Made without a parent widget, so this pointer is the page's one owner.
    std::unique_ptr<QWidget> page;

    // Makes the page through the same switch that takes a module and a context. The demo flag has
    // to be set before that call, and the returned reference is good only until page is reset.
    BestBuyView& open(bool demo = false) {
        PageContext made = context();
        made.launch.demo = demo;
        page.reset(PageSwitch::makePage(Module::bestbuy, made, nullptr));
        page->resize(1000, 800);
        page->show();
        settle();
        auto* view = qobject_cast<BestBuyView*>(page.get());
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // The page goes before the base fixture is torn down, since it was built on the context that
    // fixture supplies.
    void TearDown() override {
        page.reset();
        PageFixture::TearDown();
    }
};

TEST_F(BestBuyPage, ATypedPriceReachesTheRowsAndHistory) {
    BestBuyView& view = open();
    EXPECT_EQ(view.results()->rows(), view.model().rows());
    // 30 for 2 kg gives the 15.00 looked for below.
    view.lines()[1].price->box()->setText(QStringLiteral("30"));
    settle();
    EXPECT_EQ(view.model().inputs().offers[1].price, QStringLiteral("30"));
    EXPECT_EQ(view.results()->rows(), view.model().rows());
    EXPECT_NE(plain(view.results()->rows()).find("15.00"), std::string::npos);

    // Moves the scheduler on by hand, so the delayed save happens without real waiting.
    scheduler->advance(2.0);
    settle();
    const auto saved = store->history("bestbuy", "", 10);
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved.front().title, "Best buy");
    EXPECT_EQ(saved.front().detail, plain(view.model().rows()));

    // An incomplete comparison shows the empty text and saves nothing more.
    view.lines()[1].size->box()->setText(QString());
    settle();
    EXPECT_TRUE(view.results()->rows().empty());
    EXPECT_EQ(view.results()->emptyLabel()->text(),
              Loc::t("Enter at least two offers with a price and a size."));
    scheduler->advance(2.0);
    settle();
    EXPECT_EQ(store->history("bestbuy", "", 10).size(), 1U);
}

TEST_F(BestBuyPage, AddingAndRemovingOffersRenumbersTheLines) {
    BestBuyView& view = open();
    ASSERT_EQ(view.lines().size(), 2U);
    EXPECT_FALSE(view.lines()[0].remove->isVisible());
    EXPECT_TRUE(view.addButton()->isVisible());

    // Two lines plus four make six, the most allowed, so the add button hides.
    for (int i = 0; i < 4; ++i) {
        click(view.addButton());
    }
    ASSERT_EQ(view.lines().size(), 6U);
    EXPECT_FALSE(view.addButton()->isVisible());
    EXPECT_TRUE(view.lines()[0].remove->isVisible());
    EXPECT_EQ(view.lines()[5].number->text(), QStringLiteral("6"));

    // Marks the third line, so that after the second is removed it can be recognized at index 1
    // under its new number 2.
    view.lines()[2].price->box()->setText(QStringLiteral("7"));
    settle();
    click(view.lines()[1].remove);
    ASSERT_EQ(view.lines().size(), 5U);
    EXPECT_TRUE(view.addButton()->isVisible());
    EXPECT_EQ(view.lines()[1].number->text(), QStringLiteral("2"));
    EXPECT_EQ(view.lines()[1].price->text(), QStringLiteral("7"));
    // The moved line still writes its own offer.
    view.lines()[1].price->box()->setText(QStringLiteral("8"));
    settle();
    EXPECT_EQ(view.model().inputs().offers[1].price, QStringLiteral("8"));
    // A line whose offer went follows the model no more, before it is gone itself.
    view.model().remove(view.lines()[0].id);
    // No settle() comes between the removal and this edit, so the remaining line must show the new
    // price at once. Index 0 now means the former second offer in both the model and the view.
    view.model().edit([](BestBuyInputs& inputs) { inputs.offers[0].price = QStringLiteral("9"); });
    EXPECT_EQ(view.lines()[0].price->text(), QStringLiteral("9"));

    // The lines are fetched anew on each pass because every click shortens the list.
    while (view.lines().size() > 2) {
        click(view.lines().back().remove);
    }
    EXPECT_FALSE(view.lines()[0].remove->isVisible());
}

TEST_F(BestBuyPage, ThePlyFieldShowsForSheetsOnlyAndKeepsItsText) {
    BestBuyView& view = open();
    auto& line = view.lines()[0];
    EXPECT_FALSE(line.ply->isVisible());
    // Items are found by the measure's number kept as item data, so the lookup depends on neither
    // their order nor the language.
    const int sheet = line.measure->findData(int(Measure::sheet));
    EXPECT_EQ(line.measure->itemText(sheet), Loc::t("sheets"));
    line.measure->setCurrentIndex(sheet);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test sends it
    // itself.
    emit line.measure->activated(sheet);
    settle();
    EXPECT_EQ(view.model().inputs().offers[0].measure, Measure::sheet);
    EXPECT_TRUE(view.lines()[0].ply->isVisible());
    view.lines()[0].ply->box()->setText(QStringLiteral("3"));
    settle();

    const int kg = line.measure->findData(int(Measure::kg));
    line.measure->setCurrentIndex(kg);
    emit line.measure->activated(kg);
    settle();
    EXPECT_FALSE(view.lines()[0].ply->isVisible());
    // Hiding the field must not reset the offer: the 3 typed for sheets is kept in both model and
    // field.
    EXPECT_EQ(view.model().inputs().offers[0].ply, QStringLiteral("3"));
    EXPECT_EQ(view.lines()[0].ply->text(), QStringLiteral("3"));
}

TEST_F(BestBuyPage, LettersInPacksWarnAndCountAsOnePack) {
    BestBuyView& view = open();
    // Packs start at 1, so if "abc" counts as one pack the rows stay exactly the same, and only
    // the warning appears.
    const auto before = view.results()->rows();
    view.lines()[0].packs->box()->setText(QStringLiteral("abc"));
    settle();
    EXPECT_TRUE(view.lines()[0].packs->errorLine()->isVisible());
    EXPECT_EQ(view.results()->rows(), before);
}

TEST_F(BestBuyPage, TheDemoOffersComeBackEachTimeThePageIsShown) {
    BestBuyView& view = open(true);
    ASSERT_EQ(view.lines().size(), 2U);
    EXPECT_EQ(view.lines()[1].size->text(), QStringLiteral("170"));
    EXPECT_TRUE(view.lines()[0].ply->isVisible());
    // A third line and a changed price give the next showing two things to undo: the line count
    // and the text.
    click(view.addButton());
    view.lines()[0].price->box()->setText(QStringLiteral("1"));
    settle();
    view.hide();
    view.show();
    settle();
    ASSERT_EQ(view.lines().size(), 2U);
    EXPECT_EQ(view.lines()[0].price->text(), QStringLiteral("18"));
}

TEST_F(BestBuyPage, Pictures) {
    BestBuyView& view = open(true);
    click(view.addButton());
    view.lines()[2].price->box()->setText(QStringLiteral("30"));
    view.lines()[2].size->box()->setText(QStringLiteral("250"));
    // Text that is no number brings the field's warning into the picture too.
    view.lines()[2].packs->box()->setText(QStringLiteral("x"));
    settle();
    EXPECT_FALSE(PageTest::shoot(&view, 1000, QStringLiteral("bestbuy")).isNull());
}

} // namespace
