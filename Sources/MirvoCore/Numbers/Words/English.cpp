#include "MirvoCore/Numbers/Words/AmountSplit.h"
#include "MirvoCore/Numbers/Words/AmountWords.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace AmountWords {

namespace {

constexpr std::array<std::string_view, 20> enOnes = {
    "zero",     "one",     "two",     "three",     "four",     "five",     "six",
    "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen",
};

constexpr std::array<std::string_view, 10> enTens = {
    "", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety",
};

struct Scale {
    std::int64_t value;
    std::string_view name;
};

constexpr std::array<Scale, 3> enScale = {{
    {1'000'000'000, "billion"},
    {1'000'000, "million"},
    {1'000, "thousand"},
}};

/// Lower-case words of a whole number of 0 or more, with no "and" anywhere.
std::string english(std::int64_t n) {
    if (n < 20) {
        return std::string(enOnes[static_cast<std::size_t>(n)]);
    }
    if (n < 100) {
        std::string text(enTens[static_cast<std::size_t>(n / 10)]);
        if (n % 10 != 0) {
            text += '-';
            text += enOnes[static_cast<std::size_t>(n % 10)];
        }
        return text;
    }
    if (n < 1000) {
        std::string text(enOnes[static_cast<std::size_t>(n / 100)]);
        text += " hundred";
        if (n % 100 != 0) {
            text += ' ';
            text += english(n % 100);
        }
        return text;
    }
    // The count before a scale name is worded by the same rules, so a count of 1,000 billions (an
    // amount rounded up at 0 places) reads "one thousand billion".
    for (const Scale& scale : enScale) {
        if (scale.value <= n) {
            std::string text = english(n / scale.value);
            text += ' ';
            text += scale.name;
            if (n % scale.value != 0) {
                text += ' ';
                text += english(n % scale.value);
            }
            return text;
        }
    }
    return {};
}

/// " point five", " point zero five"; empty without a fraction.
std::string decimalReading(const Split& parts, int places) {
    if (parts.cents == 0) {
        return {};
    }
    std::string text = " point";
    for (const char digit : decimals(parts.cents, places)) {
        text += ' ';
        text += enOnes[static_cast<std::size_t>(digit - '0')];
    }
    return text;
}

} // namespace

std::optional<std::string> english(const Decimal& amount, const Money& money, bool chequeStyle) {
    const auto parts = split(amount, money.places);
    if (!parts) {
        return std::nullopt;
    }
    std::string text = english(parts->whole);
    switch (money.kind) {
    case Money::Kind::number:
        text += decimalReading(*parts, money.places);
        break;
    case Money::Kind::percent:
        text += decimalReading(*parts, money.places);
        text += ' ';
        text += money.en.one;
        break;
    case Money::Kind::measure:
        text += decimalReading(*parts, money.places);
        text += ' ';
        text += parts->whole == 1 && parts->cents == 0 ? money.en.one : money.en.many;
        break;
    case Money::Kind::currency: {
        // The fraction is a count of sub-units, never decimals.
        std::string subUnits;
        if (parts->cents > 0) {
            subUnits = english(parts->cents) + ' ' + (parts->cents == 1 ? money.en.subOne : money.en.subMany);
        }
        if (parts->whole == 0 && !subUnits.empty()) {
            text = subUnits;
        } else {
            text += ' ';
            text += parts->whole == 1 ? money.en.one : money.en.many;
            if (!subUnits.empty()) {
                text += " and ";
                text += subUnits;
            }
        }
        break;
    }
    }
    // Every text starts with a number word, so the first character is an ASCII letter.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    if (chequeStyle) {
        text += " only";
    }
    return text;
}

} // namespace AmountWords
