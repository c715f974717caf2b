/*
 * Shared helpers for the wording tests: catalogue lookup by code, parsing of decimal text,
 * printable results and the row type of the tables.
 */
#pragma once

#include "MirvoCore/Numbers/Words/AmountWords.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace WordsTest {

inline const AmountWords::Money& entry(std::string_view code) {
    for (const auto& money : AmountWords::currencies()) {
        if (money.code == code) {
            return money;
        }
    }
    // The failure is recorded without stopping the test, so a valid reference still has to be
    // returned; the first entry serves.
    ADD_FAILURE() << "no catalogue entry " << code;
    return AmountWords::currencies().front();
}

inline Decimal amount(const char* text) {
    const auto value = Decimal::fromString(text);
    EXPECT_TRUE(value.has_value()) << text;
    // An unparsable text has already failed above.
    return value.value_or(Decimal::invalid());
}

inline std::string show(const std::optional<std::string>& words) {
    return words ? *words : "(absent)";
}

/// One worded amount: entry code, amount as plain decimal text, cheque style, expected words.
struct Case {
    const char* code;
    const char* amount;
    bool cheque;
    const char* expected;
};

} // namespace WordsTest
