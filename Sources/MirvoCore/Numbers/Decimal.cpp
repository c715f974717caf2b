/*
 * Does exact decimal arithmetic on a sign, a coefficient below 10^38 and a power of ten. Each
 * operation forms its result in 128 bits where that fits and in a 256-bit U256 otherwise, rounds
 * it to 38 digits and passes it to Decimal::make(). That function brings the exponent into range
 * and strips trailing zeros, so equal values have equal fields, which == and hash() depend on.
 * Overflow and division by zero give an invalid value, which the four operators pass on instead of
 * throwing.
 */
#include "MirvoCore/Numbers/Decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using u64 = std::uint64_t;

// Stops at 10^19, the largest power of ten that fits in 64 bits, which is why the helpers below
// work in groups of 19 digits.
constexpr u64 kPow10u64[20] = {1ULL,
                               10ULL,
                               100ULL,
                               1000ULL,
                               10000ULL,
                               100000ULL,
                               1000000ULL,
                               10000000ULL,
                               100000000ULL,
                               1000000000ULL,
                               10000000000ULL,
                               100000000000ULL,
                               1000000000000ULL,
                               10000000000000ULL,
                               100000000000000ULL,
                               1000000000000000ULL,
                               10000000000000000ULL,
                               100000000000000000ULL,
                               1000000000000000000ULL,
                               10000000000000000000ULL};

// Holds 10^0 to 10^38. The last multiplication wraps past 128 bits, but that value is not stored.
constexpr std::array<UInt128, 39> makePow10u128() {
    std::array<UInt128, 39> table{};
    UInt128 v = 1;
    for (auto& entry : table) {
        entry = v;
        v *= 10;
    }
    return table;
}
constexpr auto kPow10 = makePow10u128();
// 10^38 is below 2^127, so the sum of two coefficients still fits in 128 bits.
constexpr UInt128 kMaxCoefficient = kPow10[38]; // exclusive bound

int digitsOf(UInt128 v) {
    // Zero counts as no digits, and it must leave here because __builtin_clzll is undefined for
    // zero.
    if (v == 0) {
        return 0;
    }
    // The bit length gives the digit count to within one.
    const int bits = 128 - ((v >> 64) ? __builtin_clzll(static_cast<u64>(v >> 64))
                                      : 64 + __builtin_clzll(static_cast<u64>(v)));
    // The estimate is the digit count or one less, and the table settles it. 999 and 1000 both
    // have 10 bits and give 3; 1000 reaches kPow10[3] and becomes 4, while 999 stays at 3.
    int d = (bits * 1233) >> 12; // floor(bits * log10(2))
    if (d <= 38 && v >= kPow10[d]) {
        ++d;
    }
    return std::max(d, 1);
}

// The last decimal digit without a 128-bit division: 2^64 leaves 6 modulo 10.
unsigned lastDigit(UInt128 v) {
    const u64 hi = static_cast<u64>(v >> 64);
    const u64 lo = static_cast<u64>(v);
    return static_cast<unsigned>((lo % 10 + (hi % 10) * 6) % 10);
}

