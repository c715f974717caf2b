#pragma once

// How table detection reads text: by user-perceived characters (extended grapheme clusters), so that a
// separator with a combining mark on it is not a separator, and which characters are blanks, dashes,
// digits, bullets and the punctuation after a list number. Internal to TextTableDetection.

#include "MirvoCore/Text/Unicode.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace TextTable::detail {

// The characters of one text. ASCII text without a CR LF pair has one character per byte, so only
// other text pays for grapheme segmentation.
class Characters {
public:
    explicit Characters(std::string_view text)
        : text_(text), bytewise_(Unicode::isAscii(text) && text.find("\r\n") == std::string_view::npos) {
        if (!bytewise_) {
            clusters_ = Unicode::graphemes(text);
        }
    }

    std::size_t size() const { return bytewise_ ? text_.size() : clusters_.size(); }
    std::string_view operator[](std::size_t i) const { return bytewise_ ? text_.substr(i, 1) : clusters_[i]; }
    bool is(std::size_t i, char c) const {
        const std::string_view ch = (*this)[i];
        return ch.size() == 1 && ch[0] == c;
    }
    /// Byte offset of character i; size() gives the end of the text.
    std::size_t offset(std::size_t i) const {
        if (bytewise_) {
            return i;
        }
        return i < clusters_.size() ? static_cast<std::size_t>(clusters_[i].data() - text_.data())
                                    : text_.size();
    }
    bool contains(char c) const {
        if (text_.find(c) == std::string_view::npos) {
            return false;
        }
        if (bytewise_) {
            return true;
        }
        return std::any_of(clusters_.begin(), clusters_.end(),
                           [c](std::string_view ch) { return ch.size() == 1 && ch[0] == c; });
    }
    bool containsTwoSpaces() const {
        if (text_.find("  ") == std::string_view::npos) {
            return false;
        }
        for (std::size_t i = 0; i + 1 < size(); ++i) {
            if (is(i, ' ') && is(i + 1, ' ')) {
                return true;
            }
        }
        return false;
    }

private:
    std::string_view text_;
    bool bytewise_;
    std::vector<std::string_view> clusters_;
};

/// The scalar of a character made of exactly one scalar.
inline std::optional<char32_t> singleScalar(std::string_view ch) {
    if (ch.empty()) {
        return std::nullopt;
    }
    std::size_t pos = 0;
    const char32_t c = Unicode::decodeNext(ch, pos);
    return pos == ch.size() ? std::optional<char32_t>(c) : std::nullopt;
}

inline bool isDashScalar(char32_t c) {
    return c == U'-' || c == U'\u2013' || c == U'\u2014';
}

inline bool isDash(std::string_view ch) {
    const auto c = singleScalar(ch);
    return c && isDashScalar(*c);
}

inline bool isBlankCharacter(std::string_view ch) {
    const auto c = singleScalar(ch);
    return c && Unicode::isBlank(*c);
}

inline bool isDigitCharacter(std::string_view ch) {
    const auto c = singleScalar(ch);
    return c && Unicode::digitValue(*c).has_value();
}

inline bool isBullet(std::string_view ch) {
    const auto c = singleScalar(ch);
    return c && (*c == U'\u2022' || *c == U'\u00B7' || *c == U'*' || *c == U'\u25AA' || isDashScalar(*c));
}

inline bool isNumberPunctuation(std::string_view ch) {
    const auto c = singleScalar(ch);
    return c && (*c == U'.' || *c == U')' || *c == U'-' || *c == U'\u060C' || *c == U':');
}

inline bool isBlankText(std::string_view text) {
    return Unicode::trimBlanks(text).empty();
}

} // namespace TextTable::detail
