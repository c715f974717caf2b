#include "MirvoCore/Numbers/Words/AmountSplit.h"
#include "MirvoCore/Numbers/Words/AmountWords.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace AmountWords {

namespace {

using Digits = std::array<std::string_view, 10>;

// Indexed by a digit; index 0 holds the empty text.
constexpr Digits arOnesM = {"", "واحد", "اثنان", "ثلاثة", "أربعة", "خمسة", "ستة", "سبعة", "ثمانية", "تسعة"};
constexpr Digits arOnesF = {"", "واحدة", "اثنتان", "ثلاث", "أربع", "خمس", "ست", "سبع", "ثماني", "تسع"};
constexpr Digits arTens = {"",      "عشرة", "عشرون", "ثلاثون", "أربعون",
                           "خمسون", "ستون", "سبعون", "ثمانون", "تسعون"};
constexpr Digits arHundreds = {"",       "مئة",   "مئتان",  "ثلاثمئة", "أربعمئة",
                               "خمسمئة", "ستمئة", "سبعمئة", "ثمانمئة", "تسعمئة"};

struct ArabicScale {
    std::int64_t value;
    std::string_view singular;
    std::string_view dual;
    std::string_view plural; // after 3 to 10
    std::string_view accusative;
};

// All three nouns are masculine.
constexpr std::array<ArabicScale, 3> arScale = {{
    {1'000'000'000, "مليار", "ملياران", "مليارات", "مليارًا"},
    {1'000'000, "مليون", "مليونان", "ملايين", "مليونًا"},
    {1'000, "ألف", "ألفان", "آلاف", "ألفًا"},
}};

// A space, then waw written against the next word.
constexpr std::string_view joiner = " و";
constexpr std::string_view zero = "صفر";
constexpr std::string_view decimalComma = " فاصلة ";
constexpr std::string_view in = " في ";
constexpr std::string_view twoHundred = "مئتان";

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) {
            text += joiner;
        }
        text += part;
    }
    return text;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The construct form of a dual loses its final noon ("مئتان" → "مئتا"): one character, two bytes.
std::string withoutLastCharacter(std::string text) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
        text.pop_back();
    }
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

std::string_view unitWord(std::int64_t digit, bool feminineNoun) {
    return (feminineNoun ? arOnesF : arOnesM)[static_cast<std::size_t>(digit)];
}

/// Words of 0 to 999 (empty for 0); only the units and teens agree with the counted noun.
std::string arabicUnder1000(std::int64_t n, bool feminineNoun) {
    std::vector<std::string> parts;
    if (n >= 100) {
        parts.emplace_back(arHundreds[static_cast<std::size_t>(n / 100)]);
    }
    const std::int64_t r = n % 100;
    const std::int64_t d = r % 10;
    const std::int64_t t = r / 10;
    const auto tens = arTens[static_cast<std::size_t>(t)];
    if (r >= 1 && r <= 9) {
        parts.emplace_back(unitWord(r, feminineNoun));
    } else if (r == 10) {
        parts.emplace_back(feminineNoun ? "عشر" : "عشرة");
    } else if (r == 11) {
        parts.emplace_back(feminineNoun ? "إحدى عشرة" : "أحد عشر");
    } else if (r == 12) {
        parts.emplace_back(feminineNoun ? "اثنتا عشرة" : "اثنا عشر");
    } else if (r >= 13 && r <= 19) {
        parts.push_back(std::string(unitWord(d, feminineNoun)) + (feminineNoun ? " عشرة" : " عشر"));
    } else if (r >= 20 && d == 0) {
        parts.emplace_back(tens);
    } else if (r >= 20 && d == 1) {
        parts.push_back(std::string(feminineNoun ? "إحدى" : "واحد") + std::string(joiner) +
                        std::string(tens));
    } else if (r >= 20) {
        parts.push_back(std::string(unitWord(d, feminineNoun)) + std::string(joiner) + std::string(tens));
    }
    return joined(parts);
}

