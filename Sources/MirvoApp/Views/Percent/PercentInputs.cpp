/*
 * Turns the texts typed on the percentage page into result rows, a title and an empty message. A
 * rows() call reads its texts afresh through Num::parse, gives an empty vector when a required one
 * is not a number, and otherwise hands the numbers to PercentMath or works out a few figures
 * itself. PercentInputs sits on top and passes a request for one tab to the struct holding that
 * tab's texts. Results are not cached here, so after an edit, a swap or a preset the next rows()
 * call sees the new text.
 */
#include "MirvoApp/Views/Percent/PercentInputs.h"

#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Text/RawValues.h"
#include "MirvoCore/Text/Unicode.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

using PercentMath::SolveTarget;
using Weight = ResultRow::Weight;

namespace {

// Stands in for a number when a row is still shown but its figure could not be worked out.
constexpr std::string_view kDash = "\u2014";

// An empty optional means the text did not read as a number. The rows() methods answer that with
// no rows, except for the tolerance limit, which may be absent.
std::optional<Decimal> parse(const std::string& text) {
    return Num::parse(text);
}

/// Whether every figure the page worked out itself is inside the decimal range.
bool allValid(std::initializer_list<Decimal> figures) {
    // Arithmetic that leaves the decimal range yields an invalid value, so this check belongs
    // after the sums and before the figures go into a row.
    return std::all_of(figures.begin(), figures.end(),
                       [](const Decimal& figure) { return figure.isValid(); });
}

std::string s6(const Decimal& value) {
    return Num::string(value, 6);
}

// Takes percentage points, not a fraction: callers pass 85 for 85%, as in 100 - 15.
std::string p4(const Decimal& value) {
    return Num::percent(value, 4, false);
}

std::string p6(const Decimal& value) {
    return Num::percent(value, 6, false);
}

// Pieces that do not parse are dropped without a sign to the caller, so "10, abc, 5" gives 10 and
// 5 in that order. DiscountInputs::listShowsError is the separate test that reports such a piece.
std::vector<Decimal> readPieces(std::string_view text, std::string_view separators) {
    std::vector<Decimal> numbers;
    for (std::string_view piece : splitPieces(text, separators)) {
        if (auto number = Num::parse(piece)) {
            numbers.push_back(*number);
        }
    }
    return numbers;
}

// The plus sign cuts discounts but not chains: "20+10" is two discounts, while a chain piece such
// as "+10" keeps its sign. The comma cuts in both, so "1,000" in a list becomes the pieces "1" and
// "000".
constexpr std::string_view kChainSeparators = ",;";
constexpr std::string_view kDiscountSeparators = ",+;";

} // namespace

// ---- Tabs ----

namespace PercentTabs {

// The array is built once and shared by reference. Its length is part of the type: a tenth entry
// without a new size does not compile, but a missing entry does and leaves a compare option with
// an empty label at the end.
const std::array<PercentOption<PercentTab>, 9>& options() {
    static const std::array<PercentOption<PercentTab>, 9> list{{
        {PercentTab::compare, "Compare", "arrow.left.arrow.right.square.fill"},
        {PercentTab::solve, "Solve", "questionmark.square.fill"},
        {PercentTab::change, "Increase / decrease", "plusminus.circle.fill"},
        {PercentTab::discount, "Discount", "tag.fill"},
        {PercentTab::tax, "Tax / VAT", "building.columns.fill"},
        {PercentTab::tip, "Tip & Split", "person.2.fill"},
        {PercentTab::margin, "Margin & Markup", "chart.pie.fill"},
        {PercentTab::growth, "Growth", "chart.line.uptrend.xyaxis"},
        {PercentTab::tolerance, "Tolerance", "target"},
    }};
    return list;
}

namespace {

// One table serves both directions, so rawValue and fromRaw cannot disagree. PercentModel stores
// these strings as the remembered tab; changing one makes a value stored earlier unknown, and the
// page then opens on compare.
constexpr auto tabNames = rawValues<PercentTab>({{PercentTab::compare, "compare"},
                                                 {PercentTab::solve, "solve"},
                                                 {PercentTab::change, "change"},
                                                 {PercentTab::discount, "discount"},
                                                 {PercentTab::tax, "tax"},
                                                 {PercentTab::tip, "tip"},
                                                 {PercentTab::margin, "margin"},
                                                 {PercentTab::growth, "growth"},
                                                 {PercentTab::tolerance, "tolerance"}});

} // namespace

std::string_view rawValue(PercentTab tab) {
    return tabNames.raw(tab);
}

std::optional<PercentTab> fromRaw(std::string_view raw) {
    return tabNames.find(raw);
}

} // namespace PercentTabs

