#pragma once

// Rows written one per line as "plain text [weight tone]", so that a whole answer is compared
// against a readable table in one assertion.

#include "MirvoCore/Numbers/Decimal.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::vector<std::string> rowLines(const std::vector<ResultRow>& rows) {
    std::vector<std::string> lines;
    for (const ResultRow& row : rows) {
        lines.push_back(row.plainText() + " [" + std::string(ResultRow::rawValue(row.weight)) + " " +
                        std::string(ResultRow::rawValue(row.tone)) + "]");
    }
    return lines;
}

inline Decimal dec(const char* text) {
    auto d = Decimal::fromString(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal::invalid());
}

inline std::string show(const std::optional<Decimal>& d) {
    return d ? d->toString() : "absent";
}
