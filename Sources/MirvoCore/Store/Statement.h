#pragma once

// The store's own thin layer over the SQLite C API: a compiled statement that is finalized on every
// way out of the scope that made it. Only the store's sources include this header, so the SQLite
// header stays out of everything else.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "MirvoCore/Store/SqlValue.h"

namespace Sql {

/// Column reads of the row a statement stands on. A NULL text reads as the empty text.
class Row {
public:
    explicit Row(sqlite3_stmt* statement) : statement_(statement) {}

    bool isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    bool flag(int column) const { return integer(column) != 0; }
    double real(int column) const { return sqlite3_column_double(statement_, column); }
    std::string text(int column) const { return std::string(textView(column)); }
    /// The text without a copy; valid only until the statement steps again.
    std::string_view textView(int column) const {
        const auto* bytes = sqlite3_column_text(statement_, column);
        if (!bytes) {
            return {};
        }
        return {reinterpret_cast<const char*>(bytes),
                static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
    }

private:
    sqlite3_stmt* statement_;
};

class Statement {
public:
    /// Takes ownership of a compiled statement (never null).
    explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(Statement&& other) noexcept : statement_(std::exchange(other.statement_, nullptr)) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    /// Binds the values to positions 1, 2, 3 …; a failed bind shows up as a failed step.
    void bind(const Values& values) {
        int position = 1;
        for (const Value& value : values) {
            const auto& stored = value.storage();
            if (const auto* text = std::get_if<std::string>(&stored)) {
                sqlite3_bind_text64(statement_, position, text->data(), text->size(), SQLITE_TRANSIENT,
                                    SQLITE_UTF8);
            } else if (const auto* number = std::get_if<std::int64_t>(&stored)) {
                sqlite3_bind_int64(statement_, position, *number);
            } else if (const auto* flag = std::get_if<bool>(&stored)) {
                sqlite3_bind_int64(statement_, position, *flag ? 1 : 0);
            } else if (const auto* real = std::get_if<double>(&stored)) {
                sqlite3_bind_double(statement_, position, *real);
            } else {
                sqlite3_bind_null(statement_, position);
            }
            ++position;
        }
    }

    int step() { return sqlite3_step(statement_); }
    Row row() const { return Row(statement_); }

private:
    sqlite3_stmt* statement_;
};

} // namespace Sql
