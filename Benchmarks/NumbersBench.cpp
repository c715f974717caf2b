// Our Decimal and Num beside GCC's decimal128 (IEEE 754 BID, libgcc's software arithmetic), measured
// in the same run so that the ratios hold whatever the machine.

#include "MirvoCore/Numbers/Numeric.h"

#include <benchmark/benchmark.h>
#include <decimal/decimal>

#include <array>
#include <string>
#include <string_view>

namespace {

using std::decimal::decimal128;

// Eight entries, a power of two, so the loops below wrap their index with `& 7` instead of a
// division that would add to the measured time.
constexpr std::array<std::string_view, 8> kTyped = {
    "1,234,567.89", "0.5", "-42", "99999.99", "3.14159265358979", "1200", "7.5", "250000.125",
};

// Same numbers in the same order as `kTyped`; only the first differs, by its grouping commas.
constexpr std::array<std::string_view, 8> kPlain = {
    "1234567.89", "0.5", "-42", "99999.99", "3.14159265358979", "1200", "7.5", "250000.125",
};

// The same plain reading for decimal128: sign, integer digits, fraction digits.
decimal128 parse128(std::string_view text) {
    decimal128 value(0);
    bool negative = false;
    // -1 means no point has been seen, so integer digits are not counted as places. Commas match
    // none of the branches and are skipped, which lets this read `kTyped` as well.
    int fraction = -1;
    for (char c : text) {
        if (c == '-') {
            negative = true;
        } else if (c == '.') {
            fraction = 0;
        } else if (c >= '0' && c <= '9') {
            // The point is ignored while digits gather: "99999.99" becomes 9999999 with `fraction`
            // 2, and the two divisions below bring it back to 99999.99.
            value = value * decimal128(10) + decimal128(c - '0');
            if (fraction >= 0) {
                ++fraction;
            }
        }
    }
    for (int i = 0; i < fraction; ++i) {
        value /= decimal128(10);
    }
    return negative ? -value : value;
}

// Two places, "," grouping: the money text of the result rows.
std::string string128(decimal128 value) {
    // The conversion truncates toward zero, so digits after the second place are dropped:
    // 3.14159265358979 gives 314.
    const long long cents = std::decimal::decimal_to_long_long(value * decimal128(100));
    const bool negative = cents < 0;
    // Negating in unsigned arithmetic is defined even for the lowest `long long`, whose positive
    // counterpart does not fit the signed type.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(cents) : cents;
    char buffer[48];
    int n = 0;
    // Digits come out lowest first. Running to at least three digits keeps the zero before the
    // point: 0.5 is 50 cents and ends as "0.50", and zero as "0.00".
    for (int digit = 0; magnitude > 0 || digit < 3; ++digit) {
        if (digit == 2) {
            buffer[n++] = '.';
        } else if (digit > 2 && (digit - 2) % 3 == 1) {
            buffer[n++] = ',';
        }
        buffer[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    // The sign goes in last because the buffer is read backwards when the string is made.
    if (negative) {
        buffer[n++] = '-';
    }
    return std::string(std::reverse_iterator(buffer + n), std::reverse_iterator(buffer));
}

// Made before the timing starts, so reading the text is not part of the arithmetic and money
// figures. Each result is dereferenced unchecked, so every entry of `kPlain` must be a number
// `Decimal` can read.
std::array<Decimal, 8> ours() {
    std::array<Decimal, 8> values;
    for (std::size_t i = 0; i < kPlain.size(); ++i) {
        values[i] = *Decimal::fromString(kPlain[i]);
    }
    return values;
}

std::array<decimal128, 8> theirs() {
    std::array<decimal128, 8> values;
    for (std::size_t i = 0; i < kPlain.size(); ++i) {
        values[i] = parse128(kPlain[i]);
    }
    return values;
}

void BM_NumParse(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Num::parse(kTyped[i++ & 7]));
    }
}
void BM_Decimal128Parse(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parse128(kTyped[i++ & 7]));
    }
}
void BM_NumMoney(benchmark::State& state) {
    const auto values = ours();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Num::money(values[i++ & 7]));
    }
}
void BM_Decimal128Money(benchmark::State& state) {
    const auto values = theirs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(string128(values[i++ & 7]));
    }
}

// Both number types go through this one loop, so its own cost is the same on each side of a
// comparison.
template <typename T, typename Op>
void runBinary(benchmark::State& state, const std::array<T, 8>& values, Op op) {
    std::size_t i = 0;
    for (auto _ : state) {
        const T& a = values[i & 7];
        // The second index differs from the first by 2i + 1, which is odd, so no value meets
        // itself; over eight rounds the pairs are 0-1, 1-4, 2-7, 3-2, 4-5, 5-0, 6-3 and 7-6. Every
        // value also serves as divisor, so a zero must not be added to the lists.
        const T& b = values[(i * 3 + 1) & 7];
        ++i;
        benchmark::DoNotOptimize(op(a, b));
    }
}

void BM_DecimalAdd(benchmark::State& s) {
    runBinary(s, ours(), [](auto& a, auto& b) { return a + b; });
}
void BM_Decimal128Add(benchmark::State& s) {
    runBinary(s, theirs(), [](auto& a, auto& b) { return a + b; });
}
void BM_DecimalMultiply(benchmark::State& s) {
    runBinary(s, ours(), [](auto& a, auto& b) { return a * b; });
}
void BM_Decimal128Multiply(benchmark::State& s) {
    runBinary(s, theirs(), [](auto& a, auto& b) { return a * b; });
}
void BM_DecimalDivide(benchmark::State& s) {
    runBinary(s, ours(), [](auto& a, auto& b) { return a / b; });
}
void BM_Decimal128Divide(benchmark::State& s) {
    runBinary(s, theirs(), [](auto& a, auto& b) { return a / b; });
}

} // namespace

// Registered in pairs, so each figure of ours is listed right before its decimal128 counterpart.
BENCHMARK(BM_NumParse);
BENCHMARK(BM_Decimal128Parse);
BENCHMARK(BM_NumMoney);
BENCHMARK(BM_Decimal128Money);
BENCHMARK(BM_DecimalAdd);
BENCHMARK(BM_Decimal128Add);
BENCHMARK(BM_DecimalMultiply);
BENCHMARK(BM_Decimal128Multiply);
BENCHMARK(BM_DecimalDivide);
BENCHMARK(BM_Decimal128Divide);
