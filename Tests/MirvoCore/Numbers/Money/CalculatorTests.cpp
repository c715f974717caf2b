/*
 * Drives the calculator the way a user does, as a sequence of key presses, and checks what the
 * display, the pending expression, the tape and the memory hold afterwards. press splits a string
 * into keys and calls the matching method for each; tapeLines turns the tape into comparable text.
 * Because a Calculator carries its state from one key to the next, the order of keys is the
 * substance of each case, and several tests press more keys on the same object on purpose. Values
 * that cannot be typed, such as 9e164, go in through load. The static helpers apply, squareRoot,
 * formatTyped and the operation symbols are also checked directly.
 */
#include "MirvoCore/Numbers/Calculator.h"
#include "RowText.h"

#include <gtest/gtest.h>

#include <sstream>

using Op = Calculator::Operation;

namespace {

// Presses the keys of a sequence written with spaces between keys: digits, ".", "±", "+", "−", "×",
// "÷", "=", "%", "√", "x²", "1/x", "⌫", "CE", "C", "M+", "M−", "MR", "MC".
void press(Calculator& calc, const std::string& keys) {
    // Extraction splits on whitespace alone, so keys of several characters such as "1/x" or "x²"
    // arrive whole, and an empty string presses nothing.
    std::istringstream in(keys);
    std::string key;
    while (in >> key) {
        // Only a one-character token is a digit. "12" would end up as an unknown key, which is why
        // numbers are written with spaces between their digits.
        if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
            calc.digit(key[0] - '0');
        } else if (key == ".") {
            calc.decimalPoint();
        } else if (key == "±") {
            calc.toggleSign();
        } else if (const auto op = Calculator::operationFromRaw(key)) {
            // The key must be the typographic minus "−". The ASCII hyphen is not an operation and
            // would be reported as unknown.
            calc.operation(*op);
        } else if (key == "=") {
            calc.equals();
        } else if (key == "%") {
            calc.percent();
        } else if (key == "√") {
            calc.squareRoot();
        } else if (key == "x²") {
            calc.square();
        } else if (key == "1/x") {
            calc.reciprocal();
        } else if (key == "⌫") {
            calc.backspace();
        } else if (key == "CE") {
            calc.clearEntry();
        } else if (key == "C") {
            calc.clearAll();
        } else if (key == "M+") {
            calc.memoryAdd();
        } else if (key == "M−") {
            calc.memorySubtract();
        } else if (key == "MR") {
            calc.memoryRecall();
        } else if (key == "MC") {
            calc.memoryClear();
        } else {
            // Records a failure without stopping, so the remaining keys are still pressed and a
            // misspelt key cannot pass unnoticed.
            ADD_FAILURE() << "unknown key " << key;
        }
    }
}

// The tape as "expression = result" lines, newest first.
std::vector<std::string> tapeLines(const Calculator& calc) {
    std::vector<std::string> lines;
    // Keeps the order of the tape itself, so the expected lists start with the latest calculation.
    for (const auto& entry : calc.tape()) {
        lines.push_back(entry.expression + " = " + entry.resultText());
    }
    return lines;
}

} // namespace

