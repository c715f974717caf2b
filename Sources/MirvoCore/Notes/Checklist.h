#pragma once

// Checklist lines: a line of a note's text that begins with a literal box, "☐" for an open item or
// "☑" for a ticked one, normally followed by a space. The notes editor asks here whether the caret's
// line is a checklist line, which lines a selection touches, and which box replaces a clicked one.
//
// Texts are UTF-16 and every offset and length counts UTF-16 code units, so the editor passes its
// QString as is (std::u16string_view over QString::utf16()) and its positions match. A paragraph ends
// after "\n", "\r", "\r\n" or U+2029, its terminator included; the last one ends at the end of the text.
// Nothing here fails.

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace Checklist {

inline constexpr char16_t unchecked = u'\u2610';
inline constexpr char16_t checked = u'\u2611';
inline constexpr std::array<char16_t, 2> boxes = {unchecked, checked};

inline constexpr bool isBox(char16_t unit) {
    return unit == unchecked || unit == checked;
}

/// A stretch of the text in code units.
struct Range {
    std::ptrdiff_t location = 0;
    std::ptrdiff_t length = 0;

    std::ptrdiff_t end() const { return location + length; }
    friend bool operator==(const Range&, const Range&) = default;
};

/// 2 for a box followed by a space at the offset, 1 for a box alone, 0 otherwise (offsets outside the
/// text included).
std::ptrdiff_t prefixLength(std::u16string_view text, std::ptrdiff_t at);
/// Whether the paragraph holding the range's start (clamped into the text) begins with a box; false
/// for the empty text.
bool isLine(std::u16string_view text, Range range);
/// Whether the unit at the offset is "☑".
bool isTicked(std::u16string_view text, std::ptrdiff_t at);
/// The box that replaces the one at the offset when it is clicked: "☐" for "☑", else "☑".
char16_t flipped(std::u16string_view text, std::ptrdiff_t at);
/// The starts of the paragraphs the range touches, in order; a caret (length 0) touches its own
/// paragraph and a caret at the end of the text the last one. The empty text gives {0}.
std::vector<std::ptrdiff_t> lineStarts(std::u16string_view text, Range over);

/// The paragraph holding the offset, which must lie inside the text.
Range paragraphRange(std::u16string_view text, std::ptrdiff_t at);

} // namespace Checklist
