#include "MirvoCore/Notes/NoteSummary.h"

#include "MirvoCore/Notes/Note.h"
#include "MirvoCore/Notes/NoteCoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Note noteOf(std::vector<NoteBlock> blocks) {
    return Note(0, std::move(blocks), 0, 0, false, std::nullopt);
}

NoteBlock text(std::string plain) {
    return NoteBlock::text(std::move(plain));
}

NoteBlock styled(std::string plain) {
    return NoteBlock::text(RichText(std::move(plain), std::string("{\\rtf1 \x01\xff}")));
}

NoteBlock table(std::vector<std::string> header, std::vector<std::vector<std::string>> rows) {
    GridTable grid;
    grid.header = std::move(header);
    grid.rows = std::move(rows);
    return NoteBlock::table(std::move(grid));
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

/// Where each character of a UTF-8 text starts, and its end: the places SQL's substr cuts a text.
std::vector<std::size_t> characterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            starts.push_back(i);
        }
    }
    starts.push_back(text.size());
    return starts;
}

struct Case {
    const char* name;
    std::vector<NoteBlock> blocks;
};

std::vector<Case> notes() {
    return {
        {"empty", {text("")}},
        {"blank lines", {text(" \n\t\n ")}},
        {"title and line", {text("Groceries\nMilk, eggs")}},
        {"title alone", {text("  Groceries \t")}},
        {"lines over blocks", {text(" \n "), text("A"), text(""), text("\tB\nC")}},
        {"every line break", {text("\r\n  One\r\nTwo\u2028Three")}},
        {"escaped characters", {text("\"Quoted\" \\ back/slash\n\ttab \x01 control \x1f")}},
        {"Arabic", {text("قائمة التسوق\nحليب وبيض")}},
        {"combining marks and emoji",
         {text("Cafe\u0301 \U0001F468\u200D\U0001F469\u200D\U0001F467\ne\u0301\u0301")}},
        {"styled text", {styled("Styled title\nstyled line")}},
        {"table first", {table({"Item", "Qty"}, {{"Milk", "2"}, {"Eggs", "12"}})}},
        {"text then table", {text("Shopping"), table({"A"}, {{"1"}})}},
        {"two lines then table", {text("One\nTwo"), table({"A"}, {{"1"}})}},
        {"table without cells then text", {table({}, {}), text("After\nthe table")}},
        {"table title from its first row", {table({"", ""}, {{"", "x"}, {"y"}}), text("z")}},
        {"long title line", {text(repeated("é", 450) + "\nsecond")}},
        {"long second line", {text("Title\n" + repeated("ab ", 300))}},
    };
}

} // namespace

// A summary read from the whole stored form is the whole note's, and its texts are the note's own
// (lines of the lengths a window shows).
TEST(NoteSummary, TheStoredFormGivesTheNotesTexts) {
    for (const Case& c : notes()) {
        SCOPED_TRACE(c.name);
        const Note note = noteOf(c.blocks);
        const NoteSummary whole = NoteSummary::of(note);
        const std::optional<NoteSummary> read = NoteSummary::ofStoredStart(note.encodedBlocks(), true);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, whole);
        EXPECT_EQ(whole.preview, note.preview());
        if (note.title().size() < NoteSummary::lineLength) {
            EXPECT_EQ(whole.title, note.title());
        } else {
            EXPECT_TRUE(note.title().starts_with(whole.title));
        }
        EXPECT_EQ(whole.placeholderTitle, whole.title == "New Note");
    }
}