// Operations run from left to right without precedence, and a second operation key first settles
// the waiting one: "2 × 3 +" already shows 6 and records it. An operation key pressed straight
// after another replaces it, as in "5 + × 3 =", which gives 15. If no right operand was entered,
// equals uses the left one, so "5 + =" is 10. Further presses of equals reuse the last operation
// and right operand: 10 − 4 goes to 6, 2 and -2.
TEST(Calculator, KeySequences) {
    // The expression is the part still waiting for its right operand, so it is empty once equals
    // has run. The tape lists finished calculations only; a failed one such as the root of -9
    // leaves no entry.
    struct Case {
        const char* keys;
        const char* display;
        const char* expression;
        std::vector<std::string> tape;
    } cases[] = {
        {"1 2 + 3 =", "15", "", {"12 + 3 = 15"}},
        {"1 2 + 3 = =", "18", "", {"15 + 3 = 18", "12 + 3 = 15"}},
        {"2 × 3 + 4 =", "10", "", {"6 + 4 = 10", "2 × 3 = 6"}},
        {"2 × 3 +", "6", "6 +", {"2 × 3 = 6"}},
        {"5 + × 3 =", "15", "", {"5 × 3 = 15"}},
        {"5 + =", "10", "", {"5 + 5 = 10"}},
        {"1 0 − 4 = = =", "-2", "", {"2 − 4 = -2", "6 − 4 = 2", "10 − 4 = 6"}},
        {"1 ÷ 3 =", "0.3333333333", "", {"1 ÷ 3 = 0.3333333333"}},
        // Equals after a fresh entry repeats the last operation on it.
        {"2 + 3 = 1 0 =", "13", "", {"10 + 3 = 13", "2 + 3 = 5"}},
        {"7 =", "7", "", {}},
        // Percentages: of the left operand when adding, a hundredth otherwise.
        {"1 0 0 + 1 0 %", "10", "100 +", {}},
        {"1 0 0 + 1 0 % =", "110", "", {"100 + 10 = 110"}},
        {"1 0 0 − 1 0 % =", "90", "", {"100 − 10 = 90"}},
        {"2 0 0 × 1 0 % =", "20", "", {"200 × 0.1 = 20"}},
        {"5 0 %", "0.5", "", {}},
        // Unary keys record their own calculation.
        {"2 √", "1.4142135624", "", {"√(2) = 1.4142135624"}},
        {"1 2 x²", "144", "", {"12² = 144"}},
        {"4 1/x", "0.25", "", {"1/4 = 0.25"}},
        {"3 + 4 x² =", "19", "", {"3 + 16 = 19", "4² = 16"}},
        {"9 ± √", "Not a number", "", {}},
        // Entries.
        {"0 0 0", "0", "", {}},
        {". 5", "0.5", "", {}},
        {". ± 5", "-0.5", "", {}},
        {"0 ± 5", "-5", "", {}},
        {"1 . 5 0", "1.50", "", {}},
        {"1 2 3 4 .", "1,234.", "", {}},
        {"1 2 3 4 5 6 7", "1,234,567", "", {}},
        {"1 2 3 4 5 6 7 ⌫ ⌫ ⌫ ⌫ ⌫ ⌫ ⌫", "0", "", {}},
        {"5 ± ⌫", "0", "", {}},
        // On a new entry the sign key turns the value on display, not the entry that follows.
        {"2 + 3 = ± 4", "4", "", {"2 + 3 = 5"}},
        {"2 + 3 = ±", "-5", "", {"2 + 3 = 5"}},
        {"5 + 3 CE 2 =", "7", "", {"5 + 2 = 7"}},
        {"5 + 3 C", "0", "", {}},
    };
    // A fresh calculator for each case keeps its tape, memory and repeated operation out of the
    // next one.
    for (const auto& c : cases) {
        Calculator calc;
        press(calc, c.keys);
        EXPECT_EQ(calc.display(), c.display) << c.keys;
        EXPECT_EQ(calc.expression(), c.expression) << c.keys;
        EXPECT_EQ(tapeLines(calc), c.tape) << c.keys;
    }
}

// An error replaces the display and discards the pending operation, and it stays until an entry
// key, a clearing key or a memory recall ends it.
TEST(Calculator, DivisionByZeroAndRecovery) {
    Calculator calc;
    press(calc, "5 ÷ 0 =");
    EXPECT_EQ(calc.display(), "Cannot divide by zero");
    EXPECT_TRUE(calc.hasError());
    EXPECT_EQ(calc.expression(), "");
    // The failed division is not recorded, so each line on the tape has a real result.
    EXPECT_TRUE(calc.tape().empty());
    // Keys that are not entries do nothing while the message shows.
    press(calc, "+ = % √ x² ± M+");
    EXPECT_EQ(calc.display(), "Cannot divide by zero");
    // M+ was among the keys pressed, so this shows that the error did not reach the memory.
    EXPECT_FALSE(calc.hasMemory());
    press(calc, "7");
    EXPECT_EQ(calc.display(), "7");
    // A digit both ends the error and begins the new entry, so no separate clearing is needed.
    EXPECT_FALSE(calc.hasError());
    EXPECT_EQ(calc.expression(), "");
    press(calc, "=");
    EXPECT_EQ(calc.display(), "7"); // nothing pending, nothing repeated
    EXPECT_TRUE(calc.tape().empty());

    // The keys in "keys" bring about the error and those in "then" try to leave it; an empty
    // "then" checks the message itself. In the last case the 4 stored before the error can still
    // be recalled.
    struct Case {
        const char* keys;
        const char* then;
        const char* display;
    } cases[] = {
        {"8 ÷ 0 +", "", "Cannot divide by zero"}, // in a chain
        {"0 1/x", "", "Cannot divide by zero"},
        {"8 ÷ 0 +", "⌫", "0"},
        {"8 ÷ 0 +", ". 5", "0.5"},
        {"8 ÷ 0 +", "CE", "0"},
        {"4 M+ 8 ÷ 0 =", "MR", "4"},
    };
    for (const auto& c : cases) {
        Calculator more;
        press(more, c.keys);
        press(more, c.then);
        EXPECT_EQ(more.display(), c.display) << c.keys << " then " << c.then;
    }
    // Backspace after an error starts afresh: the waiting operation is gone.
    Calculator chained;
    // Had the division or the plus survived, equals would have used it and left an expression or a
    // tape entry; 3 alone with an empty tape shows that neither did.
    press(chained, "8 ÷ 0 + ⌫ 3 =");
    EXPECT_EQ(chained.display(), "3");
    EXPECT_EQ(chained.expression(), "");
    EXPECT_EQ(chained.tape().size(), 0u);
}

