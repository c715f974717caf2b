// The notes page's editor column on real widgets over a real database file, on a clock moved by hand:
// the header, the editors kept by block id, the block operations reached from the editors, the page's
// undo against edits still waiting to be published, the paste menu, and a table pasted, edited, left and
// found again.

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/PageChrome.h"
#include "MirvoApp/Controls/SymbolLine.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/NoteEditor/RichTextController.h"
#include "MirvoApp/Shell/PageHost.h"
#include "MirvoApp/Views/Notes/NoteColumn.h"
#include "MirvoApp/Views/Notes/NotesToolbar.h"
#include "MirvoApp/Views/Notes/NotesView.h"
#include "MirvoApp/Views/Notes/TableBlockEditor.h"
#include "MirvoApp/Views/Notes/TextBlockEditor.h"
#include "MirvoApp/Views/Notes/TrashParts.h"
#include "NotesPageFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

using PageTest::click;
using PageTest::settle;

// Sets up the page and names blocks by their place in the note. An index is looked up in the note
// again on each call, so it means another block once one is added or removed before it; hold the
// editor's pointer to follow one block.
class EditorColumn : public NotesTest::NotesPageFixture {
protected:
    // Opened as it is, without making its window the active one.
    void open() { openAt({1100, 900}); }
    // Reads the note the controller holds, not the widgets: typing that still waits to be
    // published does not show here. A table is written as rows x columns without its header, so
    // Item/Cost over Tea/3 reads "[table 1x2]".
    std::vector<std::string> texts() const {
        std::vector<std::string> list;
        for (const NoteBlock& block : note().blocks) {
            list.push_back(block.isTable() ? "[table " + std::to_string(block.tableValue()->rowCount()) +
                                                 "x" + std::to_string(block.tableValue()->columnCount()) + "]"
                                           : block.textValue());
        }
        return list;
    }
    // Goes from place to block id to editor. A table's block gives null, because the cast fails,
    // and an index past the last block throws from at().
    TextBlockEditor* textEditor(std::size_t index) const {
        return qobject_cast<TextBlockEditor*>(column()->editor(note().blocks.at(index).id));
    }
    /// Types at the end of a text block.
    void typeInto(std::size_t index, const QString& keys) {
        // The text goes through real key events, so it waits for its publish like a user's typing;
        // nothing here settles or moves the clock. With empty keys this only puts the focus and
        // the caret at the end, which the paste tests use to choose their target.
        BlockTextView* text = textEditor(index)->textView();
        // The window has to be active before a widget in it can truly hold the keyboard focus, and
        // open() leaves it inactive.
        view->activateWindow();
        text->setFocus();
        QTextCursor end(text->document());
        end.movePosition(QTextCursor::End);
        text->setTextCursor(end);
        QTest::keyClicks(text, keys);
    }
    void newNote() {
        click(view->toolbar()->newButton());
        settle();
    }
    // Compares translated texts, so the English given must be the whole label, with the two blanks
    // and the shortcut where the label has them. Callers use the result without a check, so a
    // changed label has to be changed here in the tests too.
    QAction* pasteItem(const QString& english) const {
        for (QAction* action : column()->pasteMenu()->actions()) {
            if (action->text() == Loc::t(english)) {
                return action;
            }
            // One level of submenus is searched as well: "Checklist" and "Numbered" are not among
            // the menu's own items.
            if (QMenu* sub = action->menu()) {
                for (QAction* inner : sub->actions()) {
                    if (inner->text() == Loc::t(english)) {
                        return inner;
                    }
                }
            }
        }
        return nullptr;
    }
};