// The pieces are views into `text`, so its characters must outlive them. "10,,5" gives "10" and
// "5": the cuts fall at 2 and 3, and the stretch between them is empty. An empty text gives no
// pieces.
std::vector<std::string_view> splitPieces(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        // With no separator left, find_first_of returns npos, and the minimum turns that into the
        // end of the text, so the last piece is cut like the others.
        const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
        if (end > start) {
            pieces.push_back(text.substr(start, end - start));
        }
        // Stepping past the separator also ends the loop: once `end` is the text's size, `start`
        // becomes one more than it.
        start = end + 1;
    }
    return pieces;
}

// ---- Compare ----

std::vector<ResultRow> CompareInputs::rows() const {
    const auto a = parse(aText);
    const auto b = parse(bText);
    if (!a || !b) {
        return {};
    }
    // The order matters: the first text is the first number of the relationship, which is why
    // swap() can change the rows.
    return PercentMath::Relationship{*a, *b}.rows();
}

std::string CompareInputs::title() const {
    return aText + " compared with " + bText;
}

// Exchanges the raw texts, so it also works while one of them is not a number.
void CompareInputs::swap() {
    std::swap(aText, bText);
}

// ---- Solve ----

const std::array<PercentOption<SolveTarget>, 3>& SolveInputs::targets() {
    static const std::array<PercentOption<SolveTarget>, 3> list{{
        {SolveTarget::result, "What is P% of V?", "equal.circle.fill"},
        {SolveTarget::percent, "R is what % of V?", "percent"},
        {SolveTarget::value, "R is P% of what?", "circle.dashed"},
    }};
    return list;
}

// The unknown is passed as nullopt even if its field holds text, so a stale entry there cannot
// influence the result or block it.
std::optional<Decimal> SolveInputs::answer() const {
    const auto p = target == SolveTarget::percent ? std::nullopt : parse(percentText);
    const auto v = target == SolveTarget::value ? std::nullopt : parse(valueText);
    const auto r = target == SolveTarget::result ? std::nullopt : parse(resultText);
    return PercentMath::solve(target, p, v, r);
}

// Solves first, then reads the two known texts again for the labels and the side figures. With the
// default texts the three targets describe the same case: 15% of 200 is 30.
std::vector<ResultRow> SolveInputs::rows() const {
    const auto solved = answer();
    if (!solved) {
        return {};
    }
    const Decimal& x = *solved;
    switch (target) {
    case SolveTarget::result: {
        const auto p = parse(percentText);
        const auto v = parse(valueText);
        if (!p || !v) {
            return {};
        }
        // For 15% of 200, x is 30, the rest 170, the sum 230 and the share 85. Above 100% the rest
        // and share turn negative: 120% of 200 leaves -40 and -20%.
        const Decimal rest = *v - x;
        const Decimal plus = *v + x;
        const Decimal share = 100 - *p;
        if (!allValid({rest, plus, share})) {
            return {};
        }
        return {
            ResultRow(s6(*p) + "% of " + s6(*v), s6(x), std::nullopt, Weight::headline),
            ResultRow("The rest", s6(rest), p4(share) + " of " + s6(*v), Weight::primary),
            ResultRow("Value plus that percentage", s6(plus), std::nullopt, Weight::detail),
            ResultRow("Value minus that percentage", s6(rest), std::nullopt, Weight::detail),
        };
    }
    case SolveTarget::percent: {
        const auto v = parse(valueText);
        const auto r = parse(resultText);
        if (!v || !r) {
            return {};
        }
        // Here x is already in percentage points: 30 of 200 gives 15, leaving 85.
        const Decimal remaining = 100 - x;
        if (!allValid({remaining})) {
            return {};
        }
        // The quotient is worked out from the inputs, 30 / 200 = 0.15. If it is absent or out of
        // range this row shows the dash and the other two rows stay.
        const auto fraction = Num::divide(*r, *v);
        return {
            ResultRow(s6(*r) + " is this much of " + s6(*v), p6(x), std::nullopt, Weight::headline),
            ResultRow("The remaining share", p6(remaining), std::nullopt, Weight::primary),
            ResultRow("As a fraction",
                      fraction && fraction->isValid() ? Num::string(*fraction, 8) : std::string(kDash),
                      std::nullopt, Weight::detail),
        };
    }
    case SolveTarget::value: {
        const auto p = parse(percentText);
        const auto r = parse(resultText);
        if (!p || !r) {
            return {};
        }
        // Here x is the whole: 30 is 15% of 200, so the remainder is 170 and its share 85%.
        const Decimal remainder = x - *r;
        const Decimal share = 100 - *p;
        if (!allValid({remainder, share})) {
            return {};
        }
        return {
            ResultRow(s6(*r) + " is " + s6(*p) + "% of", s6(x), std::nullopt, Weight::headline),
            ResultRow("The remainder", s6(remainder), p4(share) + " of the whole", Weight::primary),
        };
    }
    }
    // Reached only if `target` holds something other than the three enumerators.
    return {};
}