// (hi:lo) / d where hi < d, so the quotient fits in 64 bits: one instruction on x86-64, where the
// library routine for a 128-bit division is several times slower.
inline u64 divide128by64(u64 hi, u64 lo, u64 d, u64& remainder) {
#if defined(__x86_64__)
    u64 quotient;
    // divq raises a processor fault if the quotient does not fit in 64 bits, so hi < d is a hard
    // requirement on callers.
    __asm__("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(lo), "d"(hi), "rm"(d));
    return quotient;
#else
    const UInt128 n = (static_cast<UInt128>(hi) << 64) | lo;
    remainder = static_cast<u64>(n % d);
    return static_cast<u64>(n / d);
#endif
}

// Writes the digits of a coefficient (below 10^38) and returns how many: two 64-bit halves of 19
// digits each, so that the digit loop runs on machine words.
int writeDigits(UInt128 v, char* out) {
    if (v == 0) {
        out[0] = '0';
        return 1;
    }
    u64 lowPart;
    // A coefficient below 10^38 has a high word below 10^19, so the division's precondition holds
    // and both halves have at most 19 digits.
    const u64 highPart =
        divide128by64(static_cast<u64>(v >> 64), static_cast<u64>(v), kPow10u64[19], lowPart);
    if (highPart == 0) {
        return static_cast<int>(std::to_chars(out, out + 20, lowPart).ptr - out);
    }
    char* p = std::to_chars(out, out + 20, highPart).ptr;
    char low[20];
    const int n = static_cast<int>(std::to_chars(low, low + 20, lowPart).ptr - low);
    // The low half needs its leading zeros: 5 × 10^19 + 42 is written as "5", 17 zeros and "42",
    // where plain joining would give "542".
    std::memset(p, '0', static_cast<std::size_t>(19 - n));
    std::memcpy(p + (19 - n), low, static_cast<std::size_t>(n));
    return static_cast<int>(p + 19 - out);
}

// v / 10^k and v % 10^k for k <= 19 with two machine divisions.
u64 divmodPow10(UInt128 v, int k, UInt128& quotient) {
    const u64 d = kPow10u64[k];
    const u64 hi = static_cast<u64>(v >> 64);
    u64 rem;
    // Long division in base 2^64: the remainder of the high word is below d, so the second
    // quotient fits in one word.
    const u64 lo = divide128by64(hi % d, static_cast<u64>(v), d, rem);
    quotient = (static_cast<UInt128>(hi / d) << 64) | lo;
    return rem;
}

// An unsigned 256-bit integer, little-endian 64-bit limbs: wide enough for the product of two
// coefficients and for a coefficient scaled by 10^39 before a division.
struct U256 {
    u64 limb[4] = {0, 0, 0, 0};

    static U256 from(UInt128 v) {
        U256 r;
        r.limb[0] = static_cast<u64>(v);
        r.limb[1] = static_cast<u64>(v >> 64);
        return r;
    }
    bool fitsU128() const { return limb[2] == 0 && limb[3] == 0; }
    UInt128 low128() const { return (static_cast<UInt128>(limb[1]) << 64) | limb[0]; }
    bool isZero() const { return (limb[0] | limb[1] | limb[2] | limb[3]) == 0; }

    // this = this * m; the caller guarantees that the product fits.
    void mulSmall(u64 m) {
        UInt128 carry = 0;
        for (auto& l : limb) {
            // A product of two 64-bit numbers plus a 64-bit carry is still below 2^128, so p
            // cannot overflow.
            const UInt128 p = static_cast<UInt128>(l) * m + carry;
            l = static_cast<u64>(p);
            carry = p >> 64;
        }
    }
    // this = this / d, returns the remainder.
    u64 divSmall(u64 d) {
        u64 rem = 0;
        int i = 3;
        // Skipping empty high limbs saves divisions. rem starts at zero and stays below d, which
        // keeps each step within the range divide128by64 needs.
        while (i >= 0 && limb[i] == 0) {
            --i;
        }
        for (; i >= 0; --i) {
            limb[i] = divide128by64(rem, limb[i], d, rem);
        }
        return rem;
    }
    void mulPow10(int k) {
        while (k > 0) {
            // Larger powers are applied in groups of at most 19 digits, since one factor must fit
            // in a limb. A k of zero or less changes nothing.
            const int step = std::min(k, 19);
            mulSmall(kPow10u64[step]);
            k -= step;
        }
    }
    void add(const U256& o) {
        unsigned char carry = 0;
        for (int i = 0; i < 4; ++i) {
            const UInt128 s = static_cast<UInt128>(limb[i]) + o.limb[i] + carry;
            limb[i] = static_cast<u64>(s);
            carry = static_cast<unsigned char>(s >> 64);
        }
    }
    void sub(const U256& o) { // requires this >= o
        unsigned char borrow = 0;
        for (int i = 0; i < 4; ++i) {
            const u64 a = limb[i];
            const u64 b = o.limb[i];
            limb[i] = a - b - borrow;
            // A limb borrows when it is smaller than the other one, or equal to it with a borrow
            // already coming in from below.
            borrow = (a < b || (a == b && borrow)) ? 1 : 0;
        }
    }
    int compare(const U256& o) const {
        for (int i = 3; i >= 0; --i) {
            if (limb[i] != o.limb[i]) {
                return limb[i] < o.limb[i] ? -1 : 1;
            }
        }
        return 0;
    }
};

// Digit count of a U256: divide out groups of 19 digits until the rest fits in 128 bits.
int digits256(const U256& v) {
    // Works on a copy because divSmall() overwrites its number. A value that does not fit in 128
    // bits is far above 10^19, so each division removes exactly 19 digits and the rest is never
    // zero.
    U256 t = v;
    int count = 0;
    while (!t.fitsU128()) {
        t.divSmall(kPow10u64[19]);
        count += 19;
    }
    return count + digitsOf(t.low128());
}

// What rounding needs to know of the digits cut off: 5 with sticky unset is an exact half, and 5
// with sticky set is more than half.
struct Dropped {
    unsigned firstDigit = 0; // the most significant digit removed
    bool sticky = false;     // whether any digit after it was not zero
};

// Removes the k lowest digits of v (k >= 1).
Dropped dropDigits(U256& v, int k) {
    Dropped d;
    // One division is enough here. Dropping 3 digits of 12345 leaves 12 with remainder 345, so
    // firstDigit is 3 and sticky is set by the 45.
    if (k <= 19) {
        const u64 rem = v.divSmall(kPow10u64[k]);
        const u64 unit = kPow10u64[k - 1];
        d.firstDigit = static_cast<unsigned>(rem / unit);
        d.sticky = rem % unit != 0;
        return d;
    }
    // The lowest k - 1 digits go first and only feed sticky; the final division by 10 then yields
    // the most significant dropped digit.
    int rest = k - 1;
    while (rest > 0) {
        const int step = std::min(rest, 19);
        if (v.divSmall(kPow10u64[step]) != 0) {
            d.sticky = true;
        }
        rest -= step;
    }
    d.firstDigit = static_cast<unsigned>(v.divSmall(10));
    return d;
}

// Tells whether the kept magnitude grows by one unit. Since it works on magnitudes, down grows
// negative values only and up grows positive ones only. For an exact half, plain turns 2.5 into 3,
// while bankers keeps the even 2 and turns 3.5 into 4.
bool roundsAway(const Dropped& d, RoundingMode mode, bool negative, bool lastKeptOdd) {
    const bool inexact = d.firstDigit != 0 || d.sticky;
    switch (mode) {
    case RoundingMode::plain:
        return d.firstDigit >= 5;
    case RoundingMode::down:
        return negative && inexact;
    case RoundingMode::up:
        return !negative && inexact;
    case RoundingMode::bankers:
        return d.firstDigit > 5 || (d.firstDigit == 5 && (d.sticky || lastKeptOdd));
    }
    return false;
}

// Knuth's algorithm D on 32-bit digits: q = u / v, r = u % v, for v != 0.
void divide256(const U256& u, UInt128 v, U256& quotient, UInt128& remainder) {
    using u32 = std::uint32_t;
    // One digit longer than the dividend, because the normalising shift below can push bits out of
    // its top digit.
    u32 un[9] = {};
    u32 vn[4] = {};
    u32 uu[8];
    u32 vv[4];
    for (int i = 0; i < 4; ++i) {
        uu[2 * i] = static_cast<u32>(u.limb[i]);
        uu[2 * i + 1] = static_cast<u32>(u.limb[i] >> 32);
    }
    for (int i = 0; i < 4; ++i) {
        vv[i] = static_cast<u32>(v >> (32 * i));
    }
    int m = 8;
    // m and n become the numbers of significant 32-bit digits in the dividend and the divisor.
    while (m > 0 && uu[m - 1] == 0) {
        --m;
    }
    int n = 4;
    while (n > 0 && vv[n - 1] == 0) {
        --n;
    }
    // Written before u is read again below, so quotient and u must be different objects.
    quotient = U256{};
    // A dividend with fewer digits than the divisor gives quotient zero and is itself the
    // remainder. It has at most three digits then, so the low 128 bits hold all of it.
    if (m < n) {
        remainder = u.low128();
        return;
    }
    u32 q[8] = {};
    // A one-digit divisor takes plain short division, because the main loop looks at the second
    // divisor digit, vn[n - 2].
    if (n == 1) {
        u64 rem = 0;
        for (int j = m - 1; j >= 0; --j) {
            const u64 cur = (rem << 32) | uu[j];
            q[j] = static_cast<u32>(cur / vv[0]);
            rem = cur % vv[0];
        }
        for (int i = 0; i < 4; ++i) {
            quotient.limb[i] = (static_cast<u64>(q[2 * i + 1]) << 32) | q[2 * i];
        }
        remainder = rem;
        return;
    }
    // Shifts both numbers so that the divisor's leading digit has its top bit set. The quotient
    // stays the same, and each digit estimated from the leading digits is then at most two too
    // large.
    const int s = __builtin_clz(vv[n - 1]);
    for (int i = n - 1; i > 0; --i) {
        vn[i] = (vv[i] << s) | (s ? static_cast<u32>(static_cast<u64>(vv[i - 1]) >> (32 - s)) : 0);
    }
    vn[0] = vv[0] << s;
    un[m] = s ? static_cast<u32>(static_cast<u64>(uu[m - 1]) >> (32 - s)) : 0;
    for (int i = m - 1; i > 0; --i) {
        un[i] = (uu[i] << s) | (s ? static_cast<u32>(static_cast<u64>(uu[i - 1]) >> (32 - s)) : 0);
    }
    un[0] = uu[0] << s;
    constexpr u64 b = 1ULL << 32;
    for (int j = m - n; j >= 0; --j) {
        const u64 num = (static_cast<u64>(un[j + n]) << 32) | un[j + n - 1];
        u64 qhat = num / vn[n - 1];
        u64 rhat = num % vn[n - 1];
        // Corrects the estimate with the divisor's second digit. Once rhat reaches 2^32 the test
        // can no longer hold and rhat << 32 would overflow, so the loop stops there.
        while (qhat >= b || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
            --qhat;
            rhat += vn[n - 1];
            if (rhat >= b) {
                break;
            }
        }
        // Subtracts qhat times the divisor from the current digits in place. The borrow carries
        // both the high half of each product and the sign of each difference.
        std::int64_t borrow = 0;
        for (int i = 0; i < n; ++i) {
            const u64 p = qhat * vn[i];
            const std::int64_t t =
                static_cast<std::int64_t>(un[i + j]) - borrow - static_cast<std::int64_t>(p & 0xFFFFFFFFULL);
            un[i + j] = static_cast<u32>(t);
            borrow = static_cast<std::int64_t>(p >> 32) - (t >> 32);
        }
        const std::int64_t t = static_cast<std::int64_t>(un[j + n]) - borrow;
        un[j + n] = static_cast<u32>(t);
        q[j] = static_cast<u32>(qhat);
        // A negative result means the estimate was still one too large: the quotient digit goes
        // down by one and the divisor is added back once, whose last carry cancels the borrow.
        if (t < 0) {
            --q[j];
            u64 carry = 0;
            for (int i = 0; i < n; ++i) {
                const u64 sum = static_cast<u64>(un[i + j]) + vn[i] + carry;
                un[i + j] = static_cast<u32>(sum);
                carry = sum >> 32;
            }
            un[j + n] = static_cast<u32>(static_cast<u64>(un[j + n]) + carry);
        }
    }
    for (int i = 0; i < 4; ++i) {
        quotient.limb[i] = (static_cast<u64>(q[2 * i + 1]) << 32) | q[2 * i];
    }
    // What is left in un is the remainder shifted left by s bits, so each digit is shifted back
    // with the low bits of the one above it.
    UInt128 r = 0;
    for (int i = n - 1; i >= 0; --i) {
        const u32 digit =
            s ? static_cast<u32>((un[i] >> s) | (static_cast<u64>(un[i + 1]) << (32 - s))) : un[i];
        r = (r << 32) | digit;
    }
    remainder = r;
}

} // namespace

