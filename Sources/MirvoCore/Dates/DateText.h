#pragma once

// The number pieces of the date and clock texts, written without the C library (whose locale can
// change): printf's "%0Nd" and the two clock forms.

#include <cstdint>
#include <string>

namespace DateText {

/// The decimal digits, zero-padded to at least `width` characters, a minus sign counted in the width
/// as printf counts it ("-005" for -5 at width 4).
std::string padded(std::int64_t value, int width);
/// "07:05:09".
std::string clock24(std::int64_t hour, std::int64_t minute, std::int64_t second);
/// "7:05:09 AM"; the hour 0 is shown as 12.
std::string clock12(std::int64_t hour, std::int64_t minute, std::int64_t second);

} // namespace DateText
