// The percentage page without widgets: the tab and its memory, the defaults of the nine sections and
// what each computes, titles and empty texts.

#include "Support/PageFixture.h"

#include "MirvoApp/Views/Percent/PercentModel.h"
#include "MirvoCore/Numbers/Numeric.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using PercentMath::SolveTarget;

/// The rows as history keeps them, one plain-text line each.
std::vector<std::string> lines(const std::vector<ResultRow>& rows) {
    // The order of the rows is kept, so comparing two of these lists checks the order as well as
    // the wording.
    std::vector<std::string> out;
    for (const ResultRow& row : rows) {
        out.push_back(row.plainText());
    }
    return out;
}

// The whole line has to match, label, value and note together. A change in rounding or in the
// bracketed note therefore fails the test just as a wrong figure does.
bool hasLine(const std::vector<ResultRow>& rows, const std::string& line) {
    const auto all = lines(rows);
    return std::find(all.begin(), all.end(), line) != all.end();
}

// Looks at the label alone, which suits checks that a row is absent: the row is found whatever
// value it carries.
bool hasLabel(const std::vector<ResultRow>& rows, const std::string& label) {
    return std::any_of(rows.begin(), rows.end(), [&](const ResultRow& row) { return row.label == label; });
}

TEST(PercentTabs, TheStripListsTheNineTabsInOrderAndOnlyExactRawValuesNameOne) {
    const std::vector<std::string> expected{"compare", "solve",  "change", "discount", "tax",
                                            "tip",     "margin", "growth", "tolerance"};
    // Collects the raw values in strip order while each one is sent back through fromRaw, so the
    // loop checks the round trip and the comparison after it checks names and order at once.
    std::vector<std::string> raw;
    for (const auto& option : PercentTabs::options()) {
        raw.emplace_back(PercentTabs::rawValue(option.value));
        EXPECT_EQ(PercentTabs::fromRaw(raw.back()), option.value);
    }
    EXPECT_EQ(raw, expected);
    EXPECT_EQ(PercentTabs::options()[5].label, "Tip & Split");
    // Near misses in letter case, length and leading space. A stored setting is matched exactly,
    // neither trimmed nor case-folded, so each of these must come back as no tab.
    for (const char* other : {"Tip", "tipx", "", " tip", "TIP"}) {
        EXPECT_FALSE(PercentTabs::fromRaw(other).has_value()) << other;
    }
}

class PercentModelTest : public PageTest::PageFixture {
protected:
    // Each call builds a new page model on the fixture's one `model`. A second call in the same
    // test therefore stands for opening the page again, with only the stored settings carried
    // over.
    std::unique_ptr<PercentModel> page() { return std::make_unique<PercentModel>(*model); }
};

TEST_F(PercentModelTest, TheStoredTabOpensThePageAndAnythingElseOpensCompare) {
    struct Case {
        std::optional<std::string> stored;
        PercentTab opens;
    };
    // Later cases overwrite the setting left by the earlier ones, so the table can run on one
    // store. Moving the nullopt case down would make it read the tab stored by the case before it.
    const Case cases[] = {{std::nullopt, PercentTab::compare}, {"tip", PercentTab::tip},
                          {"Tip", PercentTab::compare},        {"tipx", PercentTab::compare},
                          {"", PercentTab::compare},           {"growth", PercentTab::growth},
                          {"tolerance", PercentTab::tolerance}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)"));
        // The case without a setting comes first, on the fresh file.
        if (c.stored) {
            store->setSetting("tab.percent", *c.stored);
        }
        // A new page is needed for each case, because the stored tab is taken up in appear() and a
        // used page would still hold the tab of the last case.
        auto percent = page();
        EXPECT_EQ(percent->tab(), PercentTab::compare); // before it comes on screen
        percent->appear();
        EXPECT_EQ(percent->tab(), c.opens);
    }
}

TEST_F(PercentModelTest, ChoosingATabStoresItAndTheNextPageOpensThere) {
    auto first = page();
    first->appear();
    EXPECT_EQ(store->setting("tab.percent"), std::nullopt); // opening on compare writes nothing
    first->setTab(PercentTab::tip);
    EXPECT_EQ(store->setting("tab.percent"), "tip");
    // The first page is still alive and shares no tab state with this one, so tip can only have
    // arrived through the setting.
    auto second = page();
    second->appear();
    EXPECT_EQ(second->tab(), PercentTab::tip);
}