TEST_F(EditorColumn, TheHeaderCountsWordsAndTables) {
    open();
    // The store is still empty here, so the column shows its placeholder; the last line of the
    // test checks that it goes once a note is selected.
    ASSERT_TRUE(column()->findChild<QWidget*>(QStringLiteral("nothingSelected"))->isVisible());

    // Four cells of one word each. With "one two" that makes 2 + 4 = 6 words; with the seven-word
    // sentence and a second table of one cell, 7 + 4 + 1 = 12.
    const GridTable table({}, {{"a", "b"}, {"c", "d"}});
    struct Case {
        std::vector<NoteBlock> blocks;
        QString counts;
    };
    // Tables count their cells as words.
    const std::vector<Case> cases = {
        {{NoteBlock::text("")}, "0 words"},
        {{NoteBlock::text("Hello")}, "1 word"},
        {{NoteBlock::text("one two"), NoteBlock::table(table)}, QString::fromUtf8("6 words \u00B7 1 table")},
        {{NoteBlock::text("Seven words of prose in this note"), NoteBlock::table(table),
          NoteBlock::table(GridTable({}, {{"x"}}))},
         QString::fromUtf8("12 words \u00B7 2 tables")},
    };
    std::vector<std::int64_t> ids;
    for (const Case& c : cases) {
        ids.push_back(add(c.blocks).id);
    }
    // The notes were added while the page was already open, so the list is loaded again before
    // their ids are selected in it.
    notes().list().load(false);
    settle();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        notes().list().select(ids[i]);
        settle();
        EXPECT_EQ(column()->countLabel()->text(), cases[i].counts);
    }
    EXPECT_FALSE(column()->findChild<QWidget*>(QStringLiteral("nothingSelected"))->isVisible());
}

TEST_F(EditorColumn, EditorsAreKeptByBlockAndLearnTheirPlace) {
    add({NoteBlock::text("only")});
    open();
    TextBlockEditor* first = textEditor(0);
    ASSERT_NE(first, nullptr);
    // A paragraph gets the tall minimum of 440 only while it is the note's last block, which
    // leaves a large area to click into; in other places it is 34. The heights below follow from
    // that rule as blocks come and go.
    EXPECT_EQ(first->minHeight(), 440);
    EXPECT_FALSE(first->onDelete) << "the only block of a note cannot be removed";

    // This typing is not published when the button is clicked. The new paragraph must publish it
    // first, or the note would still read "only" below.
    typeInto(0, QStringLiteral(" one"));
    click(column()->addParagraphButton());
    settle();
    ASSERT_EQ(texts(), (std::vector<std::string>{"only one", ""}));
    EXPECT_EQ(textEditor(0), first) << "the edited block keeps its editor";
    EXPECT_EQ(first->minHeight(), 34);
    EXPECT_EQ(textEditor(1)->minHeight(), 440);
    EXPECT_TRUE(first->onDelete);

    click(column()->addTableButton());
    settle();
    ASSERT_EQ(texts(), (std::vector<std::string>{"only one", "", "[table 2x2]"}));
    // Before a table the last paragraph is no taller than any other: no gap opens above the table.
    EXPECT_EQ(textEditor(1)->minHeight(), 34);
    EXPECT_EQ(textEditor(0)->minHeight(), 34);
    EXPECT_EQ(column()->editors().size(), 3u);

    // Removing the middle block through its button: its editor goes, the others stay.
    QPointer<TextBlockEditor> middle = textEditor(1);
    // The block's remove button shows while the mouse is over the block. The enter event is sent
    // by hand, so the test does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(middle, &enter);
    ASSERT_TRUE(middle->removeButton()->isVisible());
    middle->removeButton()->click();
    settle();
    // The QPointer turns null when the widget is destroyed, so this proves that the editor was
    // deleted and not merely hidden.
    EXPECT_TRUE(middle.isNull());
    EXPECT_EQ(texts(), (std::vector<std::string>{"only one", "[table 2x2]"}));
    EXPECT_EQ(textEditor(0), first);
    EXPECT_EQ(first->minHeight(), 34) << "a table ends the note";
}

TEST_F(EditorColumn, ATableThatEndsTheNoteStandsRightUnderItsText) {
    add({NoteBlock::text("Groceries plan"), NoteBlock::table(GridTable({"Item", "Cost"}, {{"Tea", "3"}}))});
    open();
    BlockEditor* text = column()->editors().at(0);
    BlockEditor* table = column()->editors().at(1);
    // QRect's bottom() is the last row inside the rectangle, so the difference is one more than
    // the free space. A text from 0 with height 100 has its bottom at 99; with a spacing of 10 the
    // table starts at 110 and the gap reads 11, hence the + 1 below.
    const int gap = table->geometry().top() - text->geometry().bottom();
    EXPECT_LE(gap, Zoom::scaled(10, column()) + 1) << "only the blocks' spacing lies between them";
    // Well under 440, so the paragraph did not keep the tall place it would have as the last
    // block.
    EXPECT_LT(text->height(), 100);

    // A paragraph after the table takes the tall place again.
    click(column()->addParagraphButton());
    settle();
    ASSERT_EQ(texts(), (std::vector<std::string>{"Groceries plan", "[table 1x2]", ""}));
    EXPECT_EQ(textEditor(2)->minHeight(), 440);
    EXPECT_EQ(textEditor(0)->minHeight(), 34);
}