// ---- Increase / decrease ----

std::vector<ResultRow> ChangeInputs::rows() const {
    const auto v = parse(valueText);
    const auto p = parse(percentText);
    if (!v || !p) {
        return {};
    }
    // 12.5% of 1200 is 150, which gives 1350 raised and 1050 lowered.
    const Decimal delta = *v * *p / 100;
    // The values are positional: value, percentage, increased, decreased, delta. Swapping the
    // middle two would still compile and show the rise as the fall.
    const PercentMath::ChangeResult result{*v, *p, *v + delta, *v - delta, delta};
    if (!allValid({result.increased, result.decreased, result.delta})) {
        return {};
    }
    return result.rows();
}

std::string ChangeInputs::title() const {
    return valueText + " \u00B1 " + percentText + "%";
}

std::vector<Decimal> ChangeInputs::chainSteps() const {
    return readPieces(chainText, kChainSeparators);
}

std::vector<ResultRow> ChangeInputs::chainRows() const {
    const auto v = parse(valueText);
    if (!v) {
        return {};
    }
    const std::vector<Decimal> steps = chainSteps();
    if (steps.empty()) {
        return {};
    }
    // The steps go over in the order typed, on the value alone; percentText plays no part in the
    // chain.
    return PercentMath::compound(*v, steps).rows();
}

// ---- Discount ----

std::vector<Decimal> DiscountInputs::percents() const {
    return readPieces(discountText, kDiscountSeparators);
}

// Pieces that are not numbers are left out, so "20, x" still gives rows for 20 while the field
// shows its warning. No rows appear when not one piece parses.
std::vector<ResultRow> DiscountInputs::rows() const {
    const auto price = parse(priceText);
    const std::vector<Decimal> list = percents();
    if (!price || list.empty()) {
        return {};
    }
    return PercentMath::discount(*price, list).rows();
}

std::string DiscountInputs::title() const {
    return "Discount on " + priceText;
}

void DiscountInputs::applyPreset(int percent) {
    discountText = std::to_string(percent);
}

// A blank piece is not an error, so "10, " stays quiet while a further discount is being typed;
// "10, x" is reported. Uses the same separators as percents(), and the two must stay in step.
bool DiscountInputs::listShowsError(std::string_view text) {
    const auto pieces = splitPieces(text, kDiscountSeparators);
    return std::any_of(pieces.begin(), pieces.end(), [](std::string_view piece) {
        return !Unicode::trimBlanks(piece).empty() && !Num::parse(piece).has_value();
    });
}

// ---- Tax ----

