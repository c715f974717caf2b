/*
 * Measures how deeply pasted HTML nests and draws out its plain text, both through one tokenizer.
 * scan() walks the UTF-16 input once and hands text runs and tags to a visitor; nesting() keeps a
 * stack of open elements and ends the walk once its limit is passed, while text() appends decoded
 * text and turns tags into line breaks and tabs. The two share no state and can be called in
 * either order. Malformed input is not refused: an unclosed comment, tag or raw-text element runs
 * to the end of the input.
 */
#include "MirvoCore/Notes/PastedHtml.h"

#include "MirvoCore/Text/Unicode.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace PastedHtml {

namespace {

enum class Kind { text, start, end };

// Text tokens fill only `value` and tags only `name` and `selfClosed`. `value` is a view into the
// scanned HTML and must not outlive it; `name` is a copy because its letters are lower-cased.
struct Token {
    Kind kind = Kind::text;
    /// Lower-case ASCII name of a tag; the text of a text token.
    std::u16string_view value;
    std::string name;
    bool selfClosed = false;
};

bool isAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// These elements get no end tag, so if nesting() pushed them they would pile up on its stack: 200
// <br> in a row would count as 200 levels.
bool isVoid(std::string_view name) {
    return oneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param",
                        "source", "track", "wbr"});
}

/// Elements whose content is text up to their own end tag.
bool isRawText(std::string_view name) {
    return oneOf(name, {"script", "style", "title", "textarea", "xmp", "noembed", "noframes"});
}

/// Walks HTML once, handing each text run and tag to `visit`; comments, declarations and processing
/// instructions are passed over, and the content of raw-text elements is never looked into. `visit`
/// returns false to stop.
void scan(std::u16string_view html, const std::function<bool(const Token&)>& visit) {
    std::size_t at = 0;
    const std::size_t size = html.size();
    while (at < size) {
        const std::size_t open = html.find(u'<', at);
        const std::size_t textEnd = open == std::u16string_view::npos ? size : open;
        if (textEnd > at && !visit({Kind::text, html.substr(at, textEnd - at), {}, false})) {
            return;
        }
        if (open == std::u16string_view::npos) {
            return;
        }
        at = open + 1;
        // Comments are tested before other declarations because they may hold ">": in "<!-- a > b
        // -->" a search for ">" alone would stop after "a".
        if (html.substr(at, 3) == u"!--") {
            const std::size_t close = html.find(u"-->", at + 3);
            at = close == std::u16string_view::npos ? size : close + 3;
            continue;
        }
        if (at < size && (html[at] == u'!' || html[at] == u'?')) {
            const std::size_t close = html.find(u'>', at);
            at = close == std::u16string_view::npos ? size : close + 1;
            continue;
        }
        const bool end = at < size && html[at] == u'/';
        const std::size_t nameStart = at + (end ? 1 : 0);
        if (nameStart >= size || !isAsciiLetter(html[nameStart])) {
            // A lone "<" is text.
            if (!visit({Kind::text, html.substr(open, 1), {}, false})) {
                return;
            }
            // `at` is already past the sign, so "1 < 2" gives the text tokens "1 ", "<" and " 2".
            continue;
        }
        std::size_t nameEnd = nameStart;
        std::string name;
        while (nameEnd < size && !isSpace(html[nameEnd]) && html[nameEnd] != u'/' && html[nameEnd] != u'>') {
            const char16_t c = html[nameEnd];
            // A unit outside ASCII becomes "?", so a name that holds one matches none of the names
            // tested here.
            name += c < 0x80 ? char(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c) : '?';
            ++nameEnd;
        }
        // The attributes, with quoted values that may hold ">".
        std::size_t cursor = nameEnd;
        char16_t quote = 0;
        bool selfClosed = false;
        while (cursor < size) {
            const char16_t c = html[cursor];
            if (quote) {
                if (c == quote) {
                    quote = 0;
                }
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                // The slash counts only right before the ">". In "<br/>" the name ends at the
                // slash, which leaves the cursor one past `nameEnd` when it meets the ">".
                selfClosed = cursor > nameEnd && html[cursor - 1] == u'/';
                break;
            }
            ++cursor;
        }
        // With no ">" outside quotes the cursor reaches the end, and the rest of the input belongs
        // to this tag.
        at = cursor < size ? cursor + 1 : size;
        if (!visit({end ? Kind::end : Kind::start, {}, name, selfClosed})) {
            return;
        }
        if (!end && !selfClosed && isRawText(name)) {
            // Up to the element's own end tag, whatever the case of its letters.
            std::size_t close = at;
            while (true) {
                close = html.find(u"</", close);
                if (close == std::u16string_view::npos) {
                    at = size;
                    break;
                }
                std::size_t n = 0;
                // Setting bit 0x20 lower-cases an ASCII letter, so "</SCRIPT" matches the name
                // "script".
                while (n < name.size() && close + 2 + n < size &&
                       char(html[close + 2 + n] | 0x20) == name[n]) {
                    ++n;
                }
                if (n == name.size()) {
                    // `at` stays on the "<" of the end tag, so the next round hands it over as an
                    // ordinary end token; nesting() needs that token to take the element off its
                    // stack.
                    at = close;
                    break;
                }
                close += 2;
            }
        }
    }
}

