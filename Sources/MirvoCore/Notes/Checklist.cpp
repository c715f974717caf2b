/*
 * Finds checklist lines in a note by looking for a box at the start of a paragraph.
 * paragraphRange() supplies the bounds; isLine() tests the start of one paragraph with
 * prefixLength(), and lineStarts() steps from paragraph to paragraph across a selection. Nothing
 * is stored and the text is only read, so the caller makes the edits.
 */
#include "MirvoCore/Notes/Checklist.h"

#include <algorithm>

namespace Checklist {

namespace {

// Signed, so that n - 1 or n - span cannot wrap around as an unsigned size would.
std::ptrdiff_t length(std::u16string_view text) {
    return static_cast<std::ptrdiff_t>(text.size());
}

char16_t unitAt(std::u16string_view text, std::ptrdiff_t at) {
    return text[static_cast<std::size_t>(at)];
}

} // namespace

std::ptrdiff_t prefixLength(std::u16string_view text, std::ptrdiff_t at) {
    if (at < 0 || at >= length(text) || !isBox(unitAt(text, at))) {
        return 0;
    }
    return at + 1 < length(text) && unitAt(text, at + 1) == u' ' ? 2 : 1;
}

Range paragraphRange(std::u16string_view text, std::ptrdiff_t at) {
    const std::ptrdiff_t n = length(text);
    // The start follows the last terminator that ends at or before the offset. A carriage return that
    // a line feed follows ends nothing by itself: the pair ends after the line feed.
    std::ptrdiff_t start = at;
    while (start > 0) {
        const char16_t c = unitAt(text, start - 1);
        // In "a\r\nb", offset 2 lies on the line feed, so the carriage return before it does not
        // stop the search and the start is 0; from offset 3 the line feed stops it at 3.
        if (c == u'\n' || c == u'\u2029' || (c == u'\r' && (start >= n || unitAt(text, start) != u'\n'))) {
            break;
        }
        --start;
    }
    std::ptrdiff_t end = at;
    while (end < n) {
        const char16_t c = unitAt(text, end);
        ++end;
        if (c == u'\n' || c == u'\u2029') {
            break;
        }
        if (c == u'\r') {
            if (end < n && unitAt(text, end) == u'\n') {
                ++end;
            }
            break;
        }
    }
    return Range{start, end - start};
}

bool isLine(std::u16string_view text, Range range) {
    if (text.empty()) {
        return false;
    }
    // A caret behind a final line break is moved back onto that break, so it counts as being on
    // the line before it.
    const std::ptrdiff_t at = std::clamp<std::ptrdiff_t>(range.location, 0, length(text) - 1);
    return prefixLength(text, paragraphRange(text, at).location) > 0;
}

bool isTicked(std::u16string_view text, std::ptrdiff_t at) {
    return at >= 0 && at < length(text) && unitAt(text, at) == checked;
}

char16_t flipped(std::u16string_view text, std::ptrdiff_t at) {
    return isTicked(text, at) ? unchecked : checked;
}

std::vector<std::ptrdiff_t> lineStarts(std::u16string_view text, Range over) {
    if (text.empty()) {
        return {0};
    }
    const std::ptrdiff_t n = length(text);
    // The end is clamped to the text before adding, so no range can overflow it.
    const std::ptrdiff_t span = std::clamp<std::ptrdiff_t>(over.length, 1, n);
    const std::ptrdiff_t end = over.location >= n - span ? n : over.location + span;
    std::vector<std::ptrdiff_t> starts;
    // For "a\nb\nc" and a range of 3 units from 0, the paragraphs at 0 and 2 are taken; the next
    // would begin at 4, past the end of 3.
    for (std::ptrdiff_t e = std::clamp<std::ptrdiff_t>(over.location, 0, n - 1); e < end;) {
        const Range paragraph = paragraphRange(text, e);
        starts.push_back(paragraph.location);
        // Guarantees progress: the loop ends rather than repeat a paragraph that does not reach
        // past the current offset.
        if (paragraph.end() <= e) {
            break;
        }
        e = paragraph.end();
    }
    return starts;
}

} // namespace Checklist