// The display is rounded to ten decimals, 1.4142135624, while the value behind it keeps 38
// significant digits. Later steps calculate with the full value, so rounding for show must not
// feed back into it.
TEST(Calculator, SquareRootKeepsFullPrecision) {
    Calculator calc;
    press(calc, "2 √");
    EXPECT_EQ(calc.value().toString(), "1.4142135623730950488016887242096980786");
    // Fatal, because the next lines read the first entry.
    ASSERT_EQ(calc.tape().size(), 1u);
    EXPECT_EQ(calc.tape()[0].expression, "√(2)");
    EXPECT_EQ(calc.tape()[0].result, calc.value());

    // Covers exact squares, very large and very small exponents, and a negative number, which has
    // no root. The word "absent" stands for an empty result.
    struct Case {
        const char* x;
        const char* root;
    } cases[] = {
        {"0", "0"},
        {"144", "12"},
        {"0.0001", "0.01"},
        {"1e100", "1e50"},
        {"2e-100", "1.4142135623730950488016887242096980786e-50"},
        {"-1", "absent"},
    };
    for (const auto& c : cases) {
        const auto expected = std::string(c.root) == "absent" ? std::nullopt : Decimal::fromString(c.root);
        EXPECT_EQ(Calculator::squareRoot(dec(c.x)), expected) << c.x;
    }
}

// Digits beyond the fifteenth are ignored rather than rounded in or reported: of sixteen typed
// here, the final 6 has no effect.
TEST(Calculator, EntriesHoldFifteenDigits) {
    Calculator calc;
    press(calc, "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6");
    EXPECT_EQ(calc.display(), "123,456,789,012,345");
    Calculator fraction;
    press(fraction, "0 . 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6");
    EXPECT_EQ(fraction.display(), "0.12345678901234"); // the leading 0 is one of the fifteen
    Calculator negative;
    press(negative, "5 ± 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5");
    EXPECT_EQ(negative.display(), "-512,345,678,901,234"); // the sign is no digit
}

// Each round adds one entry, so after 41 rounds the oldest, with id 1, has dropped off and ids 41
// down to 2 remain.
TEST(Calculator, TapeKeepsTheFortyNewest) {
    Calculator calc;
    for (int i = 0; i < 41; ++i) {
        press(calc, "1 + 1 =");
    }
    // Fatal, since front and back need a tape that is not empty.
    ASSERT_EQ(calc.tape().size(), 40u);
    EXPECT_EQ(calc.tape().front().id, 41);
    EXPECT_EQ(calc.tape().back().id, 2);
    calc.clearTape();
    EXPECT_TRUE(calc.tape().empty());
    press(calc, "2 x²");
    ASSERT_EQ(calc.tape().size(), 1u);
    // Ids go on counting after the tape is cleared, so an id is not used again within one
    // calculator.
    EXPECT_EQ(calc.tape().front().id, 42);
    EXPECT_EQ(calc.tape().front().resultText(), "4");
    // Clearing everything keeps the tape.
    press(calc, "C");
    EXPECT_EQ(calc.tape().size(), 1u);
    // A calculator counts as clear even though its tape still holds an entry.
    EXPECT_TRUE(calc.isClear());
}

// C resets the calculation but not the memory, so the 5 stored before it can be recalled after it.
TEST(Calculator, MemorySurvivesClearAll) {
    Calculator calc;
    press(calc, "5 M+ C MR");
    EXPECT_EQ(calc.display(), "5");
    EXPECT_TRUE(calc.hasMemory());
    // The 2 starts a new entry after the recall. M− leaves it on the display, so the second press
    // subtracts it again: 5 − 2 − 2 = 1.
    press(calc, "2 M− M− MR");
    EXPECT_EQ(calc.memory().toString(), "1");
    EXPECT_EQ(calc.display(), "1");
    press(calc, "MC");
    EXPECT_FALSE(calc.hasMemory());
    // Emptying the memory does not touch the value already recalled to the display.
    EXPECT_EQ(calc.display(), "1");
}

