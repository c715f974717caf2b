/*
 * Works out an end-of-service payment from two dates, a monthly salary and a number of unpaid
 * days, and lays it out as rows. `calculate` moves the end to the day after the last one worked,
 * less the unpaid days, turns the distance into years, and then applies the two rates and the cap.
 * `rows` calls it with the same arguments and only formats what comes back, so rounding for
 * display does not feed into the amounts. Nothing is kept between calls.
 */
#include "MirvoCore/Dates/Gratuity.h"

#include "MirvoCore/Dates/Civil.h"
#include "MirvoCore/Numbers/Numeric.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace Gratuity {

namespace {

std::string aed(const Decimal& amount) {
    return "AED " + Num::money(amount, 2);
}

// A count word takes no "s" when the number shown is 1.
std::string counted(const std::string& number, std::string_view word) {
    return number + " " + std::string(word) + (number == "1" ? "" : "s");
}

} // namespace

std::optional<Result> calculate(Instant start, Instant end, const Decimal& basicMonthly,
                                std::int64_t unpaidDays, const Calendar& calendar) {
    if (!(basicMonthly.signum() > 0) || unpaidDays < 0) {
        return std::nullopt;
    }
    const auto s = calendar.startOfDay(start);
    const auto e = calendar.startOfDay(end);
    if (!s || !e || *e < *s) {
        return std::nullopt;
    }
    // The day after the last day of work, less the unpaid days.
    const auto last = calendar.adding(Calendar::Unit::day, 1 - unpaidDays, *e);
    // Equal dates mean no day of service is left. Starting and ending on 1 May gives 2 May here
    // and one day of service; with one unpaid day it gives 1 May and no result.
    if (!last || !(*last > *s)) {
        return std::nullopt;
    }
    const auto first = calendar.fields(*s);
    const auto lastDay = calendar.fields(*last);
    if (!first || !lastDay) {
        return std::nullopt;
    }
    Result r;
    // Days and years are counted on the calendar dates, so that a day whose start a clock change
    // moves off midnight still counts whole.
    r.serviceDays = lastDay->dayNumber - first->dayNumber;
    // Each anniversary is built from the original start date and not from the one before it, so a
    // start on 29 February returns to the 29th in leap years.
    const auto anniversaryAfter = [&](std::int64_t years) {
        const std::int64_t year = first->year + years;
        // 29 February moves to 28 February in a common year.
        return Civil::dayNumber(year, first->month,
                                std::min(first->day, Civil::daysInMonth(first->month, year)));
    };
    // The difference of the year numbers is one too many when the last anniversary is not yet
    // reached. From 10 June 2020 to 1 March 2024 it starts at 4, and the loop brings it down to 3.
    std::int64_t wholeYears = lastDay->year - first->year;
    while (wholeYears > 0 && anniversaryAfter(wholeYears) > lastDay->dayNumber) {
        --wholeYears;
    }
    // Not negative, because the loop stops at an anniversary already reached or at the start date
    // itself. In the same example 265 days remain after 10 June 2023, giving 3 + 265/365 years.
    const std::int64_t rest = lastDay->dayNumber - anniversaryAfter(wholeYears);
    r.years = Decimal(wholeYears) + Decimal(rest) / Decimal(365);
    r.daily = basicMonthly / Decimal(30);
    r.eligible = r.years >= Decimal(1);
    // The day rate and the length of service are already filled in and stay in the result; only
    // the payment figures are zero.
    if (!r.eligible) {
        r.firstDays = Decimal(0);
        r.laterDays = Decimal(0);
        r.amount = Decimal(0);
        return r;
    }
    // For 7.5 years this gives 105 days, and the later part 2.5 × 30 = 75. With a monthly salary
    // of 6000 the day rate is 200 and the full amount 36000.
    r.firstDays = std::min(r.years, Decimal(5)) * Decimal(21);
    const Decimal beyondFive = r.years - Decimal(5);
    r.laterDays = (beyondFive > Decimal(0) ? beyondFive : Decimal(0)) * Decimal(30);
    const Decimal full = (r.firstDays + r.laterDays) * r.daily;
    // The cap equals 720 days' pay, so it takes effect beyond 25.5 years (105 + 615 days),
    // whatever the salary.
    const Decimal cap = basicMonthly * Decimal(24);
    r.capped = cap < full;
    r.amount = r.capped ? cap : full;
    return r;
}

std::vector<ResultRow> rows(Instant start, Instant end, const Decimal& basicMonthly, std::int64_t unpaidDays,
                            const Calendar& calendar) {
    using Weight = ResultRow::Weight;
    const auto r = calculate(start, end, basicMonthly, unpaidDays, calendar);
    if (!r) {
        return {};
    }
    // Built before the branch because both lists show it.
    const ResultRow service("Service", counted(Num::string(r->years.rounded(2), 2), "year"),
                            counted(Num::integer(r->serviceDays), "day") +
                                (unpaidDays >= 1 ? ", unpaid leave left out" : ""),
                            Weight::primary);
    if (!r->eligible) {
        // Service that is not yet eligible is shorter than 365 days: 300 days leave 65 to go.
        const std::int64_t toGo = std::max<std::int64_t>(365 - r->serviceDays, 1);
        return {ResultRow("Gratuity", "Not due yet",
                          "It starts after one full year of service: " + counted(Num::integer(toGo), "day") +
                              " or so to go",
                          Weight::headline),
                service};
    }
    std::vector<ResultRow> list{
        ResultRow("Gratuity", aed(r->amount),
                  r->capped ? std::optional<std::string>("Capped at two years' basic pay") : std::nullopt,
                  Weight::headline),
        service,
        ResultRow("First 5 years", aed(r->firstDays * r->daily),
                  Num::string(r->firstDays.rounded(2), 2) + " days' basic pay (21 a year)", Weight::primary),
    };
    // Service of five years or less has no later days, and the row is left out.
    if (r->laterDays > Decimal(0)) {
        list.emplace_back("After 5 years", aed(r->laterDays * r->daily),
                          Num::string(r->laterDays.rounded(2), 2) + " days' basic pay (30 a year)",
                          Weight::primary);
    }
    list.emplace_back("A day's basic pay", aed(r->daily), "monthly basic ÷ 30", Weight::detail);
    list.emplace_back(
        "Note", "An estimate",
        "UAE Labour Law, Article 51, private sector, on the last basic salary. Your final settlement "
        "decides.",
        Weight::detail);
    return list;
}

} // namespace Gratuity
