/*
 * Reads UTF-8 text as Unicode scalars and builds conversion, segmentation, trimming, case mapping
 * and normalisation around that. The hand-written loops share decodeNext, which turns a malformed
 * sequence into U+FFFD and always moves forward, so they need only test the position against the
 * size. Character properties, cluster rules, normalisation and non-ASCII case mapping come from
 * ICU, and some functions try a cheaper route first for ASCII or simple text. The one thing kept
 * between calls is a break iterator per thread. Functions that return views point into the
 * caller's bytes, which must outlive those views.
 */
#include "MirvoCore/Text/Unicode.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace Unicode {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

// Requires `pos` to be inside the text, since the first byte is read unchecked. At least one byte
// is consumed on every path, which is what ends the callers' loops.
char32_t decodeNext(std::string_view s, std::size_t& pos) {
    const auto c0 = static_cast<unsigned char>(s[pos]);
    if (c0 < 0x80) {
        ++pos;
        return c0;
    }
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // C0 and C1 could only start overlong forms, and F5 upward only values beyond U+10FFFF, so
    // they fall to the last branch with stray continuation bytes and are consumed singly.
    if (c0 >= 0xC2 && c0 <= 0xDF) {
        length = 2, value = c0 & 0x1F, minimum = 0x80;
    } else if (c0 >= 0xE0 && c0 <= 0xEF) {
        length = 3, value = c0 & 0x0F, minimum = 0x800;
    } else if (c0 >= 0xF0 && c0 <= 0xF4) {
        length = 4, value = c0 & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    std::size_t i = pos + 1;
    for (int k = 1; k < length; ++k, ++i) {
        if (i >= s.size() || !isContinuation(static_cast<unsigned char>(s[i]))) {
            // Stops at the offending byte without consuming it, so it is decoded afresh: E2 82 41
            // gives one U+FFFD and then "A".
            pos = i;
            return kReplacement;
        }
        // Each continuation byte adds six bits: for E2 82 AC the value goes 2, 130, 8364, which is
        // U+20AC.
        value = (value << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    pos = i;
    // The length alone does not prove the form valid: E0 80 80 has the right shape but yields 0,
    // below the three-byte minimum of 0x800. The whole sequence has been consumed by now and gives
    // a single U+FFFD.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return kReplacement;
    }
    return value;
}

std::u32string scalars(std::string_view utf8Text) {
    std::u32string out;
    out.reserve(utf8Text.size());
    for (std::size_t pos = 0; pos < utf8Text.size();) {
        out.push_back(decodeNext(utf8Text, pos));
    }
    return out;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = kReplacement;
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string utf8(char32_t c) {
    std::string out;
    appendUtf8(out, c);
    return out;
}

std::string utf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        appendUtf8(out, c);
    }
    return out;
}

std::u16string toUtf16(std::string_view utf8Text) {
    std::u16string out;
    out.reserve(utf8Text.size());
    for (std::size_t pos = 0; pos < utf8Text.size();) {
        char32_t c = decodeNext(utf8Text, pos);
        // Scalars above U+FFFF become a surrogate pair. U+1F600 less 0x10000 is 0xF600, whose top
        // ten bits give D83D and whose low ten bits give DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Reverses the split in toUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200, or U+1F600.
            // The extra increment skips the low half, which would otherwise be read again as a
            // lone surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        appendUtf8(out, c); // a lone surrogate becomes U+FFFD
    }
    return out;
}

std::size_t utf16Length(std::string_view utf8Text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < utf8Text.size();) {
        // Counts what toUtf16 would produce without building it, so a malformed sequence counts as
        // one unit here too.
        n += decodeNext(utf8Text, pos) >= 0x10000 ? 2 : 1;
    }
    return n;
}

bool isAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

namespace {

// Making a break iterator loads rules; one per thread is reused for every text.
icu::BreakIterator* characterIterator() {
    // The thread owns the iterator, so callers must not delete it. If creation fails, the null is
    // kept for the life of the thread and forEachGrapheme falls back to splitting by scalar.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) {
            it.reset();
        }
        return it;
    }();
    return iterator.get();
}

// Text in which no scalar joins a neighbour (no combining marks, joiners, Hangul jamo, regional
// indicators, prepended signs or carriage returns) has one cluster per scalar; telling that from the
// scalars' break property is much cheaper than running the break iterator. Malformed bytes go to the
// iterator too, so that they split exactly as it splits them.
bool onePerScalar(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = decodeNext(text, pos);
        const auto kind = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
        // Controls and line feeds are accepted because a cluster always breaks on both sides of
        // them. A genuine U+FFFD in the text cannot be told from a decoding failure here, so it
        // also takes the iterator route.
        if (c == kReplacement || (kind != U_GCB_OTHER && kind != U_GCB_CONTROL && kind != U_GCB_LF)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Takes one of three routes: bytes for ASCII, scalars where none can join, and the ICU iterator
// otherwise. The iterator is shared by the whole thread and is in use while `visit` runs, so a
// visitor must not start another segmentation that needs it.
void forEachGrapheme(std::string_view text, const std::function<void(std::string_view)>& visit) {
    if (text.empty()) {
        return;
    }
    if (isAscii(text)) {
        // In ASCII every character is a cluster of its own, except a carriage return before a line feed.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t length =
                (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            visit(text.substr(i, length));
            i += length - 1;
        }
        return;
    }
    // A null iterator has two meanings, not needed or not available, and both lead to the scalar
    // loop below.
    icu::BreakIterator* it = onePerScalar(text) ? nullptr : characterIterator();
    UErrorCode status = U_ZERO_ERROR;
    UText* ut =
        it ? utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status) : nullptr;
    if (!it || U_FAILURE(status)) {
        utext_close(ut);
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t start = pos;
            decodeNext(text, pos);
            visit(text.substr(start, pos - start));
        }
        return;
    }
    it->setText(ut, status);
    // Boundaries over a UTF-8 UText are byte offsets, so they can cut the original view directly.
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next()) {
        visit(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    }
    // Detach the text before it goes away; the iterator outlives this call.
    it->setText(icu::UnicodeString());
    utext_close(ut);
}