/// The element a new one of this name closes when it is still open in the same list or table.
bool closesSibling(std::string_view open, std::string_view name) {
    if (name == "p" || name == "li" || name == "option" || name == "tr") {
        return open == name;
    }
    // A cell of either kind closes the other, so a <td> after an open <th> stays at the same
    // depth.
    if (name == "td" || name == "th") {
        return open == "td" || open == "th";
    }
    if (name == "dt" || name == "dd") {
        return open == "dt" || open == "dd";
    }
    return false;
}

/// Elements the search for an open sibling of a new element never looks past: its list, its table, or
/// (for a paragraph) the block that holds it.
bool isBoundary(std::string_view open, std::string_view name) {
    if (name == "li") {
        return oneOf(open, {"ul", "ol", "menu"});
    }
    if (name == "dt" || name == "dd") {
        return open == "dl";
    }
    if (name == "tr") {
        return oneOf(open, {"table", "thead", "tbody", "tfoot"});
    }
    // A row stops the search, so a nested table's cell leaves the outer cell open: with td, table
    // and tr open, a new td meets the tr first.
    if (name == "td" || name == "th") {
        return oneOf(open, {"tr", "table"});
    }
    if (name == "option") {
        return open == "select";
    }
    // Of the names nesting() asks about, only "p" gets this far.
    return oneOf(open, {"table", "td", "th", "li", "dd", "div", "blockquote", "button", "body", "html"});
}

// Start and end tags of these both break the line in text(), so "a<p>b" is split just as "a</p>b"
// is.
bool endsLine(std::string_view name) {
    return oneOf(name, {"p", "div", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "pre", "dt",
                        "dd", "table", "ul", "ol"});
}

// A reference that is not understood is written back with its "&" and ";", so no text is lost:
// "&copy;" stays "&copy;".
void appendReference(std::string& out, std::u16string_view reference) {
    // `reference` is what lies between "&" and ";".
    static const std::array<std::pair<std::u16string_view, char32_t>, 6> named = {{{u"amp", U'&'},
                                                                                   {u"lt", U'<'},
                                                                                   {u"gt", U'>'},
                                                                                   {u"quot", U'"'},
                                                                                   {u"apos", U'\''},
                                                                                   {u"nbsp", U'\u00A0'}}};
    for (const auto& [name, scalar] : named) {
        if (reference == name) {
            Unicode::appendUtf8(out, scalar);
            return;
        }
    }
    if (reference.size() >= 2 && reference[0] == u'#') {
        const bool hex = reference[1] == u'x' || reference[1] == u'X';
        char32_t value = 0;
        // "#x" with no digit after it is not a number.
        bool valid = reference.size() > (hex ? 2u : 1u);
        for (std::size_t i = hex ? 2 : 1; valid && i < reference.size(); ++i) {
            const char16_t c = reference[i];
            int digit = -1;
            if (c >= u'0' && c <= u'9') {
                digit = c - u'0';
            } else if (hex && (c | 0x20) >= u'a' && (c | 0x20) <= u'f') {
                digit = (c | 0x20) - u'a' + 10;
            }
            // A value already past the range makes the next digit invalid and ends the loop, so a
            // long run of digits cannot wrap round to an accepted value. An excess that comes with
            // the last digit is caught by the test after the loop.
            valid = digit >= 0 && value <= 0x10FFFF;
            value = value * (hex ? 16 : 10) + char32_t(std::max(digit, 0));
        }
        // Zero, surrogates and values past the last code point stay as typed. "&#x41;" passes with
        // 4 * 16 + 1 = 65 and gives "A".
        if (valid && value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) {
            Unicode::appendUtf8(out, value);
            return;
        }
    }
    out += '&';
    out += Unicode::fromUtf16(reference);
    out += ';';
}

