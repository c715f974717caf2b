/*
 * Checks how long note text is cut into pieces that hold at most a given number of UTF-16 units.
 * LongText::pieces cuts one value and LongText::bounded does the same for a list of blocks, so the
 * tests go from plain lines through a single long line and styled text to whole blocks. Each test
 * cuts, checks the size of the pieces, then joins them and compares with the source. The separator
 * used for joining says what a cut took away: a line break between lines, nothing inside a line.
 */
#include "MirvoApp/NoteEditor/LongText.h"
#include "MirvoApp/NoteEditor/RichTextFormat.h"
#include "MirvoCore/Text/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using RichTextFormat::Document;
using RichTextFormat::Paragraph;
using TextRun = RichTextFormat::Run;

std::string joined(const std::vector<RichText>& pieces, std::string_view between) {
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        text += (i > 0 ? std::string(between) : std::string()) + pieces[i].plain;
    }
    return text;
}

// Length is counted in UTF-16 units although the text is held as UTF-8 bytes. An empty list would
// pass, so callers assert the number of pieces first.
void expectEachFits(const std::vector<RichText>& pieces, std::size_t largest) {
    for (const RichText& piece : pieces) {
        EXPECT_LE(Unicode::utf16Length(piece.plain), largest);
        EXPECT_FALSE(piece.plain.empty());
    }
}

TEST(LongText, TextThatFitsStaysWhole) {
    // Ten units against a limit of 20. The bytes are no rich text, so they can only come back
    // equal if a value that fits is handed back as it is.
    const RichText value("short\ntext", std::string("bytes"));
    const std::vector<RichText> pieces = LongText::pieces(value, 20);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].plain, value.plain);
    EXPECT_EQ(pieces[0].rtf, value.rtf);
}

TEST(LongText, LinesAreCutAtLineBreaksWhichTheCutsTakeThePlaceOf) {
    std::string text;
    for (int n = 0; n < 40; ++n) {
        // A line is 18 or 19 units long. Five two-digit lines with the four breaks between them
        // take 5 * 19 + 4 = 99 units, so no piece holds more than five lines and the 41 lines need
        // at least nine pieces.
        text += "line " + std::to_string(n) + " of the note\n";
    }
    text += "last";
    const std::vector<RichText> pieces = LongText::pieces(RichText(text), 100);
    ASSERT_GT(pieces.size(), 5u);
    expectEachFits(pieces, 100);
    EXPECT_EQ(joined(pieces, "\n"), text);
    for (const RichText& piece : pieces) {
        // A piece may begin only where a line begins, so none starts in the middle of one.
        EXPECT_TRUE(piece.plain.starts_with("line ") || piece.plain == "last") << piece.plain;
        EXPECT_FALSE(piece.rtf.has_value());
    }
}

TEST(LongText, OneLongLineIsCutAfterBlanksOrBetweenCharacters) {
    struct Case {
        const char* name;
        std::string line;
    };
    std::string words;
    std::string letters;
    std::string marks;
    // Each round adds 22 bytes to words, so there are 91 rounds. The marks gain 5 UTF-16 units a
    // round, 455 in all, which needs at least five pieces of 97.
    while (words.size() < 2000) {
        words += "figures budget weekly ";
        letters += "abcdefghij";
        // An emoji (two UTF-16 units), a letter with a combining accent, an Arabic letter.
        marks += "\U0001F600e\u0301\u0645";
    }
    const Case cases[] = {{"words", words}, {"letters", letters}, {"clusters", marks}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<RichText> pieces = LongText::pieces(RichText(c.line), 97);
        ASSERT_GE(pieces.size(), 4u);
        expectEachFits(pieces, 97);
        // Joined with nothing between: inside a line a cut drops no character, not even the blank
        // it follows.
        EXPECT_EQ(joined(pieces, ""), c.line);
        // Cutting between the e and its accent would give two characters apart but one when
        // joined, and the sums would differ.
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
            const std::vector<std::string_view> clusters =
                Unicode::graphemes(pieces[i].plain + pieces[i + 1].plain);
            // The cut is a boundary between characters: the two pieces' own characters add up.
            EXPECT_EQ(Unicode::graphemes(pieces[i].plain).size() +
                          Unicode::graphemes(pieces[i + 1].plain).size(),
                      clusters.size());
            // Only this line has blanks, and its words are far shorter than 97 units, so a cut
            // never has to split one.
            if (std::string_view(c.name) == "words") {
                EXPECT_TRUE(pieces[i].plain.ends_with(' ')) << pieces[i].plain;
            }
        }
    }
}

