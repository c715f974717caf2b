/*
 * Checks the texts a note derives from its blocks: title, preview, counts, search text, plain
 * text, Markdown and HTML. Small helpers wrap the blocks of a case in a note whose other fields
 * are fixed, and results are compared as exact strings, so separators and white space are part of
 * what is promised. The exports can also take a lookup that supplies attachments; they then
 * replace the U+FFFC characters of text blocks in order, while calls without it leave those
 * characters alone.
 */
#include "MirvoCore/Notes/Note.h"

#include <gtest/gtest.h>

using Rows = std::vector<std::vector<std::string>>;
using Cells = std::vector<std::string>;

namespace {

// Must match the start of the exported HTML byte for byte, so a change to the exported style has
// to be made here too.
constexpr const char* kStart =
    "<meta charset=\"utf-8\"><div style=\"font-family:-apple-system,'Helvetica Neue',Arial,sans-serif;"
    "font-size:12pt;color:#1a1a1a;\">";
// Opens every paragraph made from text; a table's HTML is placed between paragraphs without it.
constexpr const char* kOpen = "<p style=\"margin:0 0 8px 0;\">";

Note noteOf(std::vector<NoteBlock> blocks) {
    return Note(0, std::move(blocks), 0, 0, false, std::nullopt);
}

NoteBlock text(std::string plain) {
    return NoteBlock::text(std::move(plain));
}

// Rows may be longer or shorter than the header, which the cases on width and on the first filled
// cell depend on.
NoteBlock table(Cells header, Rows rows) {
    GridTable grid;
    grid.header = std::move(header);
    grid.rows = std::move(rows);
    return NoteBlock::table(std::move(grid));
}

} // namespace

TEST(NoteTexts, EmptyNote) {
    const Note note = noteOf({});
    EXPECT_EQ(note.title(), "New Note");
    EXPECT_EQ(note.preview(), "No additional text");
    EXPECT_EQ(note.wordCount(), 0u);
    EXPECT_EQ(note.tableCount(), 0u);
    // Search text is the title, a line feed, then the text of the blocks. The placeholder title is
    // part of it even though the note has no words.
    EXPECT_EQ(note.searchText(), "new note\n");
    EXPECT_EQ(note.plainText(), "");
    EXPECT_EQ(note.markdown(), "");
    // An empty text still gives one paragraph, held open by a line break.
    EXPECT_EQ(note.html(), std::string(kStart) + kOpen + "<br></p></div>");
    EXPECT_EQ(std::string(kStart).size(), 125u);
    EXPECT_EQ(std::string(kOpen).size(), 29u);
}

TEST(NoteTexts, TitleAndPreview) {
    struct Case {
        const char* name;
        std::vector<NoteBlock> blocks;
        const char* title;
        const char* preview;
    };
    // The title is the first text line that is not blank, trimmed, or the first non-empty cell of
    // a table's header or first row. Cells are not trimmed, so a single space can be a title. The
    // column count is that of the widest row, header included: one header cell over a row of three
    // gives 3. A table that yields no title is passed over for it but still supplies the preview,
    // as where "Next" is the title and the preview gives the size of the table before it.
    const Case cases[] = {
        {"trimmed", {text("     \n  Groceries \t")}, "Groceries", "No additional text"},
        {"blank line skipped", {text("A\n\nB")}, "A", "B"},
        {"next block", {text("A"), text("C\nD")}, "A", "C"},
        {"empty blocks passed", {text(" \n "), text("A"), text(""), text("\tB")}, "A", "B"},
        {"every line break cuts", {text("\r\n  One\r\nTwo\rThree")}, "One", "Two"},
        {"unicode breaks", {text("One\u2028Two\u0085Three\u2029Four")}, "One", "Two"},
        {"vertical tab and form feed", {text("\x0B\x0COne\x0CTwo")}, "One", "Two"},
        {"no-break spaces are white space", {text("\u00A0\u3000Title\u2003\nRest")}, "Title", "Rest"},
        {"table first",
         {table({"Item", "Qty"}, {{"a", "1"}, {"b", "2"}, {"c", "3"}}), text("x\ny")},
         "Item",
         "Table · 3 rows × 2 columns"},
        {"one by one", {table({}, {{"x"}})}, "x", "Table · 1 row × 1 column"},
        {"no rows", {table({"A", "B"}, {})}, "A", "Table · 0 rows × 2 columns"},
        {"ragged width", {table({"A"}, {{"1", "2", "3"}})}, "A", "Table · 1 row × 3 columns"},
        {"table after title",
         {text("Title"), table({"A"}, {{"1"}, {"2"}})},
         "Title",
         "Table · 2 rows × 1 column"},
        {"preview line before a table", {text("Title\nLine"), table({"A"}, {})}, "Title", "Line"},
        {"second header cell", {table({"", "Price"}, {{"a", "1"}})}, "Price", "Table · 1 row × 2 columns"},
        {"space cell untrimmed", {table({"", " "}, {})}, " ", "Table · 0 rows × 2 columns"},
        {"first row when header empty",
         {table({"", ""}, {{"", "cell"}, {"later"}})},
         "cell",
         "Table · 2 rows × 2 columns"},
        {"later rows not looked at",
         {table({"", ""}, {{"", ""}, {"later", ""}}), text("Next")},
         "Next",
         "Table · 2 rows × 2 columns"},
        {"nothing anywhere", {table({""}, {{""}, {"later"}})}, "New Note", "Table · 2 rows × 1 column"},
    };
    for (const Case& c : cases) {
        const Note note = noteOf(c.blocks);
        EXPECT_EQ(note.title(), c.title) << c.name;
        EXPECT_EQ(note.preview(), c.preview) << c.name;
    }
}