TEST_F(PercentModelTest, AnotherTabStartsItsSectionAtTheDefaultsButTheSameTabKeepsTheInputs) {
    auto percent = page();
    percent->setTab(PercentTab::discount);
    percent->edit([](PercentInputs& s) {
        s.discount.priceText = "99";
        s.discount.discountText = "5";
    });
    // Choosing the tab already on show must not count as a change, otherwise a second press on the
    // same pill would wipe what was typed.
    percent->setTab(PercentTab::discount);
    EXPECT_EQ(percent->inputs().discount.priceText, "99");
    // Going to tax and back is a real change of tab. Discount then starts again from its own
    // defaults, 250 and 20, and the typed 99 and 5 are gone.
    percent->setTab(PercentTab::tax);
    percent->setTab(PercentTab::discount);
    EXPECT_EQ(percent->inputs().discount.priceText, "250");
    EXPECT_EQ(percent->inputs().discount.discountText, "20");
}

TEST_F(PercentModelTest, TheResultListGetsTheRowsTitleAndEmptyTextOfTheTabOnShow) {
    auto percent = page();
    // No appear() is needed for this: a new page already stands on compare with its default
    // inputs, 50 and 75.
    EXPECT_EQ(percent->title(), QStringLiteral("50 compared with 75"));
    EXPECT_EQ(percent->rows().front().label, "Change A \u2192 B");
    percent->edit([](PercentInputs& s) { s.compare.aText = "1,000"; });
    EXPECT_EQ(percent->title(), QStringLiteral("1,000 compared with 75")); // as typed
    // Spaces alone do not read as a number, so compare has only one operand left and gives no
    // rows.
    percent->edit([](PercentInputs& s) { s.compare.aText = "   "; });
    EXPECT_TRUE(percent->rows().empty());
    EXPECT_EQ(percent->emptyMessage(), QStringLiteral("Type two numbers to compare them."));
    percent->setTab(PercentTab::solve);
    EXPECT_EQ(percent->title(), QStringLiteral("Solve percentage"));
    // The solve defaults do give rows, yet the message is there all the same. It depends on the
    // tab and not on whether the list is empty at the moment.
    EXPECT_EQ(percent->emptyMessage(), QStringLiteral("Fill the two active fields to solve for the third."));
}

// ---- Each section: inputs in, lines out ----

struct RowsCase {
    const char* name;
    // Runs on a fresh set of default inputs, so a case only writes the fields in which it differs
    // from the defaults.
    std::function<void(PercentInputs&)> set;
    PercentTab tab;
    /// Lines that must be there; none expected means no rows at all.
    std::vector<std::string> present;
    /// Labels that must not be there.
    std::vector<std::string> absent = {};
};

