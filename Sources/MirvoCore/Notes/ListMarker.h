#pragma once

// List markers: lists in a note's text are literal text, each list line beginning with "• ", "– " or a
// number with ". ". The notes editor uses these helpers to show the list style at the caret, to turn
// lines into a list and back and to continue a list on Return; pasting strips markers with them.
//
// Marker texts are UTF-8, like every text of the core. Recognition works on UTF-16 text, and its
// offsets and lengths count UTF-16 code units, so the editor passes its QString as is
// (std::u16string_view over QString::utf16()) and its positions match. Nothing here fails.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ListMarker {

/// The kinds of marker; raw values are the case names.
enum class Kind { bullet, dash, number };
inline constexpr std::array<Kind, 3> allKinds = {Kind::bullet, Kind::dash, Kind::number};
std::string_view rawValue(Kind kind);
/// Absent for any text that is not a kind's raw value.
std::optional<Kind> kindFromRaw(std::string_view raw);

/// The digit style of numbered lists, kept by the editor in its list-digit setting as the raw value.
/// `arabic` writes 0 to 9, `hindi` the Arabic-Indic digits U+0660 to U+0669.
enum class Digits { arabic, hindi };
inline constexpr std::array<Digits, 2> allDigits = {Digits::arabic, Digits::hindi};
/// "arabic" or "hindi", which is also the style's id.
std::string_view rawValue(Digits digits);
inline std::string_view id(Digits digits) {
    return rawValue(digits);
}
std::optional<Digits> digitsFromRaw(std::string_view raw);
/// The name the format bar lists: "Arabic (1 2 3)" or "Hindi (١ ٢ ٣)".
std::string_view label(Digits digits);

/// The decimal text of n in the digit style, "-" first when negative, no grouping.
std::string figures(std::int64_t n, Digits digits);
/// The marker for item k: "• ", "– ", or the number k in the digit style followed by ". ".
std::string text(Kind kind, std::int64_t item, Digits digits);
/// "• ", "– " or "1. ".
std::string_view sample(Kind kind);

/// A marker found in a text: its kind and its length in code units.
struct Match {
    Kind kind;
    std::ptrdiff_t length;

    friend bool operator==(const Match&, const Match&) = default;
};

/// The marker at the offset: a bullet ("•", "·" or "*") or a dash ("-", "–" or "—") followed by a
/// space, or digits of any script followed by ".", ")" or "-" and a space. Absent otherwise, and for
/// offsets outside the text.
std::optional<Match> marker(std::u16string_view text, std::ptrdiff_t at);
/// The length of the checkbox (with its space) or the marker at the offset; 0 when there is none.
std::ptrdiff_t prefixLength(std::u16string_view text, std::ptrdiff_t at);

} // namespace ListMarker
