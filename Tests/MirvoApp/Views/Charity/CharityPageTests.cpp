/*
 * Checks a charity calculator at two levels. The model tests edit the input texts directly and
 * compare the resulting rows with Charity::rows called on the same amounts as numbers, so they pin
 * how text is read rather than repeat the formula. The page tests build the real page, type into
 * its boxes and compare the rows, labels and saved history with those same expectations. Typed
 * text needs a settle() before the page is read, and history also needs the fixture's scheduler
 * moved on.
 */
#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Shell/PageSwitch.h"
#include "MirvoApp/Views/Charity/CharityView.h"
#include "MirvoCore/Numbers/Money.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Numbers/ResultRow.h"
#include "MirvoCore/Store/Store.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Initialising this namespace-scope constant is what runs useEnvironment(), ahead of the test
// bodies. Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::click;
using PageTest::settle;

// Builds an exact decimal from text, so a rate such as 2.5 never passes through a double. The text
// must parse, as there is no fallback value.
Decimal d(const char* text) {
    return Decimal::fromString(text).value();
}

std::string plain(const std::vector<ResultRow>& rows) {
    return ResultRow::plainText(rows);
}

// ---- The model ----

TEST(CharityModel, TheDefaultsGiveThirtyFiveThousandAndEightHundredSeventyFiveDue) {
    CharityModel model;
    EXPECT_EQ(model.inputs().cashText, QStringLiteral("5000"));
    EXPECT_EQ(model.inputs().savingsText, QStringLiteral("30000"));
    EXPECT_EQ(model.inputs().debtsText, QStringLiteral("0"));
    EXPECT_EQ(model.inputs().rateText, QStringLiteral("2.5"));
    EXPECT_TRUE(model.inputs().thresholdText.isEmpty());
    const auto rows = model.rows();
    // The braces hold cash, savings, gold value and other, followed by debts, rate and threshold.
    // With the defaults 5,000 + 30,000 = 35,000, and 2.5% of that is 875.
    EXPECT_EQ(rows, Charity::rows({5000, 30000, 0, 0}, 0, d("2.5"), std::nullopt));
    const std::string text = plain(rows);
    EXPECT_NE(text.find("35,000.00"), std::string::npos) << text;
    EXPECT_NE(text.find("875.00"), std::string::npos) << text;
}

TEST(CharityModel, EveryFieldReachesTheCalculation) {
    CharityModel model;
    model.edit([](CharityInputs& inputs) {
        inputs.goldGramsText = QStringLiteral("10");
        inputs.goldPriceText = QStringLiteral("30");
        inputs.otherText = QStringLiteral("1,000");
        inputs.debtsText = QStringLiteral("500");
        inputs.rateText = QStringLiteral("5");
        inputs.thresholdText = QStringLiteral("100");
    });
    // Cash and savings were not edited and keep their defaults. Gold enters as one value, 10 x 30
    // = 300, and the grouped text "1,000" is read as 1000.
    EXPECT_EQ(model.rows(), Charity::rows({5000, 30000, 300, 1000}, 500, 5, Decimal(100)));

    // Letters count as zero; in the threshold they mean no threshold at all.
    model.edit([](CharityInputs& inputs) {
        inputs.cashText = QStringLiteral("cash");
        inputs.thresholdText = QStringLiteral("none");
    });
    // Edits build on each other: this one changed just the cash and the threshold, so the gold,
    // other, debts and rate of the first edit still count.
    EXPECT_EQ(model.rows(), Charity::rows({0, 30000, 300, 1000}, 500, 5, std::nullopt));
}

