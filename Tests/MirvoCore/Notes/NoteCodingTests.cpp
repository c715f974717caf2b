/*
 * Fixes the form in which a note's blocks are stored: one line of JSON, where each block is an
 * object keyed by its kind and holding an id and its content under "_1". Note::encodedBlocks()
 * writes it and NoteCoding::read() reads it strictly, all or nothing; Note::decodeBlocks() gives
 * the same blocks but turns a refused column into a single raw text block. The tests take notes
 * out and back, then probe the parts alone: string escapes, tolerated variations, damaged columns
 * and base64.
 */
#include "MirvoCore/Notes/NoteCoding.h"

#include <gtest/gtest.h>

using Rows = std::vector<std::vector<std::string>>;
using Cells = std::vector<std::string>;

namespace {

// Dereferences the parse result unchecked, so it may be given only well-formed ids.
Uuid uuid(const char* text) {
    return *Uuid::parse(text);
}

// The example note: a plain text block, a styled one and a table.
std::vector<NoteBlock> exampleBlocks() {
    // Fixed ids let the stored text be compared character by character. Three 0xFF bytes are 24
    // one bits, which split into four groups of value 63; base64 writes each as a solidus, hence
    // the four escaped ones in the stored form.
    return {
        NoteBlock(uuid("6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8"), RichText("Shopping")),
        NoteBlock(uuid("0A1B2C3D-4E5F-4061-8273-849596A7B8C9"),
                  RichText("Milk", std::string("\xFF\xFF\xFF"))),
        NoteBlock(uuid("11223344-5566-4778-8899-AABBCCDDEEFF"), GridTable({"Item", "Qty"}, {{"Milk", "2"}})),
    };
}

// Asserts that the stored text fell back to one new text block holding it unchanged.
void expectRawText(std::string_view column) {
    EXPECT_FALSE(NoteCoding::read(column)) << column;
    const std::vector<NoteBlock> blocks = Note::decodeBlocks(column);
    // The lines that follow index the vector and dereference the pointer, so these two checks must
    // stop the helper. An ASSERT leaves only this function, and the caller goes on to its next
    // column.
    ASSERT_EQ(blocks.size(), 1u) << column;
    ASSERT_NE(blocks[0].richValue(), nullptr) << column;
    EXPECT_EQ(blocks[0].richValue()->plain, column);
    EXPECT_FALSE(blocks[0].richValue()->isStyled()) << column;
}

} // namespace

TEST(NoteCoding, ExampleNoteIsOneLineWithEscapedSolidus) {
    const Note note(0, exampleBlocks(), 0, 0, false, std::nullopt);
    EXPECT_EQ(
        note.encodedBlocks(),
        R"([{"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":"Shopping"}},)"
        R"({"text":{"id":"0A1B2C3D-4E5F-4061-8273-849596A7B8C9","_1":{"plain":"Milk","rtf":"\/\/\/\/"}}},)"
        R"({"table":{"id":"11223344-5566-4778-8899-AABBCCDDEEFF","_1":{"header":["Item","Qty"],)"
        R"("rows":[["Milk","2"]]}}}])");

    // The same note written with its members in another order reads back equal.
    const std::string_view reordered =
        R"([{"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":"Shopping"}},)"
        R"({"text":{"_1":{"plain":"Milk","rtf":"\/\/\/\/"},"id":"0A1B2C3D-4E5F-4061-8273-849596A7B8C9"}},)"
        R"({"table":{"id":"11223344-5566-4778-8899-AABBCCDDEEFF","_1":{"header":["Item","Qty"],)"
        R"("rows":[["Milk","2"]]}}}])";
    EXPECT_EQ(Note::decodeBlocks(reordered), exampleBlocks());
    EXPECT_EQ(Note::decodeBlocks(note.encodedBlocks()), exampleBlocks());
}

