/*
 * Escapes a piece of text byte by byte for use inside a request target, once a decode and
 * re-encode round trip has shown that it is valid UTF-8.
 */
#include "MirvoCore/Exchange/Http.h"

#include "MirvoCore/Text/Unicode.h"

std::optional<std::string> percentEncoded(std::string_view text) {
    // A malformed sequence decodes to U+FFFD; re-encoding then differs from the input.
    if (Unicode::utf8(Unicode::scalars(text)) != text) {
        return std::nullopt;
    }
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // The high four bits come first, so a space (0x20) becomes "%20" and "é" (C3 A9)
            // becomes "%C3%A9". The byte is unsigned, as a negative char would index outside the
            // digits.
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}
