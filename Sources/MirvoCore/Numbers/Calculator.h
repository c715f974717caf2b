#pragma once

// The engine of a four-function pocket calculator with a paper tape: each key press is one call, after
// which a page reads `display()`, `expression()`, `tape()`, `hasMemory()` and `hasError()`.
// Operations chain from left to right as keyed (2 × 3 + 4 gives 10), without precedence. Every number
// is an exact decimal; the display shows at most 10 decimal places while the value keeps them all.

#include "MirvoCore/Numbers/Decimal.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Calculator {
public:
    enum class Operation { add, subtract, multiply, divide };
    static constexpr std::array<Operation, 4> allOperations{Operation::add, Operation::subtract,
                                                            Operation::multiply, Operation::divide};
    /// The symbol written in expressions: "+", "−" (U+2212), "×", "÷".
    static std::string_view rawValue(Operation op);
    static std::optional<Operation> operationFromRaw(std::string_view raw);
    /// Addition and subtraction, where a percentage is taken of the left operand.
    static bool isAdditive(Operation op);

    /// One completed calculation.
    struct TapeEntry {
        std::int64_t id = 0;
        std::string expression;
        Decimal result;

        std::string resultText() const;

        friend bool operator==(const TapeEntry&, const TapeEntry&) = default;
    };

    /// Digits one entry may hold.
    static constexpr int maxDigits = 15;
    /// Decimal places shown.
    static constexpr int displayPlaces = 10;
    /// Calculations the tape keeps.
    static constexpr std::size_t tapeLength = 40;

    static constexpr std::string_view divideByZeroMessage = "Cannot divide by zero";
    static constexpr std::string_view notANumberMessage = "Not a number";

    // ---- What a page reads ----

    /// The operand the keys act on: the entry being typed, else the value on display.
    Decimal value() const;
    std::string display() const;
    /// The waiting left operand and its operation ("12 +"), or empty.
    std::string expression() const;
    bool hasError() const { return error_.has_value(); }
    bool hasMemory() const { return !memory_.isZero(); }
    bool isClear() const;
    const std::optional<std::string>& error() const { return error_; }
    /// Newest first.
    const std::vector<TapeEntry>& tape() const { return tape_; }
    const Decimal& memory() const { return memory_; }

    /// At most 10 places, grouped.
    static std::string format(const Decimal& value);
    /// The display form of an entry being typed: grouped, with its point and trailing zeros kept
    /// ("1,234.50", "-", "1,234.").
    static std::string formatTyped(std::string_view typed);
    /// Absent for a division by zero, and for a result beyond the decimal range.
    static std::optional<Decimal> apply(const Decimal& left, Operation op, const Decimal& right);
    /// Newton steps from the double-precision root; absent below zero.
    static std::optional<Decimal> squareRoot(const Decimal& of);

    // ---- Keys ----

    /// 0 to 9; anything else is ignored.
    void digit(int d);
    void decimalPoint();
    void toggleSign();
    void backspace();
    /// Clears the entry; the waiting operand and operation stay.
    void clearEntry();
    /// Back to the start, except the tape and the memory.
    void clearAll();
    void clearTape();
    void operation(Operation op);
    void equals();
    void percent();
    void squareRoot();
    void square();
    void reciprocal();
    void memoryAdd();
    void memorySubtract();
    void memoryRecall();
    void memoryClear();
    void load(const Decimal& x);
    /// Takes the number in the text; false, changing nothing, when it holds none.
    bool paste(std::string_view text);

private:
    Decimal current_ = 0;
    std::string typed_;
    std::optional<Decimal> stored_;
    std::optional<Operation> pending_;
    std::optional<Operation> repeatOperation_;
    std::optional<Decimal> repeatOperand_;
    bool startNewEntry_ = true;
    std::optional<std::string> error_;
    std::vector<TapeEntry> tape_;
    std::int64_t tapeCounter_ = 0;
    Decimal memory_ = 0;

    void performPending(const Decimal& rhs);
    void record(std::string expression, const Decimal& result);
    void fail(std::string_view message);
    /// "12 + 3" as the tape writes it.
    static std::string calculationText(const Decimal& left, Operation op, const Decimal& right);
    /// The message for an operation that gave no result.
    static std::string_view failureOf(Operation op, const Decimal& right);
    /// The result of a key that acts on one value: shown as the operand of a waiting operation and
    /// recorded; a result beyond the decimal range is an error instead.
    void showUnary(const Decimal& result, std::string expression);
    /// A sum beyond the decimal range leaves the memory as it was.
    void setMemory(const Decimal& updated);
    /// A value from outside or from memory shown as an operand that the next operation key uses.
    void show(const Decimal& x);
};
