#include "MirvoCore/Notes/TextTableBareLine.h"

namespace TextTable::detail {

BareLine::BareLine(std::string_view line) : text_(Unicode::trimBlanks(line)) {
    const std::string_view t = text_;
    // Most lines begin with an ASCII letter or sign that starts no marker.
    if (t.empty() || (static_cast<unsigned char>(t[0]) < 0x80 && (t[0] < '0' || t[0] > '9') && t[0] != '*' &&
                      t[0] != '-')) {
        return;
    }
    const Characters& ch = characters();
    const std::size_t n = ch.size();
    if (n >= 2 && isBullet(ch[0]) && ch.is(1, ' ')) {
        strip(ch.offset(1));
        return;
    }
    std::size_t digits = 0;
    while (digits < n && isDigitCharacter(ch[digits])) {
        ++digits;
    }
    // The blank after the punctuation tells "1. Apple" from "1.5", "10:30" and "2024-01-05".
    if (digits >= 1 && digits + 1 < n && isNumberPunctuation(ch[digits]) &&
        isBlankCharacter(ch[digits + 1])) {
        strip(ch.offset(digits + 1));
    }
}

std::vector<BareLine> bareLines(const std::vector<std::string_view>& lines) {
    std::vector<BareLine> bare;
    bare.reserve(lines.size());
    for (std::string_view line : lines) {
        bare.emplace_back(line);
    }
    return bare;
}

} // namespace TextTable::detail