// The wide path of the operators: sums that do not fit the 128-bit route in operator+ and products
// of 10^38 or more come here as exact 256-bit magnitudes.
struct DecimalArithmetic {
    // Rounds an exact magnitude `c` x 10^exp to 38 digits, half away from zero, and brings it into
    // the exponent range.
    static Decimal fromWide(U256 c, int exp, bool negative) {
        if (c.isZero()) {
            return Decimal{};
        }
        const int n = digits256(c);
        if (n > Decimal::maxDigits) {
            const int k = n - Decimal::maxDigits;
            const Dropped dropped = dropDigits(c, k);
            exp += k;
            UInt128 q = c.low128();
            // Half away from zero needs only the first dropped digit. Adding one can give exactly
            // 10^38, which make() turns back into 38 digits.
            if (dropped.firstDigit >= 5) {
                ++q;
            }
            return Decimal::make(q, exp, negative);
        }
        return Decimal::make(c.low128(), exp, negative);
    }

    static Decimal addMagnitudes(const Decimal& a, const Decimal& b, bool subtract) {
        // a + b or a - b, where the sign of the result is worked out here.
        const Decimal* big = &a;
        const Decimal* small = &b;
        // Folds the subtraction into the sign of b, so that from here on only equal or opposite
        // signs matter.
        bool smallNegative = b.negative_ != subtract;
        bool bigNegative = a.negative_;
        // big is the operand with the higher exponent, not necessarily the larger value. Its
        // coefficient is the one that can be scaled up to the other's exponent without losing
        // digits.
        if (a.exponent_ < b.exponent_) {
            std::swap(big, small);
            std::swap(bigNegative, smallNegative);
        }
        const int d = big->exponent_ - small->exponent_;
        U256 x;
        U256 y;
        int exp;
        bool stickyLow = false;
        // A coefficient below 10^38 scaled by 10^39 stays below 10^77, which still fits in 256
        // bits; a larger shift might not.
        if (d <= 39) {
            x = U256::from(big->coefficient_);
            x.mulPow10(d);
            y = U256::from(small->coefficient_);
            exp = small->exponent_;
        } else {
            // The smaller operand lies wholly below the 39th digit of the larger one: keep its part
            // above that digit and remember whether anything was cut off.
            x = U256::from(big->coefficient_);
            x.mulPow10(39);
            exp = big->exponent_ - 39;
            y = U256::from(small->coefficient_);
            const int cut = d - 39;
            // A coefficient has at most 38 digits, so a longer cut removes all of them and leaves
            // only the fact that something was there.
            if (cut > 38) {
                stickyLow = !y.isZero();
                y = U256{};
            } else {
                const Dropped dropped = dropDigits(y, cut);
                stickyLow = dropped.firstDigit != 0 || dropped.sticky;
            }
        }
        if (bigNegative == smallNegative) {
            x.add(y);
            // A cut-off part cannot change a sum that already has more than 38 digits here.
            return fromWide(x, exp, bigNegative);
        }
        const int cmp = x.compare(y);
        if (cmp == 0 && !stickyLow) {
            return Decimal{};
        }
        if (cmp >= 0) {
            x.sub(y);
            if (stickyLow) {
                // x - y - (a fraction): take one unit off and let the fraction only break ties,
                // which half-away-from-zero rounding never needs.
                x.sub(U256::from(1));
            }
            return fromWide(x, exp, bigNegative);
        }
        // The lower-exponent operand has the larger magnitude here, so the subtraction is turned
        // round and the result takes its sign.
        y.sub(x);
        return fromWide(y, exp, smallNegative);
    }
};

