/*
 * Pins down how the values a note is made of compare, hash and report themselves: rich text, text
 * direction, blocks and whole notes. Rich text compares by canonical equivalence plus its styled
 * bytes, a block adds an identity to that, and a note adds its own fields and the order of its
 * blocks, so a change in a lower type's equality reaches the ones above. Hashes are checked beside
 * equality because notes are also put in an unordered set. The tests share no state and can run in
 * any order.
 */
#include "MirvoCore/Notes/Note.h"

#include <gtest/gtest.h>

#include <unordered_set>

using Rows = std::vector<std::vector<std::string>>;
using Cells = std::vector<std::string>;

namespace {

// Assigns the fields one by one, so a case can hold a header without rows or a row without cells,
// exactly as written.
GridTable stored(Cells header, Rows rows) {
    GridTable table;
    table.header = std::move(header);
    table.rows = std::move(rows);
    return table;
}

} // namespace

TEST(RichText, EqualityUnderCanonicalEquivalence) {
    const RichText composed("caf\u00E9");
    const RichText decomposed("cafe\u0301");
    EXPECT_EQ(composed, decomposed);
    // Equal values must hash alike, or an unordered container would look in the wrong bucket. The
    // two spellings differ in length, 5 bytes against 6, so hashing the raw text would break this.
    EXPECT_EQ(std::hash<RichText>()(composed), std::hash<RichText>()(decomposed));
    // The stored text itself stays as it was given.
    EXPECT_EQ(decomposed.plain, "cafe\u0301");

    // Styled bytes that are present but empty are not the same as none at all.
    EXPECT_NE(RichText("Milk"), RichText("Milk", std::string()));
    EXPECT_NE(RichText("Milk", std::string("\x01")), RichText("Milk", std::string("\x02")));
    EXPECT_EQ(RichText("Milk", std::string("\xFF")), RichText("Milk", std::string("\xFF")));
    EXPECT_NE(RichText("Milk"), RichText("milk"));
    EXPECT_NE(std::hash<RichText>()(RichText("Milk")),
              std::hash<RichText>()(RichText("Milk", std::string())));
}

TEST(RichText, StyledAndEmpty) {
    EXPECT_FALSE(RichText("x").isStyled());
    // Being styled depends on whether styled bytes exist, not on how many there are.
    EXPECT_TRUE(RichText("x", std::string()).isStyled());
    // Emptiness looks at the plain text only; styled bytes do not make a blank text count as
    // filled.
    EXPECT_TRUE(RichText("", std::string("bold")).isEmpty());
    EXPECT_TRUE(RichText(" \u00A0\u3000\n\r\u2028\u2029\u0085\t").isEmpty());
    EXPECT_FALSE(RichText(".").isEmpty());
    // Zero-width space is neither white space nor a line break.
    EXPECT_FALSE(RichText("\u200B").isEmpty());
}

