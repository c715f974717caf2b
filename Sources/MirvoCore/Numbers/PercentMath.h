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
    Decimal percentagePoints() const;
    /// b − a, the same value as `percentagePoints`.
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

} // namespace PercentMath