// The last step of every calculated result, and the place that keeps values in one form: no
// trailing zeros unless the exponent is at its maximum, no negative zero and an exponent within
// range.
Decimal Decimal::make(UInt128 q, int exp, bool negative) {
    Decimal r;
    if (q >= kMaxCoefficient) { // rounding carried into a 39th digit
        q /= 10;
        ++exp;
    }
    if (q == 0) {
        return r;
    }
    // Too small an exponent is raised to the minimum by dropping digits, rounded half away from
    // zero, so tiny values lose precision step by step until they become zero.
    if (exp < minExponent) {
        const int k = minExponent - exp;
        // With more than 39 places to drop, even the first dropped digit is a leading zero, so the
        // result is zero without a division.
        if (k > maxDigits + 1) {
            return r;
        }
        U256 w = U256::from(q);
        const Dropped dropped = dropDigits(w, k);
        q = w.low128() + (dropped.firstDigit >= 5 ? 1 : 0);
        exp = minExponent;
        if (q == 0) {
            return r;
        }
    }
    // Strip trailing zeros in halving steps: exact quotients often end in dozens of them.
    if (lastDigit(q) == 0) {
        // For 5 × 10^20 the step of 16 leaves 5 × 10^4 and the step of 4 leaves 5. The inner test
        // keeps the exponent from passing its maximum.
        for (int k = 16; k >= 1; k /= 2) {
            while (exp + k <= maxExponent) {
                UInt128 shorter;
                if (divmodPow10(q, k, shorter) != 0) {
                    break;
                }
                q = shorter;
                exp += k;
            }
        }
    }
    // Too large an exponent can be lowered while the coefficient has room: 5 at two above the
    // maximum becomes 500 at the maximum. If 38 digits are not enough, the value is beyond the
    // range and invalid.
    while (exp > maxExponent && q < kPow10[37]) {
        q *= 10;
        --exp;
    }
    if (exp > maxExponent) {
        return invalid();
    }
    r.coefficient_ = q;
    r.exponent_ = static_cast<std::int16_t>(exp);
    r.negative_ = negative;
    return r;
}

