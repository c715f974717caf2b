#pragma once

// The values a store statement binds, kept free of the SQLite header so that Store.h can name them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Sql {

/// One argument of a statement, bound to positions 1, 2, 3 … in list order: nothing binds NULL, a
/// text binds as UTF-8 copied by SQLite, a whole number as a 64-bit integer, a flag as 1 or 0.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(std::string text) : value_(std::move(text)) {}
    Value(std::string_view text) : value_(std::string(text)) {}
    Value(const char* text) : value_(std::string(text)) {}
    Value(int number) : value_(std::int64_t{number}) {}
    Value(long number) : value_(std::int64_t{number}) {}
    Value(long long number) : value_(std::int64_t{number}) {}
    Value(bool flag) : value_(flag) {}
    Value(double number) : value_(number) {}
    template <class T> Value(const std::optional<T>& value) {
        if (value) {
            *this = Value(*value);
        }
    }

    using Storage = std::variant<std::monostate, std::string, std::int64_t, bool, double>;
    const Storage& storage() const { return value_; }

private:
    Storage value_;
};

using Values = std::vector<Value>;

/// The current row of a statement being read; defined beside the statement, where SQLite is known.
class Row;

} // namespace Sql