TEST(CharityModel, TheGoldLineShowsItsValueGrouped) {
    CharityModel model;
    EXPECT_FALSE(model.goldLine());
    model.edit([](CharityInputs& inputs) { inputs.goldGramsText = QStringLiteral("10"); });
    // Grams without a price give no line; both are needed.
    EXPECT_FALSE(model.goldLine());
    model.edit([](CharityInputs& inputs) { inputs.goldPriceText = QStringLiteral("30"); });
    EXPECT_EQ(model.goldLine(), QStringLiteral("Gold worth 300.00"));
    model.edit([](CharityInputs& inputs) { inputs.goldPriceText = QStringLiteral("250.5"); });
    // 10 x 250.5 = 2,505. The model's wording is compared untranslated here, while the page test
    // passes its expected text through Loc::t.
    EXPECT_EQ(model.goldLine(), QStringLiteral("Gold worth 2,505.00"));
    EXPECT_EQ(model.goldValue(), d("2505"));
}

TEST(CharityModel, TheEightyFiveGramButtonWritesThePlainThreshold) {
    const struct {
        const char* price;
        std::optional<const char*> threshold; // none: the button is not offered
    } cases[] = {
        {"250", "21250"},   {"0.5", "42.5"},     {"0.145", "12.33"},   {"1,000", "85000"},
        {"", std::nullopt}, {"0", std::nullopt}, {"-3", std::nullopt}, {"gold", std::nullopt},
    };
    // The threshold is 85 times the price, written without grouping or trailing zeros: 85 x 0.5
    // gives "42.5". The price 0.145 pins the rounding, since 85 x 0.145 = 12.325 must become
    // 12.33, where rounding half to even would give 12.32.
    for (const auto& c : cases) {
        CharityModel model;
        model.edit([&c](CharityInputs& inputs) {
            inputs.thresholdText = QStringLiteral("7");
            inputs.goldPriceText = QString::fromUtf8(c.price);
        });
        EXPECT_EQ(model.offersGoldThreshold(), c.threshold.has_value()) << c.price;
        // Called even when the button is not offered. The 7 set beforehand must then survive,
        // which shows that the method itself ignores an empty, zero, negative or unreadable price.
        model.useGoldThreshold();
        EXPECT_EQ(model.inputs().thresholdText, QString::fromUtf8(c.threshold.value_or("7"))) << c.price;
    }
}

TEST(CharityModel, APriceBeyondTheNumberRangeLeavesTheThresholdAlone) {
    CharityModel model;
    // 10^164 fits the decimal (38 digits times 10^127 at most); 85 times it does not.
    model.edit([](CharityInputs& inputs) {
        inputs.thresholdText = QStringLiteral("7");
        inputs.goldPriceText = QStringLiteral("1") + QString(164, u'0');
    });
    // The price itself is a valid positive number, so the button is offered and the overflow
    // arises only in the multiplication. Without this assertion the last check could pass merely
    // because the price was refused.
    ASSERT_TRUE(model.offersGoldThreshold());
    model.useGoldThreshold();
    EXPECT_EQ(model.inputs().thresholdText, QStringLiteral("7"));
}

// ---- The page ----

class CharityPage : public PageTest::PageFixture {
protected:
    std::unique_ptr<QWidget> page;

    // Makes the page through PageSwitch with no parent, so the unique_ptr is its sole owner and
    // the returned reference lasts until the page is reset. It is shown because isVisible() is
    // false for any widget whose window is hidden.
    CharityView& open() {
        page.reset(PageSwitch::makePage(Module::charity, context(), nullptr));
        page->resize(900, 800);
        page->show();
        settle();
        auto* view = qobject_cast<CharityView*>(page.get());
        EXPECT_NE(view, nullptr);
        return *view;
    }

    void TearDown() override {
        // The page was built from the fixture's context, so it is destroyed before the base class
        // tears down.
        page.reset();
        PageFixture::TearDown();
    }
};