TEST_F(EditorColumn, ABlockGrowsAndShrinksWithItsLinesAndTheBlocksBelowFollow) {
    add({NoteBlock::text("Short"), NoteBlock::text("Below")});
    open();
    BlockEditor* first = column()->editors().at(0);
    BlockEditor* second = column()->editors().at(1);
    typeInto(0, QStringLiteral(" and"));
    settle();
    // Measured while the text is on one line; both later comparisons, after a few more words and
    // after the text is cut down again, use this height.
    const int height = first->height();
    typeInto(0, QStringLiteral(" then a few more words"));
    settle();
    EXPECT_EQ(first->height(), height) << "no line was added";
    // Enough words to wrap onto more lines.
    typeInto(0, QString(QStringLiteral(" words to wrap")).repeated(30));
    settle();
    EXPECT_GT(first->height(), height);
    EXPECT_GE(second->geometry().top(), first->geometry().bottom());
    // And back to one line.
    BlockTextView* text = textEditor(0)->textView();
    // With everything selected, the first key replaces the whole wrapped text, so the block goes
    // from many lines to one in a single edit.
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("Short"));
    settle();
    EXPECT_EQ(first->height(), height);
    EXPECT_GE(second->geometry().top(), first->geometry().bottom());
}

TEST_F(EditorColumn, ALongNoteOpensLaidOutAtTheWidthsItIsShownAtAndEveryBlockTakesTyping) {
    // From a note that fits to one that needs the page's scroll bar, which narrows every block after
    // the note is first laid out.
    std::vector<NoteBlock> blocks;
    // Blocks 1, 5 and 9 are tables of six rows, the others paragraphs that grow with their place:
    // block 0 repeats its words once, block 11 repeats them 45 times. Different heights make a
    // block laid out at a stale width show up in the checks below.
    for (int n = 0; n < 12; ++n) {
        if (n % 4 == 1) {
            std::vector<std::vector<std::string>> rows;
            for (int r = 0; r < 6; ++r) {
                // Row 5 gets "15.50" as its cost; the 9 typed at its end further down makes it
                // "15.509".
                rows.push_back({"Item " + std::to_string(r), std::to_string(r * 3) + ".50"});
            }
            blocks.push_back(NoteBlock::table(GridTable({"Item", "Cost"}, std::move(rows))));
        } else {
            std::string text = "Paragraph " + std::to_string(n) + ":";
            for (int w = 0; w <= n * 4; ++w) {
                text += " words that wrap";
            }
            blocks.push_back(NoteBlock::text(text));
        }
    }
    const Note fits = add({NoteBlock::text("Short")});
    const Note tall = add(std::move(blocks));
    open();
    // The short note is shown first so that the scroll bar appears during the change to the long
    // one, after its blocks may already have been laid out at the wider width.
    notes().list().select(fits.id);
    settle();
    notes().list().select(tall.id);
    settle();
    ASSERT_EQ(column()->editors().size(), 12u);
    EXPECT_TRUE(view->chrome()->scrollArea()->verticalScrollBar()->isVisible());

    // Starts below zero so that a first block at the very top still passes the strict comparison.
    int bottom = -1;
    for (BlockEditor* editor : column()->editors()) {
        EXPECT_TRUE(editor->isVisible());
        EXPECT_GT(editor->geometry().top(), bottom) << "the blocks follow one another";
        bottom = editor->geometry().bottom();
        if (auto* text = qobject_cast<TextBlockEditor*>(editor)) {
            BlockTextView* shown = text->textView();
            // The text must be wrapped at the width it has now, with the scroll bar taken off. A
            // document still wrapped at the earlier width could have fewer lines, and the height
            // checked next would cut off its end.
            EXPECT_EQ(shown->document()->textWidth(), shown->viewport()->width());
            EXPECT_EQ(shown->height(), shown->heightForWidth(shown->width()))
                << shown->string().toStdString();
        } else if (auto* table = qobject_cast<TableBlockEditor*>(editor)) {
            // The grid is as tall as its content, so the page does the scrolling and the table has
            // no scrolling of its own.
            EXPECT_EQ(table->gridArea()->height(), table->gridArea()->contentSize().height());
            EXPECT_LE(table->gridArea()->geometry().bottom(), table->height());
        }
    }

    // Each block, the last one far below the fold included, takes what is typed into it.
    typeInto(0, QStringLiteral(" first"));
    typeInto(11, QStringLiteral(" last"));
    // Index 9 is the last of the three tables. Cell rows are counted from 0 without the header, so
    // (5, 1) is the cost in the sixth row of data.
    auto* table = qobject_cast<TableBlockEditor*>(column()->editors().at(9));
    ASSERT_NE(table, nullptr);
    QLineEdit* cell = table->cellField(5, 1);
    ASSERT_NE(cell, nullptr);
    cell->setFocus();
    cell->end(false);
    QTest::keyClicks(cell, QStringLiteral("9"));
    // Moves the clock past the wait before an edit is published, so the paragraphs and the cell
    // all reach the note before it is read.
    scheduler->advance(1);
    settle();
    EXPECT_TRUE(QString::fromStdString(note().blocks[0].textValue()).endsWith(QStringLiteral(" first")));
    EXPECT_TRUE(QString::fromStdString(note().blocks[11].textValue()).endsWith(QStringLiteral(" last")));
    EXPECT_EQ(note().blocks[9].tableValue()->rows[5][1], "15.509");
}