const std::array<PercentOption<TaxInputs::Direction>, 2>& TaxInputs::directions() {
    static const std::array<PercentOption<Direction>, 2> list{{
        {Direction::fromNet, "Add tax to a net amount", "plus.circle.fill"},
        {Direction::fromGross, "Back tax out of a total", "minus.circle.fill"},
    }};
    return list;
}

std::vector<ResultRow> TaxInputs::rows() const {
    const auto amount = parse(amountText);
    const auto rate = parse(rateText);
    if (!amount || !rate) {
        return {};
    }
    // Only this direction can fail in the core, which then returns no result and so no rows.
    if (direction == Direction::fromGross) {
        const auto result = PercentMath::taxFromGross(*amount, *rate);
        return result ? result->rows() : std::vector<ResultRow>{};
    }
    // Adding tax is done here: 1000 at 5% gives 50 tax and a gross of 1050.
    const Decimal tax = *amount * *rate / 100;
    const PercentMath::TaxResult result{*amount, tax, *amount + tax, *rate};
    if (!allValid({result.tax, result.gross})) {
        return {};
    }
    return result.rows();
}

std::string TaxInputs::title() const {
    return "Tax at " + rateText + "%";
}

std::string_view TaxInputs::amountLabel() const {
    return direction == Direction::fromNet ? "Amount before tax" : "Total including tax";
}

// Writes bare digits, as if typed, so the rate takes the same path through parse; title() adds the
// percent sign.
void TaxInputs::applyPreset(int percent) {
    rateText = std::to_string(percent);
}

// ---- Tip ----

std::vector<ResultRow> TipInputs::rows() const {
    const auto bill = parse(billText);
    const auto rate = parse(rateText);
    if (!bill || !rate) {
        return {};
    }
    // `people` is passed on unchecked. Its range is kept by setPeople, which PercentModel::edit
    // applies after a change.
    return PercentMath::tip(*bill, *rate, people, rounding).rows();
}

std::string TipInputs::title() const {
    return "Tip on " + billText;
}

void TipInputs::applyPreset(int percent) {
    rateText = std::to_string(percent);
}

// Out-of-range counts move to the nearest limit: 0 becomes 1 and 500 becomes 200.
void TipInputs::setPeople(std::int64_t count) {
    people = std::clamp(count, minPeople, maxPeople);
}

// ---- Margin ----

const std::array<PercentOption<MarginInputs::Mode>, 3>& MarginInputs::modes() {
    static const std::array<PercentOption<Mode>, 3> list{{
        {Mode::fromPrice, "I know both", "equal.circle.fill"},
        {Mode::targetMargin, "Price for a target margin", "target"},
        {Mode::targetMarkup, "Price for a target markup", "arrow.up.forward.circle.fill"},
    }};
    return list;
}

