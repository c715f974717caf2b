/*
 * Checks how offers are ranked by price per unit and how the ranking is worded. Each test builds
 * Offer values from text, passes them to BestBuy::rows, unitPrice or describe, and compares the
 * outcome with exact strings, so wording, rounding and row order are all fixed here. rowLines
 * flattens a row to its label, value, optional note in parentheses, and a closing bracket with its
 * level and tone. The later tests go beneath the rows to the parts they are made from: the
 * description of an amount, the clamping inside Offer, and the table of measures.
 */
#include "MirvoCore/Numbers/Money.h"
#include "RowText.h"

#include <gtest/gtest.h>

using BestBuy::Measure;
using BestBuy::Offer;
using Lines = std::vector<std::string>;

namespace {

// The three multipliers default to 1, so a case that leaves them out prices exactly the given
// size.
Offer offer(const char* price, const char* size, Measure measure, const char* packs = "1",
            const char* each = "1", const char* ply = "1") {
    // Going through text lets a case state decimals such as 9e164 or 1e-100 without passing
    // through a double.
    return Offer(dec(price), dec(size), measure, dec(packs), dec(each), dec(ply));
}

} // namespace

// Both offers are brought to one unit before ranking: 12.50 for 500 g is 25.00 per kilogram, and
// 22.00 is 12% below that. The two percentages differ because their bases differ: 3/25 is 12%
// cheaper, while 3/22 is 13.6% more than the best. The saving is for the amount in the best offer,
// here 1 kg at 25.00 less the 22.00 paid.
TEST(BestBuy, CheaperPerKilogram) {
    EXPECT_EQ(
        rowLines(BestBuy::rows({offer("12.50", "500", Measure::g), offer("22.00", "1", Measure::kg)})),
        (Lines{
            "Best buy: Offer 2  (12% cheaper than offer 1) [headline neutral]",
            "You save: 3.00  (against offer 1, for the same amount) [primary neutral]",
            "Offer 2: 22.00 per kilogram  (22.00 for 1 kilogram) [primary neutral]",
            "Offer 1: 25.00 per kilogram  (12.50 for 500 grams · 13.6% more than the best) [detail neutral]",
        }));
}

// With unlike ply the price is per layer. Offer 1 has 12 × 200 × 2 = 4,800 layers, or 0.625 per
// 100, and offer 2 has 9 × 250 × 3 = 6,750, or 0.533. The saving prices the winner's 6,750 layers
// at the other rate: 42.1875 − 36 = 6.1875, shown as 6.19.
TEST(BestBuy, SheetsOfDifferentPlyCountEveryLayer) {
    EXPECT_EQ(
        rowLines(BestBuy::rows({offer("30.00", "200", Measure::sheet, "1", "12", "2"),
                                offer("36.00", "250", Measure::sheet, "1", "9", "3")})),
        (Lines{
            "Best buy: Offer 2  (14.7% cheaper than offer 1) [headline neutral]",
            "You save: 6.19  (against offer 1, for the same amount) [primary neutral]",
            "Offer 2: 0.53 per 100 single-ply sheets  (36.00 for 2,250 sheets · 9 × 250 · 3-ply) [primary "
            "neutral]",
            "Offer 1: 0.63 per 100 single-ply sheets  (30.00 for 2,400 sheets · 12 × 200 · 2-ply · 17.2% "
            "more "
            "than the best) [detail neutral]",
        }));
    // The same ply on every offer: per 100 sheets, layers not counted.
    const Lines same = rowLines(BestBuy::rows({offer("30.00", "200", Measure::sheet, "1", "12", "2"),
                                               offer("36.00", "250", Measure::sheet, "1", "9", "2")}));
    // Dropping the layers reverses the ranking: 30.00 for 2,400 sheets is 1.25 per 100, against
    // 1.60 for 36.00 over 2,250. So whether ply counts is decided from the whole set of offers,
    // not for one offer alone.
    EXPECT_EQ(same[0], "Best buy: Offer 1  (21.9% cheaper than offer 2) [headline neutral]");
    // 2,400 sheets at 1.60 per 100 would cost 38.40, which is 8.40 above the 30.00 paid.
    EXPECT_EQ(same[1], "You save: 8.40  (against offer 2, for the same amount) [primary neutral]");
    EXPECT_EQ(same[2],
              "Offer 1: 1.25 per 100 sheets  (30.00 for 2,400 sheets · 12 × 200 · 2-ply) [primary neutral]");
}