TEST(PercentInputs, EachSectionGivesTheRowsOfItsInputs) {
    // Leaves the inputs alone, for the cases that pin down the defaults themselves.
    const auto keep = [](PercentInputs&) {};
    // Figures behind some of the lines: B over A is 75 / 50 = 150%, a rise of 50%. Stacked
    // discounts compound, 250 × 0.8 × 0.9 = 180, where a plain 30% off would give 175. The tip is
    // 48 on 480, and 528 / 4 = 132. A profit of 20 is 20% of the price 100 but 25% of the cost 80.
    // A 35% margin needs 80 / 0.65 = 123.08, a 35% markup 80 × 1.35 = 108.
    const RowsCase cases[] = {
        // Compare
        {"compare defaults",
         keep,
         PercentTab::compare,
         {"Change A \u2192 B: +50%  (increase \u2014 B is 150% of A)", "Mean of A and B: 62.5"}},
        {"compare with no B", [](auto& s) { s.compare.bText = "x"; }, PercentTab::compare, {}},
        // Solve
        {"solve defaults",
         keep,
         PercentTab::solve,
         {"15% of 200: 30", "The rest: 170  (85% of 200)", "Value plus that percentage: 230",
          "Value minus that percentage: 170"}},
        {"solve for the percent",
         [](auto& s) {
             // With the percentage as the unknown the section divides result by value: 30 / 200 =
             // 0.15, shown as 15% and again as a fraction.
             s.solve.target = SolveTarget::percent;
             s.solve.resultText = "30";
         },
         PercentTab::solve,
         {"30 is this much of 200: 15%", "The remaining share: 85%", "As a fraction: 0.15"}},
        {"solve for the percent of zero",
         [](auto& s) {
             // The value is the divisor here. At zero there is no answer, and the section gives no
             // rows at all instead of an error row.
             s.solve.target = SolveTarget::percent;
             s.solve.valueText = "0";
         },
         PercentTab::solve,
         {}},
        {"solve for the whole",
         [](auto& s) { s.solve.target = SolveTarget::value; },
         PercentTab::solve,
         {"30 is 15% of: 200", "The remainder: 170  (85% of the whole)"}},
        {"solve for the whole at zero percent",
         [](auto& s) {
             // The whole is the result divided by the percentage, 30 / 0.15 = 200 at the defaults,
             // so zero percent leaves nothing to divide by.
             s.solve.target = SolveTarget::value;
             s.solve.percentText = "0";
         },
         PercentTab::solve,
         {}},
        {"the field solved for is not read",
         [](auto& s) {
             // The default target is the result, so unreadable text in that field must not empty
             // the list. The comma in the value is read as grouping: 15% of 1000 is 150.
             s.solve.resultText = "abc";
             s.solve.valueText = "1,000";
         },
         PercentTab::solve,
         {"15% of 1,000: 150"}},
        // Increase / decrease
        {"change defaults",
         keep,
         PercentTab::change,
         {"Increased by 12.5%: 1,350  (+150)", "Decreased by 12.5%: 1,050  (\u2212150)",
          "Amount of the change: 150"}},
        {"change without a percentage", [](auto& s) { s.change.percentText = ""; }, PercentTab::change, {}},
        // Discount
        {"one discount",
         keep,
         PercentTab::discount,
         {"You pay: 200.00", "You save: 50.00"},
         {"Stacked discounts"}},
        {"stacked discounts",
         [](auto& s) { s.discount.discountText = "20, 10"; },
         PercentTab::discount,
         {"You pay: 180.00", "Stacked discounts: 20% then 10%"}},
        {"stacked with plus signs",
         [](auto& s) { s.discount.discountText = "20+10"; },
         PercentTab::discount,
         {"You pay: 180.00"}},
        {"a discount with no digits",
         [](auto& s) { s.discount.discountText = "abc"; },
         PercentTab::discount,
         {}},
        // Tax
        {"tax added",
         keep,
         PercentTab::tax,
         {"Gross (incl. tax): 1,050.00", "Tax at 5%: 50.00", "Net (excl. tax): 1,000.00"}},
        {"tax backed out",
         [](auto& s) {
             // Backing out divides by one plus the rate, 1050 / 1.05 = 1000. Taking 5% off 1050
             // would give 997.50, which this case would catch.
             s.tax.direction = TaxInputs::Direction::fromGross;
             s.tax.amountText = "1050";
         },
         PercentTab::tax,
         {"Net (excl. tax): 1,000.00", "Tax at 5%: 50.00"}},
        {"tax backed out at minus 100 %",
         [](auto& s) {
             // At minus 100% the divisor 1 + rate is zero, so no net amount exists and the list
             // stays empty.
             s.tax.direction = TaxInputs::Direction::fromGross;
             s.tax.rateText = "-100";
         },
         PercentTab::tax,
         {}},
        {"no tax at 0 %",
         [](auto& s) { s.tax.rateText = "0"; },
         PercentTab::tax,
         {"Gross (incl. tax): 1,000.00", "Tax at 0%: 0.00"}},
        // Tip
        {"tip defaults",
         keep,
         PercentTab::tip,
         {"Total to pay: 528.00", "Tip at 10%: 48.00", "Each of 4 pays: 132.00"},
         {"Rounded up by"}},
        {"tip without a bill", [](auto& s) { s.tip.billText = ""; }, PercentTab::tip, {}},
        // Margin
        {"margin defaults",
         keep,
         PercentTab::margin,
         {"Profit: 20.00", "Margin: 20%  (profit \u00F7 selling price)",
          "Markup: 25%  (profit \u00F7 cost)"}},
        {"price for a target margin",
         [](auto& s) { s.margin.mode = MarginInputs::Mode::targetMargin; },
         PercentTab::margin,
         {"Price to hit a 35% margin: 123.08", "Selling price: 123.08"}},
        {"price for a target markup",
         [](auto& s) { s.margin.mode = MarginInputs::Mode::targetMarkup; },
         PercentTab::margin,
         {"Price at a 35% markup: 108.00", "Profit: 28.00", "Markup: 35%  (profit \u00F7 cost)"}},
        {"an empty target",
         [](auto& s) {
             // A target mode needs its target as well as the cost. Without one there are no rows,
             // unlike a margin target of 100 or more, which gets a row of its own.
             s.margin.mode = MarginInputs::Mode::targetMarkup;
             s.margin.targetText = "";
         },
         PercentTab::margin,
         {}},
        // Growth
        {"growth defaults",
         keep,
         PercentTab::growth,
         {"Total change: +64%", "Start \u2192 End: 250,000 \u2192 410,000", "Over: 5 periods"}},
        {"growth swapped into a decline",
         [](auto& s) { s.growth.swap(); },
         PercentTab::growth,
         {"Total change: -39.0244%"},
         {"Doubles every"}},
        {"growth over no periods",
         [](auto& s) { s.growth.periodsText = "0"; },
         PercentTab::growth,
         {"Total change: +64%"},
         {"Growth per period"}},
        // Tolerance
        {"tolerance defaults",
         keep,
         PercentTab::tolerance,
         {"Absolute error: 3.5", "Percent error: 1.75%  (|measured \u2212 expected| \u00F7 |expected|)",
          "Against \u00B12% tolerance: PASS"}},
        {"tolerance check off",
         [](auto& s) { s.tolerance.useTolerance = false; },
         PercentTab::tolerance,
         {"Absolute error: 3.5"},
         {"Against \u00B12% tolerance"}},
        {"an unreadable tolerance drops only the check",
         [](auto& s) { s.tolerance.toleranceText = "abc"; },
         PercentTab::tolerance,
         {"Absolute error: 3.5"},
         {"Against \u00B12% tolerance"}},
        {"a tight tolerance fails",
         [](auto& s) { s.tolerance.toleranceText = "1.5"; },
         PercentTab::tolerance,
         {"Against \u00B11.5% tolerance: FAIL"}},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // New inputs for each case, so that nothing set by one case leaks into the next.
        PercentInputs sections;
        c.set(sections);
        // Growth divides by the start: 160,000 / 250,000 = 64%, but after the swap -160,000 /
        // 410,000 = -39.0244%. The tolerance defaults differ by 3.5 on an expected 200, which is
        // 1.75%: inside 2%, outside 1.5%.
        const auto rows = sections.rows(c.tab);
        if (c.present.empty()) {
            EXPECT_TRUE(rows.empty()) << testing::PrintToString(lines(rows));
        }
        // Only presence is checked here, so rows beyond the listed ones and a different order pass
        // unnoticed. The solve test below compares a full list.
        for (const std::string& line : c.present) {
            EXPECT_TRUE(hasLine(rows, line)) << line << "\nin " << testing::PrintToString(lines(rows));
        }
        for (const std::string& label : c.absent) {
            EXPECT_FALSE(hasLabel(rows, label)) << label;
        }
    }
}

