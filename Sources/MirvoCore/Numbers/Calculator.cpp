/*
 * Turns key presses into calculations. Digit keys build text in typed_, value() parses that text
 * or falls back to current_, and results land in current_. A waiting left operand and its
 * operation sit in stored_ and pending_, and startNewEntry_ tells operation() whether a right
 * operand has been given since the last operation key. When a calculation has no result, fail()
 * sets error_; after that the operation and one-value keys do nothing until a digit, the point,
 * backspace, a clear key or a value from memory or outside removes the error.
 */
#include "MirvoCore/Numbers/Calculator.h"

#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Text/RawValues.h"

#include <algorithm>
#include <cmath>

// ---- Operations and formats ----

namespace {

constexpr auto operationNames = rawValues<Calculator::Operation>({{Calculator::Operation::add, "+"},
                                                                  {Calculator::Operation::subtract, "−"},
                                                                  {Calculator::Operation::multiply, "×"},
                                                                  {Calculator::Operation::divide, "÷"}});

} // namespace

std::string_view Calculator::rawValue(Operation op) {
    return operationNames.raw(op);
}

std::optional<Calculator::Operation> Calculator::operationFromRaw(std::string_view raw) {
    return operationNames.find(raw);
}

bool Calculator::isAdditive(Operation op) {
    return op == Operation::add || op == Operation::subtract;
}

std::string Calculator::TapeEntry::resultText() const {
    return format(result);
}

std::string Calculator::format(const Decimal& value) {
    return Num::string(value, displayPlaces);
}