TEST_F(EditorColumn, LeavingALongNoteLeavesTheScreenAsAFreshDrawingWould) {
    // Only what changed is drawn again when a short note follows a long one: whatever is not drawn
    // again must already be right on the screen, whether the page's scroll bar stays or goes.
    std::vector<NoteBlock> blocks;
    for (int n = 0; n < 16; ++n) {
        if (n % 4 == 1) {
            blocks.push_back(NoteBlock::table(GridTable({"Item", "Cost"}, {{"Tea", "3"}, {"Bread", "2"}})));
        } else {
            blocks.push_back(NoteBlock::text("Paragraph " + std::to_string(n) +
                                             ": words that wrap, words that wrap, words that wrap."));
        }
    }
    const Note shortNote = add({NoteBlock::text("Call the bank")}, 600);
    const Note longNote = add(std::move(blocks));
    struct Case {
        int windowHeight;
        bool barStays;
    };
    // The short note's only paragraph is still at least 440 tall, so a window of 500 keeps its
    // scroll bar while one of 1200 has room without it. When the bar goes, the blocks also change
    // their width, which is a different repaint.
    for (const Case& c : {Case{500, true}, Case{1200, false}}) {
        SCOPED_TRACE(c.windowHeight);
        openAt({1100, c.windowHeight});
        notes().list().select(longNote.id);
        settle();
        scheduler->advance(0);
        settle();
        QScrollBar* bar = view->chrome()->scrollArea()->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        // Takes the pixels that are on the screen, where a region that was not repainted keeps its
        // old content. view->grab() draws the widgets anew, so it serves as the reference. Both go
        // to RGB32 because images in different formats would not compare as equal.
        auto screen = [this] {
            return view->screen()->grabWindow(view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        notes().list().select(shortNote.id);
        settle();
        const QImage shown = screen();
        // A step of zero runs what was put off to the next turn of the clock. The picture before
        // it is the first frame of the short note, the one after it shows the page once the long
        // note's editors are gone.
        scheduler->advance(0);
        settle();
        const QImage later = screen();
        const QImage fresh = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(bar->isVisible(), c.barStays);
        ASSERT_EQ(shown.size(), fresh.size());
        EXPECT_TRUE(shown == fresh) << "the frame that shows the short note differs from a fresh drawing";
        EXPECT_TRUE(later == fresh) << "the editors of the long note going changed the screen";
    }
}

TEST_F(EditorColumn, AHugeTableOpensWholeAndItsLastCellIsEditedLikeAnyOther) {
    std::vector<std::string> header;
    for (int c = 0; c < 50; ++c) {
        header.push_back("Col " + std::to_string(c));
    }
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < 2000; ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < 50; ++c) {
            // Each cell names its own row and column, so a cell that ends up in another place
            // makes the comparison of the whole table fail.
            row.push_back("r" + std::to_string(r) + "c" + std::to_string(c));
        }
        rows.push_back(std::move(row));
    }
    const GridTable huge(header, rows);
    const Note stored = add({NoteBlock::text("Stock"), NoteBlock::table(huge)});
    open();
    auto* table = qobject_cast<TableBlockEditor*>(column()->editors().at(1));
    ASSERT_NE(table, nullptr);
    // Every row is there to scroll to, and the block is as tall as all of them.
    const QSize content = table->gridArea()->contentSize();
    // The model counts the header as a row: 2,000 rows of data and one more.
    EXPECT_EQ(table->gridArea()->model()->rowCount(), 2001);
    EXPECT_GE(table->gridArea()->height(), content.height());
    EXPECT_GT(content.height(), 2000 * 20);

    // Asks for the very last cell, counted from 0, far below what the window shows; its editor
    // must exist and hold the right text without scrolling there first.
    QLineEdit* last = table->cellField(1999, 49);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text(), QStringLiteral("r1999c49"));
    last->setFocus();
    last->end(false);
    QTest::keyClicks(last, QStringLiteral("!"));
    scheduler->advance(1);
    settle();
    GridTable edited = huge;
    edited.setCell(1999, 49, "r1999c49!");
    // The clock step above brings the edit into the draft; this writes the draft to the store
    // without waiting for the save delay, so the note can be read back at once.
    notes().draft().flushSave();
    const std::optional<Note> saved = store->note(stored.id);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->blocks.size(), 2u);
    EXPECT_EQ(*saved->blocks[1].tableValue(), edited) << "nothing of the table is lost";
}

