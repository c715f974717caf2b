/*
 * Builds the short number and colour texts of the SVG by appending to the caller's string.
 */
#include "MirvoCore/QR/SvgText.h"

#include <array>
#include <charconv>

namespace SvgText {

void appendNumber(std::string& out, double value) {
    // Fixed notation with three places, like "%.3f", but free of the C library's locale.
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 3);
    std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    // 2.500 becomes "2.5"; 10.000 becomes "10.", where the point stops the loop and so keeps the
    // zero of 10.
    while (text.ends_with('0'))
        text.remove_suffix(1);
    if (text.ends_with('.'))
        text.remove_suffix(1);
    // A tiny negative such as -0.0004 rounds to "-0.000" and arrives here as "-0".
    if (text == "-0")
        text = "0";
    out += text;
}

std::string number(double value) {
    std::string text;
    appendNumber(text, value);
    return text;
}

void appendColour(std::string& out, std::uint32_t rgb) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    out += '#';
    // Goes from the highest of six digits down; bits above the low 24 are ignored.
    for (int shift = 20; shift >= 0; shift -= 4)
        out += digits[(rgb >> shift) & 0xF];
}

} // namespace SvgText
