/*
 * Turns typed text into exact decimals and decimals back into text, with division and powers that
 * give an absent value where the result would be invalid. Parsing runs as a chain: trim, reduce
 * each character to a one-byte token, take off enclosing parentheses, filter, choose the decimal
 * mark, and hand a plain text such as "-1234.5" to the decimal type. Writing goes the other way:
 * the value is rounded first, then its coefficient digits are laid out as they are, so the layout
 * step relies on its caller for the rounding. Nothing is kept between calls.
 */
#include "MirvoCore/Numbers/Numeric.h"

#include "MirvoCore/Text/Unicode.h"

#include <algorithm>
#include <cmath>

namespace Num {

namespace {

// Each user-perceived character of the text reduced to the one byte that the later steps look at:
// the ASCII digits and marks that can be kept, "(" and ")", 'T' for a thin space, and '?' for
// everything else (dropped by the filter, but still a character for the parentheses rule).
constexpr char kThinSpace = 'T';
constexpr char kOther = '?';

char tokenFor(char32_t c) {
    switch (c) {
    case U'\u2212':
    case U'\u2013':
    case U'\u2014':
        return '-';
    case U'\u2009':
        return kThinSpace;
    default:
        break;
    }
    if (c < 0x80) {
        if ((c >= '0' && c <= '9') || c == '.' || c == ',' || c == '\'' || c == ' ' || c == '-' || c == '+' ||
            c == '(' || c == ')') {
            return static_cast<char>(c);
        }
        return kOther;
    }
    // Digits of other scripts become their ASCII counterpart here, so the later steps need to test
    // for '0' to '9' only.
    if (const auto digit = Unicode::digitValue(c)) {
        return static_cast<char>('0' + *digit);
    }
    return kOther;
}

std::string tokens(std::string_view text) {
    std::string out;
    // ASCII text needs no cluster segmentation, with one exception: a carriage return followed by
    // a line feed is a single character, so the pair must give one token here just as it does on
    // the Unicode path.
    if (Unicode::isAscii(text)) {
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i; // one character
                out.push_back(kOther);
                continue;
            }
            out.push_back(tokenFor(static_cast<unsigned char>(text[i])));
        }
        return out;
    }
    for (std::string_view cluster : Unicode::graphemes(text)) {
        std::size_t pos = 0;
        // Decoding moves pos past the first scalar. If pos then equals the cluster's size, the
        // character is that scalar alone; a digit followed by a combining mark fails this test and
        // becomes '?'.
        const char32_t first = Unicode::decodeNext(cluster, pos);
        // A character made of several scalars is never a digit, a mark or a sign.
        out.push_back(pos == cluster.size() ? tokenFor(first) : kOther);
    }
    return out;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string digitsOnly(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (isDigit(c)) {
            out.push_back(c);
        }
    }
    return out;
}

// Writes "-"?, the integer digits grouped or not, and the fraction digits after "." (padded with
// zeros to `fractionDigits` when asked), straight from the coefficient.
std::string compose(const Decimal& rounded, int fractionDigits, bool padFraction, bool grouping) {
    char digits[40];
    const int n = rounded.coefficientDigits(digits);
    const int exp = rounded.exponent();
    // With digits "12345" and exponent -2, three digits stand before the point and two after it,
    // giving 123.45. With "5" and -3, the integer count is clamped to 0, there are 3 fraction
    // digits and the offset is 2, giving 0.005. With "12" and 3, the count is 5 and the missing
    // places read as zeros: 12000.
    const int integerCount = exp >= 0 ? n + exp : std::max(n + exp, 0); // digits before the point
    const int fractionCount = exp >= 0 ? 0 : -exp;                      // digits after it
    // Digit i of the integer digits followed by the fraction digits: the coefficient fills the end of
    // that run when there is a fraction (zeros before it), and its start otherwise (zeros after it).
    const int offset = exp < 0 ? integerCount + fractionCount - n : 0;
    auto digitAt = [&](int i) -> char {
        const int index = i - offset;
        return index >= 0 && index < n ? digits[index] : '0';
    };
    std::string out;
    out.reserve(
        static_cast<std::size_t>(integerCount + integerCount / 3 + fractionCount + fractionDigits + 4));
    if (rounded.isNegative()) {
        out.push_back('-');
    }
    if (integerCount == 0) {
        out.push_back('0');
    }
    for (int i = 0; i < integerCount; ++i) {
        // Counts the digits still to be written, so groups line up from the right: of 7 digits,
        // commas go before indexes 1 and 4, as in 1,234,567.
        if (grouping && i > 0 && (integerCount - i) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(digitAt(i));
    }
    const int written = std::max(fractionCount, padFraction ? fractionDigits : 0);
    if (written > 0) {
        out.push_back('.');
        for (int i = 0; i < written; ++i) {
            out.push_back(i < fractionCount ? digitAt(integerCount + i) : '0');
        }
    }
    return out;
}

// Repeated multiplication past this many steps would keep a person waiting for ever on a typed
// exponent; beyond it the remaining steps are taken by squaring.
constexpr std::int64_t kSequentialPowerSteps = 4096;

} // namespace