TEST(LongText, StyledTextKeepsItsRunsAndEachPieceItsOwnAttachments) {
    Document document;
    document.attachments = {{"image/png", 10, 10, "one.png", "PNG1"},
                            {"image/png", 20, 20, "two.png", "PNG2"}};
    for (int p = 0; p < 6; ++p) {
        Paragraph paragraph;
        TextRun plain;
        // The two runs are 23 and 40 units long. With 63 units against a limit of 60, every
        // paragraph has to be cut inside, within its bold run.
        plain.text = "paragraph " + std::to_string(p) + " with words ";
        TextRun bold;
        bold.text = "and a bold part that runs on for a while";
        bold.weight = 700;
        paragraph.runs = {plain, bold};
        if (p == 1 || p == 4) {
            TextRun picture;
            picture.text = std::string(RichTextFormat::attachmentCharacter);
            // The index points into the document's attachments: paragraph 1 shows one.png and
            // paragraph 4 shows two.png.
            picture.attachment = p == 1 ? 0 : 1;
            paragraph.runs.push_back(picture);
        }
        document.paragraphs.push_back(paragraph);
    }
    const RichText value(RichTextFormat::plainText(document), RichTextFormat::write(document));
    const std::vector<RichText> pieces = LongText::pieces(value, 60);
    ASSERT_GT(pieces.size(), 6u);
    expectEachFits(pieces, 60);
    std::vector<std::string> pictures;
    std::string text;
    for (const RichText& piece : pieces) {
        ASSERT_TRUE(piece.rtf.has_value()) << piece.plain;
        // Each piece must be a complete document by itself, whose text agrees with its plain form.
        const std::optional<Document> read = RichTextFormat::read(*piece.rtf);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(RichTextFormat::plainText(*read), piece.plain);
        for (const Paragraph& paragraph : read->paragraphs) {
            for (const TextRun& run : paragraph.runs) {
                if (run.attachment) {
                    // The index counts in the piece's own list. two.png has index 1 in the whole
                    // document but must become 0 in a piece that carries it alone.
                    ASSERT_LT(*run.attachment, read->attachments.size());
                    pictures.push_back(read->attachments[*run.attachment].name);
                }
                // Every letter of the bold part is still bold, wherever the cut fell.
                if (run.text.find("bold") != std::string::npos ||
                    run.text.find("runs on") != std::string::npos) {
                    EXPECT_EQ(run.weight, 700) << run.text;
                }
            }
        }
        // The pictures are three paragraphs apart, too far for one piece of 60 units to show both,
        // so a second attachment would be one the piece does not use.
        EXPECT_LE(read->attachments.size(), 1u);
        text += (text.empty() ? "" : "\n") + piece.plain;
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"one.png", "two.png"}));
    // Joined again, the pieces give the text back, a cut inside a paragraph counting as a line break.
    std::string expected = value.plain;
    std::string got = text;
    std::erase(expected, '\n');
    std::erase(got, '\n');
    EXPECT_EQ(got, expected);
}

TEST(LongText, BoundedBlocksKeepTheFirstIdentityAndCountWhatWasAdded) {
    std::string longText;
    for (int n = 0; n < 30; ++n) {
        longText += "a line of text\n";
    }
    // The table has no text to cut and must come through unchanged, in its place after the pieces.
    const NoteBlock table = NoteBlock::table(GridTable({"A", "B"}, {{"1", "2"}}));
    const NoteBlock shortText = NoteBlock::text("short");
    const NoteBlock longBlock = NoteBlock::text(longText);
    std::size_t added = 0;
    const std::vector<NoteBlock> blocks = LongText::bounded({shortText, longBlock, table}, &added, 100);
    ASSERT_EQ(blocks.size(), 3 + added);
    // The long block has 30 * 15 = 450 units. Four pieces of 100 and the three breaks between them
    // cover only 403, so at least five are needed, four of them new.
    EXPECT_GE(added, 4u);
    EXPECT_EQ(blocks.front(), shortText);
    EXPECT_EQ(blocks.back(), table);
    EXPECT_EQ(blocks[1].id, longBlock.id);
    std::string text;
    for (std::size_t i = 1; i + 1 < blocks.size(); ++i) {
        EXPECT_TRUE(i == 1 || blocks[i].id != longBlock.id);
        text += (i == 1 ? "" : "\n") + blocks[i].textValue();
    }
    EXPECT_EQ(text, longText);

    // Cut again, the same text gets the same identities, each its own.
    const std::vector<NoteBlock> again = LongText::bounded({shortText, longBlock, table}, nullptr, 100);
    EXPECT_EQ(again, blocks);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        for (std::size_t j = i + 1; j < blocks.size(); ++j) {
            EXPECT_NE(blocks[i].id, blocks[j].id);
        }
    }

    // Nothing to cut: the same blocks.
    EXPECT_EQ(LongText::bounded({shortText, table}, &added, 100), (std::vector<NoteBlock>{shortText, table}));
    // The count is set by each call, not added to: it still held the number from the first cut.
    EXPECT_EQ(added, 0u);
}

} // namespace