TEST_F(EditorColumn, UndoRightAfterTypingUndoesTheRightThing) {
    add({NoteBlock::text("Hello")});
    open();
    click(column()->addParagraphButton());
    settle();
    typeInto(0, QStringLiteral(" world"));
    scheduler->advance(0.2); // the edit still waits for its publish
    // The typing is the latest change: Undo takes it back, then the paragraph added before it.
    click(view->toolbar()->undoButton());
    settle();
    // The waiting edit has to count as a step of its own. If Undo looked only at published
    // changes, it would take the added paragraph away here and leave the typing in place.
    EXPECT_EQ(texts(), (std::vector<std::string>{"Hello", ""}));
    EXPECT_EQ(textEditor(0)->textView()->string(), "Hello");
    // Long enough for the earlier publish to come due. Had Undo left it scheduled, "Hello world"
    // would return here.
    scheduler->advance(1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Hello", ""})) << "no late publish brings the typing back";
    EXPECT_EQ(store->note(note().id)->blocks[0].textValue(), "Hello");
    click(view->toolbar()->undoButton());
    settle();
    EXPECT_EQ(texts(), std::vector<std::string>{"Hello"});

    // Redo brings both back, in order.
    click(view->toolbar()->redoButton());
    settle();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Hello", ""}));
    click(view->toolbar()->redoButton());
    settle();
    // Redo runs in the order the changes were made: first the paragraph, then the typing, although
    // the typing was published late.
    EXPECT_EQ(texts(), (std::vector<std::string>{"Hello world", ""}));
    EXPECT_EQ(textEditor(0)->textView()->string(), "Hello world");
}

TEST_F(EditorColumn, ABlockRemovedRightAfterTypingComesBackWithTheTyping) {
    add({NoteBlock::text("Keep"), NoteBlock::text("Draft")});
    open();
    // Left unpublished on purpose: removing the block must publish the words first, since Undo can
    // only bring back what the note held.
    typeInto(1, QStringLiteral(" two"));
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(textEditor(1), &enter);
    textEditor(1)->removeButton()->click();
    settle();
    EXPECT_EQ(texts(), std::vector<std::string>{"Keep"});
    click(view->toolbar()->undoButton());
    settle();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Keep", "Draft two"}));
    // The note and the widget are checked apart, because the restored block must also show the
    // typed words in its editor.
    EXPECT_EQ(textEditor(1)->textView()->string(), "Draft two");
}

TEST_F(EditorColumn, TheListButtonTurnsTypedTablesIntoBlocks) {
    add({NoteBlock::text("")});
    open();
    BlockTextView* text = textEditor(0)->textView();
    text->setFocus();
    // Two tables between lines of prose, one with tabs and one with semicolons. Tea and Bread both
    // stay rows of data, giving 2x2, while "x;y" over "1;2" becomes a header with one row, giving
    // 1x2. The lines around them become paragraphs of their own.
    text->insertPlainText(QStringLiteral("Costs\nTea\t3\nBread\t2\nThen\nx;y\n1;2\nDone"), false);
    // The button shows only after the text has been looked through for tables, which happens a
    // moment after a change.
    scheduler->advance(0.4);
    QAbstractButton* lists = textEditor(0)->listButton();
    ASSERT_TRUE(lists->isVisible());
    click(lists);
    settle();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Costs", "[table 2x2]", "Then", "[table 1x2]", "Done"}));
    EXPECT_EQ(flash(), "Converted 2 tables");
    EXPECT_EQ(view->toolbar()->flashLabel()->text(), Loc::t(QStringLiteral("Converted 2 tables")));
}

TEST_F(EditorColumn, ThePasteMenuPastesAtTheCaretOrAtTheEnd) {
    open();
    newNote();
    QStringList items;
    for (QAction* action : column()->pasteMenu()->actions()) {
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(
        items,
        (QStringList{Loc::t("Paste"), Loc::t(QStringLiteral("Paste as Plain Text  Ctrl+Alt+Shift+V")),
                     Loc::t("Paste and Clean Up"), "-", Loc::t("Paste as Table"), Loc::t("Paste as List")}));
    QClipboard* clipboard = QGuiApplication::clipboard();

    // Without a focused block (New note put the caret in its paragraph; the search field takes it): a
    // sheet of 3 rows and 4 columns becomes a table in place of the empty paragraph, and one Undo
    // brings the paragraph back.
    view->toolbar()->searchField()->setFocus();
    // The focus decides where a paste goes: with no text block focused it goes to the end of the
    // note, and an empty last paragraph is replaced.
    ASSERT_FALSE(view->format()->hasFocus());
    clipboard->setText(QStringLiteral("1\t2\t3\t4\n5\t6\t7\t8\n9\t10\t11\t12"));
    click(column()->pasteButton());
    settle();
    EXPECT_EQ(texts(), std::vector<std::string>{"[table 3x4]"});
    EXPECT_EQ(flash(), QString::fromUtf8("Pasted a 3\u00D74 table"));
    EXPECT_EQ(view->toolbar()->flashLabel()->text(), Loc::t(QString::fromUtf8("Pasted a 3\u00D74 table")));
    click(view->toolbar()->undoButton());
    settle();
    EXPECT_EQ(texts(), std::vector<std::string>{""});

    // "Paste as Plain Text" into a new note leaves one block.
    clipboard->setText(QStringLiteral("Plain line\r\nSecond"));
    pasteItem(QStringLiteral("Paste as Plain Text  Ctrl+Alt+Shift+V"))->trigger();
    settle();
    // The Windows line end becomes a single "\n", and both lines stay in one block, since a plain
    // paste does not split or look for tables.
    EXPECT_EQ(texts(), std::vector<std::string>{"Plain line\nSecond"});
    EXPECT_EQ(flash(), "Pasted as plain text");

    // With the caret in a block: a list goes on lines of its own there, a table after the block.
    typeInto(0, QString());
    ASSERT_TRUE(view->format()->hasFocus());
    clipboard->setText(QStringLiteral("milk\neggs"));
    pasteItem(QStringLiteral("Checklist"))->trigger();
    // Read from the widget, as the pasted list is an edit that still waits for its publish. The
    // table pasted next must publish it, or the list would be lost from the note.
    EXPECT_EQ(textEditor(0)->textView()->string(),
              QString::fromUtf8("Plain line\nSecond\n\u2610 milk\n\u2610 eggs"));
    EXPECT_EQ(flash(), "Pasted as a list");
    clipboard->setText(QStringLiteral("Item\tCost\nTea\t3"));
    pasteItem(QStringLiteral("Paste as Table"))->trigger();
    settle();
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"Plain line\nSecond\n\u2610 milk\n\u2610 eggs", "[table 1x2]"}))
        << "the typing was published before the table went in";
    EXPECT_EQ(flash(), QString::fromUtf8("Pasted a 1\u00D72 table"));
    SymbolLine* shown = view->toolbar()->flashView();
    const QColor tint = Module(Module::notes).tint().color();
    EXPECT_EQ(shown->symbol()->name(), "checkmark.circle.fill");
    EXPECT_EQ(shown->symbol()->color(), tint);

    // Nothing on the clipboard, whatever the kind: a paste that did not happen wears the warning.
    clipboard->clear();
    for (const char* kind : {"Paste", "Paste and Clean Up", "Paste as Table", "Numbered"}) {
        // Clears the message of the round before, so that each kind has to show the warning
        // itself.
        notes().flash().show(QString(), 1);
        pasteItem(QString::fromUtf8(kind))->trigger();
        EXPECT_EQ(flash(), "Nothing on the clipboard") << kind;
        EXPECT_EQ(shown->symbol()->name(), "exclamationmark.triangle.fill") << kind;
        EXPECT_EQ(shown->symbol()->color(), Theme::warning()) << kind;
    }
    // Still the paragraph and the table: the four failed pastes added no block.
    EXPECT_EQ(note().blocks.size(), 2u);

    clipboard->setText(QStringLiteral("again"));
    pasteItem(QStringLiteral("Paste as Plain Text  Ctrl+Alt+Shift+V"))->trigger();
    EXPECT_EQ(flash(), "Pasted as plain text");
    EXPECT_EQ(shown->symbol()->name(), "checkmark.circle.fill") << "the next success wears the tick again";
    EXPECT_EQ(shown->symbol()->color(), tint);
}

