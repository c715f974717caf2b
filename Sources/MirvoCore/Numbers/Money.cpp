/*
 * Works out loan repayments, ranks shop offers by unit price and computes a charity due, then
 * turns each outcome into labelled rows for display. The loan and charity rows format what their
 * own calculate returns, while the offer rows price, check and sort the offers themselves. Input
 * that gives no answer comes back as an absent value or an empty list. An invalid decimal is
 * unordered, so checks written as !(x > 0) reject it together with zero and negatives. The
 * functions keep no state between calls and share only constant tables.
 */
#include "MirvoCore/Numbers/Money.h"

#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Text/RawValues.h"

#include <algorithm>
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

namespace {

constexpr auto rateKindNames =
    rawValues<RateKind>({{RateKind::reducing, "reducing"}, {RateKind::flat, "flat"}});

} // namespace

std::string_view rawValue(RateKind kind) {
    return rateKindNames.raw(kind);
}

std::string_view label(RateKind kind) {
    switch (kind) {
    case RateKind::reducing:
        return "Reducing balance";
    case RateKind::flat:
        return "Flat rate";
    }
    // The switch has no default, so only a value outside the enumeration gets here and receives an
    // empty label.
    return {};
}

std::optional<RateKind> rateKindFromRaw(std::string_view raw) {
    return rateKindNames.find(raw);
}

// Level instalment of a reducing-balance loan: amount × r × f / (f - 1), where f = (1 + r)^months
// and r is a fraction per month, not a percentage. For 1000 at 0.01 over 12 months, f is about
// 1.1268 and the instalment about 88.85.
std::optional<Decimal> payment(const Decimal& amount, const Decimal& monthlyRate, std::int64_t months) {
    // At a zero rate f is 1 and the formula would divide by zero, so the amount is split into
    // equal parts instead.
    if (monthlyRate.isZero()) {
        return months == 0 ? std::nullopt : Num::divide(amount, Decimal(months));
    }
    const auto f = Num::power(1 + monthlyRate, months);
    // A growth factor of exactly 1 would leave a zero denominator below.
    if (!f || *f == Decimal(1)) {
        return std::nullopt;
    }
    return Num::divide(amount * monthlyRate * *f, *f - 1);
}

