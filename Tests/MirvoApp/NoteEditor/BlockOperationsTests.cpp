// The editor column's block operations on the page's controller, over a real database file: what each
// does to the open note, its undo step and its message, and that splitting and converting keep the
// formatting and attachments of the prose around the tables.

#include "NotesTestSupport.h"
#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/NoteEditor/RichTextFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using NotesTest::run;

// Fixture for tests that open a note in a real controller and then call the operations on its
// draft. The tests read results back through three small helpers: the open note, its blocks as
// short strings, and the message. All three need openNote to have run first.
class BlockOperations : public PageTest::PageFixture {
protected:
    // Null until openNote; every helper below dereferences it unchecked.
    std::unique_ptr<NotesController> notes;

    /// Opens a stored note made of these blocks.
    void openNote(std::vector<NoteBlock> blocks) {
        // The id passed in is 0, and the real one is taken from the note createNote returns. Both
        // times lie 60 s before the scheduler's clock, so the note is older than anything the test
        // does to it.
        const std::int64_t id = store
                                    ->createNote(Note(0, std::move(blocks), scheduler->now() - 60,
                                                      scheduler->now() - 60, false, std::nullopt))
                                    ->id;
        // A new controller replaces the previous one, so a test may call this repeatedly, as the
        // table of selections does, and find an empty undo history after each call. The list is
        // loaded first because the note to select was only just stored.
        notes = std::make_unique<NotesController>(*model, scheduler);
        notes->list().load(false);
        notes->list().select(id);
    }
    const Note& note() const { return *notes->draft().note(); }
    // No message reads as an empty string, so a missing message shows up as a plain mismatch with
    // the expected text.
    QString flash() const { return notes->flash().text().value_or(QString()); }
    /// "text" for a text block, "table RxC" for a table.
    std::vector<std::string> shape() const {
        // Rows are counted without the header: three lines of which the first holds the names give
        // "table 2x2", while a grid without a header and with three rows gives "table 3x4".
        std::vector<std::string> kinds;
        for (const NoteBlock& block : note().blocks) {
            kinds.push_back(block.isTable() ? "table " + std::to_string(block.tableValue()->rowCount()) +
                                                  "x" + std::to_string(block.tableValue()->columnCount())
                                            : block.textValue());
        }
        return kinds;
    }

    // The header is empty, so the column count can only come from the rows.
    static GridTable grid(std::size_t rows, std::size_t columns) {
        std::vector<std::vector<std::string>> body(rows, std::vector<std::string>(columns, "1"));
        return GridTable({}, body);
    }
};

TEST_F(BlockOperations, AddingPastingAndRemovingBlocksRecordOneStepEach) {
    openNote({NoteBlock::text("Intro"), NoteBlock::text("")});

    // Adding a paragraph appends even after an empty one; pasting at the end replaces it instead.
    notes->draft().appendBlock(NoteDraft::newParagraph());
    EXPECT_EQ(shape(), (std::vector<std::string>{"Intro", "", ""}));
    notes->draft().appendBlocks({NoteBlock::table(grid(3, 4))});
    EXPECT_EQ(shape(), (std::vector<std::string>{"Intro", "", "table 3x4"}));
    // Two steps for two calls: replacing the empty last paragraph belongs to the paste and is not
    // a step of its own. That is why the single undo below brings the paragraph back and removes
    // the table together.
    EXPECT_EQ(notes->draft().past().size(), 2u);
    notes->draft().undo();
    EXPECT_EQ(shape(), (std::vector<std::string>{"Intro", "", ""}));
    notes->draft().redo();

    // A table added with "Add table" has the two named columns and two empty rows.
    notes->draft().appendBlock(NoteDraft::newTable());
    // A copy, so the checks don't depend on the block staying where it is.
    const GridTable added = *note().blocks.back().tableValue();
    EXPECT_EQ(added.header,
              (std::vector<std::string>{toStdString(Loc::t("Column 1")), toStdString(Loc::t("Column 2"))}));
    EXPECT_EQ(added.rows, (std::vector<std::vector<std::string>>{{"", ""}, {"", ""}}));
    // The blocks are now "Intro", "", a 3x4 table and a 2x2 table. The empty paragraph at index 1
    // still counts as text; the two tables after it don't.
    EXPECT_EQ(notes->draft().lastTextIndex(), 1u);

    // Inserting one table after block 0 puts it at index 1 and names its size; several say "Pasted".
    notes->draft().insertBlocks({NoteBlock::table(grid(3, 4))}, 0);
    EXPECT_EQ(shape()[1], "table 3x4");
    EXPECT_EQ(flash(), QString::fromUtf8("Pasted a 3\u00D74 table"));
    // Five blocks at this point, so 4 is the last valid index and the new ones land at the end.
    notes->draft().insertBlocks({NoteBlock::text("a"), NoteBlock::text("b")}, 4);
    EXPECT_EQ(shape(),
              (std::vector<std::string>{"Intro", "table 3x4", "", "table 3x4", "table 2x2", "a", "b"}));
    EXPECT_EQ(flash(), "Pasted");
    const std::size_t steps = notes->draft().past().size();
    // Seven blocks have indexes 0 to 6, so 7 is the first one outside the note.
    notes->draft().insertBlocks({NoteBlock::text("c")}, 7);
    notes->draft().insertBlocks({}, 0);
    EXPECT_EQ(notes->draft().past().size(), steps) << "an index outside the note or no blocks is no step";

    // Removing every block leaves one empty paragraph; each removal is undone on its own.
    while (note().blocks.size() > 1) {
        // Taking the first block away six times leaves "b", the last one inserted.
        notes->draft().removeBlock(0);
    }
    notes->draft().removeBlock(0);
    EXPECT_EQ(shape(), std::vector<std::string>{""});
    notes->draft().undo();
    EXPECT_EQ(shape(), std::vector<std::string>{"b"});
    // Every change is in the store 0.6 s later.
    scheduler->advance(0.6);
    // Reads the stored note rather than the draft, so it proves the delayed save. The note was
    // created with two blocks; one is left after the undo.
    EXPECT_EQ(store->note(note().id)->blocks.size(), 1u);
}