void appendText(std::string& out, std::u16string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t amp = text.find(u'&', at);
        const std::size_t plainEnd = amp == std::u16string_view::npos ? text.size() : amp;
        // White space runs read as one space, as a browser shows them.
        for (std::size_t i = at; i < plainEnd; ++i) {
            if (isSpace(text[i])) {
                // The test looks at the end of `out`, not of this run, so white space also
                // collapses across tags: "a <b> b</b>" gives "a b". None is added at the start of
                // the text, a line or a cell.
                if (!out.empty() && out.back() != ' ' && out.back() != '\n' && out.back() != '\t') {
                    out += ' ';
                }
                continue;
            }
            std::size_t run = i;
            while (run < plainEnd && !isSpace(text[run])) {
                ++run;
            }
            // A word is converted in one piece, so a surrogate pair is not split between two
            // calls.
            out += Unicode::fromUtf16(text.substr(i, run - i));
            i = run - 1;
        }
        if (amp == std::u16string_view::npos) {
            return;
        }
        const std::size_t semicolon = text.find(u';', amp);
        // A semicolon more than 12 units away is taken as ordinary punctuation: in "Q&A with the
        // team; later" the "&" is kept as it is and reading goes on right after it.
        if (semicolon == std::u16string_view::npos || semicolon - amp > 12) {
            out += '&';
            at = amp + 1;
            continue;
        }
        // Decoded characters bypass the collapsing above, so "&nbsp;&nbsp;" keeps both of its
        // spaces.
        appendReference(out, text.substr(amp + 1, semicolon - amp - 1));
        at = semicolon + 1;
    }
}

} // namespace

// The stack holds the open elements, outermost first. "<ul><li>a<li>b" reaches 2, not 3, because
// the second li removes the first before it is pushed.
int nesting(std::u16string_view html, int stopAfter) {
    std::vector<std::string> open;
    int deepest = 0;
    scan(html, [&](const Token& token) {
        if (token.kind == Kind::end) {
            // The innermost match wins; an end tag that matches nothing open changes nothing.
            const auto found = std::find(open.rbegin(), open.rend(), token.name);
            if (found != open.rend()) {
                // The base of a reverse iterator lies one past its element, so std::prev gives the
                // element itself, which is erased along with those inside it.
                open.erase(std::prev(found.base()), open.end());
            }
            return true;
        }
        if (token.kind != Kind::start || token.selfClosed || isVoid(token.name)) {
            return true;
        }
        const bool closesOne = oneOf(token.name, {"p", "li", "option", "tr", "td", "th", "dt", "dd"});
        for (auto it = open.rbegin(); closesOne && it != open.rend(); ++it) {
            if (closesSibling(*it, token.name)) {
                open.erase(std::prev(it.base()), open.end());
                break;
            }
            if (isBoundary(*it, token.name)) {
                break;
            }
        }
        open.push_back(token.name);
        deepest = std::max(deepest, int(open.size()));
        // Stopping here also keeps the stack short, and with it the searches made for each tag.
        return deepest <= stopAfter;
    });
    return std::min(deepest, stopAfter + 1);
}

std::string text(std::u16string_view html) {
    std::string out;
    // Breaks only a line that already holds something, so "</p></div>" gives one break and blocks
    // before the first text give none.
    auto newLine = [&out] {
        while (!out.empty() && out.back() == ' ') {
            out.pop_back();
        }
        if (!out.empty() && out.back() != '\n') {
            out += '\n';
        }
    };
    scan(html, [&](const Token& token) {
        if (token.kind == Kind::text) {
            appendText(out, token.value);
        } else if (token.name == "br") {
            // Unlike newLine(), this adds a break even after another one, so "a<br><br>b" keeps
            // its empty line.
            while (!out.empty() && out.back() == ' ') {
                out.pop_back();
            }
            out += '\n';
        } else if ((token.name == "td" || token.name == "th") && token.kind == Kind::end) {
            // An empty cell gets its tab too, which keeps the cells after it in their columns.
            out += '\t';
        } else if (endsLine(token.name)) {
            // The tab after a row's last cell separates nothing: cells "a" and "b" have given
            // "a\tb\t", and the row ends as "a\tb".
            if (token.name == "tr" && token.kind == Kind::end && !out.empty() && out.back() == '\t') {
                out.pop_back();
            }
            newLine();
        }
        return true;
    });
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

} // namespace PastedHtml
