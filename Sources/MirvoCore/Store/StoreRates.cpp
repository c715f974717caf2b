// The last exchange rates fetched for each base currency: one row per code, every row of a base
// carrying the same fetch time, provider time and source. The rate service reads and replaces them
// from background threads.

#include "MirvoCore/Store/Store.h"

#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Store/RateTable.h"
#include "MirvoCore/Store/Statement.h"
#include "MirvoCore/Store/Transaction.h"
#include "MirvoCore/Text/Unicode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Whole seconds, cut toward zero; a time beyond the 64-bit range (never a real fetch) is held at its
// edge rather than overflowing.
std::int64_t wholeSeconds(Instant time) {
    if (std::isnan(time)) {
        return 0;
    }
    constexpr double edge = 9.2e18;
    return static_cast<std::int64_t>(std::trunc(std::clamp(time, -edge, edge)));
}

} // namespace

std::optional<RateTable> Store::rateTable(std::string_view base) {
    const std::string code = Unicode::uppercased(base);

    // Each row as stored, before the table is built from them.
    struct Row {
        std::string code;
        std::string rate;
        std::int64_t fetched;
        std::optional<std::int64_t> updated;
        std::string source;
    };
    std::vector<Row> rows;
    const bool complete = read(
        "SELECT code, rate, fetched_at, updated_at, source FROM rates WHERE base = ? ORDER BY code ASC;",
        {code}, [&](const Sql::Row& row) {
            rows.push_back(Row{row.text(0), row.text(1), row.integer(2),
                               row.isNull(3) ? std::nullopt : std::optional(row.integer(3)), row.text(4)});
        });
    if (!complete || rows.empty()) {
        return std::nullopt;
    }

    RateTable table;
    for (const Row& row : rows) {
        // A rate that does not read as a number leaves its code out.
        if (const auto rate = Num::parse(row.rate)) {
            table.rates[row.code] = *rate;
        }
    }
    if (table.rates.empty()) {
        return std::nullopt;
    }
    table.base = code;
    table.fetchedAt = static_cast<Instant>(rows.front().fetched);
    if (rows.front().updated) {
        table.updatedAt = static_cast<Instant>(*rows.front().updated);
    }
    table.source = rows.front().source;
    return table;
}

bool Store::saveRates(const RateTable& table) {
    const std::string base = Unicode::uppercased(table.base);
    const std::int64_t fetched = wholeSeconds(table.fetchedAt);
    std::optional<std::int64_t> updated;
    if (table.updatedAt) {
        updated = wholeSeconds(*table.updatedAt);
    }

    // The lock is held from BEGIN to the end, and the transaction rolls back on every way out that
    // does not commit, so the base's rates are replaced whole or not at all.
    std::lock_guard guard(lock_);
    std::optional<Transaction> transaction;
    try {
        transaction.emplace(*this);
    } catch (const StoreError& error) {
        keepError(error.description());
        return false;
    }
    if (!run("DELETE FROM rates WHERE base = ?;", {base})) {
        return false;
    }
    // The map keeps its codes in ascending order before upper-casing; two codes that are one once
    // upper-cased make the second insert fail, and with it the whole save.
    for (const auto& [code, rate] : table.rates) {
        if (!run("INSERT INTO rates (base, code, rate, fetched_at, updated_at, source) VALUES (?, ?, ?, ?, "
                 "?, ?);",
                 {base, Unicode::uppercased(code), rate.toString(), fetched, updated, table.source})) {
            return false;
        }
    }
    try {
        transaction->commit();
    } catch (const StoreError& error) {
        keepError(error.description());
        return false;
    }
    return true;
}