// Compares the whole list, so an added, dropped or moved row fails here even where the table above
// would let it through.
TEST(PercentInputs, SolveShowsExactlyItsOwnRowsInOrder) {
    SolveInputs solve;
    EXPECT_EQ(lines(solve.rows()), (std::vector<std::string>{"15% of 200: 30", "The rest: 170  (85% of 200)",
                                                             "Value plus that percentage: 230",
                                                             "Value minus that percentage: 170"}));
    for (const ResultRow& row : solve.rows()) {
        EXPECT_EQ(row.tone, ResultRow::Tone::neutral);
    }
    // The answer has to come first and carry the headline weight, while the tone stays neutral for
    // all the rows.
    EXPECT_EQ(solve.rows().front().weight, ResultRow::Weight::headline);
    // The answer is also available as a number, so it can be compared without going through
    // formatted text.
    EXPECT_EQ(solve.answer(), Decimal(30));
}

TEST(PercentInputs, AMarginTargetOfAHundredOrMoreIsTheSingleImpossibleRow) {
    // The price is cost / (1 - margin). At 100% the divisor is zero, and at 150% a cost of 80
    // would give a price of -160. The text 100.0 shows that the limit is tested on the number and
    // not on the characters.
    for (const char* target : {"100", "150", "100.0"}) {
        MarginInputs margin;
        margin.mode = MarginInputs::Mode::targetMargin;
        margin.targetText = target;
        const auto rows = margin.rows();
        // Has to stop the test on failure, because the next lines index into the list.
        ASSERT_EQ(rows.size(), 1U) << target;
        EXPECT_EQ(rows[0].plainText(), "Price: \u2014  (a margin of 100% or more is impossible)");
        EXPECT_EQ(rows[0].weight, ResultRow::Weight::headline);
    }
}