TEST_F(BlockOperations, ANoteInTheTrashTakesNoPasteOrInsert) {
    openNote({NoteBlock::text("kept")});
    const std::int64_t id = note().id;
    // The note is trashed in the store directly, so the controller has to show the trash before
    // the draft holds the deleted note.
    store->moveNoteToTrash(id, scheduler->now());
    notes->enterTrash();
    // Without this check the refusals below could pass for another reason than the trash.
    ASSERT_TRUE(note().deletedAt.has_value());
    notes->draft().appendBlocks({NoteBlock::text("x")});
    notes->draft().insertBlocks({NoteBlock::text("x")}, 0);
    notes->draft().updateBlock(note().blocks[0].id, id, NoteBlock(note().blocks[0].id, RichText("changed")));
    EXPECT_EQ(shape(), std::vector<std::string>{"kept"});
    EXPECT_TRUE(notes->draft().past().empty());
}

TEST_F(BlockOperations, SplittingTurnsEveryTableOfTheTextIntoABlock) {
    openNote({NoteBlock::text("Plain words only")});
    // The caller hands over the index of the block and the text to split. Text without a table
    // only produces a message.
    notes->draft().splitIntoSegments(0, RichText("Plain words only"));
    EXPECT_EQ(flash(), "No table found in that text");
    EXPECT_TRUE(notes->draft().past().empty());

    // The first table has tabs and three lines, a header and two rows, hence 2x2. The second has
    // semicolons and two lines, hence 1x3. The blank lines around the tables end up in no block.
    const std::string text = "Before\n\nName\tAge\nAna\t30\nBo\t41\n\nBetween\na;b;c\n1;2;3\nAfter";
    // Storing the text is a step of its own, so the undo after the split returns to this text and
    // not to "Plain words only".
    notes->draft().updateBlock(note().blocks[0].id, note().id,
                               NoteBlock(note().blocks[0].id, RichText(text)));
    notes->draft().splitIntoSegments(0, RichText(text));
    EXPECT_EQ(shape(), (std::vector<std::string>{"Before", "table 2x2", "Between", "table 1x3", "After"}));
    EXPECT_EQ(flash(), "Converted 2 tables");
    notes->draft().undo();
    EXPECT_EQ(shape(), std::vector<std::string>{text});

    // The block still holds the long text from above, yet the result is one 1x2 table: the split
    // works on the text passed in, not on what the block has stored.
    notes->draft().splitIntoSegments(0, RichText("x\ty\n1\t2"));
    EXPECT_EQ(shape(), std::vector<std::string>{"table 1x2"});
    EXPECT_EQ(flash(), "Converted 1 table");
}

