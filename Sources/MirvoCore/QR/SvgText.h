#pragma once

// The number and colour texts of the QR pictures' SVG documents.

#include <cstdint>
#include <string>

namespace SvgText {

/// Three decimals, then trailing zeros and a trailing point dropped; "-0" becomes "0".
void appendNumber(std::string& out, double value);
std::string number(double value);

/// "#" and six upper-case hexadecimal digits of a 0xRRGGBB value.
void appendColour(std::string& out, std::uint32_t rgb);

} // namespace SvgText