// A stored note may be one line of megabytes; the list shows a few words of it, and the preview holds no
// more than a row can show, found without going through the rest.
TEST(NoteTexts, APreviewOfALongLineIsItsStartOnly) {
    std::string words;
    while (words.size() < 10'000'000) {
        words += "word ";
    }
    // Each "word " takes 5 characters, so 400 characters are 80 words and the cut falls right
    // after the last one's blank.
    const std::string shown = words.substr(0, 400 - 1); // 400 characters, the last a blank, trimmed
    struct Case {
        const char* name;
        std::vector<NoteBlock> blocks;
        std::string preview;
    };
    // The 5,000 blanks are more than the 400 characters kept, so leading blanks must be skipped
    // before counting starts, or the preview would be empty. A very long first line must likewise
    // not hide the second.
    const Case cases[] = {
        {"the line under a title", {text("Title\n" + words)}, shown},
        {"after blanks", {text("Title\n" + std::string(5000, ' ') + words)}, shown},
        {"in the next block", {text("Title"), text(words)}, shown},
        {"a title of megabytes", {text(words + "\nSecond")}, "Second"},
        {"only blanks after the title",
         {text("Title\n" + std::string(1'000'000, ' '))},
         "No additional text"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(noteOf(c.blocks).preview(), c.preview) << c.name;
    }
}

TEST(NoteTexts, Counts) {
    // Header cells count as words: two from the text and two from the table.
    EXPECT_EQ(noteOf({text("two words"), table({"one", "word"}, {})}).wordCount(), 4u);
    // Only white space parts words. The hyphen keeps "well-known" as one and the dash standing
    // alone counts as one, giving seven with fact, here, x, y and z.
    EXPECT_EQ(noteOf({text("well-known  —  fact\u00A0here\u2003x\ny\r\nz")}).wordCount(), 7u);
    // Neighbouring blocks never run together.
    EXPECT_EQ(noteOf({text("a"), text("b"), table({}, {{"c", "d"}, {"e"}})}).wordCount(), 5u);
    // A space carrying a combining mark is still white space.
    EXPECT_EQ(noteOf({text("a \u0301b")}).wordCount(), 2u);
    // A zero-width space is not white space, so it neither splits a word nor forms one of its own
    // here.
    EXPECT_EQ(noteOf({text("\u200Bword")}).wordCount(), 1u);
    EXPECT_EQ(noteOf({text(" \n\t ")}).wordCount(), 0u);
    // Megabytes count as their pieces do: plain ASCII, text of one character per code point, and text
    // whose characters join code points (combining marks, a space carrying one), each in every line.
    for (const std::string& line : {std::string("the weekly figures\n"),
                                    std::string("\u0627\u0644\u0631\u0628\u0639 \u0661\u0662\u0663\n"),
                                    std::string("cafe\u0301 a \u0301b \U0001F44D\U0001F3FD\r\n")}) {
        // Every sample ends in a line break, so repeated copies cannot join words at the seams and
        // the total must be an exact multiple.
        const std::size_t once = noteOf({text(line)}).wordCount();
        std::string many;
        for (int i = 0; i < 100'000; ++i) {
            many += line;
        }
        EXPECT_EQ(noteOf({text(many)}).wordCount(), once * 100'000) << line;
    }

    // A table without any cells is still counted.
    EXPECT_EQ(noteOf({table({}, {}), text("x"), table({"a"}, {})}).tableCount(), 2u);
}

TEST(NoteTexts, SearchTextIsLowerCasedWithoutLocale) {
    // "hello" appears twice, once as the title and once as the first line of its block. Blocks are
    // joined by a single line feed here, not by the blank line used in the exports.
    EXPECT_EQ(noteOf({text("Hello\nWORLD"), table({"Item", "Qty"}, {{"MILK", "2"}})}).searchText(),
              "hello\nhello\nworld\nitem\tqty\nmilk\t2");
    // Default full mapping: dotted capital I keeps its dot as a combining mark, final sigma, no Turkish
    // dotless i whatever the process locale.
    EXPECT_EQ(noteOf({text("\u0130STANBUL \u039F\u0394\u039F\u03A3 I")}).searchText(),
              "i\u0307stanbul \u03BF\u03B4\u03BF\u03C2 i\ni\u0307stanbul \u03BF\u03B4\u03BF\u03C2 i");
    EXPECT_EQ(noteOf({table({}, {})}).searchText(), "new note\n");
}

TEST(NoteTexts, PlainTextAndMarkdown) {
    const GridTable grid({"Item", "Qty"}, {{"Milk", "2"}, {"Bread", "10"}});
    const Note note = noteOf({text("*Shopping*\r\n"), NoteBlock::table(grid), text("")});
    // Blocks are joined by an empty line, and the empty last block still adds its separator.
    // Columns are padded to their widest cell, 5 for "Bread" and 3 for "Qty", with two spaces
    // between them; the last cell of a row gets no padding.
    EXPECT_EQ(note.plainText(), "*Shopping*\r\n\n\nItem   Qty\n─────  ───\nMilk   2\nBread  10\n\n");
    // The asterisks typed by the user go out unescaped, so they act as Markdown.
    EXPECT_EQ(note.markdown(),
              "*Shopping*\r\n\n\n| Item | Qty |\n| --- | --- |\n| Milk | 2 |\n| Bread | 10 |\n\n");
    // Styled bytes play no part.
    EXPECT_EQ(noteOf({NoteBlock::text(RichText("x", std::string("bold")))}).plainText(), "x");
}

TEST(NoteTexts, Html) {
    auto body = [](std::vector<NoteBlock> blocks) {
        const std::string html = noteOf(std::move(blocks)).html();
        // A backward search limited to position 0 can only match at the very start, so this tests
        // for a prefix.
        EXPECT_EQ(html.rfind(kStart, 0), 0u);
        // Six is the length of the closing div, which is cut off together with the opening so that
        // cases compare paragraphs only.
        EXPECT_EQ(html.substr(html.size() - 6), "</div>");
        return html.substr(std::string(kStart).size(), html.size() - std::string(kStart).size() - 6);
    };
    const std::string p = kOpen;
    // Apostrophes stay as they are; the other four special characters are escaped.
    EXPECT_EQ(body({text("a < b & c > \"d\" 'e'")}), p + "a &lt; b &amp; c &gt; &quot;d&quot; 'e'</p>");
    // Text that already looks like an entity is escaped again, so the reader sees the characters
    // that were typed.
    EXPECT_EQ(body({text("&lt;")}), p + "&amp;lt;</p>");
    EXPECT_EQ(body({text("One\n\nTwo")}), p + "One</p>" + p + "<br></p>" + p + "Two</p>");
    // Only line feeds make paragraphs: the carriage return stays in its piece.
    EXPECT_EQ(body({text("A\r\nB\rC\n")}), p + "A\r</p>" + p + "B\rC</p>" + p + "<br></p>");
    EXPECT_EQ(body({text("\u0645\u0631\u062D\u0628\u0627 \U0001F600")}),
              p + "\u0645\u0631\u062D\u0628\u0627 \U0001F600</p>");

    const GridTable grid({"A&B"}, {{"<1>"}});
    // An empty paragraph parts the table from the text after it, but nothing is put between the
    // table and the text before it. The expected table comes from the grid's own HTML, so only its
    // placement is tested here.
    EXPECT_EQ(body({text("x"), NoteBlock::table(grid), text("y")}),
              p + "x</p>" + grid.dataTable("").html() + p + "<br></p>" + p + "y</p>");
}

TEST(NoteTexts, AttachmentsBecomeWhatTheEditorNamesThemOrNothing) {
    // The editor's lookup stands in here: each block's attachments in order, keyed by its styled bytes.
    const Note::AttachmentsOf attachments = [](const RichText& rich) -> std::vector<Note::Attached> {
        if (rich.rtf == "two") {
            // The first string of each pair goes into plain text and Markdown, the second into
            // HTML. The second is inserted as it stands, so it must already be valid markup.
            return {{"[doc.pdf]", "[doc.pdf]"}, {"[a<b>.png]", "<img src=\"data:image/png;base64,AA==\">"}};
        }
        if (rich.rtf == "one") {
            return {{"[memo.m4a]", "[memo.m4a]"}};
        }
        // A block with no attachments loses its U+FFFC characters, as the last case shows with
        // "plain".
        return {};
    };
    const std::string p = kOpen;
    struct Case {
        const char* name;
        std::vector<NoteBlock> blocks;
        const char* plain;
        std::string html;
    };
    // Counting runs on across the lines of a block and starts again with the next block. With one
    // attachment and three characters, the first is replaced and the others vanish; the second
    // line is then empty and becomes a line-break paragraph in HTML.
    const Case cases[] = {
        {"two in one block, across its lines",
         {NoteBlock::text(RichText("See \uFFFC\n\uFFFC\nend", std::string("two")))},
         "See [doc.pdf]\n[a<b>.png]\nend",
         p + "See [doc.pdf]</p>" + p + "<img src=\"data:image/png;base64,AA==\"></p>" + p + "end</p>"},
        {"counted per block",
         {NoteBlock::text(RichText("\uFFFC", std::string("one"))),
          NoteBlock::text(RichText("\uFFFC & \uFFFC", std::string("two")))},
         "[memo.m4a]\n\n[doc.pdf] & [a<b>.png]",
         p + "[memo.m4a]</p>" + p + "[doc.pdf] &amp; <img src=\"data:image/png;base64,AA==\"></p>"},
        {"a character without an attachment is left out",
         {NoteBlock::text(RichText("a\uFFFCb\uFFFC\n\uFFFC", std::string("one"))), text("\uFFFCplain\uFFFC")},
         "a[memo.m4a]b\n\n\nplain",
         p + "a[memo.m4a]b</p>" + p + "<br></p>" + p + "plain</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Note note = noteOf(c.blocks);
        EXPECT_EQ(note.plainText(attachments), c.plain);
        // Plain text and Markdown agree here because none of these cases holds a table.
        EXPECT_EQ(note.markdown(attachments), c.plain);
        EXPECT_EQ(note.html(attachments), kStart + c.html + "</div>");
    }
    // Asked for nothing, the texts are the blocks' own; a table's cells are never attachments.
    const Note note = noteOf({NoteBlock::text(RichText("x\uFFFC", std::string("one")))});
    // Without a lookup the character is kept, not dropped, so leaving out the argument differs
    // from passing a lookup that finds nothing.
    EXPECT_EQ(note.plainText(), "x\uFFFC");
    EXPECT_EQ(note.html(), kStart + p + "x\uFFFC</p></div>");
    const Note table = noteOf({NoteBlock::table(GridTable({"\uFFFC"}, {{"a\uFFFC"}}))});
    EXPECT_EQ(table.plainText(attachments), table.plainText());
    EXPECT_EQ(table.markdown(attachments), table.markdown());
    EXPECT_EQ(table.html(attachments), table.html());
}