TEST_F(EditorColumn, TablesAreRemovedAndTurnedBackIntoTextFromTheirEditor) {
    add({NoteBlock::table(GridTable({"Item", "Cost"}, {{"Tea", "3"}}))});
    open();
    auto* table = qobject_cast<TableBlockEditor*>(column()->editors().front());
    ASSERT_NE(table, nullptr);
    table->findChild<QPushButton*>(QStringLiteral("removeTable"))->click();
    settle();
    // A note keeps at least one block, so an empty paragraph takes the table's place. A lone
    // paragraph has no such replacement and offers no removal.
    EXPECT_EQ(texts(), std::vector<std::string>{""}) << "the only block, a table, can go";
    click(view->toolbar()->undoButton());
    settle();
    ASSERT_EQ(texts(), std::vector<std::string>{"[table 1x2]"});
    // Undo made a new editor for the table, so the pointer from before the removal must not be
    // used again.
    table = qobject_cast<TableBlockEditor*>(column()->editors().front());
    ASSERT_NE(table, nullptr);
    table->onConvertToText();
    settle();
    // The header becomes the first line and cells are joined by tabs, so the text has the form
    // that a paste reads as a table.
    EXPECT_EQ(texts(), std::vector<std::string>{"Item\tCost\nTea\t3"});
    EXPECT_EQ(flash(), "Table turned back into text");
}