// Cut anywhere (after any character, as the list's query cuts, or after any byte), the start gives the
// note's own texts or nothing: never a title or preview cut inside a character, an escape or a line it
// has not seen the end of.
TEST(NoteSummary, AStartGivesTheWholeNotesTextsOrNone) {
    for (const Case& c : notes()) {
        SCOPED_TRACE(c.name);
        const Note note = noteOf(c.blocks);
        const NoteSummary whole = NoteSummary::of(note);
        const std::string stored = note.encodedBlocks();
        std::size_t settled = 0;
        for (std::size_t cut = 0; cut < stored.size(); ++cut) {
            const std::optional<NoteSummary> read =
                NoteSummary::ofStoredStart(std::string_view(stored).substr(0, cut), false);
            if (read) {
                ++settled;
                EXPECT_EQ(*read, whole) << "cut after byte " << cut;
            }
        }
        // Starts past the title and the line under it settle them.
        if (stored.size() > 2000) {
            EXPECT_GT(settled, 0u);
        }
    }
    // A long text whose first lines come early settles from its start, as the list reads it.
    const Note note = noteOf({text("Budget\nRent and food\n" + repeated("more words ", 5000))});
    const std::string stored = note.encodedBlocks();
    const std::vector<std::size_t> starts = characterStarts(stored);
    const std::optional<NoteSummary> read =
        NoteSummary::ofStoredStart(std::string_view(stored).substr(0, starts[4096]), false);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->title, "Budget");
    EXPECT_EQ(read->preview, "Rent and food");
}

TEST(NoteSummary, AStartThatDoesNotSettleTheTextsGivesNone) {
    // The first line goes on past the start: the line after it is not known.
    const Note oneLine = noteOf({text(repeated("word ", 2000) + "\nsecond")});
    const std::string stored = oneLine.encodedBlocks();
    EXPECT_FALSE(NoteSummary::ofStoredStart(std::string_view(stored).substr(0, 4096), false));
    // A table cut short is not shown by a size it may not have.
    const Note tabled = noteOf({table({"Item"}, std::vector<std::vector<std::string>>(500, {"row"}))});
    const std::string storedTable = tabled.encodedBlocks();
    EXPECT_FALSE(NoteSummary::ofStoredStart(std::string_view(storedTable).substr(0, 1000), false));
    EXPECT_EQ(NoteSummary::ofStoredStart(storedTable, true)->preview, "Table · 500 rows × 1 column");
}

// What the program does not write is left to the decoder, which may read it otherwise (or not at all,
// and show the stored text itself).
TEST(NoteSummary, AnyOtherSpellingIsLeftToTheDecoder) {
    const std::string id = "6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8";
    const std::string written = "[{\"text\":{\"id\":\"" + id + "\",\"_1\":\"Title\"}}]";
    ASSERT_TRUE(NoteSummary::ofStoredStart(written, true));
    const std::string others[] = {
        "",
        "not a list",
        "[ {\"text\":{\"id\":\"" + id + "\",\"_1\":\"Title\"}}]",
        "[{\"text\":{\"_1\":\"Title\",\"id\":\"" + id + "\"}}]",
        "[{\"text\":{\"id\":\"not-a-uuid\",\"_1\":\"Title\"}}]",
        "[{\"text\":{\"id\":\"" + id + "\",\"_1\":{\"plain\":\"Title\",\"rtf\":\"%%%%\"}}}]",
        "[{\"text\":{\"id\":\"" + id + "\",\"_1\":\"Bad \xC3 byte\"}}]",
        "[{\"text\":{\"id\":\"" + id + "\",\"_1\":\"Raw \x01 control\"}}]",
        "[{\"text\":{\"id\":\"" + id + "\",\"_1\":\"Lone \\ud800 half\"}}]",
        "[{\"text\":{\"id\":\"" + id + "\",\"_1\":\"Title\"}}] ",
        written + "]",
    };
    for (const std::string& other : others) {
        EXPECT_FALSE(NoteSummary::ofStoredStart(other, true)) << other;
    }
    // A stored text that is not a block list is shown as it is, first line for title.
    const Note damaged(3, Note::decodeBlocks("not a list\nat all"), 1, 2, true, std::nullopt);
    const NoteSummary summary = NoteSummary::of(damaged);
    EXPECT_EQ(summary.title, "not a list");
    EXPECT_EQ(summary.preview, "at all");
    EXPECT_EQ(summary.id, 3);
    EXPECT_TRUE(summary.pinned);
}
