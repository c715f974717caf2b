#pragma once

// PercentMath: the percentage calculations of the percentage page. Each takes exact decimals in
// percent units (12.5 means 12.5 %) and gives a plain value record whose `rows()` are the lines the
// page shows.
//
// A value that cannot be computed (a zero divisor, or a result beyond the decimal type's range) is
// absent; a row that is always shown writes such a value as "—".

#include "MirvoCore/Numbers/Decimal.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace PercentMath {

// ---- Relationships between two values, solving, applying and undoing a change ----

/// A and B compared in every percentage sense at once.
struct Relationship {
    Decimal a;
    Decimal b;

    /// a × 100 ÷ b.
    std::optional<Decimal> aOfB() const;
    /// b × 100 ÷ a.
    std::optional<Decimal> bOfA() const;
    /// (b − a) × 100 ÷ |a|: dividing by the magnitude keeps the sign on the direction of travel, so
    /// −50 to −25 is +50 %.
    std::optional<Decimal> changeAToB() const;
    /// (a − b) × 100 ÷ |b|.
    std::optional<Decimal> changeBToA() const;
    Decimal mean() const;
    /// |a − b| × 100 ÷ |mean|.
    std::optional<Decimal> symmetricDifference() const;
    /// b − a, which is also the change in percentage points when A and B are percentages.
    Decimal absoluteDifference() const;
    /// b ÷ a.
    std::optional<Decimal> multiplier() const;

    std::vector<ResultRow> rows() const;

    friend bool operator==(const Relationship&, const Relationship&) = default;
};

/// What `solve` finds in "P % of V is R".
enum class SolveTarget { result, percent, value };
inline constexpr std::array<SolveTarget, 3> allSolveTargets{SolveTarget::result, SolveTarget::percent,
                                                            SolveTarget::value};
std::string_view rawValue(SolveTarget target);
std::optional<SolveTarget> solveTargetFromRaw(std::string_view raw);

/// One value raised and lowered by one percentage.
struct ChangeResult {
    Decimal original;
    Decimal percent;
    Decimal increased;
    Decimal decreased;
    Decimal delta;

    std::vector<ResultRow> rows() const;

    friend bool operator==(const ChangeResult&, const ChangeResult&) = default;
};

/// Solves "P % of V is R" for the target; the target's own input is ignored, the other two must be
/// present.
std::optional<Decimal> solve(SolveTarget target, const std::optional<Decimal>& percent,
                             const std::optional<Decimal>& value, const std::optional<Decimal>& result);
/// v + v × p ÷ 100.
Decimal applyChange(const Decimal& to, const Decimal& percent);
/// The value that a change of `percent` turned into `final`; absent for −100 %.
std::optional<Decimal> reverseChange(const Decimal& final, const Decimal& percent);
ChangeResult change(const Decimal& value, const Decimal& percent);

// ---- Prices: stacked discounts, tax, tip splits, margin and markup ----
// Money in their rows is written with exactly two decimals.

/// A list price after discounts taken one after another, each from the already reduced price.
struct DiscountResult {
    Decimal original;
    std::vector<Decimal> discounts;
    Decimal finalPrice;
    Decimal saved;
    /// The single discount with the same effect.
    Decimal effectivePercent;

    std::vector<ResultRow> rows() const;

    friend bool operator==(const DiscountResult&, const DiscountResult&) = default;
};

struct TaxResult {
    Decimal net;
    Decimal tax;
    Decimal gross;
    Decimal rate;

    std::vector<ResultRow> rows() const;

    friend bool operator==(const TaxResult&, const TaxResult&) = default;
};

/// How a tip split is rounded.
enum class SplitRounding { exact, roundPersonUp, roundTotalUp };
inline constexpr std::array<SplitRounding, 3> allSplitRoundings{
    SplitRounding::exact, SplitRounding::roundPersonUp, SplitRounding::roundTotalUp};
/// The display text, which is also the raw value: "Exact", "Round each person up", "Round total up".
std::string_view rawValue(SplitRounding rounding);
std::optional<SplitRounding> splitRoundingFromRaw(std::string_view raw);