std::optional<Decimal> parse(std::string_view text) {
    text = Unicode::trimWhitespaceAndNewlines(text);
    if (text.empty()) {
        return std::nullopt;
    }
    std::string chars = tokens(text);

    bool negateAtEnd = false;
    // The closing parenthesis must be the very last character. Dropped symbols still hold their
    // place as '?', so "(12) €" does not count as negative, while "(€12)" does. The size test
    // leaves a bare "()" alone.
    if (chars.size() > 2 && chars.front() == '(' && chars.back() == ')') {
        chars = chars.substr(1, chars.size() - 2);
        negateAtEnd = true;
    }

    std::string kept;
    kept.reserve(chars.size());
    for (char c : chars) {
        if (isDigit(c) || c == '.' || c == ',' || c == '\'' || c == kThinSpace || c == ' ') {
            // A sign counts only while nothing has been kept. The minus in "€-5" therefore holds,
            // as the euro sign was dropped, but the hyphen in "10-20" goes and the digits join to
            // 1020.
            kept.push_back(c);
        } else if ((c == '-' || c == '+') && kept.empty()) {
            kept.push_back(c);
        }
    }

    bool negative = false;
    std::string_view s(kept);
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }

    const std::size_t lastDot = s.rfind('.');
    const std::size_t lastComma = s.rfind(',');
    char mark = 0;
    // Commas alone are grouping when there are several, or when exactly three digits follow one
    // that is not in first place: "1,234" is 1234, but "1,5" is 1.5 and ",123" is 0.123. A single
    // dot is always the decimal mark, so "1.234" stays 1.234, while "1.234.567" is grouped. With
    // both kinds present the later one is the decimal mark: "1.234,5" is 1234.5.
    if (lastDot == std::string_view::npos && lastComma != std::string_view::npos) {
        const auto commas = std::count(s.begin(), s.end(), ',');
        const std::string_view after = s.substr(lastComma + 1);
        const bool grouping = commas > 1 || (lastComma != 0 && after.size() == 3 &&
                                             std::all_of(after.begin(), after.end(), isDigit));
        mark = grouping ? 0 : ',';
    } else if (lastComma == std::string_view::npos && lastDot != std::string_view::npos) {
        mark = std::count(s.begin(), s.end(), '.') > 1 ? 0 : '.';
    } else if (lastDot != std::string_view::npos && lastComma != std::string_view::npos) {
        mark = lastDot > lastComma ? '.' : ',';
    }

    std::string integerDigits;
    std::string fractionDigits;
    if (mark) {
        const std::size_t at = s.rfind(mark);
        integerDigits = digitsOnly(s.substr(0, at));
        fractionDigits = digitsOnly(s.substr(at + 1));
    } else {
        integerDigits = digitsOnly(s);
    }
    // Text without a single digit has no value, but ".5" has one and gets a leading zero. For "5."
    // the fraction stays empty and no point is written below.
    if (integerDigits.empty()) {
        if (fractionDigits.empty()) {
            return std::nullopt;
        }
        integerDigits.push_back('0');
    }

    std::string plain;
    plain.reserve(integerDigits.size() + fractionDigits.size() + 2);
    if (negative) {
        plain.push_back('-');
    }
    plain += integerDigits;
    if (!fractionDigits.empty()) {
        plain.push_back('.');
        plain += fractionDigits;
    }
    std::optional<Decimal> value = Decimal::fromString(plain);
    if (!value || !value->isValid()) {
        return std::nullopt;
    }
    // The parentheses flip whatever sign was read inside them, so "(5)" gives -5.
    return negateAtEnd ? -*value : *value;
}

std::string string(const Decimal& value, int maxPlaces, bool grouping) {
    if (!value.isValid()) {
        return "—";
    }
    maxPlaces = std::max(maxPlaces, 0);
    // Without padding, only the fraction digits that the rounded coefficient holds are written:
    // 2.5 at four places stays "2.5".
    return compose(value.rounded(maxPlaces), maxPlaces, false, grouping);
}