TEST_F(CharityPage, TypedAmountsReachTheRowsAndHistory) {
    CharityView& view = open();
    EXPECT_EQ(view.results()->rows(), view.model().rows());
    view.field(&CharityInputs::debtsText)->box()->setText(QStringLiteral("5000"));
    settle();
    EXPECT_EQ(view.results()->rows(), Charity::rows({5000, 30000, 0, 0}, 5000, d("2.5"), std::nullopt));
    scheduler->advance(2.0);
    settle();
    const auto saved = store->history("charity", "", 10);
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved.front().title, "Charity");
    EXPECT_EQ(saved.front().detail, plain(view.results()->rows()));

    // Only the debts left: still an answer, saved as the others.
    for (auto field : {&CharityInputs::cashText, &CharityInputs::savingsText, &CharityInputs::rateText}) {
        // All three boxes are cleared before one settle and one advance. History then grows from
        // one entry to two, so the states in between leave none.
        view.field(field)->box()->setText(QString());
    }
    settle();
    EXPECT_FALSE(view.results()->rows().empty());
    scheduler->advance(2.0);
    settle();
    const auto before = store->history("charity", "", 10).size();
    EXPECT_EQ(before, 2U);

    // Nothing owned and nothing owed: the empty text, and nothing more in history.
    view.field(&CharityInputs::debtsText)->box()->setText(QString());
    settle();
    EXPECT_TRUE(view.results()->rows().empty());
    EXPECT_EQ(view.results()->emptyLabel()->text(), Loc::t("Enter what you own."));
    scheduler->advance(2.0);
    settle();
    EXPECT_EQ(store->history("charity", "", 10).size(), before);
}

TEST_F(CharityPage, TheGoldPriceShowsTheLineAndTheButtonThatSetsTheThreshold) {
    CharityView& view = open();
    EXPECT_FALSE(view.goldLine()->isVisible());
    EXPECT_FALSE(view.goldThresholdButton()->isVisible());
    view.field(&CharityInputs::goldGramsText)->box()->setText(QStringLiteral("10"));
    view.field(&CharityInputs::goldPriceText)->box()->setText(QStringLiteral("250"));
    settle();
    EXPECT_TRUE(view.goldLine()->isVisible());
    EXPECT_EQ(view.goldLine()->text(), Loc::t("Gold worth 2,500.00"));
    ASSERT_TRUE(view.goldThresholdButton()->isVisible());
    click(view.goldThresholdButton());
    EXPECT_EQ(view.field(&CharityInputs::thresholdText)->text(), QStringLiteral("21250"));
    // 37,500 owned is above 21,250: the charity is due.
    EXPECT_EQ(view.results()->rows(), Charity::rows({5000, 30000, 2500, 0}, 0, d("2.5"), Decimal(21250)));
}

TEST_F(CharityPage, LettersInTheThresholdWarnAndMeanNoThreshold) {
    CharityView& view = open();
    view.field(&CharityInputs::thresholdText)->box()->setText(QStringLiteral("1000000"));
    settle();
    // A threshold of 1,000,000 lies far above the 35,000 owned. These rows are kept to prove that
    // typing letters afterwards replaces them instead of leaving the old answer standing.
    const auto below = view.results()->rows();
    view.field(&CharityInputs::thresholdText)->box()->setText(QStringLiteral("lots"));
    settle();
    EXPECT_TRUE(view.field(&CharityInputs::thresholdText)->errorLine()->isVisible());
    EXPECT_NE(view.results()->rows(), below);
    EXPECT_EQ(view.results()->rows(), Charity::rows({5000, 30000, 0, 0}, 0, d("2.5"), std::nullopt));
}

TEST_F(CharityPage, Pictures) {
    CharityView& view = open();
    view.field(&CharityInputs::goldGramsText)->box()->setText(QStringLiteral("40"));
    view.field(&CharityInputs::goldPriceText)->box()->setText(QStringLiteral("250"));
    view.field(&CharityInputs::debtsText)->box()->setText(QStringLiteral("2000"));
    settle();
    // The test itself asks only that a picture comes back, not what it looks like.
    EXPECT_FALSE(PageTest::shoot(&view, 900, QStringLiteral("charity")).isNull());
}

} // namespace
