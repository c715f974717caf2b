/*
 * Follows pasted text through its conversions: unified line endings, clean-up, splitting into
 * items, rebuilding as a list, and turning into note blocks. Lists and single-column tables show
 * the same item rules: a line is trimmed, loses at most one checkbox and then at most one marker,
 * and is dropped if nothing remains. A change to how markers are recognised therefore shows in the
 * list and table expectations as well as in the item cases.
 */
#include "MirvoCore/Notes/NotePaste.h"

#include <gtest/gtest.h>

using ListMarker::Digits;
using NotePaste::ListShape;
using Strings = std::vector<std::string>;

TEST(NotePaste, PlainUnifiesLineEndingsOnly) {
    EXPECT_EQ(NotePaste::plain("a\r\nb\rc\n\r\nd\u00A0\u200B\t "), "a\nb\nc\n\nd\u00A0\u200B\t ");
    // A lone carriage return followed by a CR LF pair is two line breaks, not three.
    EXPECT_EQ(NotePaste::plain("\r\r\n"), "\n\n");
}

TEST(NotePaste, CleanUp) {
    struct Case {
        std::string text;
        std::string cleaned;
    };
    // No-break spaces become ordinary ones, and zero-width characters and embedding or isolate
    // controls vanish, but the marks U+200E and U+200F stay. A run of blank lines shrinks to one:
    // "a\n\n\n" is "a" and three empty lines, which leaves "a" and one, hence "a\n". Lines holding
    // only no-break spaces count as blank too. Trailing spaces go, while a trailing tab or U+3000
    // stays.
    const Case cases[] = {
        {"two\u00A0words\u202Fhere", "two words here"},
        {"\uFEFFzero\u200Bwidth\u200C\u200Djoin", "zerowidthjoin"},
        {"\u202Aembedded\u202C \u202E\u2066isolated\u2069 \u202B\u202D\u2067\u2068x", "embedded isolated x"},
        {"marks \u200E\u200F stay", "marks \u200E\u200F stay"},
        {"  \n\t\n \n z", "\n z"},
        {"a\n  \n\nb", "a\n\nb"},
        {"a   \nb\t\n\tc", "a\nb\t\n\tc"},
        {"a\n\n\n", "a\n"},
        {"a\r\n\r\n\r\nb\r", "a\n\nb\n"},
        {"", ""},
        {"\u00A0\n\u202F\nx", "\nx"},
        {"keep \u3000", "keep \u3000"},
        // Malformed bytes pass unchanged.
        {"a\xFF\xE2\x80\n", "a\xFF\xE2\x80\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NotePaste::cleanedUp(c.text), c.cleaned) << c.text;
    }
}

TEST(NotePaste, ItemsLoseCheckboxAndMarker) {
    // The last line loses both its checkbox and the dash behind it, and the blank line gives no
    // item.
    EXPECT_EQ(NotePaste::items("• one\n \n2) two\r\n☐ three\r☑ - four"),
              (Strings{"one", "two", "three", "four"}));
    struct Case {
        const char* line;
        const char* item;
    };
    // A marker counts only with white space after it, which keeps "1.5 kg", "•milk" and the date
    // whole. A checkbox needs none, so "☑milk" loses it. Arabic-Indic digits number a line as well
    // as ASCII ones do.
    const Case cases[] = {
        {"1.5 kg", "1.5 kg"},
        {"12. Eggs", "Eggs"},
        {"3 apples", "3 apples"},
        {"  \t- milk  ", "milk"},
        {"☑milk", "milk"},
        {"☐  \u2003 3) milk", "milk"},
        {"٣. حليب", "حليب"},
        {"- - twice", "- twice"},
        {"☐ ☑ x", "☑ x"},
        {"•milk", "•milk"},
        {"2024-01-05 due", "2024-01-05 due"},
        {"- ", "-"},
        {"☐", ""},
        // The line is trimmed first, so a marker with nothing after it has lost its space.
        {"1. ", "1."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NotePaste::detail::strippingMarker(c.line), c.item) << c.line;
    }
    // Stripping a bare checkbox gives an empty string, and here such lines are left out of the
    // items.
    EXPECT_EQ(NotePaste::items(" \n☐\n☑ \n"), Strings{});
}

TEST(NotePaste, Lists) {
    EXPECT_EQ(NotePaste::list("a\nb", ListShape::numbered, Digits::hindi), "١. a\n٢. b");
    // The old dash is removed before the bullet is added; otherwise the line would read "• - b".
    EXPECT_EQ(NotePaste::list("a\n\n- b", ListShape::bulleted, Digits::hindi), "• a\n• b");
    // A ticked box comes back unticked, since the old checkbox is stripped before the new one is
    // written.
    EXPECT_EQ(NotePaste::list("☑ a\n3) b", ListShape::checklist, Digits::arabic), "☐ a\n☐ b");
    // Without items there is no list, not even a lone "1.".
    EXPECT_EQ(NotePaste::list(" \n\t\n", ListShape::numbered, Digits::arabic), "");

    // The bare numbers survive as items because no dot or bracket follows them. Ten lines are
    // needed to reach a number of two digits.
    const std::string ten =
        NotePaste::list("1\n2\n3\n4\n5\n6\n7\n8\n9\nten", ListShape::numbered, Digits::arabic);
    EXPECT_EQ(ten.substr(ten.rfind('\n') + 1), "10. ten");
    const std::string hindiTen =
        NotePaste::list("1\n2\n3\n4\n5\n6\n7\n8\n9\nten", ListShape::numbered, Digits::hindi);
    EXPECT_EQ(hindiTen.substr(hindiTen.rfind('\n') + 1), "١٠. ten");

    // Each shape in the list must have a name that reads back to the same shape.
    for (ListShape shape : NotePaste::allShapes) {
        EXPECT_EQ(NotePaste::listShapeFromRaw(NotePaste::rawValue(shape)), shape);
    }
    EXPECT_EQ(NotePaste::rawValue(ListShape::checklist), "checklist");
    EXPECT_EQ(NotePaste::listShapeFromRaw("todo"), std::nullopt);
}

TEST(NotePaste, TableBlocks) {
    // When the whole text is a tab-separated grid, its first line becomes the header.
    const std::vector<NoteBlock> whole = NotePaste::tableBlocks("Item\tQty\nMilk\t2\nBread\t1");
    ASSERT_EQ(whole.size(), 1u);
    ASSERT_TRUE(whole[0].isTable());
    EXPECT_EQ(whole[0].tableValue()->header, (Strings{"Item", "Qty"}));
    EXPECT_EQ(whole[0].tableValue()->rows, (std::vector<Strings>{{"Milk", "2"}, {"Bread", "1"}}));

    // Prose around a grid is split off into unstyled text blocks, and the blank lines next to the
    // grid are not kept in them.
    const std::vector<NoteBlock> mixed =
        NotePaste::tableBlocks("Shopping for the week.\n\nItem\tQty\nMilk\t2\nBread\t1\n\nThat is all.");
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(mixed[0].textValue(), "Shopping for the week.");
    EXPECT_FALSE(mixed[0].richValue()->isStyled());
    ASSERT_TRUE(mixed[1].isTable());
    EXPECT_EQ(mixed[1].tableValue()->header, (Strings{"Item", "Qty"}));
    EXPECT_EQ(mixed[2].textValue(), "That is all.");

    // Text without columns becomes a table with no header and one cell per item.
    const std::vector<NoteBlock> single = NotePaste::tableBlocks("  - buy milk today  ");
    ASSERT_EQ(single.size(), 1u);
    ASSERT_TRUE(single[0].isTable());
    EXPECT_EQ(single[0].tableValue()->header, Strings{});
    EXPECT_EQ(single[0].tableValue()->rows, (std::vector<Strings>{{"buy milk today"}}));

    // A blank line between items does not start a second table.
    const std::vector<NoteBlock> lines = NotePaste::tableBlocks("☐ eggs\n\n2. flour");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].tableValue()->rows, (std::vector<Strings>{{"eggs"}, {"flour"}}));

    // With no items left the result has no blocks at all, so callers must not assume a first one.
    EXPECT_TRUE(NotePaste::tableBlocks("").empty());
    EXPECT_TRUE(NotePaste::tableBlocks(" \n\t\n☐").empty());

    // Every block is new.
    EXPECT_NE(NotePaste::tableBlocks("x")[0].id, NotePaste::tableBlocks("x")[0].id);
}