Decimal::Decimal(std::int64_t value) {
    const bool negative = value < 0;
    // The most negative 64-bit value has no positive counterpart, so one is added before negating
    // and again afterwards, in 128 bits.
    const UInt128 magnitude = negative ? static_cast<UInt128>(-(value + 1)) + 1 : static_cast<UInt128>(value);
    *this = make(magnitude, 0, negative);
}

Decimal Decimal::invalid() {
    Decimal r;
    r.invalid_ = true;
    return r;
}

int Decimal::signum() const {
    // An invalid value also gives 0, so a caller that must tell it from zero has to check validity
    // first.
    if (invalid_ || coefficient_ == 0) {
        return 0;
    }
    return negative_ ? -1 : 1;
}

std::optional<Decimal> Decimal::fromString(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    UInt128 q = 0;
    int kept = 0;
    int exp = 0;
    bool anyDigit = false;
    bool point = false;
    Dropped dropped;
    bool droppedAny = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (point) {
                return std::nullopt;
            }
            point = true;
            continue;
        }
        if (c < '0' || c > '9') {
            break;
        }
        anyDigit = true;
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Leading zeros use up none of the 38 digits, but those after the point still lower the
        // exponent: "0.05" ends as 5 with exponent -2.
        if (kept == 0 && digit == 0) {
            if (point) {
                --exp;
            }
            continue;
        }
        if (kept < maxDigits) {
            q = q * 10 + digit;
            ++kept;
            if (point) {
                --exp;
            }
        } else {
            // From the 39th significant digit on, digits only affect rounding.
            if (!droppedAny) {
                dropped.firstDigit = digit;
                droppedAny = true;
            } else if (digit != 0) {
                dropped.sticky = true;
            }
            // A dropped digit before the point still counts for size, so the exponent rises by one
            // in its place.
            if (!point) {
                ++exp;
            }
        }
    }
    // Rejects text such as "", "-" or ".", which has no digit at all.
    if (!anyDigit) {
        return std::nullopt;
    }
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') {
            return std::nullopt;
        }
        ++i;
        int e = 0;
        const char* first = text.data() + i;
        const char* last = text.data() + text.size();
        // std::from_chars accepts a minus sign but no plus sign, so a plus is skipped by hand.
        if (first != last && *first == '+') {
            ++first;
        }
        auto [ptr, ec] = std::from_chars(first, last, e);
        if (ptr != last || (ec != std::errc{} && ec != std::errc::result_out_of_range)) {
            return std::nullopt;
        }
        // An exponent too large for int is still well-formed text: a negative one gives zero and a
        // positive one gives the invalid value, not a parse failure.
        if (ec == std::errc::result_out_of_range) {
            return (*first == '-') ? std::optional<Decimal>(Decimal{}) : std::optional<Decimal>(invalid());
        }
        // Keep the sum within int and far outside the range so that make() decides.
        exp = static_cast<int>(std::clamp<long long>(static_cast<long long>(exp) + e, -100000, 100000));
    }
    if (droppedAny && dropped.firstDigit >= 5) {
        ++q;
    }
    return make(q, exp, negative);
}