std::vector<std::string_view> graphemes(std::string_view text) {
    std::vector<std::string_view> out;
    out.reserve(text.size());
    forEachGrapheme(text, [&out](std::string_view cluster) { out.push_back(cluster); });
    return out;
}

std::size_t graphemeCount(std::string_view text) {
    std::size_t count = 0;
    forEachGrapheme(text, [&count](std::string_view) { ++count; });
    return count;
}

std::optional<int> digitValue(char32_t c) {
    const auto cp = static_cast<UChar32>(c);
    if (u_getIntPropertyValue(cp, UCHAR_NUMERIC_TYPE) == U_NT_NONE) {
        return std::nullopt;
    }
    const double value = u_getNumericValue(cp);
    // Rejects numeric characters that are not single digits: one half (0.5) fails the floor test,
    // and a Roman numeral ten fails the upper bound.
    if (value == U_NO_NUMERIC_VALUE || value < 0 || value > 9 || value != std::floor(value)) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

bool isBlank(char32_t c) {
    if (c < 0x80) {
        return c == 0x09 || c == 0x20; // the only ASCII space separator is the space
    }
    return u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

bool isNewline(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isWhitespaceOrNewline(char32_t c) {
    return isBlank(c) || isNewline(c);
}

namespace {

// Trims from the front by decoding forward, then from the back by finding where the last scalar
// starts. The result is a view into `text`, empty when every scalar matches.
template <typename Pred> std::string_view trimIf(std::string_view text, Pred pred) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t pos = begin;
        if (!pred(decodeNext(text, pos))) {
            break;
        }
        begin = pos;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        // Backs up over continuation bytes to a possible lead byte, never past `begin`. With "a"
        // followed by E2 80 A8, the start moves from 3 to 1 and the decode yields U+2028.
        while (start > begin && isContinuation(static_cast<unsigned char>(text[start]))) {
            --start;
        }
        std::size_t pos = start;
        const char32_t c = decodeNext(text, pos);
        // A decode that ends short of `end` means the tail is not one well-formed scalar, so
        // trimming stops and the malformed bytes stay.
        if (pos != end || !pred(c)) {
            break;
        }
        end = start;
    }
    return text.substr(begin, end - begin);
}

} // namespace

std::string_view trimBlanks(std::string_view text) {
    // ASCII ends are settled byte by byte; only an end that is not ASCII needs decoding.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) {
        ++begin;
    }
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) {
        --end;
    }
    text = text.substr(begin, end - begin);
    // A blank such as U+3000 may hide further ASCII blanks behind it, so the general trim handles
    // both kinds from here.
    if (!text.empty() && (static_cast<unsigned char>(text.front()) >= 0x80 ||
                          static_cast<unsigned char>(text.back()) >= 0x80)) {
        return trimIf(text, isBlank);
    }
    return text;
}

std::string_view trimWhitespaceAndNewlines(std::string_view text) {
    return trimIf(text, isWhitespaceOrNewline);
}

std::string_view trimNewlines(std::string_view text) {
    return trimIf(text, isNewline);
}

std::string unifyLineEndings(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // Pasted sheets run to thousands of lines: one allocation.
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The remainder after the last line feed is always added, even when empty. `start` is at most
    // the text's size, so the substr cannot throw.
    lines.push_back(text.substr(start));
    return lines;
}

std::string lowercased(std::string_view text) {
    icu::UnicodeString s =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    s.toLower(icu::Locale::getRoot());
    std::string out;
    s.toUTF8String(out);
    return out;
}

// The ASCII route gives the same result as the ICU one without the conversions. Beyond ASCII the
// length may change, as "ß" becomes "SS". Store::rateTable and Store::saveRates both pass codes
// through this function, so what is saved and what is looked up agree in case.
std::string uppercased(std::string_view text) {
    if (isAscii(text)) {
        std::string out(text);
        for (char& c : out) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        return out;
    }
    icu::UnicodeString s =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    s.toUpper(icu::Locale::getRoot());
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Joins sequences such as "e" plus U+0301 into U+00E9. If ICU reports a failure, the input bytes
// come back unchanged rather than an error.
std::string nfc(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
    icu::UnicodeString s =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    icu::UnicodeString normalized = n->normalize(s, status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    std::string out;
    normalized.toUTF8String(out);
    return out;
}

} // namespace Unicode