struct TipResult {
    Decimal bill;
    Decimal tipRate;
    /// The tip actually paid, after rounding (total − bill).
    Decimal tip;
    /// The amount actually paid, after rounding.
    Decimal total;
    /// At least 1.
    std::int64_t people = 1;
    Decimal perPerson;
    Decimal perPersonTip;
    /// The tip actually paid minus the exact tip.
    Decimal roundingAdjustment;
    /// The rounding chosen: only a rounding up can raise the total, so only then is the adjustment
    /// shown.
    SplitRounding rounding = SplitRounding::exact;

    std::vector<ResultRow> rows() const;

    friend bool operator==(const TipResult&, const TipResult&) = default;
};

struct MarginResult {
    Decimal cost;
    Decimal price;
    Decimal profit;
    /// Profit as a percent of the price; absent for a zero price.
    std::optional<Decimal> margin;
    /// Profit as a percent of the cost; absent for a zero cost.
    std::optional<Decimal> markup;

    std::vector<ResultRow> rows() const;

    friend bool operator==(const MarginResult&, const MarginResult&) = default;
};

DiscountResult discount(const Decimal& original, const std::vector<Decimal>& percents);
TaxResult taxFromNet(const Decimal& net, const Decimal& rate);
/// Absent for a rate of −100 %.
std::optional<TaxResult> taxFromGross(const Decimal& gross, const Decimal& rate);
/// A people count below 1 counts as 1.
TipResult tip(const Decimal& bill, const Decimal& rate, std::int64_t people, SplitRounding rounding);
MarginResult margin(const Decimal& cost, const Decimal& price);
/// The selling price that gives the wanted margin; absent for a margin of 100 %.
std::optional<Decimal> priceForMargin(const Decimal& cost, const Decimal& margin);
Decimal priceForMarkup(const Decimal& cost, const Decimal& markup);

// ---- Growth over periods, chains of percentage steps, measurement error ----

struct GrowthResult {
    Decimal start;
    Decimal end;
    /// May be fractional.
    Decimal periods;
    /// Change from start to end in percent; absent for a zero start.
    std::optional<Decimal> totalChange;
    /// Compound growth rate per period in percent, 8 places; only for a start, an end and periods
    /// above zero.
    std::optional<Decimal> cagr;
    /// Periods needed to double at that rate, 6 places; only when the rate is a growth.
    std::optional<Decimal> doublingPeriods;

    std::vector<ResultRow> rows() const;

    friend bool operator==(const GrowthResult&, const GrowthResult&) = default;
};

struct CompoundResult {
    Decimal start;
    std::vector<Decimal> steps;
    /// The value after each step.
    std::vector<Decimal> running;
    /// The value after the last step (the start when there is none).
    Decimal end;
    /// Overall change in percent; absent for a zero start.
    std::optional<Decimal> cumulativePercent;
    /// The plain sum of the steps, which is what people expect and what compounding is not.
    Decimal naiveSum;

    std::vector<ResultRow> rows() const;

    friend bool operator==(const CompoundResult&, const CompoundResult&) = default;
};

struct ToleranceResult {
    Decimal expected;
    Decimal measured;
    Decimal absoluteError;
    /// The absolute error in percent of |expected|; absent for a zero expected value.
    std::optional<Decimal> percentError;
    /// Whether the percent error is within the tolerance (equal counts as within).
    std::optional<bool> withinTolerance;
    std::optional<Decimal> tolerance;

    std::vector<ResultRow> rows() const;

    friend bool operator==(const ToleranceResult&, const ToleranceResult&) = default;
};

/// The growth rate goes through double precision: a root of a fractional degree has no exact form.
GrowthResult growth(const Decimal& start, const Decimal& end, const Decimal& periods);
CompoundResult compound(const Decimal& start, const std::vector<Decimal>& steps);
ToleranceResult tolerance(const Decimal& expected, const Decimal& measured,
                          const std::optional<Decimal>& tolerance);

} // namespace PercentMath
