/*
 * Writes list markers for new list lines and recognises markers already in a text. The writing
 * half builds a marker from a kind, an item number and a digit style. The reading half accepts
 * more than is ever written, such as "*" for a bullet or "3)" for a number, and reports only kind
 * and length, not the number. prefixLength() puts checkboxes and markers behind one answer, a
 * length to skip.
 */
#include "MirvoCore/Notes/ListMarker.h"

#include "MirvoCore/Notes/Checklist.h"
#include "MirvoCore/Text/RawValues.h"
#include "MirvoCore/Text/Unicode.h"

namespace ListMarker {

namespace {

// One table serves both directions, so a name written by rawValue() is the name kindFromRaw()
// looks up.
constexpr auto kindNames =
    rawValues<Kind>({{Kind::bullet, "bullet"}, {Kind::dash, "dash"}, {Kind::number, "number"}});
constexpr auto digitNames = rawValues<Digits>({{Digits::arabic, "arabic"}, {Digits::hindi, "hindi"}});

} // namespace

std::string_view rawValue(Kind kind) {
    return kindNames.raw(kind);
}

std::optional<Kind> kindFromRaw(std::string_view raw) {
    return kindNames.find(raw);
}

std::string_view rawValue(Digits digits) {
    return digitNames.raw(digits);
}

std::optional<Digits> digitsFromRaw(std::string_view raw) {
    return digitNames.find(raw);
}

std::string_view label(Digits digits) {
    return digits == Digits::hindi ? "Hindi (\u0661 \u0662 \u0663)" : "Arabic (1 2 3)";
}

std::string figures(std::int64_t n, Digits digits) {
    const std::string western = std::to_string(n);
    if (digits == Digits::arabic) {
        return western;
    }
    std::string out;
    for (char c : western) {
        // The digit's distance from '0' is added to U+0660, so '7' becomes U+0667. The minus sign
        // of a negative number takes the other branch unchanged.
        if (c >= '0' && c <= '9') {
            Unicode::appendUtf8(out, U'\u0660' + static_cast<char32_t>(c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

std::string text(Kind kind, std::int64_t item, Digits digits) {
    if (kind == Kind::number) {
        return figures(item, digits) + ". ";
    }
    // The item number plays no part for bullets and dashes.
    return std::string(sample(kind));
}

std::string_view sample(Kind kind) {
    switch (kind) {
    case Kind::bullet:
        return "\u2022 ";
    case Kind::dash:
        return "\u2013 ";
    case Kind::number:
        return "1. ";
    }
    // Reached only by a value outside the enum, which gives an empty marker.
    return {};
}

namespace {

// Half of a surrogate pair is not a character on its own, so digits beyond U+FFFF are not
// recognised by the unit-wise scan below.
bool isSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

bool isBullet(char16_t unit) {
    return unit == u'\u2022' || unit == u'\u00B7' || unit == u'*';
}

bool isDash(char16_t unit) {
    return unit == u'-' || unit == u'\u2013' || unit == u'\u2014';
}

bool isNumberPunctuation(char16_t unit) {
    return unit == u'.' || unit == u')' || unit == u'-';
}

// Digits of any script count (Arabic-Indic, Persian, Devanagari ...), as typed in the user's own digits.
bool isDigitUnit(char16_t unit) {
    return !isSurrogate(unit) && Unicode::digitValue(unit).has_value();
}

} // namespace

std::optional<Match> marker(std::u16string_view text, std::ptrdiff_t at) {
    const auto n = static_cast<std::ptrdiff_t>(text.size());
    if (at < 0 || at >= n) {
        return std::nullopt;
    }
    auto unit = [&text](std::ptrdiff_t i) { return text[static_cast<std::size_t>(i)]; };
    const bool spaceAfter = at + 1 < n && unit(at + 1) == u' ';
    if (!isSurrogate(unit(at)) && spaceAfter) {
        if (isBullet(unit(at))) {
            return Match{Kind::bullet, 2};
        }
        if (isDash(unit(at))) {
            return Match{Kind::dash, 2};
        }
    }
    // The bullet and dash tests failed, so a digit run is tried. In "12) milk" at offset 0 the run
    // ends at 2, and the length is 2 digits plus punctuation and space, 4.
    std::ptrdiff_t end = at;
    while (end < n && isDigitUnit(unit(end))) {
        ++end;
    }
    const std::ptrdiff_t digits = end - at;
    // The bounds test comes before both reads: a text ending in "12." has no room for the space
    // and gives no marker.
    if (digits > 0 && end + 1 < n && isNumberPunctuation(unit(end)) && unit(end + 1) == u' ') {
        return Match{Kind::number, digits + 2};
    }
    return std::nullopt;
}

std::ptrdiff_t prefixLength(std::u16string_view text, std::ptrdiff_t at) {
    // The checkbox is asked first and wins; only a length of 0 lets the marker test run.
    if (const std::ptrdiff_t box = Checklist::prefixLength(text, at); box > 0) {
        return box;
    }
    const std::optional<Match> found = marker(text, at);
    return found ? found->length : 0;
}

} // namespace ListMarker