// Finds by bisection the yearly percentage at which a reducing loan would have this same monthly
// payment. No closed formula gives the rate, so the search runs in doubles. A payment of 110 on
// 1200 over 12 months gives about 18, although the flat rate behind it is 10.
std::optional<Decimal> realRate(const Decimal& amount, const Decimal& monthly, std::int64_t months) {
    const double a = Num::toDouble(amount);
    const double p = Num::toDouble(monthly);
    const double n = static_cast<double>(months);
    // Payments that add up to no more than the amount carry no interest, so the answer is 0 and
    // never negative. The negated test also catches a NaN from 0 / 0.
    if (!(p > a / n)) {
        return Decimal(0);
    }
    // The bounds are monthly fractions, 0% to 100% a month. The payments calculate passes in
    // always lie inside them, since a flat rate is capped at 100% a year.
    double lo = 0;
    double hi = 1;
    for (int round = 0; round < 200; ++round) {
        const double m = (lo + hi) * 0.5;
        double instalment = a / n;
        // At m = 0 the formula is 0 / 0, so the equal share a / n stands as the instalment.
        if (m != 0) {
            const double f = std::pow(1 + m, n);
            instalment = a * m * f / (f - 1);
        }
        // The instalment grows with the rate, so one that is too large means the rate sought lies
        // below m.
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
    // The negated comparisons also turn away invalid decimals. The limits are 1 to 600 months and
    // 0 to 100 percent a year, both ends included.
    if (!(amount > 0) || months < 1 || months > 600 || !(annualRate >= 0) || !(annualRate <= 100)) {
        return std::nullopt;
    }
    const Decimal n(months);
    Result result;
    if (kind == RateKind::flat) {
        // Flat interest is charged on the full amount for the whole term: 1200 at 10% over 12
        // months gives 120 interest, 1320 in total and 110 a month.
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
        // Dividing by 1200 turns a yearly percentage into a monthly fraction: 12 becomes 0.01.
        const auto monthly = payment(amount, annualRate / 1200, months);
        if (!monthly) {
            return std::nullopt;
        }
        result.monthly = *monthly;
        // Rounding to 10 places drops the tail left by the 38-digit division. Interest is then
        // taken from the rounded total, so amount plus interest matches what is shown as paid.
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
        // The share is measured against the total paid, not the amount borrowed: 120 of 1320 is
        // 9.09%.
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

// ---- BestBuy ----

namespace BestBuy {

namespace {

// One row per measure: raw is the text measureFromRaw matches, and factor is how many base units
// one of the measure holds, such as 1000 for a kilogram. Only measures with the same family number
// can be compared.
struct MeasureInfo {
    std::string_view raw;
    std::string_view label;
    std::string_view singular;
    std::int64_t factor;
    int family;
};

// In the order of the enumeration.
constexpr MeasureInfo kMeasures[] = {
    {"g", "grams", "gram", 1, 0},
    {"kg", "kilograms", "kilogram", 1000, 0},
    {"ml", "millilitres", "millilitre", 1, 1},
    {"l", "litres", "litre", 1000, 1},
    {"piece", "pieces", "piece", 1, 2},
    {"sheet", "sheets", "sheet", 1, 3},
    {"metre", "metres", "metre", 1, 4},
    {"wash", "washes", "wash", 1, 5},
};

const MeasureInfo& info(Measure measure) {
    // The enumerator's value is the index, so a new measure needs its row at the matching place in
    // the table.
    return kMeasures[static_cast<std::size_t>(measure)];
}

// Must agree with the family number in the sheet row above and with the sheets case in per().
constexpr int kSheetFamily = 3;

// Zero, negative and invalid values become 1, so a count left empty does not wipe out the product.
// A positive fraction such as 0.5 is kept as it is.
Decimal atLeastOne(const Decimal& value) {
    return value > 0 ? value : Decimal(1);
}

// packs × each × size × factor, and × ply when sheets count their layers: the offer in base units.
Decimal baseQuantity(const Offer& offer, bool layers) {
    Decimal quantity = offer.packs() * offer.each() * offer.size() * Decimal(factor(offer.measure()));
    if (layers && offer.measure() == Measure::sheet) {
        quantity = quantity * offer.ply();
    }
    return quantity;
}

// A share of a price difference in percent, to one place: "12", "13.6".
std::string shareText(const Decimal& difference, const Decimal& base) {
    // The base decides the figure: between prices 8 and 10, the difference is 20% of the dearer
    // but 25% of the cheaper. A dash stands in when the division gives no result.
    const auto share = Num::divide(difference, base);
    return share ? Num::string((*share * 100).rounded(1), 1) : std::string("—");
}

std::string offerNumber(std::size_t position) {
    return std::to_string(position + 1);
}

} // namespace

std::string_view rawValue(Measure measure) {
    return info(measure).raw;
}

std::optional<Measure> measureFromRaw(std::string_view raw) {
    for (Measure measure : allMeasures) {
        if (rawValue(measure) == raw) {
            return measure;
        }
    }
    return std::nullopt;
}

std::string_view label(Measure measure) {
    return info(measure).label;
}

std::string_view singular(Measure measure) {
    return info(measure).singular;
}

std::int64_t factor(Measure measure) {
    return info(measure).factor;
}

int family(Measure measure) {
    return info(measure).family;
}

// The quantity that prices are quoted for, counted in base units, with its name. The numbers
// follow the family column of kMeasures, and a family not listed falls into the wash case.
ComparisonUnit per(int family) {
    switch (family) {
    case 0:
        return {1000, "kilogram"};
    case 1:
        return {1000, "litre"};
    case 2:
        return {1, "piece"};
    case 3:
        return {100, "100 sheets"};
    case 4:
        return {1, "metre"};
    default:
        return {1, "wash"};
    }
}

// Packs, each and ply are forced above zero here, but price and size are stored as given;
// unitPrice filters those out later.
Offer::Offer(const Decimal& price, const Decimal& size, Measure measure, const Decimal& packs,
             const Decimal& each, const Decimal& ply)
    : price_(price), size_(size), measure_(measure), packs_(atLeastOne(packs)), each_(atLeastOne(each)),
      ply_(atLeastOne(ply)) {}

// Counted in the offer's own measure, without factor or ply, so it suits display and not
// comparison across measures.
Decimal Offer::total() const {
    return packs_ * each_ * size_;
}

std::optional<Decimal> unitPrice(const Offer& offer, bool layers) {
    if (!(offer.price() > 0) || !(offer.size() > 0)) {
        return std::nullopt;
    }
    // Price × comparison size / base quantity: 3.00 for 750 g is 3 × 1000 / 750 = 4.00 per
    // kilogram.
    return Num::divide(offer.price() * Decimal(per(family(offer.measure())).size),
                       baseQuantity(offer, layers));
}

std::string describe(const Offer& offer) {
    const Decimal total = offer.total();
    std::string out = Num::string(total, 6) + " " +
                      std::string(total == Decimal(1) ? singular(offer.measure()) : label(offer.measure()));
    std::vector<std::string> factors;
    if (offer.packs() != Decimal(1)) {
        factors.push_back(Num::string(offer.packs(), 6));
    }
    if (offer.each() != Decimal(1)) {
        factors.push_back(Num::string(offer.each(), 6));
    }
    factors.push_back(Num::string(offer.size(), 6));
    // With one pack of one item the only factor is the size, which equals the total already
    // written, so no breakdown is added. Two packs of six at 50 g read as 600 grams, then 2 × 6 ×
    // 50.
    if (factors.size() > 1) {
        out += " · ";
        for (std::size_t i = 0; i < factors.size(); ++i) {
            out += (i > 0 ? " × " : "") + factors[i];
        }
    }
    if (offer.measure() == Measure::sheet && offer.ply() != Decimal(1)) {
        out += " · " + Num::string(offer.ply(), 6) + "-ply";
    }
    return out;
}

std::vector<ResultRow> rows(const std::vector<Offer>& offers) {
    // The position is the index in the caller's list, kept so that offers retain their numbers
    // after sorting. The pointer refers into that list and is used only during this call.
    struct Priced {
        std::size_t position;
        const Offer* offer;
        Decimal unit;
    };
    std::vector<Priced> valid;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        if (const auto unit = unitPrice(offers[i], false)) {
            valid.push_back({i, &offers[i], *unit});
        }
    }
    // Offers without a usable price or size are already left out, so they neither count towards
    // the two needed nor cause a mismatch of kinds.
    if (valid.size() < 2) {
        return {};
    }
    const int kind = family(valid.front().offer->measure());
    for (const Priced& p : valid) {
        if (family(p.offer->measure()) != kind) {
            return {ResultRow(
                "Can't compare", "Different kinds",
                "Compare like with like: weight with weight, volume with volume, pieces with pieces, "
                "sheets with sheets",
                Weight::headline)};
        }
    }

    ComparisonUnit unit = per(kind);
    std::string unitName(unit.name);
    bool layers = false;
    if (kind == kSheetFamily) {
        for (const Priced& p : valid) {
            // One differing ply is enough to switch every offer to layers. With equal plies the
            // ranking would be the same either way, so plain sheets are kept.
            if (p.offer->ply() != valid.front().offer->ply()) {
                // Thicker sheets are more paper: count every layer.
                unitName = "100 single-ply sheets";
                layers = true;
                break;
            }
        }
    }
    if (layers) {
        std::vector<Priced> layered;
        for (const Priced& p : valid) {
            // The first prices ignored ply and must be computed again: 100 two-ply sheets for 4.00
            // cost 4.00 per 100 sheets but 2.00 per 100 layers.
            if (const auto price = unitPrice(*p.offer, true)) {
                layered.push_back({p.position, p.offer, *price});
            }
        }
        valid = std::move(layered);
        if (valid.size() < 2) {
            return {};
        }
    }
    // A stable sort leaves equally priced offers in the order they were entered, so the earlier
    // one is named best.
    std::stable_sort(valid.begin(), valid.end(),
                     [](const Priced& x, const Priced& y) { return x.unit < y.unit; });

    // These references point into the sorted vector, which must not be reordered or resized from
    // here on.
    const Priced& best = valid[0];
    const Priced& runnerUp = valid[1];
    std::vector<ResultRow> out;
    const std::string runnerNumber = offerNumber(runnerUp.position);
    out.emplace_back("Best buy", "Offer " + offerNumber(best.position),
                     best.unit == runnerUp.unit ? "the same price as offer " + runnerNumber
                                                : shareText(runnerUp.unit - best.unit, runnerUp.unit) +
                                                      "% cheaper than offer " + runnerNumber,
                     Weight::headline);
    if (best.unit < runnerUp.unit) {
        // The best offer's quantity in comparison units. At 4.00 against 5.00 per kilogram, a best
        // offer of 1500 g saves 1.00 × 1.5 = 1.50.
        const Decimal amount = baseQuantity(*best.offer, layers) / Decimal(unit.size);
        out.emplace_back("You save", Num::money((runnerUp.unit - best.unit) * amount),
                         "against offer " + runnerNumber + ", for the same amount", Weight::primary);
    }
    for (const Priced& p : valid) {
        std::string note = Num::money(p.offer->price()) + " for " + describe(*p.offer);
        if (p.unit > best.unit) {
            note += " · " + shareText(p.unit - best.unit, best.unit) + "% more than the best";
        }
        // The address is compared rather than the price, so among tied offers only the first is
        // emphasised.
        out.emplace_back("Offer " + offerNumber(p.position), Num::money(p.unit) + " per " + unitName,
                         std::move(note), &p == &valid[0] ? Weight::primary : Weight::detail);
    }
    return out;
}

} // namespace BestBuy

// ---- Charity ----

namespace Charity {

Result calculate(const std::vector<Decimal>& assets, const Decimal& debts, const Decimal& rate,
                 const std::optional<Decimal>& threshold) {
    Decimal sum = 0;
    for (const Decimal& asset : assets) {
        sum += asset;
    }
    const Decimal net = sum - debts;
    // A sum beyond the decimal range stays unknown rather than counting as nothing owned.
    const Decimal wealth = !net.isValid() || net > 0 ? net : Decimal(0);
    // A threshold of zero or less counts as none, and wealth equal to the threshold is still
    // charged. Invalid wealth is unordered, so it passes on to the next line and makes the due
    // invalid too.
    if (threshold && *threshold > 0 && wealth < *threshold) {
        return Result{wealth, 0, true};
    }
    // The rate is a percentage: 10000 at 2.5 gives 250.
    return Result{wealth, wealth * rate / 100, false};
}

std::vector<ResultRow> rows(const std::vector<Decimal>& assets, const Decimal& debts, const Decimal& rate,
                            const std::optional<Decimal>& threshold) {
    const Result result = calculate(assets, debts, rate, threshold);
    // Nothing owned and nothing owed gives no rows. Debts that swallow all the assets still show a
    // result of zero, and so does an invalid sum show its rows.
    if (result.wealth.isValid() && !(result.wealth > 0) && !(debts > 0)) {
        return {};
    }
    std::vector<ResultRow> out;
    out.emplace_back("Charity", Num::money(result.due),
                     result.belowThreshold ? "Below the threshold you set"
                                           : Num::string(rate, 6) + "% of what you own",
                     Weight::headline);
    out.emplace_back("What you own", Num::money(result.wealth),
                     debts > 0 ? std::optional<std::string>("after " + Num::money(debts) + " owed")
                               : std::nullopt,
                     Weight::primary);
    if (threshold && *threshold > 0) {
        out.emplace_back("Threshold", Num::money(*threshold), std::nullopt, Weight::detail);
    }
    return out;
}

} // namespace Charity