TEST_F(EditorColumn, ThePasteButtonGivesAWholeTableToTheFocusedBlock) {
    add({NoteBlock::text("First"), NoteBlock::text("Second")});
    open();
    // Typed and not yet published. The table goes in after the focused block, and "First!" below
    // shows that the typing was published on the way.
    typeInto(0, QStringLiteral("!"));
    ASSERT_TRUE(view->format()->hasFocus());
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\n1\t2\n3\t4"));
    click(column()->pasteButton());
    settle();
    EXPECT_EQ(texts(), (std::vector<std::string>{"First!", "[table 2x2]", "Second"}));
    EXPECT_EQ(flash(), QString::fromUtf8("Pasted a 2\u00D72 table"));

    // A numbered list counts in the digits the page uses for lists.
    view->format()->setDigits(ListMarker::Digits::hindi);
    typeInto(0, QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("tea\nbread"));
    pasteItem(QStringLiteral("Numbered"))->trigger();
    EXPECT_EQ(textEditor(0)->textView()->string(), QString::fromUtf8("First!\n\u0661. tea\n\u0662. bread"));
}

TEST_F(EditorColumn, ATrashedNoteIsShownReadOnly) {
    const Note gone = add({NoteBlock::text("Old\nA\tB\n1\t2"), NoteBlock::text("More")});
    // Trashed before the page opens, so the page first meets the note through the trash.
    store->moveNoteToTrash(gone.id, scheduler->now());
    open();
    notes().enterTrash();
    settle();
    ASSERT_TRUE(note().deletedAt.has_value());
    EXPECT_TRUE(column()->banner()->isVisible());
    EXPECT_FALSE(column()->addParagraphButton()->isVisible());
    EXPECT_FALSE(column()->pasteButton()->isVisible());
    // Gives the search for tables its time: the first block holds one, so in an editable note its
    // list button would show by now.
    scheduler->advance(0.4);
    for (TextBlockEditor* editor : column()->textBlockEditors()) {
        EXPECT_TRUE(editor->textView()->isReadOnly());
        EXPECT_FALSE(editor->onDelete);
        EXPECT_FALSE(editor->listButton()->isVisible());
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    // A click made from code does not need a visible button, so this checks that the paste itself
    // leaves a trashed note alone.
    column()->pasteButton()->click();
    EXPECT_EQ(note().blocks.size(), 2u);

    // Nothing to take back or do again in it: the keys in its text change nothing and say nothing, and
    // the toolbar offers neither.
    const Note shown = note();
    BlockTextView* text = textEditor(0)->textView();
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        QTest::keyClick(text, Qt::Key_Z, modifiers);
        settle();
    }
    // Compares whole notes, both the one shown and the one stored, so a change in a field other
    // than the text would fail too.
    EXPECT_EQ(note(), shown);
    EXPECT_EQ(*store->note(gone.id), shown);
    EXPECT_EQ(flash(), QString());
    EXPECT_FALSE(view->toolbar()->undoButton()->isEnabled());
    EXPECT_FALSE(view->toolbar()->redoButton()->isEnabled());
}

