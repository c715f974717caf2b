/*
 * Answers percentage questions in two stages: a calculation fills a result with figures, and that
 * result's rows() turns them into labelled text in display order. Most rounding waits for the
 * text, so later figures are derived from unrounded ones; tips and growth also round while
 * calculating, because there the rounded amount is itself the result. Divisions by user input give
 * an absent value when the divisor is zero or the quotient leaves the decimal range, and the rows
 * then show a dash or are left out.
 */
#include "MirvoCore/Numbers/PercentMath.h"

#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Text/RawValues.h"

#include <cmath>
#include <string>

namespace PercentMath {

namespace {

using Weight = ResultRow::Weight;
using Tone = ResultRow::Tone;

constexpr std::string_view kDash = "—";

// A result beyond the decimal range is no result at all.
std::optional<Decimal> valid(const Decimal& value) {
    // Lets plain arithmetic, which signals overflow through an invalid decimal, return the same
    // kind of absent value as quotient does.
    return value.isValid() ? std::optional<Decimal>(value) : std::nullopt;
}

// One absent value covers a zero divisor, an invalid operand and an overflowing quotient, so
// callers cannot tell these apart and test the input themselves where the wording must differ.
std::optional<Decimal> quotient(const Decimal& dividend, const Decimal& divisor) {
    return Num::divide(dividend, divisor);
}

std::string number(const std::optional<Decimal>& value, int places) {
    return value ? Num::string(*value, places) : std::string(kDash);
}

// "—" on its own rather than "—%" for a value that cannot be computed.
std::string percentText(const std::optional<Decimal>& value, int places, bool isSigned = false) {
    return value && value->isValid() ? Num::percent(*value, places, isSigned) : std::string(kDash);
}

// A percentage-point difference: "20 pp".
std::string pointsText(const Decimal& value, int places) {
    return value.isValid() ? Num::string(value, places) + " pp" : std::string(kDash);
}

Tone toneOf(const std::optional<Decimal>& value) {
    // An absent value counts as zero and so is neutral. The unrounded sign decides, which means a
    // rise too small to show still gets the upward tone.
    const int s = value ? value->signum() : 0;
    return s > 0 ? Tone::up : (s < 0 ? Tone::down : Tone::neutral);
}

// A change written with its own sign once: "+" before a rise, "−" (U+2212) before a fall, judged
// before rounding like every other signed figure; a change of nothing keeps the row's own sign.
std::string signedChange(const Decimal& change, int places, std::string_view zeroSign) {
    if (!change.isValid()) {
        return std::string(kDash);
    }
    const int s = change.signum();
    const std::string_view sign =
        s > 0 ? std::string_view("+") : (s < 0 ? std::string_view("\u2212") : zeroSign);
    // The absolute value removes the number's own minus, so the chosen sign is the only one in the
    // text: -20 becomes "−20", not "−-20".
    return std::string(sign) + Num::string(Num::abs(change), places);
}

} // namespace

// ---- Relationship ----

std::optional<Decimal> Relationship::aOfB() const {
    // Multiplying by 100 before dividing leaves the division as the last step: A = 30 and B = 120
    // give 3000 / 120 = 25.
    return quotient(a * 100, b);
}

std::optional<Decimal> Relationship::bOfA() const {
    return quotient(b * 100, a);
}

std::optional<Decimal> Relationship::changeAToB() const {
    // The absolute base keeps the sign tied to the direction when A is negative: from -50 to -25
    // is 25 * 100 / 50 = +50, a rise, where dividing by -50 would call it a fall.
    return quotient((b - a) * 100, Num::abs(a));
}

std::optional<Decimal> Relationship::changeBToA() const {
    // The base is now B, so this is not the negated forward change: 100 to 125 is +25%, but 125
    // back to 100 is -20%.
    return quotient((a - b) * 100, Num::abs(b));
}

Decimal Relationship::mean() const {
    return (a + b) / 2;
}

std::optional<Decimal> Relationship::symmetricDifference() const {
    // Swapping A and B gives the same figure, as both the gap and the mean ignore order: 80 and
    // 120 give 40 * 100 / 100 = 40%. Opposite numbers such as -5 and 5 have a mean of zero and so
    // no result.
    return quotient(Num::abs(a - b) * 100, Num::abs(mean()));
}

Decimal Relationship::absoluteDifference() const {
    return b - a;
}

std::optional<Decimal> Relationship::multiplier() const {
    return quotient(b, a);
}

std::vector<ResultRow> Relationship::rows() const {
    std::vector<ResultRow> out;
    const bool aIsZero = a.isZero();
    const bool bIsZero = b.isZero();

    // A change from zero has no percentage, so the headline says so in words, and the later rows
    // that divide by A are skipped. Rows that only subtract or average still appear.
    if (aIsZero) {
        out.emplace_back("Change A → B", "undefined", "A is zero", Weight::headline, Tone::neutral);
    } else {
        const auto change = changeAToB();
        // The direction is that of B against A, which is also the sign of the change whenever the
        // change itself can be computed.
        const int direction = change ? change->signum() : (b > a ? 1 : (b < a ? -1 : 0));
        std::string note = std::string(direction >= 0 ? "increase" : "decrease") + " — B is " +
                           percentText(bOfA(), 4) + " of A";
        out.push_back(ResultRow::signedRow("Change A → B", percentText(change, 4, true), Decimal(direction),
                                           std::move(note), Weight::headline));
    }
    const Decimal sum = a + b;
    // The sum is zero exactly when the mean is, so this leaves out the row for A = -5 and B = 5
    // instead of showing a dash.
    if (!sum.isZero()) {
        out.emplace_back("Percentage difference", percentText(symmetricDifference(), 4),
                         "relative to the mean of A and B", Weight::headline, Tone::neutral);
    }
    const Decimal difference = absoluteDifference();
    out.push_back(ResultRow::signedRow("Absolute difference (B − A)", Num::string(difference, 6), difference,
                                       std::nullopt, Weight::primary));
    if (!bIsZero) {
        out.emplace_back("A is this much of B", percentText(aOfB(), 4), std::nullopt, Weight::primary);
    }
    if (!aIsZero) {
        out.emplace_back("B is this much of A", percentText(bOfA(), 4), std::nullopt, Weight::primary);
    }
    if (!bIsZero) {
        const auto back = changeBToA();
        out.emplace_back("Change B → A", percentText(back, 4, true),
                         "the reverse trip is not the same number", Weight::detail, toneOf(back));
    }
    if (!aIsZero) {
        // One quotient serves both rows: A = 4 and B = 10 give "×2.5" and, with A scaled to 1, "1
        // : 2.5".
        const auto times = multiplier();
        out.emplace_back("B ÷ A", times ? "×" + Num::string(*times, 6) : std::string(kDash), std::nullopt,
                         Weight::detail);
        out.emplace_back("Ratio A : B", times ? "1 : " + Num::string(*times, 6) : std::string(kDash),
                         std::nullopt, Weight::detail);
    }
    // Reads the plain difference as percentage points: 20 and 40 are 20 pp apart, although the
    // change from one to the other is +100%.
    out.emplace_back("If A and B are percentages", pointsText(difference, 6), "percentage-point difference",
                     Weight::detail);
    out.emplace_back("Mean of A and B", Num::string(mean(), 6), std::nullopt, Weight::detail);
    return out;
}

// ---- Solving and changes ----

namespace {

// One table serves both directions, so a name given out by rawValue is the one solveTargetFromRaw
// looks up. A target missing here would have no name to be found by.
constexpr auto solveTargetNames = rawValues<SolveTarget>(
    {{SolveTarget::result, "result"}, {SolveTarget::percent, "percent"}, {SolveTarget::value, "value"}});

} // namespace

std::string_view rawValue(SolveTarget target) {
    return solveTargetNames.raw(target);
}

std::optional<SolveTarget> solveTargetFromRaw(std::string_view raw) {
    return solveTargetNames.find(raw);
}

// Solves "percent of value is result" for one of the three. The two others must be present, and
// the argument for the target itself is ignored. With 15% of 80 = 12: 15 * 80 / 100 = 12, 12 * 100
// / 80 = 15 and 12 * 100 / 15 = 80.
std::optional<Decimal> solve(SolveTarget target, const std::optional<Decimal>& percent,
                             const std::optional<Decimal>& value, const std::optional<Decimal>& result) {
    switch (target) {
    case SolveTarget::result:
        if (!percent || !value) {
            return std::nullopt;
        }
        // The divisor is a fixed 100, so the range is all that can fail here; the two other cases
        // divide by an input and need the zero check in quotient.
        return valid(*percent * *value / 100);
    case SolveTarget::percent:
        if (!value || !result) {
            return std::nullopt;
        }
        return quotient(*result * 100, *value);
    case SolveTarget::value:
        if (!percent || !result) {
            return std::nullopt;
        }
        return quotient(*result * 100, *percent);
    }
    // The cases above all return, so only a target value outside the enumeration gets here.
    return std::nullopt;
}

Decimal applyChange(const Decimal& to, const Decimal& percent) {
    // A negative percent lowers the value: 200 changed by -15 is 200 - 30 = 170. Overflow is not
    // turned into an absent value, so the result can be an invalid decimal.
    return to + (to * percent / 100);
}

std::optional<Decimal> reverseChange(const Decimal& final, const Decimal& percent) {
    // Undoing a rise means dividing, not taking the same percent off: 120 after +20% was 120 / 1.2
    // = 100, while 120 less 20% would be 96. A change of -100% makes the divisor zero and gives no
    // result, since any starting value would end at zero.
    return quotient(final, 1 + percent / 100);
}

ChangeResult change(const Decimal& value, const Decimal& percent) {
    // Both directions share one delta, so they lie equally far from the value: 80 and 25% give a
    // delta of 20, hence 100 and 60.
    const Decimal delta = value * percent / 100;
    return ChangeResult{value, percent, value + delta, value - delta, delta};
}

std::vector<ResultRow> ChangeResult::rows() const {
    const std::string p = Num::string(percent, 4) + "%";
    std::vector<ResultRow> out;
    // A negative percent makes the "increase" a fall: each note and tone follow the change the row
    // really shows.
    out.push_back(ResultRow::signedRow("Increased by " + p, Num::string(increased, 6), delta,
                                       signedChange(delta, 6, "+"), Weight::headline));
    out.push_back(ResultRow::signedRow("Decreased by " + p, Num::string(decreased, 6), -delta,
                                       signedChange(-delta, 6, "\u2212"), Weight::headline));
    out.emplace_back("Amount of the change", Num::string(delta, 6), std::nullopt, Weight::primary);
    // These two rows treat the original as the end of a change, not its start. For 80 and 25% they
    // show 80 / 1.25 = 64 and, with the percent negated, 80 / 0.75 = 106.666667. At 100% the
    // decrease has no starting value and shows a dash.
    out.emplace_back("Before a " + p + " increase", number(reverseChange(original, percent), 6),
                     "reverse: original was this before the rise", Weight::detail);
    out.emplace_back("Before a " + p + " decrease", number(reverseChange(original, -percent), 6),
                     "reverse: original was this before the drop", Weight::detail);
    return out;
}

// ---- Prices ----

DiscountResult discount(const Decimal& original, const std::vector<Decimal>& percents) {
    Decimal price = original;
    for (const Decimal& p : percents) {
        // Each discount is taken from the price left by the one before: 100 with 20% and then 10%
        // goes to 80 and then 72, not 70.
        price = price - (price * p / 100);
    }
    const Decimal saved = original - price;
    // The effective discount is a plain decimal with no absent state, so a zero original is given
    // 0% here rather than a division by zero.
    const Decimal effective = original.isZero() ? Decimal(0) : saved * 100 / original;
    return DiscountResult{original, percents, price, saved, effective};
}

std::vector<ResultRow> DiscountResult::rows() const {
    std::vector<ResultRow> out;
    out.emplace_back("You pay", Num::money(finalPrice), std::nullopt, Weight::headline);
    out.emplace_back("You save", Num::money(saved), std::nullopt, Weight::headline);
    out.emplace_back("Effective discount", percentText(effectivePercent, 4), std::nullopt, Weight::primary);
    out.emplace_back("Original price", Num::money(original), std::nullopt, Weight::detail);
    // A single discount has nothing to be stacked with, so the comparison needs at least two. For
    // 20% then 10% the sum is 30, the effective discount 28 and the gap 2 pp.
    if (discounts.size() >= 2) {
        std::string stacked;
        Decimal sum = 0;
        for (const Decimal& p : discounts) {
            if (!stacked.empty()) {
                stacked += " then ";
            }
            stacked += Num::string(p, 6) + "%";
            sum += p;
        }
        out.emplace_back("Stacked discounts", std::move(stacked), std::nullopt, Weight::primary);
        const Decimal gap = sum - effectivePercent;
        out.emplace_back("Not the same as " + percentText(sum, 4), "gap of " + pointsText(gap, 4),
                         "stacked discounts apply to a shrinking base", Weight::detail);
    }
    out.emplace_back("You pay this share of list", percentText(100 - effectivePercent, 4), std::nullopt,
                     Weight::detail);
    return out;
}

TaxResult taxFromNet(const Decimal& net, const Decimal& rate) {
    const Decimal tax = net * rate / 100;
    return TaxResult{net, tax, net + tax, rate};
}

std::optional<TaxResult> taxFromGross(const Decimal& gross, const Decimal& rate) {
    // The rate applies to the net amount, so the gross is divided by 1 plus the rate: 60 at 20%
    // holds 60 / 1.2 = 50 net. A rate of -100% leaves nothing to divide by and gives no result.
    const auto net = quotient(gross, 1 + rate / 100);
    if (!net) {
        return std::nullopt;
    }
    // Tax is what remains of the gross rather than net times rate, so any rounding in the division
    // falls on the tax and the two parts still make up the amount entered.
    return TaxResult{*net, gross - *net, gross, rate};
}

std::vector<ResultRow> TaxResult::rows() const {
    std::vector<ResultRow> out;
    out.emplace_back("Gross (incl. tax)", Num::money(gross), std::nullopt, Weight::headline);
    out.emplace_back("Tax at " + percentText(rate, 4), Num::money(tax), std::nullopt, Weight::headline);
    out.emplace_back("Net (excl. tax)", Num::money(net), std::nullopt, Weight::primary);
    // Measured against the gross, the share is smaller than the rate: 10 tax in 60 is 16.6667%,
    // though the rate is 20%. A zero gross shows a dash.
    out.emplace_back("Tax as share of gross", percentText(quotient(tax * 100, gross), 4), std::nullopt,
                     Weight::detail);
    return out;
}

namespace {

constexpr auto splitRoundingNames =
    rawValues<SplitRounding>({{SplitRounding::exact, "Exact"},
                              {SplitRounding::roundPersonUp, "Round each person up"},
                              {SplitRounding::roundTotalUp, "Round total up"}});

} // namespace

std::string_view rawValue(SplitRounding rounding) {
    return splitRoundingNames.raw(rounding);
}

std::optional<SplitRounding> splitRoundingFromRaw(std::string_view raw) {
    return splitRoundingNames.find(raw);
}

TipResult tip(const Decimal& bill, const Decimal& rate, std::int64_t people, SplitRounding rounding) {
    // Anything below two, zero and negative counts included, is one payer, so the divisions by
    // count below cannot meet a zero.
    const std::int64_t payers = people >= 2 ? people : 1;
    const Decimal count(payers);
    const Decimal exactTip = bill * rate / 100;
    const Decimal exactTotal = bill + exactTip;
    const Decimal share = exactTotal / count;
    Decimal perPerson;
    Decimal total;
    // Take a bill of 50 at 15% for three: the exact total is 57.50 and a share is 19.1666... Exact
    // gives 19.17 each, so three shares make 57.51 and need not add up to the total. Rounding each
    // person up gives 20 each and makes the total 60. Rounding the total up gives 58 and 19.33
    // each.
    switch (rounding) {
    case SplitRounding::exact:
        perPerson = share.rounded(2);
        total = exactTotal.rounded(2);
        break;
    case SplitRounding::roundPersonUp:
        perPerson = share.rounded(0, RoundingMode::up);
        total = perPerson * count;
        break;
    case SplitRounding::roundTotalUp:
        total = exactTotal.rounded(0, RoundingMode::up);
        perPerson = (total / count).rounded(2);
        break;
    }
    // The tip is taken back from the final total, so it includes whatever rounding added. With 20
    // each on a bill of 50, the paid tip is 10 instead of 7.50, the adjustment is 2.50 and each
    // person's tip is 3.33.
    const Decimal paidTip = total - bill;
    return TipResult{
        bill,    rate, paidTip, total, payers, perPerson, (paidTip / count).rounded(2), paidTip - exactTip,
        rounding};
}

std::vector<ResultRow> TipResult::rows() const {
    std::vector<ResultRow> out;
    out.emplace_back("Total to pay", Num::money(total), std::nullopt, Weight::headline);
    out.emplace_back("Tip at " + percentText(tipRate, 4), Num::money(tip), std::nullopt, Weight::headline);
    // For one payer these rows would only repeat the total and the tip.
    if (people >= 2) {
        out.emplace_back("Each of " + std::to_string(people) + " pays", Num::money(perPerson), std::nullopt,
                         Weight::headline);
        out.emplace_back("Tip per person", Num::money(perPersonTip), std::nullopt, Weight::primary);
    }
    out.emplace_back("Bill before tip", Num::money(bill), std::nullopt, Weight::detail);
    // Only a rounding up can raise the total; the exact split's sub-cent remainder (which can read
    // "0.01" or be negative) is no rounding up, and neither is a rise too small to show.
    const std::string adjustment = Num::money(roundingAdjustment);
    if (rounding != SplitRounding::exact && roundingAdjustment.signum() > 0 && adjustment != "0.00") {
        out.emplace_back("Rounded up by", adjustment, "extra on top of the exact tip", Weight::detail);
    }
    return out;
}

MarginResult margin(const Decimal& cost, const Decimal& price) {
    const Decimal profit = price - cost;
    // The same profit is measured against two bases: cost 60 and price 80 give 20, a margin of 25%
    // and a markup of 33.3333%. Each is absent on its own when its base is zero, so an item that
    // cost nothing still has a margin.
    return MarginResult{cost, price, profit, quotient(profit * 100, price), quotient(profit * 100, cost)};
}

std::optional<Decimal> priceForMargin(const Decimal& cost, const Decimal& margin) {
    // The margin is a share of the price being sought, so the cost is what remains of it: 60 at
    // 25% is 60 / 0.75 = 80. A margin of 100% would leave no room for the cost and gives no
    // result.
    return quotient(cost, 1 - margin / 100);
}

Decimal priceForMarkup(const Decimal& cost, const Decimal& markup) {
    // Markup is a share of the known cost, so nothing is divided by an input: 60 at 25% is 60 + 15
    // = 75, against 80 for a margin of 25%.
    return cost + (cost * markup / 100);
}

std::vector<ResultRow> MarginResult::rows() const {
    std::vector<ResultRow> out;
    out.push_back(ResultRow::signedRow("Profit", Num::money(profit), profit, std::nullopt, Weight::headline));
    out.emplace_back("Margin", percentText(margin, 4), "profit ÷ selling price", Weight::headline);
    out.emplace_back("Markup", percentText(markup, 4), "profit ÷ cost", Weight::headline);
    out.emplace_back("Cost", Num::money(cost), std::nullopt, Weight::detail);
    out.emplace_back("Selling price", Num::money(price), std::nullopt, Weight::detail);
    // The two are equal when there is no profit, for example, and the row is then left out. For
    // cost 60 and price 80 it shows 8.3333 pp.
    if (margin && markup && *margin != *markup) {
        out.emplace_back("Margin and markup differ by", pointsText(*markup - *margin, 4),
                         "the same profit, measured against different bases", Weight::detail);
    }
    if (!cost.isZero()) {
        const auto times = quotient(price, cost);
        out.emplace_back("Price ÷ cost", times ? "×" + Num::string(*times, 6) : std::string(kDash),
                         std::nullopt, Weight::detail);
    }
    return out;
}

// ---- Growth, compounding and tolerance ----

GrowthResult growth(const Decimal& start, const Decimal& end, const Decimal& periods) {
    // The total change is filled in first because it only needs a start other than zero. The
    // compound rate and doubling time begin absent and stay so on each early return below.
    GrowthResult result{start, end, periods, quotient((end - start) * 100, Num::abs(start)), {}, {}};
    // A compound rate is a root of end / start, which needs a positive ratio, and the number of
    // periods is a divisor. The test asks for both ends above zero, so two negative ends are
    // turned away although their ratio is positive.
    if (start.signum() <= 0 || end.signum() <= 0 || periods.signum() <= 0) {
        return result;
    }
    const auto ratio = quotient(end, start);
    if (!ratio) {
        return result;
    }
    // The exponent is a double, which selects the real-valued power. From 100 to 121 over 2
    // periods the ratio is 1.21, its power 0.5 is 1.1, and the rate below becomes 10%.
    const auto factor = Num::power(*ratio, 1.0 / Num::toDouble(periods));
    if (!factor) {
        return result;
    }
    result.cagr = valid(((*factor - 1) * 100).rounded(8));
    const double grown = Num::toDouble(*factor);
    // Only growth can double. A factor of exactly 1 has a logarithm of zero and would divide by
    // it, and a smaller one would give a negative time. For 1.1 the result is about 7.27 periods.
    if (grown > 1) {
        constexpr double ln2 = 0.6931471805599453;
        if (const auto doubling = Decimal::fromDouble(ln2 / std::log(grown), 17)) {
            result.doublingPeriods = valid(doubling->rounded(6));
        }
    }
    return result;
}

std::vector<ResultRow> GrowthResult::rows() const {
    std::vector<ResultRow> out;
    if (cagr) {
        out.emplace_back("Growth per period", percentText(cagr, 4, true), "compound rate", Weight::headline,
                         toneOf(cagr));
    }
    if (totalChange) {
        out.emplace_back("Total change", percentText(totalChange, 4, true), std::nullopt, Weight::headline,
                         toneOf(totalChange));
    }
    out.emplace_back("Start → End", Num::string(start, 6) + " → " + Num::string(end, 6), std::nullopt,
                     Weight::primary);
    out.emplace_back("Over", Num::string(periods, 6) + " periods", std::nullopt, Weight::detail);
    if (doublingPeriods) {
        out.emplace_back("Doubles every", Num::string(*doublingPeriods, 2) + " periods",
                         "at this compound rate", Weight::detail);
    }
    return out;
}

CompoundResult compound(const Decimal& start, const std::vector<Decimal>& steps) {
    // The running end begins at the start value, so with no steps the end equals the start and the
    // sum of steps is 0.
    CompoundResult result{start, steps, {}, start, std::nullopt, 0};
    result.running.reserve(steps.size());
    for (const Decimal& p : steps) {
        // Each step works on the value left by the last one, while the naive sum just adds the
        // percents: 100 with +10 and -10 goes to 110 and then 99, a cumulative -1% against a sum
        // of 0.
        result.end = result.end + (result.end * p / 100);
        result.running.push_back(result.end);
        result.naiveSum += p;
    }
    // The absolute start keeps a rise positive for a negative start value. A start of zero has no
    // percentage, and rows() then leaves out both the cumulative change and its comparison with
    // the sum.
    result.cumulativePercent = quotient((result.end - start) * 100, Num::abs(start));
    return result;
}

std::vector<ResultRow> CompoundResult::rows() const {
    std::vector<ResultRow> out;
    out.emplace_back("Final value", Num::string(end, 6), std::nullopt, Weight::headline);
    if (cumulativePercent) {
        out.emplace_back("Cumulative change", percentText(cumulativePercent, 4, true), std::nullopt,
                         Weight::headline, toneOf(cumulativePercent));
        out.emplace_back("Adding the steps up gives", percentText(naiveSum, 4, true),
                         "off by " + pointsText(naiveSum - *cumulativePercent, 4) +
                             " — percentages compound, they don't add",
                         Weight::detail);
    }
    // Pairs each step with the value reached after it. Testing both lengths keeps the index within
    // both lists even if a result was filled with lists of different sizes.
    for (std::size_t i = 0; i < steps.size() && i < running.size(); ++i) {
        out.emplace_back("After step " + std::to_string(i + 1) + " (" + percentText(steps[i], 4, true) + ")",
                         Num::string(running[i], 6), std::nullopt, Weight::detail);
    }
    return out;
}

ToleranceResult tolerance(const Decimal& expected, const Decimal& measured,
                          const std::optional<Decimal>& tolerance) {
    const Decimal absoluteError = Num::abs(measured - expected);
    // The error is measured against the expected value, not the measured one: expected 50 and
    // measured 48 give 2 * 100 / 50 = 4%. An expected value of zero has no percent error.
    const auto percentError = quotient(absoluteError * 100, Num::abs(expected));
    std::optional<bool> within;
    // The verdict has three states and stays absent when there is no usable tolerance or no
    // percent error, so that "cannot tell" is not shown as a failure. An error exactly equal to
    // the tolerance passes.
    if (percentError && tolerance && tolerance->isValid()) {
        within = *percentError <= *tolerance;
    }
    return ToleranceResult{expected, measured, absoluteError, percentError, within, tolerance};
}

std::vector<ResultRow> ToleranceResult::rows() const {
    std::vector<ResultRow> out;
    out.emplace_back("Percent error", percentText(percentError, 6), "|measured − expected| ÷ |expected|",
                     Weight::headline);
    out.emplace_back("Absolute error", Num::string(absoluteError, 6), std::nullopt, Weight::primary);
    // The stored error has lost its direction, so the signed difference is taken again from the
    // two values: 48 against 50 gives -2.
    const Decimal deviation = measured - expected;
    out.push_back(ResultRow::signedRow("Signed deviation", Num::string(deviation, 6), deviation,
                                       measured < expected ? "under" : "over", Weight::primary));
    // Without a verdict the row is left out altogether, since it could only say PASS or FAIL.
    if (tolerance && withinTolerance) {
        out.emplace_back("Against ±" + percentText(tolerance, 4) + " tolerance",
                         *withinTolerance ? "PASS" : "FAIL", std::nullopt, Weight::headline,
                         *withinTolerance ? Tone::up : Tone::down);
    }
    return out;
}

} // namespace PercentMath