TEST(NoteCoding, WritingThenReadingKeepsEveryBlock) {
    GridTable ragged;
    ragged.header = {"a"};
    // Rows of three, zero and one cells under a single header cell.
    ragged.rows = {{"1", "2", "3"}, {}, {"x"}};
    GridTable headless;
    headless.rows = {{"only"}};
    // Later checks pick blocks by position: 0 and 1 are the unstyled and the styled empty text, 5
    // and 6 the ragged and the headless table. Inserting a block before them shifts those checks.
    const std::vector<NoteBlock> blocks = {
        NoteBlock::text(""),
        NoteBlock::text(RichText("", std::string())),
        NoteBlock::text(RichText("bytes", std::string("\0\x01\x02\xFE\xFF", 5))),
        NoteBlock::text("Quote \" back\\slash / solidus\nline\r\ttab\b\f\x01\x1F\x7F"),
        NoteBlock::text("\u0645\u0631\u062D\u0628\u0627 caf\u00E9 \U0001F600 \u2028 e\u0301"),
        NoteBlock::table(ragged),
        NoteBlock::table(headless),
        NoteBlock::table(GridTable()),
    };
    const Note note(0, blocks, 0, 0, false, std::nullopt);
    const std::string stored = note.encodedBlocks();
    EXPECT_EQ(stored.find('\n'), std::string::npos);
    // The first space anywhere must be the one after "Quote", five characters in. The three blocks
    // before it contain none, so a space written between their tokens would be found sooner and
    // fail the check.
    EXPECT_EQ(stored.find(' '), stored.find("Quote") + 5) << "no white space between tokens";

    const std::optional<std::vector<NoteBlock>> back = NoteCoding::read(stored);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ((*back)[i], blocks[i]) << i;
        // Equality of rich texts allows canonical equivalents; the stored text must be the very bytes.
        EXPECT_EQ((*back)[i].textValue(), blocks[i].textValue()) << i;
    }
    // Ragged rows are held as stored, not padded.
    EXPECT_EQ((*back)[5].tableValue()->rows, (Rows{{"1", "2", "3"}, {}, {"x"}}));
    EXPECT_EQ((*back)[6].tableValue()->header, Cells{});
    // An empty byte string is styled and takes the object form.
    EXPECT_NE(stored.find(R"("_1":{"plain":"","rtf":""})"), std::string::npos);
    // Having empty styling and having none stay distinct through storage.
    EXPECT_TRUE((*back)[1].richValue()->isStyled());
    EXPECT_FALSE((*back)[0].richValue()->isStyled());
}

TEST(NoteCoding, StringEscapes) {
    struct Case {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"a/b", R"("a\/b")"},
        {"\"\\", R"("\"\\")"},
        {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
        {std::string("\x00\x01\x1F", 3), R"("\u0000\u0001\u001f")"},
        {"\x7F", "\"\x7F\""},
        {"'<>&", R"("'<>&")"},
        {"\u00E9\u0645\U0001F600\u2028", "\"\u00E9\u0645\U0001F600\u2028\""},
        // A malformed sequence (only outside input holds one) is written as U+FFFD.
        {"a\xFF"
         "b\xE2\x82",
         "\"a\uFFFDb\uFFFD\""},
        {"\xEF\xBF\xBD", "\"\uFFFD\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteCoding::jsonString(c.text), c.json) << c.json;
    }
}

TEST(NoteCoding, ReaderAcceptsWhatAnyWriterMayProduce) {
    const char* id = "6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8";
    struct Case {
        const char* stored;
        std::string plain;
    };
    const Case cases[] = {
        // Lower-case digits, white space around and inside, an unescaped solidus, \u escapes.
        {R"( [ { "text" : { "id" : "6f1c2a3b-4d5e-4f60-8172-93a4b5c6d7e8", "_1" : "a/b" } } ] )", "a/b"},
        {R"([{"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":"\u0041\u00e9\ud83d\ude00"}}])",
         "A\u00E9\U0001F600"},
        // Members other than the block's own are ignored, at every level.
        {R"([{"note":1,"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":"x","more":[]}}])", "x"},
        {R"([{"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":{"plain":"x","other":true}}}])", "x"},
        // A null styled value means no styling.
        {R"([{"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":{"plain":"x","rtf":null}}}])", "x"},
    };
    for (const Case& c : cases) {
        const std::optional<std::vector<NoteBlock>> blocks = NoteCoding::read(c.stored);
        ASSERT_TRUE(blocks) << c.stored;
        ASSERT_EQ(blocks->size(), 1u);
        // The first case writes the id in lower case; comparing parsed ids makes the spelling
        // irrelevant.
        EXPECT_EQ((*blocks)[0].id, uuid(id));
        EXPECT_EQ((*blocks)[0].textValue(), c.plain);
        EXPECT_FALSE((*blocks)[0].richValue()->isStyled());
    }
}

TEST(NoteCoding, DamagedColumnsReadAsRawText) {
    // The cases run from text that is no JSON, through a wrong outer shape, to errors inside one
    // block: two kinds in one object, an unknown kind, members missing or of the wrong type, bad
    // base64. A null under "_1" is refused, although a null "rtf" beside a plain text is accepted.
    const char* const damaged[] = {
        "",
        "Buy milk / eggs",
        "  ",
        "[",
        "null",
        "\"Shopping\"",
        R"({"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":"x"}})",
        R"([{"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":"x"},)"
        R"("table":{"id":"11223344-5566-4778-8899-AABBCCDDEEFF","_1":{"header":[],"rows":[]}}}])",
        R"([{"note":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":"x"}}])",
        R"([{"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":"x"}}] trailing)",
        R"(["x"])",
        R"([{"text":"x"}])",
        R"([{"text":{"_1":"x"}}])",
        R"([{"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8"}}])",
        R"([{"text":{"id":"not a uuid","_1":"x"}}])",
        R"([{"text":{"id":42,"_1":"x"}}])",
        R"([{"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":null}}])",
        R"([{"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":{"rtf":"AA=="}}}])",
        R"([{"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":{"plain":"x","rtf":"A*=="}}}])",
        R"([{"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":{"plain":"x","rtf":7}}}])",
        R"([{"table":{"id":"11223344-5566-4778-8899-AABBCCDDEEFF","_1":{"header":["a"]}}}])",
        R"([{"table":{"id":"11223344-5566-4778-8899-AABBCCDDEEFF","_1":{"header":[1],"rows":[]}}}])",
        R"([{"table":{"id":"11223344-5566-4778-8899-AABBCCDDEEFF","_1":{"header":[],"rows":["a"]}}}])",
        R"([{"table":{"id":"11223344-5566-4778-8899-AABBCCDDEEFF","_1":"a\tb"}}])",
        // One good block does not save a bad one: there is no partial reading.
        R"([{"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":"good"}},{"text":{"id":"x","_1":"bad"}}])",
        // Not valid UTF-8, and a lone surrogate escape.
        "[{\"text\":{\"id\":\"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8\",\"_1\":\"\xFF\"}}]",
        R"([{"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":"\ud800"}}])",
    };
    for (const char* column : damaged) {
        // The view made from a plain pointer ends at the first zero byte, which is why the last
        // call, with a zero in the middle, passes its length of 3.
        expectRawText(column);
    }
    // Raw text keeps its bytes even when they are not text.
    expectRawText(std::string_view("\xFF\0\xFE", 3));
}

