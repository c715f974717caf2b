#pragma once

// Bounds on pasted HTML. Qt's HTML reader takes time that grows with the square of the nesting (100,000
// nested tags held the window for minutes) and with the size, so HTML that nests deeper than
// `deepestNesting` or is longer than `largestHtml` is not read for its styling: its text is pasted
// instead. Both checks are one pass over the text, never slower than reading it once.

#include <cstddef>
#include <string>
#include <string_view>

namespace PastedHtml {

/// The most UTF-16 units of HTML whose styling is read.
inline constexpr std::size_t largestHtml = 1'000'000;
/// The deepest nesting of elements whose styling is read.
inline constexpr int deepestNesting = 100;

/// How deep the elements of HTML nest, counted as a browser closes them (an end tag closes the elements
/// opened after its own, void and self-closed elements hold nothing, a new paragraph, list item, term,
/// row or cell closes the one still open in its list or table; script and style hold no elements).
/// Counting stops once it passes `stopAfter`, so the answer is then `stopAfter + 1`.
int nesting(std::u16string_view html, int stopAfter = deepestNesting);

/// The text HTML shows, as UTF-8: tags left out, a line break for <br> and after a paragraph, heading,
/// list item, table row or division, a tab between table cells; scripts, styles and comments left out;
/// the common named character references (amp, lt, gt, quot, apos, nbsp) and numeric ones read.
std::string text(std::u16string_view html);

} // namespace PastedHtml
