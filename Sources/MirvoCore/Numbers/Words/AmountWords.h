#pragma once

// AmountWords: amounts written out in words, in English and in Arabic, for one entry of a fixed
// catalogue of currencies, measures, percentages and the plain number.
//
// The catalogue, its group headings and the largest amount are built once, on first use (function-local
// statics, so the first uses may come from several threads at once), and never change afterwards.

#include "MirvoCore/Numbers/Decimal.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace AmountWords {

/// The forms of one Arabic noun, chosen by the count in front of it.
struct Noun {
    std::string one;  // singular
    std::string two;  // dual, used alone for exactly two
    std::string few;  // plural, after counts whose last two digits are 3 to 10
    std::string many; // accusative singular, after counts whose last two digits are 11 to 99
    bool feminine = false;

    friend bool operator==(const Noun&, const Noun&) = default;
};

/// One catalogue entry. Entries are identified by their code alone.
struct Money {
    enum class Kind {
        number,   // the number alone
        currency, // main unit, then sub-units
        measure,  // a number and a unit noun
        percent,  // a number and a percentage word
    };

    struct English {
        std::string one;     // main unit, exactly one
        std::string many;    // main unit otherwise
        std::string subOne;  // sub-unit, exactly one (empty without a sub-unit)
        std::string subMany; // sub-unit otherwise
    };

    std::string code;  // unique; empty for the plain number
    std::string label; // the picker text
    std::string group; // one of groups()
    Kind kind = Kind::number;
    int places = 0; // decimals kept; one sub-unit is 1/10^places of the main unit
    English en;
    Noun ar;
    std::optional<Noun> arSub;

    const std::string& id() const { return code; }
    friend bool operator==(const Money& a, const Money& b) { return a.code == b.code; }
};

/// The 69 entries in picker order.
const std::vector<Money>& currencies();
/// The eleven group headings in picker order; the first, empty, has no heading.
const std::vector<std::string>& groups();
/// 999,999,999,999.99: the largest amount that is written out.
const Decimal& largest();

/// "One thousand two hundred fifty dirhams and fifty fils", with " only" after it in cheque style.
/// Absent below zero, above largest() and for the invalid decimal.
std::optional<std::string> english(const Decimal& amount, const Money& money, bool chequeStyle);
/// The Arabic words with gender and number agreement, in cheque style framed by "فقط " and " لا غير".
/// Absent below zero, above largest() and for the invalid decimal.
std::optional<std::string> arabic(const Decimal& amount, const Money& money, bool chequeStyle);

} // namespace AmountWords

template <> struct std::hash<AmountWords::Money> {
    std::size_t operator()(const AmountWords::Money& money) const noexcept {
        return std::hash<std::string>{}(money.code);
    }
};
