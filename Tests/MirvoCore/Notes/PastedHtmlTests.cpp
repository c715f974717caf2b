#include "MirvoCore/Notes/PastedHtml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string repeated(std::u16string_view piece, int count) {
    std::u16string out;
    for (int n = 0; n < count; ++n) {
        out += piece;
    }
    return out;
}

TEST(PastedHtml, NestingIsCountedAsABrowserClosesElements) {
    struct Case {
        std::u16string html;
        int nesting;
    };
    const Case cases[] = {
        {u"plain text", 0},
        {u"<b>bold</b> and <i>italic</i>", 1},
        {u"<div><p><b><i>x</i></b></p></div>", 4},
        // Void and self-closed elements hold nothing.
        {u"<p>a<br>b<br/>c<img src=\"x.png\"><hr><wbr></p>", 1},
        {u"<div/><span/>", 0},
        // A new paragraph, item, row or cell closes the one still open beside it.
        {u"<p>one<p>two<p>three<p>four", 1},
        {u"<ul><li>a<li>b<li><b>c</b></ul>", 3},
        {u"<table><tr><td>1<td>2<tr><th>3<td>4</table>", 3},
        {u"<dl><dt>t<dd>d<dt>t<dd>d</dl>", 2},
        // An end tag closes what was opened after its own element; one without an element is ignored.
        {u"<div><b><i>x</div><div>y</div>", 3},
        {u"</b></i><b>x</b>", 1},
        // Comments, declarations and the content of scripts and styles hold no elements.
        {u"<!DOCTYPE html><!-- <b><b><b> --><?xml version=\"1.0\"?>x", 0},
        {u"<script>if (a<b) {'<b><b><b>'}</script><style>p>b{}</style>", 1},
        {u"<SCRIPT>'<b><b>'</ScRiPt><b>x</b>", 1},
        // A ">" inside a quoted attribute value does not end the tag.
        {u"<a title=\"a > b\" href='c>d'><b>x</b></a>", 2},
        {u"a < b and c<3", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PastedHtml::nesting(c.html), c.nesting) << std::string(c.html.begin(), c.html.end());
    }
}

TEST(PastedHtml, DeepNestingStopsTheCountOncePastTheBound) {
    const std::u16string deep = repeated(u"<span>", 100'000) + u"deep" + repeated(u"</span>", 100'000);
    EXPECT_EQ(PastedHtml::nesting(deep), PastedHtml::deepestNesting + 1);
    EXPECT_EQ(PastedHtml::nesting(deep, 10), 11);
    const std::u16string atTheBound = repeated(u"<b>", PastedHtml::deepestNesting) + u"x";
    EXPECT_EQ(PastedHtml::nesting(atTheBound), PastedHtml::deepestNesting);
    // Siblings never add up: 100,000 paragraphs one after the other nest one deep.
    EXPECT_EQ(PastedHtml::nesting(repeated(u"<p>line", 100'000)), 1);
}

TEST(PastedHtml, TextIsWhatTheHtmlShows) {
    struct Case {
        std::u16string html;
        std::string text;
    };
    const Case cases[] = {
        {u"<b>Bold</b> and   <i>italic</i>\n text", "Bold and italic text"},
        {u"<p>First</p><p>Second</p>", "First\nSecond"},
        {u"one<br>two<br/>three", "one\ntwo\nthree"},
        {u"<ul><li>tea</li><li>milk</li></ul>", "tea\nmilk"},
        {u"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>", "a\tb\nc\td"},
        {u"<style>p { color: red }</style><script>alert(1)</script><!-- note -->shown", "shown"},
        {u"5 &lt; 6 &amp;&amp; 7 &gt; 3 &quot;q&quot; &apos;a&apos;&nbsp;x",
         "5 < 6 && 7 > 3 \"q\" 'a'\u00A0x"},
        {u"&#x645;&#1585;&#x1F600; &unknown; & alone &#xD800;",
         "\u0645\u0631\U0001F600 &unknown; & alone &#xD800;"},
        {u"\u0645\u0631\u062D\u0628\u0627 <b>\u0628\u0643</b>",
         "\u0645\u0631\u062D\u0628\u0627 \u0628\u0643"},
        {u"<span><span><span>deep</span></span></span>", "deep"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PastedHtml::text(c.html), c.text) << std::string(c.html.begin(), c.html.end());
    }
}

} // namespace