TEST(TextDirection, CountsHebrewAndArabicAgainstLatinLetters) {
    struct Case {
        const char* text;
        TextDirection expected;
    };
    // Right to left needs a strict majority, so ties and texts without letters fall to left to
    // right. U+00E9 counts as Latin and ties one to one with an Arabic letter, while U+0250 counts
    // for nothing and the same Arabic letter wins one to nil.
    const Case cases[] = {
        {"", TextDirection::leftToRight},
        {"12, 3.4 - !?", TextDirection::leftToRight},
        {"\u05D0\u05D1ab", TextDirection::leftToRight},        // Hebrew tie
        {"\u0645\u0631ab", TextDirection::leftToRight},        // Arabic tie
        {"\u0645\u0631\u062D ab", TextDirection::rightToLeft}, // three against two
        {"\uFB50\uFDFF\uFE70\uFEFF", TextDirection::rightToLeft},
        {"\uFB1D", TextDirection::rightToLeft},
        {"\u08FF", TextDirection::rightToLeft},
        {"\u0900", TextDirection::leftToRight}, // Devanagari counts for neither
        {"\u00E9\u0645", TextDirection::leftToRight},
        {"\u03B1\u03B2\u0431\u0645", TextDirection::rightToLeft}, // Greek and Cyrillic count for neither
        {"\u0250\u0645", TextDirection::rightToLeft},             // beyond Latin Extended-B
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textDirectionOf(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(rawValue(TextDirection::rightToLeft), "rightToLeft");
    EXPECT_EQ(textDirectionFromRaw("leftToRight"), TextDirection::leftToRight);
    // An unknown name gives no value instead of falling back to a default direction.
    EXPECT_EQ(textDirectionFromRaw("rtl"), std::nullopt);
}

TEST(NoteBlock, FactoriesDrawFreshIdentities) {
    const NoteBlock a = NoteBlock::text("same");
    const NoteBlock b = NoteBlock::text("same");
    // The identity takes part in equality, so two blocks with the same words still differ.
    EXPECT_NE(a, b);
    EXPECT_EQ(a.textValue(), b.textValue());
    NoteBlock copy = a;
    EXPECT_EQ(copy, a);
    EXPECT_EQ(std::hash<NoteBlock>()(copy), std::hash<NoteBlock>()(a));
    // Editing keeps the identity.
    copy.content = RichText("edited");
    EXPECT_EQ(copy.id, a.id);
    EXPECT_NE(copy, a);

    // The length is passed because the first byte is zero; without it the string would end there
    // and come out empty.
    const RichText rich("styled", std::string("\x00\x01", 2));
    const NoteBlock styled = NoteBlock::text(rich);
    ASSERT_NE(styled.richValue(), nullptr);
    EXPECT_EQ(*styled.richValue(), rich);
    EXPECT_EQ(styled.tableValue(), nullptr);

    // A text block and a table block with one identity are still different blocks.
    const NoteBlock text(a.id, RichText(""));
    const NoteBlock table(a.id, GridTable());
    EXPECT_NE(text, table);
}

TEST(NoteBlock, TextAndTableValues) {
    const NoteBlock table = NoteBlock::table(GridTable({"A", "B"}, {{"1", "2"}}));
    EXPECT_TRUE(table.isTable());
    // The accessors of the wrong kind answer with an empty string or a null pointer, so callers
    // must check the pointer before using it.
    EXPECT_EQ(table.textValue(), "");
    EXPECT_EQ(table.richValue(), nullptr);
    // The header is the first line, cells are parted by tabs and rows by line feeds.
    EXPECT_EQ(table.plainText(), "A\tB\n1\t2");

    const NoteBlock text = NoteBlock::text("Shopping\nMilk");
    EXPECT_FALSE(text.isTable());
    EXPECT_EQ(text.plainText(), "Shopping\nMilk");
    EXPECT_FALSE(text.richValue()->isStyled());
}

TEST(NoteBlock, Emptiness) {
    struct Case {
        NoteBlock block;
        bool empty;
    };
    // A table is empty only when it has neither header cells nor rows. One blank header cell, or
    // one row with no cells in it, already makes it count as filled.
    const Case cases[] = {
        {NoteBlock::text("  \n\t "), true},
        {NoteBlock::text("."), false},
        {NoteBlock::text(RichText(" ", std::string("styled"))), true},
        {NoteBlock::table(stored({""}, {})), false},
        {NoteBlock::table(stored({}, {{}})), false},
        {NoteBlock::table(GridTable()), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.block.isEmpty(), c.empty) << c.block.plainText();
    }
}

TEST(Note, EmptyBlockListGetsOneEmptyTextBlock) {
    // The constructor fills in the missing block, so readers can rely on there being a first one.
    const Note note(7, {}, 1.5, 2.5, true, 3.5);
    ASSERT_EQ(note.blocks.size(), 1u);
    const RichText* rich = note.blocks[0].richValue();
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->plain, "");
    EXPECT_FALSE(rich->isStyled());
    EXPECT_EQ(note.id, 7);
    EXPECT_EQ(note.createdAt, 1.5);
    EXPECT_EQ(note.updatedAt, 2.5);
    EXPECT_TRUE(note.pinned);
    EXPECT_EQ(note.deletedAt, 3.5);
    // Each such note gets a new block.
    EXPECT_NE(Note(7, {}, 1.5, 2.5, true, 3.5).blocks[0].id, note.blocks[0].id);
}

TEST(Note, EqualityCoversEveryField) {
    const Note base(1, {NoteBlock::text("a"), NoteBlock::table(GridTable({"x"}, {}))}, 100.25, 200.5, false,
                    std::nullopt);
    EXPECT_EQ(base, base);
    EXPECT_EQ(std::hash<Note>()(base), std::hash<Note>()(Note(base)));

    // Each of the seven copies is changed in one place, so a field left out of the comparison
    // shows up by its index.
    std::vector<Note> changed(7, base);
    changed[0].id = 2;
    changed[1].blocks[0].content = RichText("b");
    std::swap(changed[2].blocks[0], changed[2].blocks[1]);
    // Times are compared exactly; a difference of a millionth is enough.
    changed[3].createdAt = 100.250001;
    changed[4].updatedAt = 0;
    changed[5].pinned = true;
    // A deletion time of zero is still a deletion time, unlike none.
    changed[6].deletedAt = 0.0;
    for (std::size_t i = 0; i < changed.size(); ++i) {
        EXPECT_NE(changed[i], base) << i;
    }
    std::unordered_set<Note> set(changed.begin(), changed.end());
    set.insert(base);
    // Seven changed notes and the base make eight, which also shows that the changed notes differ
    // from one another.
    EXPECT_EQ(set.size(), 8u);
    EXPECT_EQ(set.count(base), 1u);
}