TEST(PercentInputs, TheChainCompoundsTheStepsThatReadAsNumbers) {
    struct Case {
        const char* chain;
        // The steps that survive reading, in the order typed. Pieces that are blank or not numbers
        // are left out and do not end the chain.
        std::vector<Decimal> steps;
        const char* finalLine; // none: no chain rows
    };
    // Each step applies to the value left by the one before it, starting from 1200. 10 then -10
    // gives 1200 × 1.1 × 0.9 = 1188 and not 1200 again; 10 then 5 gives 1386; 10 then 3 gives
    // 1359.6.
    const Case cases[] = {
        {"", {}, nullptr},
        {" , ;; , ", {}, nullptr},
        {"10, -10", {10, -10}, "Final value: 1,188"},
        {"10, abc, 5", {10, 5}, "Final value: 1,386"},
        {"10; x; 3", {10, 3}, "Final value: 1,359.6"},
        {",10,", {10}, "Final value: 1,320"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain);
        ChangeInputs change;
        change.chainText = c.chain;
        EXPECT_EQ(change.chainSteps(), c.steps);
        const auto rows = change.chainRows();
        if (!c.finalLine) {
            EXPECT_TRUE(rows.empty());
        } else {
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(rows.front().plainText(), c.finalLine);
            // Builds the label of the last step from the parsed list, so its number counts the
            // steps that were read and not the pieces typed: 5 in "10, abc, 5" is step 2. The plus
            // sign is added here for steps that are not negative.
            EXPECT_TRUE(hasLabel(rows, "After step " + std::to_string(c.steps.size()) + " (" +
                                           (c.steps.back().isNegative() ? "" : "+") +
                                           Num::percent(c.steps.back(), 4) + ")"));
        }
    }
    // Reading the steps does not depend on the starting value. Without that value the steps are
    // still there, but there is nothing to compound them on, so no rows come out.
    ChangeInputs noValue;
    noValue.valueText = "";
    noValue.chainText = "10";
    EXPECT_TRUE(noValue.chainRows().empty());
    EXPECT_FALSE(noValue.chainSteps().empty());
}