TEST_F(BlockOperations, ConvertingASelectionChecksItAndKeepsTheTextAround) {
    const std::string text = "Intro line\nName\tAge\nAna\t30\nBo\t41\nClosing";
    // "Intro line" is 10 characters and its line break one more, so the first table line starts at
    // 11.
    const int tableStart = 11;
    // 8 + 1 + 6 + 1 + 5 characters, so the table ends at 32, on the line break before "Closing".
    // The whole text is 40 long, which puts 30 + 40 well past its end.
    const int tableLength = 21; // "Name\tAge\nAna\t30\nBo\t41"
    struct Case {
        const char* what;
        int location;
        int length;
        // The blocks expected afterwards; the unchanged text alone means that the selection was
        // refused.
        std::vector<std::string> shape;
        const char* flash;
    };
    const std::vector<Case> cases = {
        {"nothing selected", 3, 0, {text}, "Select the lines you want first"},
        {"past the end", 30, 40, {text}, "Select the lines you want first"},
        {"before the start", -1, 5, {text}, "Select the lines you want first"},
        {"prose", 0, 10, {text}, "That selection is not a table"},
        {"the table lines",
         tableStart,
         tableLength,
         {"Intro line", "table 2x2", "Closing"},
         "Selection became a 2\u00D72 table"},
        {"with the line breaks",
         tableStart - 1,
         tableLength + 2,
         {"Intro line", "table 2x2", "Closing"},
         "Selection became a 2\u00D72 table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openNote({NoteBlock::text(text)});
        notes->draft().convertSelection(0, RichText(text), c.location, c.length);
        EXPECT_EQ(shape(), c.shape);
        EXPECT_EQ(flash(), QString::fromUtf8(c.flash));
        // One block means nothing was converted, so no step may be recorded; a conversion is
        // exactly one step, although it makes three blocks out of one.
        EXPECT_EQ(notes->draft().past().size(), c.shape.size() == 1 ? 0u : 1u);
    }

    // A selection from the start leaves no text before the table; the whole text leaves only the table.
    const std::string table = "Name\tAge\nAna\t30\nBo\t41";
    openNote({NoteBlock::text(table + "\nAfter")});
    // The text is ASCII, so its size in bytes is also its length in characters.
    notes->draft().convertSelection(0, RichText(table + "\nAfter"), 0, int(table.size()));
    EXPECT_EQ(shape(), (std::vector<std::string>{"table 2x2", "After"}));
    notes->draft().updateBlock(note().blocks[1].id, note().id,
                               NoteBlock(note().blocks[1].id, RichText("x\ty\n1\t2")));
    // 7 is the whole of "x\ty\n1\t2", so no text block is left on either side, and the table at
    // index 0 is not touched.
    notes->draft().convertSelection(1, RichText("x\ty\n1\t2"), 0, 7);
    EXPECT_EQ(shape(), (std::vector<std::string>{"table 2x2", "table 1x2"}));
}

TEST_F(BlockOperations, ATableTurnsBackIntoTabSeparatedText) {
    openNote({NoteBlock::text("a"), NoteBlock::table(GridTable({"Name", "Age"}, {{"Ana", "30"}}))});
    notes->draft().convertToText(0); // not a table: nothing
    EXPECT_TRUE(notes->draft().past().empty());
    notes->draft().convertToText(1);
    // The header comes back as the first line, ahead of the rows.
    EXPECT_EQ(shape(), (std::vector<std::string>{"a", "Name\tAge\nAna\t30"}));
    EXPECT_EQ(flash(), "Table turned back into text");
    EXPECT_EQ(notes->draft().past().size(), 1u);
}

// A block of a picture, a bold line, three table lines and a closing line.
class StyledBlock : public BlockOperations {
protected:
    // The block's value, and its text as a QString for finding positions. The picture's character
    // is three bytes in UTF-8 but one unit in a QString, so offsets taken from the std::string
    // would be two too high after it.
    RichText styled;
    QString plain;

    void SetUp() override {
        RichTextFormat::Document document;
        RichTextFormat::Attachment picture;
        picture.mime = "image/png";
        picture.width = 8;
        picture.height = 6;
        picture.name = "dot.png";
        picture.bytes = NotesTest::png(8, 6);
        document.attachments.push_back(picture);
        // A picture is a run holding the attachment character, tied by index to the document's
        // list of attachments.
        RichTextFormat::Run image = run(std::string(RichTextFormat::attachmentCharacter));
        image.attachment = 0;
        RichTextFormat::Run bold = run("Bold intro");
        bold.weight = 700;
        RichTextFormat::Run italic = run("Closing words");
        italic.italic = true;
        // One paragraph per run: 0 is the picture, 1 the bold line, 2 to 4 the table and 5 the
        // closing line. The tests below rely on these indexes.
        for (const RichTextFormat::Run& line :
             {image, bold, run("Item\tCost"), run("Tea\t3"), run("Bread\t2"), italic}) {
            RichTextFormat::Paragraph paragraph;
            paragraph.runs.push_back(line);
            document.paragraphs.push_back(paragraph);
        }
        styled = NotesTest::value(document);
        plain = QString::fromStdString(styled.plain);
        openNote({NoteBlock::text(styled)});
    }

    // Empty for a block without a rich value, for one that stores only plain text, and for bytes
    // that can't be read.
    static std::optional<RichTextFormat::Document> contentOf(const NoteBlock& block) {
        if (!block.richValue() || !block.richValue()->rtf) {
            return std::nullopt;
        }
        return RichTextFormat::read(*block.richValue()->rtf);
    }
    // Shared by both conversions, which must give the same three blocks. A failed ASSERT leaves
    // only this function; the calling test goes on.
    void expectProseKept() {
        ASSERT_EQ(note().blocks.size(), 3u);
        const auto before = contentOf(note().blocks[0]);
        ASSERT_TRUE(before.has_value()) << "the text before the table keeps its styled form";
        ASSERT_EQ(before->attachments.size(), 1u);
        EXPECT_EQ(before->attachments[0].name, "dot.png");
        EXPECT_EQ(before->paragraphs[1].runs[0].weight, 700);
        // The attachment character in UTF-8, then the bold line, with no line break left over from
        // the table.
        EXPECT_EQ(note().blocks[0].textValue(), "\xEF\xBF\xBC\nBold intro");
        EXPECT_EQ(note().blocks[1].tableValue()->rowCount(), 2u);
        // The closing line was paragraph 5 and is now paragraph 0 of a document of its own.
        const auto after = contentOf(note().blocks[2]);
        ASSERT_TRUE(after.has_value());
        EXPECT_TRUE(after->paragraphs[0].runs[0].italic);
        EXPECT_EQ(note().blocks[2].textValue(), "Closing words");
    }
};

TEST_F(StyledBlock, ConvertingASelectionNextToAPictureKeepsThePictureAndTheFormatting) {
    const int from = int(plain.indexOf(QStringLiteral("Item")));
    // One before "Closing" is the line break that ends the table. Here the selection runs from 13
    // to 36 and covers 23 characters.
    const int to = int(plain.indexOf(QStringLiteral("Closing"))) - 1;
    notes->draft().convertSelection(0, styled, from, to - from);
    expectProseKept();
    EXPECT_EQ(flash(), QString::fromUtf8("Selection became a 2\u00D72 table"));
}

TEST_F(StyledBlock, SplittingKeepsThePictureAndTheFormattingOfTheProse) {
    notes->draft().splitIntoSegments(0, styled);
    expectProseKept();
    EXPECT_EQ(flash(), "Converted 1 table");
}

TEST_F(StyledBlock, ATableLineHoldingAPictureIsLeftAsItIs) {
    // The picture moves onto the first table line: a table cannot hold it.
    RichTextFormat::Document document = *RichTextFormat::read(*styled.rtf);
    RichTextFormat::Paragraph& firstLine = document.paragraphs[2];
    // The picture's run is copied before its paragraph is erased. The erase shifts the paragraphs
    // down, so firstLine must not be used after it.
    firstLine.runs.insert(firstLine.runs.begin(), document.paragraphs[0].runs[0]);
    document.paragraphs.erase(document.paragraphs.begin());
    const RichText moved = NotesTest::value(document);
    notes->draft().updateBlock(note().blocks[0].id, note().id, NoteBlock(note().blocks[0].id, moved));
    // The edit is a step of its own; the conversions that leave the block as it is add none.
    const std::size_t steps = notes->draft().past().size();
    const QString text = QString::fromStdString(moved.plain);
    const int from = int(text.indexOf(QChar(0xFFFC)));
    // Starts at the picture itself, so the selection consists of whole lines and is refused for
    // the picture alone.
    notes->draft().convertSelection(0, moved, from, int(text.indexOf(QStringLiteral("Closing"))) - 1 - from);
    notes->draft().splitIntoSegments(0, moved);
    ASSERT_EQ(note().blocks.size(), 1u);
    // The comparison covers the stored bytes as well as the text, so a picture lost without a
    // trace in the plain text would be noticed.
    EXPECT_EQ(*note().blocks[0].richValue(), moved);
    EXPECT_EQ(flash(), "Left as it is: a table there would lose an attachment or the formatting around it");
    EXPECT_EQ(notes->draft().past().size(), steps);
}

} // namespace