// 1.50 for 500 ml equals 3.00 per litre, so the first two offers tie and the one entered first
// wins; an unstable sort could swap them. A tie for the best price also drops the saving row, and
// the tied offer carries no percentage note.
TEST(BestBuy, EqualPricesKeepTheOrderEntered) {
    EXPECT_EQ(rowLines(BestBuy::rows({offer("3", "1", Measure::l), offer("1.50", "500", Measure::ml),
                                      offer("4", "1", Measure::l)})),
              (Lines{
                  "Best buy: Offer 1  (the same price as offer 2) [headline neutral]",
                  "Offer 1: 3.00 per litre  (3.00 for 1 litre) [primary neutral]",
                  "Offer 2: 3.00 per litre  (1.50 for 500 millilitres) [detail neutral]",
                  "Offer 3: 4.00 per litre  (4.00 for 1 litre · 33.3% more than the best) [detail neutral]",
              }));
}

// A price or size of zero removes an offer, but the others keep the numbers they were entered
// with, hence offers 4 and 2 here. Renumbering after the removal would point the user at the wrong
// entry.
TEST(BestBuy, OffersThatCannotBePricedAreSkipped) {
    const Lines rows =
        rowLines(BestBuy::rows({offer("0", "1", Measure::piece), offer("10", "4", Measure::piece),
                                offer("9", "0", Measure::piece), offer("6", "3", Measure::piece)}));
    EXPECT_EQ(rows,
              (Lines{
                  "Best buy: Offer 4  (20% cheaper than offer 2) [headline neutral]",
                  "You save: 1.50  (against offer 2, for the same amount) [primary neutral]",
                  "Offer 4: 2.00 per piece  (6.00 for 3 pieces) [primary neutral]",
                  "Offer 2: 2.50 per piece  (10.00 for 4 pieces · 25% more than the best) [detail neutral]",
              }));
    // A negative price is skipped too. That leaves one usable offer, and fewer than two give no
    // rows, just as for a single offer or an empty list.
    EXPECT_TRUE(BestBuy::rows({offer("5", "1", Measure::kg), offer("-5", "1", Measure::kg)}).empty());
    EXPECT_TRUE(BestBuy::rows({offer("5", "1", Measure::kg)}).empty());
    EXPECT_TRUE(BestBuy::rows({}).empty());
    // Beyond the decimal range there is no price.
    EXPECT_TRUE(BestBuy::rows({offer("9e164", "1e-100", Measure::kg), offer("5", "1", Measure::kg)}).empty());
}

// Offers of different families cannot be ranked, so the result is a single explanatory row instead
// of an empty list.
TEST(BestBuy, OnlyLikeWithLike) {
    EXPECT_EQ(rowLines(BestBuy::rows({offer("2", "500", Measure::g), offer("2", "500", Measure::ml)})),
              (Lines{"Can't compare: Different kinds  (Compare like with like: weight with weight, volume "
                     "with volume, "
                     "pieces with pieces, sheets with sheets) [headline neutral]"}));
    // Two of the three offers are in metres and could be compared, yet one priceable offer of
    // another family is enough to replace the whole ranking with the message.
    EXPECT_EQ(rowLines(BestBuy::rows({offer("4", "1", Measure::metre), offer("1", "1", Measure::wash),
                                      offer("1", "1", Measure::metre)}))
                  .size(),
              1u);
    // An unpriceable offer of another kind is no obstacle.
    EXPECT_EQ(rowLines(BestBuy::rows({offer("2", "500", Measure::g), offer("0", "1", Measure::wash),
                                      offer("3", "1", Measure::kg)}))[0],
              "Best buy: Offer 3  (25% cheaper than offer 1) [headline neutral]");
}