TEST(PercentInputs, TheDiscountListIsReadPieceByPieceAndAPresetReplacesIt) {
    struct Case {
        const char* text;
        std::vector<Decimal> percents;
        // Whether the field shows an error, which is separate from what can still be read: "20,
        // abc" gives 20 and warns too.
        bool warns;
    };
    // Comma, plus and semicolon all separate pieces. A blank piece is ignored silently, so "20, "
    // does not warn while the second number is still being typed; a piece with text that is no
    // number does.
    const Case cases[] = {
        {"20", {20}, false},        {"20, 10", {20, 10}, false}, {"20+10", {20, 10}, false},
        {"20;10", {20, 10}, false}, {"20, ", {20}, false},       {"", {}, false},
        {"20, abc", {20}, true},    {"abc", {}, true},           {" , + ", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DiscountInputs discount;
        discount.discountText = c.text;
        EXPECT_EQ(discount.percents(), c.percents);
        EXPECT_EQ(DiscountInputs::listShowsError(c.text), c.warns);
    }
    DiscountInputs discount;
    discount.discountText = "20, 10";
    // The preset takes the place of the whole list. Were it appended or put in place of one piece,
    // the text would still hold 20 or 10.
    discount.applyPreset(25);
    EXPECT_EQ(discount.discountText, "25");
}

TEST(PercentInputs, PresetsSwapsAndThePeopleCountTouchOnlyTheirOwnInputs) {
    TipInputs tip;
    tip.applyPreset(15);
    EXPECT_EQ(tip.rateText, "15");
    EXPECT_EQ(tip.billText, "480");
    EXPECT_EQ(tip.people, 4);
    // The count is held between 1 and 200. Zero and negative numbers become 1, which also keeps
    // the total from being divided by nobody, and 201 becomes 200.
    for (const auto& [asked, kept] : std::vector<std::pair<std::int64_t, std::int64_t>>{
             {0, 1}, {-5, 1}, {1, 1}, {200, 200}, {201, 200}, {37, 37}}) {
        tip.setPeople(asked);
        EXPECT_EQ(tip.people, kept) << asked;
    }

    TaxInputs tax;
    tax.applyPreset(20);
    EXPECT_EQ(tax.rateText, "20");
    EXPECT_EQ(tax.amountLabel(), "Amount before tax");
    // Switching the direction changes the label, and the text of the amount is left as it was.
    tax.direction = TaxInputs::Direction::fromGross;
    EXPECT_EQ(tax.amountLabel(), "Total including tax");
    EXPECT_EQ(tax.amountText, "1000"); // the same amount, read the other way

    CompareInputs compare;
    compare.swap();
    EXPECT_EQ(compare.title(), "75 compared with 50");
    MarginInputs margin;
    margin.swap();
    EXPECT_EQ(margin.costText, "100");
    EXPECT_EQ(margin.priceText, "80");
    ToleranceInputs tolerance;
    // Only expected and measured change places; the tolerance itself stays at 2.
    tolerance.swap();
    EXPECT_EQ(tolerance.expectedText, "196.5");
    EXPECT_EQ(tolerance.toleranceText, "2");
}

TEST(PercentInputs, TitlesKeepTheTextsAsTyped) {
    PercentInputs s;
    s.change.valueText = "1 200";
    // Arabic-Indic digits for 250. The title must keep them as typed, and the check for rows in
    // the loop below shows that they read as a number too.
    s.discount.priceText = "\u0662\u0665\u0660";
    s.tip.billText = "480.00";
    s.growth.startText = "250,000";
    // Growth shows both sides of the rule: the start keeps its typed comma and the untouched end
    // stays 410000, although the result row formats that same number as 410,000.
    const std::vector<std::pair<PercentTab, std::string>> titles{
        {PercentTab::compare, "50 compared with 75"},
        {PercentTab::solve, "Solve percentage"},
        {PercentTab::change, "1 200 \u00B1 12.5%"},
        {PercentTab::discount, "Discount on \u0662\u0665\u0660"},
        {PercentTab::tax, "Tax at 5%"},
        {PercentTab::tip, "Tip on 480.00"},
        {PercentTab::margin, "Margin on 80"},
        {PercentTab::growth, "Growth 250,000 \u2192 410000"},
        {PercentTab::tolerance, "Tolerance check"},
    };
    for (const auto& [tab, title] : titles) {
        EXPECT_EQ(s.title(tab), title) << PercentTabs::rawValue(tab);
        // Guards the titles against texts that look right but cannot be read, such as the value
        // with a space in it.
        EXPECT_FALSE(s.rows(tab).empty()) << PercentTabs::rawValue(tab);
    }
}

TEST(PercentInputs, FiguresThePageWorksOutBeyondTheDecimalRangeGiveNoRows) {
    // 10 to the power of 99. The sections multiply two such figures and divide by 100, which comes
    // to about 10 to the power of 196.
    const std::string huge = "1" + std::string(99, '0');
    PercentInputs s;
    s.change.valueText = huge;
    s.change.percentText = huge;
    s.tax.amountText = huge;
    s.tax.rateText = huge;
    s.solve.percentText = huge;
    s.solve.valueText = huge;
    // Markup multiplies the cost, so it can run out of range. A target margin of this size would
    // give the row for an impossible margin instead of an empty list.
    s.margin.mode = MarginInputs::Mode::targetMarkup;
    s.margin.costText = huge;
    s.margin.targetText = huge;
    for (const PercentTab tab :
         {PercentTab::change, PercentTab::tax, PercentTab::solve, PercentTab::margin}) {
        EXPECT_TRUE(s.rows(tab).empty())
            << PercentTabs::rawValue(tab) << ": " << testing::PrintToString(lines(s.rows(tab)));
    }
}

} // namespace