// A tab-separated sheet pasted into a new note on a database file, one cell edited, the page left and
// opened again: the table and the edit are there.
TEST_F(EditorColumn, APastedTableAndItsEditOutliveThePage) {
    // A host of its own is used in place of the fixture's view, because the page has to be left
    // and built again by changing the selection.
    PageHost host(context());
    NotesView* page = openIn(host);
    ASSERT_NE(page, nullptr);
    click(page->toolbar()->newButton());
    settle();
    // With the caret in the new note's paragraph, the table goes after it.
    QGuiApplication::clipboard()->setText(QStringLiteral("Item\tPrice\nTea\t3\nBread\t2.50"));
    click(page->column()->pasteButton());
    settle();
    Note pasted = *page->controller().draft().note();
    ASSERT_EQ(pasted.blocks.size(), 2u);
    ASSERT_TRUE(pasted.blocks[1].isTable());
    // Drops the empty paragraph from this copy only, so that the table is blocks[0] here while it
    // remains blocks[1] in the note.
    pasted.blocks.erase(pasted.blocks.begin());

    // A cell edited in the table's editor; the page is left before the edit's publish is due.
    auto* table = qobject_cast<TableBlockEditor*>(page->column()->editor(pasted.blocks[0].id));
    ASSERT_NE(table, nullptr);
    QLineEdit* cell = table->cellField(1, 1);
    ASSERT_NE(cell, nullptr);
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("2.75"));
    GridTable edited = *pasted.blocks[0].tableValue();
    // Row 1 without the header is Bread, so its price goes from 2.50 to 2.75. The grid compared
    // next already holds the edit, though nothing has been published.
    edited.setCell(1, 1, "2.75");
    EXPECT_EQ(table->grid(), edited);

    // Leaving the page must publish and save the waiting cell edit, as the clock is not moved in
    // this test.
    model->setSelection(Module::qr);
    settle();
    model->setSelection(Module::notes);
    settle();
    // The page is fetched from the host again; the earlier pointer belongs to the page that was
    // left.
    page = qobject_cast<NotesView*>(host.page());
    ASSERT_NE(page, nullptr);
    const Note& reopened = *page->controller().draft().note();
    ASSERT_EQ(reopened.blocks.size(), 2u);
    ASSERT_TRUE(reopened.blocks[1].isTable());
    EXPECT_EQ(*reopened.blocks[1].tableValue(), edited);
    // The reopened page and the store must agree block by block, so the edit is in the database
    // and not just in memory.
    EXPECT_EQ(store->note(reopened.id)->blocks, reopened.blocks);
}

TEST_F(EditorColumn, Pictures) {
    add({NoteBlock::text("Groceries for the week\nPrices from the market on Saturday."),
         NoteBlock::table(
             GridTable({"Item", "Price"}, {{"Tea", "3"}, {"Bread", "2.50"}, {"Olive oil", "12"}})),
         NoteBlock::text("قائمة المشتريات"),
         NoteBlock::table(GridTable({"الصنف", "السعر"}, {{"شاي", "3"}, {"خبز", "2.50"}})),
         NoteBlock::text("")});
    open();
    scheduler->advance(0.4);
    // Has no expectations of its own. The note mixes left-to-right and right-to-left paragraphs
    // and tables, with an empty paragraph last, so one picture shows both directions.
    PageTest::shoot(view.get(), 1180, QStringLiteral("notes-editor"));
}

} // namespace
