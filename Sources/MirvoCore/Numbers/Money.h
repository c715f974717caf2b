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