/// Words of a whole number from 0; `nounFollows` gives the construct forms used before a counted noun.
std::string arabicNumber(std::int64_t n, bool feminineNoun, bool nounFollows) {
    if (n == 0) {
        return std::string(zero);
    }
    std::vector<std::string> parts;
    std::int64_t rest = n;
    for (const ArabicScale& scale : arScale) {
        if (rest < scale.value) {
            continue;
        }
        const std::int64_t m = rest / scale.value;
        rest %= scale.value;
        const bool last = rest == 0;
        if (m == 1) {
            parts.emplace_back(scale.singular);
        } else if (m == 2) {
            parts.push_back(last && nounFollows ? withoutLastCharacter(std::string(scale.dual))
                                                : std::string(scale.dual));
        } else if (m <= 10) {
            parts.push_back(arabicUnder1000(m, false) + ' ' + std::string(scale.plural));
        } else {
            // A count of 1,000 billions is reached only when an amount at 0 places rounds up past the
            // largest amount; it reads "ألف مليار", as the English reads "one thousand billion".
            std::string words = m < 1000 ? arabicUnder1000(m, false) : arabicNumber(m, false, false);
            if (endsWith(words, twoHundred)) {
                words = withoutLastCharacter(std::move(words));
            }
            const bool singular = m % 100 < 11 || (last && nounFollows);
            parts.push_back(words + ' ' + std::string(singular ? scale.singular : scale.accusative));
        }
    }
    if (rest > 0) {
        parts.push_back(arabicUnder1000(rest, feminineNoun));
    }
    return joined(parts);
}

/// A count of 1 or more followed (or, for one, preceded) by the noun in the form the count calls for.
std::string countedPhrase(std::int64_t count, const Noun& noun) {
    if (count == 2) {
        return noun.two;
    }
    if (count == 1) {
        // The word for one follows the noun, but stays next to it in a compound such as
        // "كيلومتر في الساعة".
        const std::string one = std::string(" ") + (noun.feminine ? "واحدة" : "واحد");
        std::string text = noun.one;
        const auto at = text.find(in);
        text.insert(at == std::string::npos ? text.size() : at, one);
        return text;
    }
    std::string words = arabicNumber(count, noun.feminine, count % 100 == 0);
    const std::int64_t j = count % 100;
    if (j >= 3 && j <= 10) {
        return words + ' ' + noun.few;
    }
    if (j >= 11) {
        return words + ' ' + noun.many;
    }
    if (j == 0 && endsWith(words, twoHundred)) {
        words = withoutLastCharacter(std::move(words));
    }
    return words + ' ' + noun.one;
}

/// The number read aloud with its fraction after " فاصلة ", always masculine: "واحد فاصلة صفر خمسة".
std::string plain(const Split& parts, int places) {
    std::string text = arabicNumber(parts.whole, false, false);
    if (parts.cents == 0) {
        return text;
    }
    const std::string digits = decimals(parts.cents, places);
    text += decimalComma;
    std::int64_t value = 0;
    bool leading = true;
    for (const char digit : digits) {
        if (leading && digit == '0') {
            text += zero;
            text += ' ';
            continue;
        }
        leading = false;
        value = value * 10 + (digit - '0');
    }
    text += arabicNumber(value, false, false);
    return text;
}

} // namespace

std::optional<std::string> arabic(const Decimal& amount, const Money& money, bool chequeStyle) {
    const auto parts = split(amount, money.places);
    if (!parts) {
        return std::nullopt;
    }
    std::string text;
    switch (money.kind) {
    case Money::Kind::number:
        text = plain(*parts, money.places);
        break;
    case Money::Kind::percent:
        text = plain(*parts, money.places) + ' ' + money.ar.one;
        break;
    case Money::Kind::measure:
        if (parts->cents > 0) {
            text = plain(*parts, money.places) + ' ' + money.ar.one;
        } else if (parts->whole == 0) {
            text = std::string(zero) + ' ' + money.ar.one;
        } else {
            text = countedPhrase(parts->whole, money.ar);
        }
        break;
    case Money::Kind::currency: {
        std::string subUnits;
        if (parts->cents > 0 && money.arSub) {
            subUnits = countedPhrase(parts->cents, *money.arSub);
        }
        if (parts->whole > 0) {
            text = countedPhrase(parts->whole, money.ar);
            if (!subUnits.empty()) {
                text += joiner;
                text += subUnits;
            }
        } else if (!subUnits.empty()) {
            text = subUnits;
        } else {
            text = std::string(zero) + ' ' + money.ar.one;
        }
        break;
    }
    }
    if (chequeStyle) {
        text = "فقط " + text + " لا غير";
    }
    return text;
}

} // namespace AmountWords
