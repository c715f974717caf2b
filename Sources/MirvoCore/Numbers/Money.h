#pragma once

// The money calculations of the loan, best-buy and charity pages: each takes exact decimals and
// gives the result rows the page shows. Money in the rows is written with exactly two decimals.
// Input that cannot be computed (out of range, or a result beyond the decimal type's range) gives
// an absent result or an empty list, never an error.

#include "MirvoCore/Numbers/Decimal.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ---- Loans repaid in equal monthly instalments ----

namespace Loan {

/// Interest on the reducing balance (an ordinary annuity), or flat on the whole amount for the whole
/// term.
enum class RateKind { reducing, flat };
inline constexpr std::array<RateKind, 2> allRateKinds{RateKind::reducing, RateKind::flat};
/// "reducing", "flat"; also the kind's id.
std::string_view rawValue(RateKind kind);
/// "Reducing balance", "Flat rate".
std::string_view label(RateKind kind);
std::optional<RateKind> rateKindFromRaw(std::string_view raw);

struct Result {
    /// The instalment at the decimal type's full precision.
    Decimal monthly;
    Decimal totalPaid;
    Decimal totalInterest;
    /// For a flat rate only: the yearly rate in percent, 2 places, that a reducing-balance loan would
    /// need for the same instalment.
    std::optional<Decimal> realRate;

    friend bool operator==(const Result&, const Result&) = default;
};

/// Absent unless the amount is above 0, the term lies from 1 to 600 months and the yearly rate (in
/// percent) from 0 to 100.
std::optional<Result> calculate(const Decimal& amount, const Decimal& annualRate, std::int64_t months,
                                RateKind kind);
/// Empty for input that `calculate` refuses.
std::vector<ResultRow> rows(const Decimal& amount, const Decimal& annualRate, std::int64_t months,
                            RateKind kind);

/// The annuity instalment for a monthly rate given as a fraction.
std::optional<Decimal> payment(const Decimal& amount, const Decimal& monthlyRate, std::int64_t months);
/// The real yearly rate of a flat-rate loan, found by bisection in double precision.
std::optional<Decimal> realRate(const Decimal& amount, const Decimal& monthly, std::int64_t months);

} // namespace Loan

// ---- Comparing shop offers by their price per unit ----

namespace BestBuy {

enum class Measure { g, kg, ml, l, piece, sheet, metre, wash };
inline constexpr std::array<Measure, 8> allMeasures{Measure::g,     Measure::kg,    Measure::ml,
                                                    Measure::l,     Measure::piece, Measure::sheet,
                                                    Measure::metre, Measure::wash};
/// The case name ("g", "kg", ...); also the measure's id.
std::string_view rawValue(Measure measure);
std::optional<Measure> measureFromRaw(std::string_view raw);
/// Plural name: "grams".
std::string_view label(Measure measure);
/// "gram".
std::string_view singular(Measure measure);
/// How many of its family's base units one of the measure makes (1000 for kg).
std::int64_t factor(Measure measure);
/// 0 weight, 1 volume, 2 pieces, 3 sheets, 4 length, 5 washes: offers compare only within a family.
int family(Measure measure);

/// The unit a family is compared in: `size` base units named `name` (1000 g as "kilogram").
struct ComparisonUnit {
    std::int64_t size;
    std::string_view name;
};
/// `BestBuy.Measure.per(family:)` of the other languages: an enumeration has no functions here.
ComparisonUnit per(int family);

/// One offer: `packs` packs of `each` items of `size` in `measure`, for `price`. Packs, items and ply
/// are always above zero: the constructor takes anything else as 1.
class Offer {
public:
    Offer(const Decimal& price, const Decimal& size, Measure measure, const Decimal& packs,
          const Decimal& each, const Decimal& ply);

    const Decimal& price() const { return price_; }
    const Decimal& size() const { return size_; }
    Measure measure() const { return measure_; }
    const Decimal& packs() const { return packs_; }
    const Decimal& each() const { return each_; }
    /// Layers of each sheet; meaningful for sheets only.
    const Decimal& ply() const { return ply_; }
    /// packs × each × size, in the offer's own measure.
    Decimal total() const;

    friend bool operator==(const Offer&, const Offer&) = default;

private:
    Decimal price_;
    Decimal size_;
    Measure measure_;
    Decimal packs_;
    Decimal each_;
    Decimal ply_;
};

/// The offers ranked from the cheapest per unit, in the order entered (offer numbers follow that
/// order). Empty for fewer than two offers that can be priced.
std::vector<ResultRow> rows(const std::vector<Offer>& offers);
/// Price per unit of comparison; with `layers`, sheets count once per ply. Absent without a price or
/// size above zero.
std::optional<Decimal> unitPrice(const Offer& offer, bool layers);
/// "2,400 sheets · 12 × 200 · 2-ply".
std::string describe(const Offer& offer);

} // namespace BestBuy

// ---- Charity due on what a person owns ----

namespace Charity {

struct Result {
    /// Assets less debts, never below 0.
    Decimal wealth;
    /// Unrounded.
    Decimal due;
    /// A threshold above 0 was given and the wealth is below it.
    bool belowThreshold = false;

    friend bool operator==(const Result&, const Result&) = default;
};

/// Nothing is refused: negative assets, debts or rates count as they stand; a threshold of 0 or less
/// counts as none.
Result calculate(const std::vector<Decimal>& assets, const Decimal& debts, const Decimal& rate,
                 const std::optional<Decimal>& threshold);
/// Empty when nothing is owned and nothing owed.
std::vector<ResultRow> rows(const std::vector<Decimal>& assets, const Decimal& debts, const Decimal& rate,
                            const std::optional<Decimal>& threshold);

} // namespace Charity