std::optional<Decimal> Decimal::fromDouble(double value, int significantDigits) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    char buffer[64];
    std::to_chars_result result;
    // The precision of to_chars counts digits after the point, hence the minus one; the cap of 40
    // digits keeps the text within the buffer. With no digit count given, the shortest text that
    // reads back as the same double is used, so 0.1 becomes exactly one tenth.
    if (significantDigits > 0) {
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                               std::min(significantDigits, 40) - 1);
    } else {
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    }
    if (result.ec != std::errc{}) {
        return std::nullopt;
    }
    return fromString(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

int Decimal::coefficientDigits(char (&out)[40]) const {
    return writeDigits(coefficient_, out);
}

std::string Decimal::toString() const {
    // fromString() does not accept this text, so an invalid value cannot be read back from its
    // string.
    if (invalid_) {
        return "NaN";
    }
    if (coefficient_ == 0) {
        return "0";
    }
    char digits[40];
    const int n = writeDigits(coefficient_, digits);
    std::string out;
    out.reserve(static_cast<std::size_t>(n + std::abs(exponent_) + 3));
    if (negative_) {
        out.push_back('-');
    }
    if (exponent_ >= 0) {
        out.append(digits, static_cast<std::size_t>(n));
        out.append(static_cast<std::size_t>(exponent_), '0');
    } else {
        const int fraction = -exponent_;
        // 12345 with exponent -2 splits after its third digit into "123.45". When the digits do
        // not reach past the point, zeros fill the gap: 5 with exponent -3 gives "0.005".
        if (n > fraction) {
            out.append(digits, static_cast<std::size_t>(n - fraction));
            out.push_back('.');
            out.append(digits + (n - fraction), static_cast<std::size_t>(fraction));
        } else {
            out.append("0.");
            out.append(static_cast<std::size_t>(fraction - n), '0');
            out.append(digits, static_cast<std::size_t>(n));
        }
    }
    return out;
}

double Decimal::toDouble() const {
    if (invalid_) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Text of the exact value, read back correctly rounded and without the C locale.
    char buffer[64];
    char* p = buffer;
    if (negative_) {
        *p++ = '-';
    }
    char digits[40];
    const int n = writeDigits(coefficient_, digits);
    std::memcpy(p, digits, static_cast<std::size_t>(n));
    p += n;
    *p++ = 'e';
    // The buffer now reads like "12345e-2". At most 38 digits, a sign and a 16-bit exponent fit
    // easily in 64 characters.
    p = std::to_chars(p, buffer + sizeof buffer, static_cast<int>(exponent_)).ptr;
    double value = 0;
    std::from_chars(buffer, p, value);
    return value;
}

std::optional<std::int64_t> Decimal::toInt64() const {
    // make() strips trailing zeros, so a negative exponent means a real fraction, which has no
    // integer form. An exponent above 19 puts any value but zero past 64 bits.
    if (invalid_ || exponent_ < 0 || exponent_ > 19) {
        return coefficient_ == 0 && !invalid_ ? std::optional<std::int64_t>(0) : std::nullopt;
    }
    UInt128 v = coefficient_;
    for (int i = 0; i < exponent_; ++i) {
        v *= 10;
        if (v > (static_cast<UInt128>(1) << 64)) {
            return std::nullopt;
        }
    }
    // The negative side reaches one further than the positive side, to -2^63.
    const UInt128 limit = negative_ ? (static_cast<UInt128>(1) << 63) : (static_cast<UInt128>(1) << 63) - 1;
    if (v > limit) {
        return std::nullopt;
    }
    // Negates in unsigned arithmetic, where 2^63 does not overflow.
    return static_cast<std::int64_t>(negative_ ? ~static_cast<std::uint64_t>(v) + 1
                                               : static_cast<std::uint64_t>(v));
}

Decimal Decimal::operator-() const {
    Decimal r = *this;
    // Zero keeps its positive sign, since == compares the sign field and a negative zero would
    // differ from zero.
    if (!invalid_ && coefficient_ != 0) {
        r.negative_ = !negative_;
    }
    return r;
}

Decimal Decimal::abs() const {
    Decimal r = *this;
    r.negative_ = false;
    return r;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    if (a.invalid_ || b.invalid_) {
        return Decimal::invalid();
    }
    if (b.coefficient_ == 0) {
        return a;
    }
    if (a.coefficient_ == 0) {
        return b;
    }
    // Most sums people make align within 128 bits; only the rest needs the wide path.
    {
        const bool aHigher = a.exponent_ >= b.exponent_;
        const Decimal& hi = aHigher ? a : b;
        const Decimal& lo = aHigher ? b : a;
        const int d = hi.exponent_ - lo.exponent_;
        UInt128 scaled;
        // The operand with the higher exponent is scaled to the lower one: for 1.5 + 0.25, 15
        // becomes 150 and the sum is 175 with exponent -2. The test on d comes first because it
        // also guards the table index.
        if (d <= 38 && !__builtin_mul_overflow(hi.coefficient_, kPow10[d], &scaled) &&
            scaled < kMaxCoefficient) {
            if (hi.negative_ == lo.negative_) {
                const UInt128 sum = scaled + lo.coefficient_;
                if (sum < kMaxCoefficient) {
                    return Decimal::make(sum, lo.exponent_, hi.negative_);
                }
            } else if (scaled >= lo.coefficient_) {
                return Decimal::make(scaled - lo.coefficient_, lo.exponent_, hi.negative_);
            } else {
                return Decimal::make(lo.coefficient_ - scaled, lo.exponent_, lo.negative_);
            }
        }
    }
    return DecimalArithmetic::addMagnitudes(a, b, false);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    if (a.invalid_ || b.invalid_) {
        return Decimal::invalid();
    }
    return a + (-b);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    if (a.invalid_ || b.invalid_) {
        return Decimal::invalid();
    }
    if (a.coefficient_ == 0 || b.coefficient_ == 0) {
        return Decimal{};
    }
    const bool negative = a.negative_ != b.negative_;
    const int exp = a.exponent_ + b.exponent_;
    UInt128 product;
    if (!__builtin_mul_overflow(a.coefficient_, b.coefficient_, &product) && product < kMaxCoefficient) {
        return Decimal::make(product, exp, negative);
    }
    // The full 256-bit product of the two coefficients.
    const u64 a0 = static_cast<u64>(a.coefficient_), a1 = static_cast<u64>(a.coefficient_ >> 64);
    const u64 b0 = static_cast<u64>(b.coefficient_), b1 = static_cast<u64>(b.coefficient_ >> 64);
    // Long multiplication with 64-bit digits: p01 and p10 belong one limb higher than p00, and p11
    // two limbs higher.
    const UInt128 p00 = static_cast<UInt128>(a0) * b0;
    const UInt128 p01 = static_cast<UInt128>(a0) * b1;
    const UInt128 p10 = static_cast<UInt128>(a1) * b0;
    const UInt128 p11 = static_cast<UInt128>(a1) * b1;
    U256 w;
    w.limb[0] = static_cast<u64>(p00);
    // Adds only 64-bit parts, so the sum fits in 128 bits, and what exceeds its low limb is
    // carried into high.
    UInt128 mid = (p00 >> 64) + static_cast<u64>(p01) + static_cast<u64>(p10);
    w.limb[1] = static_cast<u64>(mid);
    UInt128 high = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + static_cast<u64>(p11);
    w.limb[2] = static_cast<u64>(high);
    w.limb[3] = static_cast<u64>((high >> 64) + (p11 >> 64));
    return DecimalArithmetic::fromWide(w, exp, negative);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (a.invalid_ || b.invalid_ || b.coefficient_ == 0) {
        return Decimal::invalid();
    }
    if (a.coefficient_ == 0) {
        return Decimal{};
    }
    const bool negative = a.negative_ != b.negative_;
    // Scale the dividend so that the whole quotient has 38 or 39 digits; the remainder then decides
    // the rounding of the 38th digit (half away from zero).
    const int scale = Decimal::maxDigits + digitsOf(b.coefficient_) - digitsOf(a.coefficient_);
    U256 quotient = U256::from(a.coefficient_);
    // The scaled dividend has as many digits as the divisor plus 38, at most 76, so it fits in 256
    // bits.
    quotient.mulPow10(scale);
    int exp = a.exponent_ - b.exponent_ - scale;
    UInt128 remainder;
    if (b.coefficient_ <= std::numeric_limits<u64>::max()) {
        remainder = quotient.divSmall(static_cast<u64>(b.coefficient_));
    } else {
        // divide256() clears its quotient before it may read the dividend again, so the dividend
        // needs its own copy.
        const U256 dividend = quotient;
        divide256(dividend, b.coefficient_, quotient, remainder);
    }
    UInt128 q;
    if (quotient.fitsU128() && quotient.low128() < kMaxCoefficient) {
        q = quotient.low128();
        // 2 / 3 gives 38 sixes with remainder 2, and 2 >= 3 - 2 rounds the last digit up to 7. 1 /
        // 3 leaves remainder 1, which is less than 3 - 1, so its last digit stays 3.
        if (remainder >= b.coefficient_ - remainder) { // 2R >= B without overflow
            ++q;
        }
    } else {
        // 39 digits: the dropped digit decides, since the remainder is less than one unit of it.
        const unsigned digit = static_cast<unsigned>(quotient.divSmall(10));
        q = quotient.low128() + (digit >= 5 ? 1 : 0);
        ++exp;
    }
    return Decimal::make(q, exp, negative);
}

Decimal Decimal::rounded(int places, RoundingMode mode) const {
    // A value with no digits beyond the wanted place is returned as it is. A negative places
    // rounds before the point: 1234.5 at -2 gives 1200.
    if (invalid_ || coefficient_ == 0 || exponent_ >= -places) {
        return *this;
    }
    // For 2.345 at 2 places, one digit of 2345 goes. plain turns 234 into 235, giving 2.35, while
    // bankers keeps the even 234, giving 2.34.
    const int k = -places - exponent_;
    const int n = digitsOf(coefficient_);
    UInt128 q;
    // 0.0004 at 2 places drops two places from a one-digit coefficient: up gives 0.01, while plain
    // gives zero. When k equals n the leading digit itself decides, so that case takes the other
    // branch.
    if (k > n) {
        // Every digit goes: only a direction toward the value's side keeps one unit.
        const Dropped dropped{0, true};
        q = roundsAway(dropped, mode, negative_, false) ? 1 : 0;
    } else {
        U256 w = U256::from(coefficient_);
        const Dropped dropped = dropDigits(w, k);
        q = w.low128();
        if (roundsAway(dropped, mode, negative_, lastDigit(q) % 2 == 1)) {
            ++q;
        }
    }
    return make(q, -places, negative_);
}

bool operator==(const Decimal& a, const Decimal& b) {
    // Comparing fields is enough because make() gives each value one form. Two invalid values are
    // equal here, unlike NaN in floating point.
    return a.invalid_ == b.invalid_ && a.coefficient_ == b.coefficient_ && a.exponent_ == b.exponent_ &&
           a.negative_ == b.negative_;
}

std::partial_ordering operator<=>(const Decimal& a, const Decimal& b) {
    if (a.invalid_ || b.invalid_) {
        // One invalid operand makes the pair unordered, so <, >, <= and >= are all false. Two
        // invalid ones are equivalent, in line with ==.
        return (a.invalid_ && b.invalid_) ? std::partial_ordering::equivalent
                                          : std::partial_ordering::unordered;
    }
    const int sa = a.signum();
    const int sb = b.signum();
    if (sa != sb) {
        return sa <=> sb;
    }
    if (sa == 0) {
        return std::partial_ordering::equivalent;
    }
    // Same sign: compare magnitudes, then flip for negatives.
    const int ma = digitsOf(a.coefficient_) + a.exponent_;
    const int mb = digitsOf(b.coefficient_) + b.exponent_;
    int cmp;
    // ma and mb give the place of the leading digit: 999 has 3 and 1 × 10^3 has 4, so the second
    // is larger without any scaling.
    if (ma != mb) {
        cmp = ma < mb ? -1 : 1;
    } else {
        U256 x = U256::from(a.coefficient_);
        U256 y = U256::from(b.coefficient_);
        // The leading digits stand at the same place here, so the exponents differ by at most 37
        // and the scaled coefficient fits in 256 bits.
        if (a.exponent_ > b.exponent_) {
            x.mulPow10(a.exponent_ - b.exponent_);
        } else {
            y.mulPow10(b.exponent_ - a.exponent_);
        }
        cmp = x.compare(y);
    }
    if (sa < 0) {
        cmp = -cmp;
    }
    return cmp <=> 0;
}

// Mixes in the same fields that == compares, so equal values hash alike.
std::size_t Decimal::hash() const {
    const u64 lo = static_cast<u64>(coefficient_);
    const u64 hi = static_cast<u64>(coefficient_ >> 64);
    u64 h = lo * 0x9E3779B97F4A7C15ULL ^ (hi + 0x632BE59BD9B4E019ULL + (lo << 6) + (lo >> 2));
    // Goes through 16 unsigned bits so that a negative exponent is not sign-extended before the
    // shift.
    h ^= static_cast<u64>(static_cast<std::uint16_t>(exponent_)) << 48;
    h ^= (negative_ ? 1ULL : 0ULL) << 63;
    h ^= invalid_ ? 0xA5A5A5A5ULL : 0;
    return static_cast<std::size_t>(h);
}
