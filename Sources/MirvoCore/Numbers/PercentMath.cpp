#include "MirvoCore/Numbers/PercentMath.h"

#include "MirvoCore/Numbers/Numeric.h"

#include <string>

namespace PercentMath {

namespace {

using Weight = ResultRow::Weight;
using Tone = ResultRow::Tone;

constexpr std::string_view kDash = "—";

// A result beyond the decimal range is no result at all.
std::optional<Decimal> valid(const Decimal& value) {
    return value.isValid() ? std::optional<Decimal>(value) : std::nullopt;
}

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

Tone toneOf(const std::optional<Decimal>& value) {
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
    return std::string(sign) + Num::string(Num::abs(change), places);
}

} // namespace

// ---- Relationship ----

std::optional<Decimal> Relationship::aOfB() const {
    return quotient(a * 100, b);
}

std::optional<Decimal> Relationship::bOfA() const {
    return quotient(b * 100, a);
}

std::optional<Decimal> Relationship::changeAToB() const {
    return quotient((b - a) * 100, Num::abs(a));
}

std::optional<Decimal> Relationship::changeBToA() const {
    return quotient((a - b) * 100, Num::abs(b));
}

Decimal Relationship::mean() const {
    return (a + b) / 2;
}

std::optional<Decimal> Relationship::symmetricDifference() const {
    return quotient(Num::abs(a - b) * 100, Num::abs(mean()));
}

Decimal Relationship::percentagePoints() const {
    return b - a;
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
        const auto times = multiplier();
        out.emplace_back("B ÷ A", times ? "×" + Num::string(*times, 6) : std::string(kDash), std::nullopt,
                         Weight::detail);
        out.emplace_back("Ratio A : B", times ? "1 : " + Num::string(*times, 6) : std::string(kDash),
                         std::nullopt, Weight::detail);
    }
    out.emplace_back("If A and B are percentages",
                     difference.isValid() ? Num::string(difference, 6) + " pp" : std::string(kDash),
                     "percentage-point difference", Weight::detail);
    out.emplace_back("Mean of A and B", Num::string(mean(), 6), std::nullopt, Weight::detail);
    return out;
}

// ---- Solving and changes ----

std::string_view rawValue(SolveTarget target) {
    switch (target) {
    case SolveTarget::result:
        return "result";
    case SolveTarget::percent:
        return "percent";
    case SolveTarget::value:
        return "value";
    }
    return {};
}

std::optional<SolveTarget> solveTargetFromRaw(std::string_view raw) {
    for (SolveTarget target : allSolveTargets) {
        if (rawValue(target) == raw) {
            return target;
        }
    }
    return std::nullopt;
}

std::optional<Decimal> solve(SolveTarget target, const std::optional<Decimal>& percent,
                             const std::optional<Decimal>& value, const std::optional<Decimal>& result) {
    switch (target) {
    case SolveTarget::result:
        if (!percent || !value) {
            return std::nullopt;
        }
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
    return std::nullopt;
}

Decimal applyChange(const Decimal& to, const Decimal& percent) {
    return to + (to * percent / 100);
}

std::optional<Decimal> reverseChange(const Decimal& final, const Decimal& percent) {
    return quotient(final, 1 + percent / 100);
}

ChangeResult change(const Decimal& value, const Decimal& percent) {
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
    out.emplace_back("Before a " + p + " increase", number(reverseChange(original, percent), 6),
                     "reverse: original was this before the rise", Weight::detail);
    out.emplace_back("Before a " + p + " decrease", number(reverseChange(original, -percent), 6),
                     "reverse: original was this before the drop", Weight::detail);
    return out;
}

} // namespace PercentMath