// The text gives the total first, then the factors packs × each × size with multipliers of 1 left
// out, then the ply. The name is singular when the total is exactly 1, so 4 × 0.25 reads "1
// metre". Units are not converted: 1000 g stays "1,000 grams".
TEST(BestBuy, DescribingAnOffer) {
    struct Case {
        Offer offer;
        const char* text;
    } cases[] = {
        {offer("1", "500", Measure::g), "500 grams"},
        {offer("1", "500", Measure::g, "2"), "1,000 grams · 2 × 500"},
        {offer("1", "1.5", Measure::l, "1", "6"), "9 litres · 6 × 1.5"},
        {offer("1", "1", Measure::kg), "1 kilogram"},
        {offer("1", "1000", Measure::g), "1,000 grams"},
        {offer("1", "200", Measure::sheet, "1", "12", "2"), "2,400 sheets · 12 × 200 · 2-ply"},
        {offer("1", "0.5", Measure::wash, "2", "3"), "3 washes · 2 × 3 × 0.5"},
        {offer("1", "0.25", Measure::metre, "4"), "1 metre · 4 × 0.25"},
        // Ply means nothing outside sheets.
        {offer("1", "1", Measure::piece, "1", "1", "3"), "1 piece"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BestBuy::describe(c.offer), c.text);
    }
}

// Multipliers of zero or below become 1, so the total here is 2 × 1 × 1 = 2. Price and size are
// kept as given, even when negative or zero, and it is left to unitPrice to return nothing for
// them.
TEST(BestBuy, OfferKeepsPacksEachAndPlyAboveZero) {
    const Offer o = offer("5", "2", Measure::piece, "0", "-3", "0");
    EXPECT_EQ(o.packs().toString(), "1");
    EXPECT_EQ(o.each().toString(), "1");
    EXPECT_EQ(o.ply().toString(), "1");
    EXPECT_EQ(o.total().toString(), "2");
    const Offer kept = offer("-5", "0", Measure::piece, "2.5", "4", "2");
    EXPECT_EQ(kept.price().toString(), "-5");
    EXPECT_EQ(kept.size().toString(), "0");
    EXPECT_EQ(kept.packs().toString(), "2.5");
    // The flag says whether layers count: 30 over 4,800 layers is 0.625 per 100, and over 2,400
    // sheets it is 1.25.
    EXPECT_EQ(show(BestBuy::unitPrice(offer("30", "200", Measure::sheet, "1", "12", "2"), true)), "0.625");
    EXPECT_EQ(show(BestBuy::unitPrice(offer("30", "200", Measure::sheet, "1", "12", "2"), false)), "1.25");
    EXPECT_EQ(show(BestBuy::unitPrice(kept, false)), "absent");
}

// The factor converts a measure to the smallest unit of its family, and the family number decides
// which measures may be compared. Cases are matched by position, so their order must follow
// allMeasures.
TEST(BestBuy, MeasureTable) {
    struct Case {
        const char* raw;
        const char* label;
        const char* singular;
        std::int64_t factor;
        int family;
    } cases[] = {
        {"g", "grams", "gram", 1, 0},
        {"kg", "kilograms", "kilogram", 1000, 0},
        {"ml", "millilitres", "millilitre", 1, 1},
        {"l", "litres", "litre", 1000, 1},
        {"piece", "pieces", "piece", 1, 2},
        {"sheet", "sheets", "sheet", 1, 3},
        {"metre", "metres", "metre", 1, 4},
        {"wash", "washes", "wash", 1, 5},
    };
    // Fatal on purpose: the loop indexes allMeasures by the length of the case table.
    ASSERT_EQ(BestBuy::allMeasures.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Measure m = BestBuy::allMeasures[i];
        EXPECT_EQ(BestBuy::rawValue(m), cases[i].raw);
        EXPECT_EQ(BestBuy::measureFromRaw(cases[i].raw), m);
        EXPECT_EQ(BestBuy::label(m), cases[i].label);
        EXPECT_EQ(BestBuy::singular(m), cases[i].singular);
        EXPECT_EQ(BestBuy::factor(m), cases[i].factor);
        EXPECT_EQ(BestBuy::family(m), cases[i].family);
    }
    // Raw names are case-sensitive, and an unknown one gives no value.
    EXPECT_EQ(BestBuy::measureFromRaw("KG"), std::nullopt);
    // Indexed by family number. The size is in the family's smallest unit, so a price per gram
    // times 1000 becomes a price per kilogram, and sheets are quoted per hundred.
    const std::pair<std::int64_t, std::string_view> units[] = {
        {1000, "kilogram"}, {1000, "litre"}, {1, "piece"}, {100, "100 sheets"}, {1, "metre"}, {1, "wash"}};
    for (int family = 0; family < 6; ++family) {
        EXPECT_EQ(BestBuy::per(family).size, units[family].first);
        EXPECT_EQ(BestBuy::per(family).name, units[family].second);
    }
}