TEST(Calculator, RecalledLoadedAndPastedValuesAreOperands) {
    // The operation key after a recalled value combines it with the waiting one rather than
    // replacing the waiting operation and losing its left operand.
    Calculator calc;
    // The recalled 3 counts as an entered operand, so × first completes 5 + 3 = 8 and then 8 × 2
    // gives 16. Were it not, × would replace the plus.
    press(calc, "3 M+ C 5 + MR × 2 =");
    EXPECT_EQ(calc.display(), "16");
    EXPECT_EQ(tapeLines(calc), (std::vector<std::string>{"8 × 2 = 16", "5 + 3 = 8"}));

    Calculator pasted;
    press(pasted, "5 +");
    // Parentheses mark a negative amount, and with both separators present the last one is the
    // decimal mark, so this reads as -1234.5. Added to the waiting 5 it gives -1229.5.
    EXPECT_TRUE(pasted.paste("(1.234,5)"));
    EXPECT_EQ(pasted.display(), "-1,234.5");
    press(pasted, "=");
    EXPECT_EQ(pasted.display(), "-1,229.5");
    // Text without a number is refused, and the display stays as it was.
    EXPECT_FALSE(pasted.paste("no number"));
    EXPECT_EQ(pasted.display(), "-1,229.5");

    Calculator loaded;
    press(loaded, "9 ÷ 0 =");
    // Loading a value ends the error state, so the next key works on 2.5 and squares it to 6.25.
    loaded.load(dec("2.5"));
    EXPECT_FALSE(loaded.hasError());
    press(loaded, "x²");
    EXPECT_EQ(loaded.display(), "6.25");
    // Typing after a loaded value starts a new entry.
    loaded.load(7);
    press(loaded, "4");
    EXPECT_EQ(loaded.display(), "4");
}

// 9e164 fits the decimal range but its square does not, and neither does its double, 1.8e165. Such
// results show a message and leave the tape alone, whether they come from a unary key, a pending
// operation or the memory.
TEST(Calculator, ResultsBeyondTheDecimalRangeAreNotANumber) {
    Calculator calc;
    calc.load(dec("9e164"));
    press(calc, "x²");
    EXPECT_EQ(calc.display(), "Not a number");
    EXPECT_TRUE(calc.tape().empty());

    Calculator chain;
    chain.load(dec("9e164"));
    press(chain, "+");
    chain.load(dec("9e164"));
    press(chain, "=");
    EXPECT_EQ(chain.display(), "Not a number");

    Calculator memory;
    memory.load(dec("9e164"));
    press(memory, "M+ M+");
    EXPECT_EQ(memory.display(), "Not a number");
    // The second M+ would have made 1.8e165. The memory keeps its last valid total instead of
    // taking on an invalid one.
    EXPECT_EQ(memory.memory().toString(), dec("9e164").toString());

    // An overflow and a division by zero both give an empty result, so the two messages on the
    // display cannot be told apart from this return value alone.
    EXPECT_EQ(Calculator::apply(dec("9e164"), Op::multiply, 10), std::nullopt);
    EXPECT_EQ(Calculator::apply(1, Op::divide, 0), std::nullopt);
    EXPECT_EQ(Calculator::apply(1, Op::divide, 8), dec("0.125"));
    EXPECT_EQ(Calculator::apply(1, Op::subtract, 8), Decimal(-7));
}

// Works on the text as typed, not on a number: commas go into the whole part only, while a
// trailing point, trailing zeros and a lone sign stay. Parsing and printing would turn "0.500"
// into 0.5 and lose what the user is in the middle of typing.
TEST(Calculator, TypedEntriesOnDisplay) {
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {{"1234567.5", "1,234,567.5"},
                 {"-1234", "-1,234"},
                 {"1234.", "1,234."},
                 {"0.500", "0.500"},
                 {"-", "-"},
                 {"123", "123"},
                 {"", ""},
                 {"-0.", "-0."},
                 {"100000", "100,000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Calculator::formatTyped(c.typed), c.shown) << c.typed;
    }
}

TEST(Calculator, OperationSymbols) {
    const char* symbols[] = {"+", "−", "×", "÷"};
    // Pairs the two lists by position and runs to the length of allOperations, so a new operation
    // needs its symbol at the same place in the array above.
    for (std::size_t i = 0; i < Calculator::allOperations.size(); ++i) {
        EXPECT_EQ(Calculator::rawValue(Calculator::allOperations[i]), symbols[i]);
        EXPECT_EQ(Calculator::operationFromRaw(symbols[i]), Calculator::allOperations[i]);
    }
    // The ASCII hyphen is not accepted for the typographic minus.
    EXPECT_EQ(Calculator::operationFromRaw("-"), std::nullopt);
    EXPECT_TRUE(Calculator::isAdditive(Op::subtract));
    EXPECT_FALSE(Calculator::isAdditive(Op::divide));
}
