#pragma once

// The end-of-service gratuity of a private-sector employee under UAE Labour Law, Article 51: nothing
// before one full year of service, then 21 days' basic pay for each of the first five years and 30
// for each later year (a day's pay being a thirtieth of the last monthly basic salary), parts of a
// year pro rata, the whole capped at two years' basic pay. Amounts are in dirhams.

#include "MirvoCore/Dates/Calendar.h"
#include "MirvoCore/Numbers/Decimal.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Gratuity {

struct Result {
    std::int64_t serviceDays = 0; // first and last day included, unpaid leave taken off
    Decimal years;                // whole years plus the remaining days ÷ 365
    bool eligible = false;        // at least one year
    Decimal firstDays;            // days' pay for the first five years (21 a year)
    Decimal laterDays;            // days' pay after five years (30 a year)
    Decimal daily;                // monthly basic ÷ 30
    Decimal amount;               // after the cap
    bool capped = false;
    friend bool operator==(const Result&, const Result&) = default;
};

/// Absent for a basic salary not above 0, negative unpaid days, a last day before the first, unpaid
/// days that leave no day of service, and dates the calendar cannot form. Nothing is rounded here.
std::optional<Result> calculate(Instant start, Instant end, const Decimal& basicMonthly,
                                std::int64_t unpaidDays, const Calendar& calendar);

/// The page's rows; empty where `calculate` gives nothing.
std::vector<ResultRow> rows(Instant start, Instant end, const Decimal& basicMonthly, std::int64_t unpaidDays,
                            const Calendar& calendar);

} // namespace Gratuity