TEST(NoteCoding, EmptyArrayReadsAsOneEmptyTextBlock) {
    // For the reader an empty array is a success with no blocks, distinct from a refusal; only
    // decodeBlocks puts a text block in its place.
    EXPECT_EQ(NoteCoding::read(" [ ] "), std::vector<NoteBlock>{});
    const std::vector<NoteBlock> blocks = Note::decodeBlocks("[]");
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].textValue(), "");
    EXPECT_FALSE(blocks[0].richValue()->isStyled());
    // The added block gets a new id at each decoding, so two readings of the same column do not
    // compare equal by id.
    EXPECT_NE(Note::decodeBlocks("[]")[0].id, blocks[0].id);
}

TEST(NoteCoding, Base64) {
    // RFC 4648, section 10.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF\xBF", "+/+/"},
    };
    // Each pair is checked in both directions. One leftover byte is padded with two equals signs
    // and two bytes with one. The last row reaches the two final symbols: its 24 bits split into
    // 62, 63, 62, 63, written "+/+/".
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(NoteCoding::base64(bytes), text);
        EXPECT_EQ(NoteCoding::fromBase64(text), bytes) << text;
    }
    // Covers all 256 byte values, including the zero that the C strings above cannot hold. 256 is
    // 85 groups of three and one byte over, so the padded ending is exercised too.
    std::string every;
    for (int i = 0; i < 256; ++i) {
        every += static_cast<char>(i);
    }
    EXPECT_EQ(NoteCoding::fromBase64(NoteCoding::base64(every)), every);

    // Decoding is strict: padding may not be missing, short, misplaced or in excess, and white
    // space, "-" and "_" are refused. Nothing may follow the padding, so two encodings joined as
    // "Zg==Zg==" fail although each is valid alone.
    for (const char* bad : {"Zg", "Zg=", "Zg=a", "Z===", "====", "Zm9v\n", "Zm 9v", "Zm9v====", "Zm-_",
                            "=Zm9", "Zg==Zg==", "Zm\xC3\xA9"}) {
        EXPECT_FALSE(NoteCoding::fromBase64(bad)) << bad;
    }
}
