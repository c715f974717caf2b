#pragma once

// One line of a calculation's answer. Every calculation hands its result to the pages as a list of
// these, with the numbers already formatted; history keeps only their plain text.

#include "MirvoCore/Numbers/Decimal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ResultRow {
    enum class Weight { headline, primary, detail };
    enum class Tone { neutral, up, down };

    std::string label; // also the row's identity
    std::string value;
    std::optional<std::string> note;
    Weight weight = Weight::primary;
    Tone tone = Tone::neutral;

    ResultRow(std::string label, std::string value, std::optional<std::string> note = std::nullopt,
              Weight weight = Weight::primary, Tone tone = Tone::neutral);

    /// A row whose tone follows the sign of `sign` (the value text is taken as given).
    /// (`signed` in the other languages' sense; the word is taken in C++.)
    static ResultRow signedRow(std::string label, std::string value, const Decimal& sign,
                               std::optional<std::string> note = std::nullopt,
                               Weight weight = Weight::primary);

    const std::string& id() const { return label; }

    /// Label, ": ", value, and with a note two spaces and the note in parentheses.
    std::string plainText() const;
    /// The rows' plain texts joined by "\n".
    static std::string plainText(const std::vector<ResultRow>& rows);

    static std::string_view rawValue(Weight weight);
    static std::string_view rawValue(Tone tone);
    static std::optional<Weight> weightFromRaw(std::string_view raw);
    static std::optional<Tone> toneFromRaw(std::string_view raw);

    friend bool operator==(const ResultRow&, const ResultRow&) = default;
    std::size_t hash() const;
};

template <> struct std::hash<ResultRow> {
    std::size_t operator()(const ResultRow& row) const noexcept { return row.hash(); }
};
