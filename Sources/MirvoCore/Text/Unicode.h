#pragma once

// The Unicode services the core needs, in one place: scalars, UTF-16 views, grapheme clusters, the
// digit values of every script, the blank and line-break sets, case mapping and normalisation.
// Text is UTF-8 everywhere; a malformed sequence reads as U+FFFD and never stops the work.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Unicode {

/// The scalars of a UTF-8 text; every malformed sequence gives one U+FFFD.
std::u32string scalars(std::string_view utf8);
/// Appends the UTF-8 form of a scalar (surrogates and out-of-range values become U+FFFD).
void appendUtf8(std::string& out, char32_t scalar);
std::string utf8(char32_t scalar);
std::string utf8(std::u32string_view scalars);

/// Decodes the scalar that starts at `pos` and moves `pos` past it.
char32_t decodeNext(std::string_view utf8, std::size_t& pos);

std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);
/// Length in UTF-16 code units, the unit of editor positions.
std::size_t utf16Length(std::string_view utf8);

bool isAscii(std::string_view text);

/// Extended grapheme clusters (user-perceived characters), as views into the text.
std::vector<std::string_view> graphemes(std::string_view utf8);
/// The clusters of `graphemes`, each handed to `visit` in order, without a list of them all: a
/// text of megabytes costs no more memory than it holds.
void forEachGrapheme(std::string_view utf8, const std::function<void(std::string_view)>& visit);
std::size_t graphemeCount(std::string_view utf8);

/// The value 0 to 9 of a scalar that has a Unicode numeric type and a whole numeric value below ten:
/// the digits of every script, full-width, superscript and circled digits; absent for anything else.
std::optional<int> digitValue(char32_t scalar);

/// U+0009 or a space separator (general category Zs).
bool isBlank(char32_t scalar);
/// Space, line and paragraph separators, U+0009 to U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t scalar);
/// U+000A to U+000D, U+0085, U+2028 and U+2029.
bool isNewline(char32_t scalar);

std::string_view trimBlanks(std::string_view utf8);
std::string_view trimWhitespaceAndNewlines(std::string_view utf8);
/// Removes line breaks (the isNewline set), not blanks, from both ends.
std::string_view trimNewlines(std::string_view utf8);

/// "\r\n" becomes "\n", then a lone "\r" becomes "\n".
std::string unifyLineEndings(std::string_view text);
/// The pieces between line feeds, empty ones included ("" gives one empty line, "a\n" gives "a" and
/// ""), as views into the text; for text whose line endings are unified.
std::vector<std::string_view> splitLines(std::string_view text);

/// Default (locale-independent) full lower-case mapping.
std::string lowercased(std::string_view utf8);
/// Default (locale-independent) full upper-case mapping.
std::string uppercased(std::string_view utf8);
/// Canonical composition (NFC), for comparing canonically equivalent texts.
std::string nfc(std::string_view utf8);

} // namespace Unicode
