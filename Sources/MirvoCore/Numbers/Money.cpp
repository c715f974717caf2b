#include "MirvoCore/Numbers/Money.h"

#include "MirvoCore/Numbers/Numeric.h"

#include <cmath>

namespace {

using Weight = ResultRow::Weight;

// A result beyond the decimal range is no result at all.
std::optional<Decimal> valid(const Decimal& value) {
    return value.isValid() ? std::optional<Decimal>(value) : std::nullopt;
}

} // namespace

// ---- Loan ----

namespace Loan {

std::string_view rawValue(RateKind kind) {
    switch (kind) {
    case RateKind::reducing:
        return "reducing";
    case RateKind::flat:
        return "flat";
    }
    return {};
}

std::string_view label(RateKind kind) {
    switch (kind) {
    case RateKind::reducing:
        return "Reducing balance";
    case RateKind::flat:
        return "Flat rate";
    }
    return {};
}

std::optional<RateKind> rateKindFromRaw(std::string_view raw) {
    for (RateKind kind : allRateKinds) {
        if (rawValue(kind) == raw) {
            return kind;
        }
    }
    return std::nullopt;
}

std::optional<Decimal> payment(const Decimal& amount, const Decimal& monthlyRate, std::int64_t months) {
    if (monthlyRate.isZero()) {
        return months == 0 ? std::nullopt : Num::divide(amount, Decimal(months));
    }
    const auto f = Num::power(1 + monthlyRate, months);
    if (!f || *f == Decimal(1)) {
        return std::nullopt;
    }
    return Num::divide(amount * monthlyRate * *f, *f - 1);
}

std::optional<Decimal> realRate(const Decimal& amount, const Decimal& monthly, std::int64_t months) {
    const double a = Num::toDouble(amount);
    const double p = Num::toDouble(monthly);
    const double n = static_cast<double>(months);
    if (!(p > a / n)) {
        return Decimal(0);
    }
    double lo = 0;
    double hi = 1;
    for (int round = 0; round < 200; ++round) {
        const double m = (lo + hi) * 0.5;
        double instalment = a / n;
        if (m != 0) {
            const double f = std::pow(1 + m, n);
            instalment = a * m * f / (f - 1);
        }
        if (instalment > p) {
            hi = m;
        } else {
            lo = m;
        }
    }
    // Seventeen significant digits, not the shortest text: a double just below a tie stays below it.
    const auto yearly = Decimal::fromDouble((lo + hi) * 0.5 * 1200, 17);
    if (!yearly) {
        return std::nullopt;
    }
    return valid(yearly->rounded(2));
}

std::optional<Result> calculate(const Decimal& amount, const Decimal& annualRate, std::int64_t months,
                                RateKind kind) {
    if (!(amount > 0) || months < 1 || months > 600 || !(annualRate >= 0) || !(annualRate <= 100)) {
        return std::nullopt;
    }
    const Decimal n(months);
    Result result;
    if (kind == RateKind::flat) {
        const Decimal interest = amount * annualRate / 100 * n / 12;
        const Decimal total = amount + interest;
        result.monthly = total / n;
        result.totalPaid = total;
        result.totalInterest = interest;
        result.realRate = annualRate.isZero() ? std::optional<Decimal>(Decimal(0))
                                              : realRate(amount, result.monthly, months);
    } else if (annualRate.isZero()) {
        result.monthly = amount / n;
        result.totalPaid = amount;
        result.totalInterest = 0;
    } else {
        const auto monthly = payment(amount, annualRate / 1200, months);
        if (!monthly) {
            return std::nullopt;
        }
        result.monthly = *monthly;
        result.totalPaid = (*monthly * n).rounded(10);
        result.totalInterest = result.totalPaid - amount;
    }
    // An amount near the top of the decimal range can overflow on the way.
    if (!result.monthly.isValid() || !result.totalPaid.isValid() || !result.totalInterest.isValid()) {
        return std::nullopt;
    }
    return result;
}

std::vector<ResultRow> rows(const Decimal& amount, const Decimal& annualRate, std::int64_t months,
                            RateKind kind) {
    const auto result = calculate(amount, annualRate, months, kind);
    if (!result) {
        return {};
    }
    std::vector<ResultRow> out;
    out.emplace_back("Monthly payment", Num::money(result->monthly), std::to_string(months) + " payments",
                     Weight::headline);
    out.emplace_back("Total paid", Num::money(result->totalPaid), std::nullopt, Weight::primary);
    std::optional<std::string> share;
    if (result->totalPaid > 0) {
        const Decimal p = (result->totalInterest / result->totalPaid * 100).rounded(2);
        share = Num::string(p, 4) + "% of what you pay";
    }
    out.emplace_back("Total interest", Num::money(result->totalInterest), std::move(share), Weight::primary);
    if (kind == RateKind::flat && result->realRate) {
        const std::string real = Num::string(*result->realRate, 2);
        out.emplace_back("Real yearly rate", real + "%",
                         "A flat " + Num::string(annualRate, 6) +
                             "% charges interest on the whole amount for the whole term: the same as " +
                             real + "% on a normal (reducing) loan",
                         Weight::primary);
    }
    return out;
}

} // namespace Loan