// Works on the characters and not on a number, so a half-typed entry such as "1234." or "0.50"
// keeps its point and trailing zeros.
std::string Calculator::formatTyped(std::string_view typed) {
    const bool negative = !typed.empty() && typed.front() == '-';
    if (negative) {
        typed.remove_prefix(1);
    }
    const std::size_t point = typed.find('.');
    // Without a point, find() gives npos and substr() takes the whole text as the integer part.
    const std::string_view integerPart = typed.substr(0, point);
    std::string out;
    if (negative) {
        out.push_back('-');
    }
    for (std::size_t i = 0; i < integerPart.size(); ++i) {
        // size - i is the number of digits still to write, so a comma goes in wherever that is a
        // multiple of three: "1234567" gets one before index 1 and one before index 4, giving
        // "1,234,567".
        if (integerPart.size() >= 4 && i > 0 && (integerPart.size() - i) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(integerPart[i]);
    }
    if (point != std::string_view::npos) {
        out.append(typed.substr(point));
    }
    return out;
}

// Both kinds of failure come back as an empty optional; callers pass the same operands to
// failureOf() to choose the message.
std::optional<Decimal> Calculator::apply(const Decimal& left, Operation op, const Decimal& right) {
    Decimal result;
    switch (op) {
    case Operation::add:
        result = left + right;
        break;
    case Operation::subtract:
        result = left - right;
        break;
    case Operation::multiply:
        result = left * right;
        break;
    case Operation::divide:
        if (right.isZero()) {
            return std::nullopt;
        }
        result = left / right;
        break;
    }
    if (!result.isValid()) {
        return std::nullopt;
    }
    return result;
}

std::optional<Decimal> Calculator::squareRoot(const Decimal& of) {
    if (!of.isValid() || of.signum() < 0) {
        return std::nullopt;
    }
    if (of.isZero()) {
        return Decimal(0);
    }
    const double d = std::sqrt(Num::toDouble(of));
    if (!std::isfinite(d) || !(d > 0)) {
        return std::nullopt;
    }
    // The shortest text that reads back as the same double is the first guess.
    const auto first = Decimal::fromDouble(d);
    if (!first || !(*first > 0)) {
        return std::nullopt;
    }
    Decimal guess = *first;
    // The limit ends the loop when rounding in the last digit makes the guesses alternate between
    // two neighbours, so that next never equals guess.
    for (int step = 0; step < 60; ++step) {
        if (guess.isZero()) {
            break;
        }
        // Newton's step averages the guess with of / guess. It roughly doubles the correct digits
        // each time, so a double's 15 or so digits reach the full 38 in a few rounds.
        const Decimal next = (guess + of / guess) / 2;
        if (next == guess) {
            break;
        }
        guess = next;
    }
    return guess;
}

// ---- What a page reads ----

Decimal Calculator::value() const {
    // Typed text takes precedence over current_, and text that Num::parse rejects counts as zero.
    if (typed_.empty()) {
        return current_;
    }
    return Num::parse(typed_).value_or(Decimal(0));
}

std::string Calculator::display() const {
    if (error_) {
        return *error_;
    }
    if (!typed_.empty()) {
        return formatTyped(typed_);
    }
    return format(current_);
}

std::string Calculator::expression() const {
    // stored_ and pending_ can survive an error, so the error is tested first to keep the waiting
    // operation off the page.
    if (error_ || !stored_ || !pending_) {
        return {};
    }
    return format(*stored_) + " " + std::string(rawValue(*pending_));
}

bool Calculator::isClear() const {
    return current_.isZero() && typed_.empty() && !stored_ && !pending_ && !error_;
}

// ---- Bookkeeping ----

void Calculator::record(std::string expression, const Decimal& result) {
    // The counter keeps rising when clearTape() empties the tape, so an id is not used again for a
    // later entry.
    ++tapeCounter_;
    tape_.insert(tape_.begin(), TapeEntry{tapeCounter_, std::move(expression), result});
    if (tape_.size() > tapeLength) {
        // New entries go in at the front, so cutting the end drops the oldest calculation.
        tape_.resize(tapeLength);
    }
}

std::string Calculator::calculationText(const Decimal& left, Operation op, const Decimal& right) {
    return format(left) + " " + std::string(rawValue(op)) + " " + format(right);
}

// Leaves stored_ and pending_ alone. After 12 ÷ 0 =, clearEntry() removes only the error and the
// entry, and keying 4 = then gives 3.
void Calculator::fail(std::string_view message) {
    error_ = std::string(message);
    typed_.clear();
}

std::string_view Calculator::failureOf(Operation op, const Decimal& right) {
    // The only other way to get no result is one beyond the decimal range, which has no number to show.
    return op == Operation::divide && right.isZero() ? divideByZeroMessage : notANumberMessage;
}

void Calculator::show(const Decimal& x) {
    error_.reset();
    current_ = x;
    typed_.clear();
    // Like a typed entry, the value is the operand of a waiting operation: an operation key next
    // combines it instead of replacing the waiting operation and losing its left operand.
    startNewEntry_ = false;
}

void Calculator::performPending(const Decimal& rhs) {
    if (!pending_ || !stored_) {
        return;
    }
    // The text is built before stored_ is overwritten with the result, while it still holds the
    // left operand.
    std::string text = calculationText(*stored_, *pending_, rhs);
    const auto result = apply(*stored_, *pending_, rhs);
    if (!result) {
        fail(failureOf(*pending_, rhs));
        return;
    }
    stored_ = *result;
    pending_.reset();
    current_ = *result;
    record(std::move(text), *result);
}

// ---- Entry keys ----

void Calculator::digit(int d) {
    if (d < 0 || d > 9) {
        return;
    }
    if (error_) {
        clearAll();
    }
    // The first digit after an operation or a result starts a fresh entry. Clearing the flag also
    // marks the right operand as given, which operation() relies on.
    if (startNewEntry_) {
        typed_.clear();
        startNewEntry_ = false;
    }
    // A lone zero is replaced and not extended: "0" then 5 gives "5", and "-0" then 5 gives "-5".
    if (typed_ == "0") {
        typed_.clear();
    } else if (typed_ == "-0") {
        typed_ = "-";
    }
    // Only digits count toward the limit, so a sign or a point does not shorten the number that
    // can be typed.
    const auto digits =
        std::count_if(typed_.begin(), typed_.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits >= maxDigits) {
        return;
    }
    typed_.push_back(static_cast<char>('0' + d));
}

void Calculator::decimalPoint() {
    if (error_) {
        clearAll();
    }
    // A point keyed first gets a leading zero, so the entry reads "0." and not ".".
    if (startNewEntry_) {
        typed_ = "0";
        startNewEntry_ = false;
    }
    if (typed_.empty()) {
        typed_ = "0";
    } else if (typed_ == "-") {
        typed_ = "-0";
    }
    if (typed_.find('.') == std::string::npos) {
        typed_.push_back('.');
    }
}

void Calculator::toggleSign() {
    if (error_) {
        return;
    }
    // With nothing typed the shown value is negated. Otherwise the sign is edited in the text, so
    // "1.50" becomes "-1.50" with its zero kept.
    if (typed_.empty()) {
        current_ = -current_;
    } else if (typed_.front() == '-') {
        typed_.erase(0, 1);
    } else {
        typed_.insert(typed_.begin(), '-');
    }
}

void Calculator::backspace() {
    if (error_) {
        clearAll();
        return;
    }
    if (!typed_.empty()) {
        typed_.pop_back();
        // A lone "-" is no entry, so removing the last digit of "-5" ends the entry at zero. With
        // nothing typed, as after a result, the whole value becomes zero.
        if (!typed_.empty() && typed_ != "-") {
            return;
        }
        typed_.clear();
    }
    current_ = 0;
    startNewEntry_ = true;
}

void Calculator::clearEntry() {
    typed_.clear();
    current_ = 0;
    error_.reset();
    startNewEntry_ = true;
}

void Calculator::clearAll() {
    current_ = 0;
    typed_.clear();
    stored_.reset();
    pending_.reset();
    repeatOperation_.reset();
    repeatOperand_.reset();
    startNewEntry_ = true;
    error_.reset();
}

void Calculator::clearTape() {
    tape_.clear();
}

// ---- Operation keys ----

void Calculator::operation(Operation op) {
    if (error_) {
        return;
    }
    // Right after an operation key current_ equals *stored_, so value() gives the same left
    // operand back and only the operation changes: 2 + × waits as 2 ×.
    if (!pending_ || !stored_ || startNewEntry_) {
        // First operation, or one keyed right after another, which it replaces.
        stored_ = value();
    } else {
        // Chaining happens here: in 2 × 3 + 4 the + key first works out 6, which becomes the left
        // operand of the addition.
        performPending(value());
        if (error_) {
            return;
        }
    }
    current_ = *stored_;
    pending_ = op;
    typed_.clear();
    startNewEntry_ = true;
}

void Calculator::equals() {
    if (error_) {
        return;
    }
    Decimal left;
    Decimal right;
    Operation op;
    // Noted before pending_ and stored_ are reset, because the choice is needed again after the
    // calculation.
    const bool completing = pending_ && stored_;
    if (completing) {
        left = *stored_;
        // If no right operand was keyed, value() is the left one still on display, so 5 + = gives
        // 10.
        right = value();
        op = *pending_;
    } else if (repeatOperation_ && repeatOperand_) {
        // Repeats the last completed operation on the value now shown: 5 + 3 = gives 8, and
        // another = gives 11.
        left = value();
        op = *repeatOperation_;
        right = *repeatOperand_;
    } else {
        current_ = value();
        typed_.clear();
        startNewEntry_ = true;
        return;
    }
    const auto result = apply(left, op, right);
    if (!result) {
        fail(failureOf(op, right));
        return;
    }
    current_ = *result;
    // Only a completed operation sets what the next = repeats; a repeat leaves it unchanged. The
    // waiting operation is dropped only after success, so a failure keeps it.
    if (completing) {
        repeatOperation_ = op;
        repeatOperand_ = right;
        pending_.reset();
        stored_.reset();
    }
    record(calculationText(left, op, right), *result);
    typed_.clear();
    startNewEntry_ = true;
}

// ---- Keys that act on one value ----

void Calculator::percent() {
    if (error_) {
        return;
    }
    const Decimal x = value();
    // 100 + 10 % is ten percent of the hundred; 200 × 10 % is a tenth.
    const Decimal result = pending_ && stored_ && isAdditive(*pending_) ? *stored_ * x / 100 : x / 100;
    if (!result.isValid()) {
        fail(notANumberMessage);
        return;
    }
    // The percentage replaces the entry as the operand of the waiting operation, so 100 + 10 % =
    // gives 110. It writes no tape entry of its own.
    current_ = result;
    typed_.clear();
    startNewEntry_ = false;
}

void Calculator::squareRoot() {
    if (error_) {
        return;
    }
    const Decimal x = value();
    const auto root = squareRoot(x);
    // A missing root is passed on as an invalid value, so showUnary() reports it in the same way
    // as an overflow.
    showUnary(root.value_or(Decimal::invalid()), "√(" + format(x) + ")");
}

void Calculator::square() {
    if (error_) {
        return;
    }
    const Decimal x = value();
    showUnary(x * x, format(x) + "²");
}

void Calculator::reciprocal() {
    if (error_) {
        return;
    }
    const Decimal x = value();
    // Tested before dividing, because an invalid quotient would reach showUnary() and get the "not
    // a number" message instead.
    if (x.isZero()) {
        fail(divideByZeroMessage);
        return;
    }
    showUnary(Decimal(1) / x, "1/" + format(x));
}

void Calculator::showUnary(const Decimal& result, std::string expression) {
    if (!result.isValid()) {
        fail(notANumberMessage);
        return;
    }
    current_ = result;
    typed_.clear();
    // Marks the result as a given operand: in 9 + 16 √ = the root 4 is added to 9, giving 13.
    startNewEntry_ = false;
    record(std::move(expression), result);
}

// ---- Memory and values from outside ----

void Calculator::memoryAdd() {
    if (!error_) {
        // Reads the entry without ending it, so typing can go on after a memory key.
        setMemory(memory_ + value());
    }
}

void Calculator::memorySubtract() {
    if (!error_) {
        setMemory(memory_ - value());
    }
}

void Calculator::setMemory(const Decimal& updated) {
    if (!updated.isValid()) {
        fail(notANumberMessage);
        return;
    }
    memory_ = updated;
}

void Calculator::memoryRecall() {
    show(memory_);
}

void Calculator::memoryClear() {
    memory_ = 0;
}

void Calculator::load(const Decimal& x) {
    if (!x.isValid()) {
        fail(notANumberMessage);
        return;
    }
    show(x);
}

bool Calculator::paste(std::string_view text) {
    // The text is parsed before any state is touched, so a rejected paste leaves even an error in
    // place, while an accepted one clears it through show().
    const auto number = Num::parse(text);
    if (!number) {
        return false;
    }
    show(*number);
    return true;
}