// The cost is needed in all three modes. With both amounts known the core's rows are returned as
// they are; the two target modes first find a price, then put it as a headline above the same
// margin rows.
std::vector<ResultRow> MarginInputs::rows() const {
    const auto cost = parse(costText);
    if (!cost) {
        return {};
    }
    if (mode == Mode::fromPrice) {
        const auto price = parse(priceText);
        if (!price) {
            return {};
        }
        return PercentMath::margin(*cost, *price).rows();
    }
    const auto target = parse(targetText);
    if (!target) {
        return {};
    }
    std::optional<Decimal> price;
    std::string label;
    if (mode == Mode::targetMargin) {
        // Margin is a share of the price, so at 100% nothing would be left to cover the cost. The
        // limit itself is refused before the core is asked, and the page explains this in a row
        // instead of going empty.
        price = *target >= 100 ? std::nullopt : PercentMath::priceForMargin(*cost, *target);
        if (!price) {
            return {ResultRow("Price", std::string(kDash), "a margin of 100% or more is impossible",
                              Weight::headline)};
        }
        label = "Price to hit a " + p4(*target) + " margin";
    } else {
        // Markup is a share of the cost, so it has no upper limit at 100: a cost of 80 with a 35%
        // markup gives 80 + 28 = 108.
        price = *cost + *cost * *target / 100;
        if (!price->isValid()) {
            return {};
        }
        label = "Price at a " + p4(*target) + " markup";
    }
    std::vector<ResultRow> rows{
        ResultRow(std::move(label), Num::money(*price, 2, true), std::nullopt, Weight::headline)};
    // The margin rows are worked out from the unrounded price, not from the two-decimal figure in
    // the headline.
    for (ResultRow& row : PercentMath::margin(*cost, *price).rows()) {
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string MarginInputs::title() const {
    return "Margin on " + costText;
}

// The fromPrice mode also gets "Target margin", though rows() reads no target there.
std::string_view MarginInputs::targetLabel() const {
    return mode == Mode::targetMarkup ? "Target markup" : "Target margin";
}

// Leaves the target text alone, so in the target modes only the cost that counts changes.
void MarginInputs::swap() {
    std::swap(costText, priceText);
}

// ---- Growth ----

std::vector<ResultRow> GrowthInputs::rows() const {
    const auto start = parse(startText);
    const auto end = parse(endText);
    // Read as a decimal like the amounts, so a fractional number of periods is passed on as typed.
    const auto periods = parse(periodsText);
    if (!start || !end || !periods) {
        return {};
    }
    return PercentMath::growth(*start, *end, *periods).rows();
}

std::string GrowthInputs::title() const {
    return "Growth " + startText + " \u2192 " + endText;
}

void GrowthInputs::swap() {
    std::swap(startText, endText);
}

// ---- Tolerance ----

std::vector<ResultRow> ToleranceInputs::rows() const {
    const auto expected = parse(expectedText);
    const auto measured = parse(measuredText);
    if (!expected || !measured) {
        return {};
    }
    // A limit that is switched off and one that does not parse both arrive as nullopt, so a
    // half-typed limit does not hide the comparison of the two values.
    const auto tolerance = useTolerance ? parse(toleranceText) : std::nullopt;
    return PercentMath::tolerance(*expected, *measured, tolerance).rows();
}

void ToleranceInputs::swap() {
    std::swap(expectedText, measuredText);
}

// ---- All nine ----

std::vector<ResultRow> PercentInputs::rows(PercentTab tab) const {
    // No default label, so a compiler with switch warnings can point out a tab added to the enum
    // but not here. The same holds for title() and emptyMessage().
    switch (tab) {
    case PercentTab::compare:
        return compare.rows();
    case PercentTab::solve:
        return solve.rows();
    case PercentTab::change:
        return change.rows();
    case PercentTab::discount:
        return discount.rows();
    case PercentTab::tax:
        return tax.rows();
    case PercentTab::tip:
        return tip.rows();
    case PercentTab::margin:
        return margin.rows();
    case PercentTab::growth:
        return growth.rows();
    case PercentTab::tolerance:
        return tolerance.rows();
    }
    return {};
}

// Solve and tolerance have a fixed title held as a string_view, hence the explicit copies; the
// other titles are built from the current texts.
std::string PercentInputs::title(PercentTab tab) const {
    switch (tab) {
    case PercentTab::compare:
        return compare.title();
    case PercentTab::solve:
        return std::string(SolveInputs::title);
    case PercentTab::change:
        return change.title();
    case PercentTab::discount:
        return discount.title();
    case PercentTab::tax:
        return tax.title();
    case PercentTab::tip:
        return tip.title();
    case PercentTab::margin:
        return margin.title();
    case PercentTab::growth:
        return growth.title();
    case PercentTab::tolerance:
        return std::string(ToleranceInputs::title);
    }
    return {};
}

std::string_view PercentInputs::emptyMessage(PercentTab tab) {
    switch (tab) {
    case PercentTab::compare:
        return CompareInputs::emptyMessage;
    case PercentTab::solve:
        return SolveInputs::emptyMessage;
    case PercentTab::change:
        return ChangeInputs::emptyMessage;
    case PercentTab::discount:
        return DiscountInputs::emptyMessage;
    case PercentTab::tax:
        return TaxInputs::emptyMessage;
    case PercentTab::tip:
        return TipInputs::emptyMessage;
    case PercentTab::margin:
        return MarginInputs::emptyMessage;
    case PercentTab::growth:
        return GrowthInputs::emptyMessage;
    case PercentTab::tolerance:
        return ToleranceInputs::emptyMessage;
    }
    return {};
}