std::string money(const Decimal& value, int places, bool grouping) {
    if (!value.isValid()) {
        return "—";
    }
    places = std::max(places, 0);
    return compose(value.rounded(places), places, true, grouping);
}

std::string percent(const Decimal& value, int maxPlaces, bool isSigned) {
    std::string text = string(value, maxPlaces, true);
    // The sign is judged on the unrounded value, so 0.00001 at four places gives "+0%". An invalid
    // value would come out as "—%", which callers must catch beforehand if they want the dash
    // alone.
    if (isSigned && value.isValid() && value.signum() > 0) {
        text.insert(text.begin(), '+');
    }
    text.push_back('%');
    return text;
}

std::string integer(std::int64_t value) {
    return compose(Decimal(value), 0, false, true);
}

std::optional<Decimal> divide(const Decimal& dividend, const Decimal& divisor) {
    if (divisor.isZero() || !divisor.isValid() || !dividend.isValid()) {
        return std::nullopt;
    }
    // Valid operands can still give a quotient outside the decimal range, hence the second check
    // after the division.
    Decimal q = dividend / divisor;
    if (!q.isValid()) {
        return std::nullopt;
    }
    return q;
}

std::optional<Decimal> power(const Decimal& base, std::int64_t exponent) {
    if (!base.isValid()) {
        return std::nullopt;
    }
    if (exponent == 0) {
        return Decimal(1);
    }
    // |exponent| without overflow for the smallest 64-bit value.
    const std::uint64_t count =
        exponent < 0 ? static_cast<std::uint64_t>(-(exponent + 1)) + 1 : static_cast<std::uint64_t>(exponent);
    Decimal product(1);
    std::uint64_t done = 0;
    // An exponent of 5000 takes 4096 single multiplications here and leaves 904 for the squaring
    // below. Each product is rounded, so changing the step limit can change the last digits of a
    // result. Neither zero nor an invalid product can recover, so the loop stops at once on
    // either.
    for (; done < count && done < static_cast<std::uint64_t>(kSequentialPowerSteps); ++done) {
        product = product * base;
        if (!product.isValid() || product.isZero()) {
            break;
        }
    }
    if (done < count && product.isValid() && !product.isZero()) {
        std::uint64_t rest = count - done;
        Decimal square = base;
        // Each set bit of the remaining count multiplies in the matching power of the base: 904 is
        // 512 + 256 + 128 + 8, so four of the squares are used.
        while (rest > 0 && product.isValid() && !product.isZero()) {
            if (rest & 1) {
                product = product * square;
            }
            rest >>= 1;
            // No further square is formed after the highest bit, since nothing would use it.
            if (rest) {
                square = square * square;
            }
        }
    }
    if (!product.isValid()) {
        return std::nullopt;
    }
    if (exponent > 0) {
        return product;
    }
    // A negative exponent inverts the finished power: 2 to the -3 is 1 / 8 = 0.125. A zero product
    // is refused by the division. A product that overflowed has already returned absent above,
    // rather than being taken as a tiny inverse.
    return divide(Decimal(1), product);
}

std::optional<Decimal> power(const Decimal& base, double exponent) {
    if (!base.isValid()) {
        return std::nullopt;
    }
    const double b = base.toDouble();
    // A zero base is refused here too for a fractional exponent, though pow itself could answer
    // for 0 to the 0.5.
    if (b <= 0 && (std::isnan(exponent) || exponent != std::trunc(exponent))) {
        return std::nullopt;
    }
    const double result = std::pow(b, exponent);
    // Catches overflow as well as zero raised to a negative whole exponent, which pow reports as
    // infinity.
    if (!std::isfinite(result)) {
        return std::nullopt;
    }
    std::optional<Decimal> value = Decimal::fromDouble(result, 17);
    if (!value || !value->isValid()) {
        return std::nullopt;
    }
    // Rounding to fixed places hides the noise of binary arithmetic, but it also turns a result
    // smaller than half of the twelfth decimal place into zero.
    return value->rounded(12);
}

Decimal round(const Decimal& value, int places, RoundingMode mode) {
    return value.rounded(places, mode);
}

Decimal abs(const Decimal& value) {
    return value.signum() < 0 ? -value : value;
}

double toDouble(const Decimal& value) {
    return value.toDouble();
}

} // namespace Num
