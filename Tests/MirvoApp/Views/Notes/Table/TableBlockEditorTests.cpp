/*
 * Drives the table block of a note the way a user does, with key events, clicks on widgets and
 * clicks on the buttons the grid paints, then checks what reaches the page. The fixture builds an
 * editor and wires its callbacks to vectors, so a test reads back the written tables, the other
 * requests and the flash messages in order. Time is moved by hand through the shared scheduler,
 * which lets a test stop just before or just after the pause that delays a typed edit. A few tests
 * work on the model alone, where no widget is needed. Opening a second editor destroys the first,
 * so references into the earlier one must not be used afterwards.
 */
#include "Support/DrawnText.h"
#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/StyledTable.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Notes/TableBlockEditor.h"
#include "MirvoApp/Views/Notes/TableBlockModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// The initialiser does the work, during static initialisation and so before any test body runs.
// The value itself is not read, hence the attribute.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::click;
using PageTest::settle;
using Rows = std::vector<std::vector<std::string>>;

/// A text of the editor as the interface shows it.
QString shown(const char* english) {
    return Loc::t(english);
}

/// Replaces a cell's text key by key, as typing would.
void retype(QLineEdit* field, const QString& text) {
    // A fatal assertion ends this helper, not the test that called it: the caller goes on with its
    // next line.
    ASSERT_NE(field, nullptr);
    field->selectAll();
    // Backspace on the selection empties the field first, so an empty `text` leaves the cell blank
    // rather than untouched.
    QTest::keyClick(field, Qt::Key_Backspace);
    // Key events that carry their text, so Arabic letters are typed as well.
    for (const QChar character : text) {
        // Key code 0 leaves the event's text as the thing to insert. The loop goes by UTF-16 unit,
        // so a character outside the basic plane would arrive as two halves.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(field, &release);
    }
}

/// A left click on a button the grid draws (its place in the grid's viewport), as the user gives it.
void click(TableBlockEditor& table, const QRect& button) {
    // An empty rectangle is how the grid says that a button does not exist. Tests that expect no
    // button check for it themselves instead of calling this.
    ASSERT_FALSE(button.isEmpty());
    // The rectangle is in viewport coordinates and holds for the present layout. Ask for it again
    // before each click, since a command can move the buttons.
    QTest::mouseClick(table.gridArea()->viewport(), Qt::LeftButton, {}, button.center());
}

/// The body column `column` of a table.
std::vector<std::string> column(const GridTable& table, std::size_t column) {
    std::vector<std::string> cells;
    for (const auto& row : table.rows) {
        // A row too short for the column gives an empty string, so the result has one entry per
        // row and positions still match row numbers.
        cells.push_back(column < row.size() ? row[column] : std::string());
    }
    return cells;
}

class TableBlock : public PageTest::PageFixture {
protected:
    // Replaced by each call of open(), which leaves references to the previous editor dangling.
    std::unique_ptr<TableBlockEditor> editor;
    /// What the editor handed the page, in order: the tables it wrote and the other calls.
    std::vector<GridTable> published;
    // One list for several callbacks, so their order relative to each other can be checked. A
    // write is recorded both here and in `published`.
    std::vector<std::string> calls;
    std::vector<QString> flashes;
    // Runs parallel to `flashes`: entry i tells whether message i reported a failure.
    std::vector<bool> failures;

    void SetUp() override {
        // The cells are the user's, shown as written, in whichever table the test made.
        AppTest::allowUserTextFrom([] {
            QStringList cells;
            // The widgets are looked up whenever the function is called, not when it is
            // registered. Editors made later in a test are therefore covered, also those that do
            // not live in `editor`.
            for (QWidget* widget : QApplication::allWidgets()) {
                if (const auto* table = qobject_cast<TableBlockEditor*>(widget)) {
                    cells.append(QString::fromStdString(NoteBlock::table(table->grid()).plainText()));
                }
            }
            return cells;
        });
    }

    void TearDown() override {
        // The editor goes while everything its callbacks write to is alive. Left to the
        // destructor, the vectors would go first, because members are destroyed in reverse order
        // of declaration. It also precedes whatever the base fixture releases.
        editor.reset();
        PageFixture::TearDown();
    }

    // Makes the editor a test works on and connects its callbacks before handing it the table.
    // With `shown` false it is neither sized nor shown, so a test can watch its first frame. The
    // recorded vectors are not cleared, so they run on across a second call.
    TableBlockEditor& open(const GridTable& table, bool shown = true) {
        // The new editor is built before the assignment destroys the old one, so for a moment both
        // exist.
        editor = std::make_unique<TableBlockEditor>(scheduler);
        editor->onPublish = [this](const GridTable& written) {
            published.push_back(written);
            calls.push_back("publish");
        };
        editor->onDelete = [this] { calls.push_back("delete"); };
        editor->onConvertToText = [this] { calls.push_back("convert"); };
        editor->onFlash = [this](const QString& message, bool failed) {
            flashes.push_back(message);
            failures.push_back(failed);
        };
        editor->setGrid(table);
        if (shown) {
            // The size is set before showing, so the first layout is already made for this width.
            editor->resize(900, 400);
            editor->show();
            settle();
        }
        return *editor;
    }

    QPushButton* toolbarButton(const char* name) const {
        // Looks the button up by object name and gives null when there is none.
        return editor->findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

GridTable fruit() {
    // The values tell sorting rules apart. As plain text "10" would come before "9", and "Banana"
    // before "apple"; by number and without regard to case the order is the reverse. The empty
    // amount shows where blanks go.
    return GridTable({"Amount", "Fruit"}, {{"10", "apple"}, {"9", "Banana"}, {"", "cherry"}});
}

TEST_F(TableBlock, CellEditsReachTheNoteOnceAfterThePauseFollowingTheLastOne) {
    TableBlockEditor& table = open(GridTable({"Item", "Cost"}, {{"Tea", "3"}, {"Milk", "2"}}));
    retype(table.cellField(0, 1), QStringLiteral("4"));
    scheduler->advance(0.2);
    retype(table.cellField(1, 0), QStringLiteral("Oat milk"));
    scheduler->advance(0.2);
    retype(table.headerField(1), QStringLiteral("Price"));
    // Since the first edit, 0.39 seconds more than the delay have passed by now, yet nothing may
    // be written: each edit has to start the pause again. Measured from the last one, 0.01 seconds
    // are missing.
    scheduler->advance(TableBlockModel::publishDelay - 0.01);
    EXPECT_TRUE(published.empty()) << "the pause after the last keystroke is not over";
    EXPECT_TRUE(table.model().isPending());

    // This carries the clock 0.01 seconds past the end of the pause. All three edits must arrive
    // in a single table.
    scheduler->advance(0.02);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0], GridTable({"Item", "Price"}, {{"Tea", "4"}, {"Oat milk", "2"}}));
    EXPECT_FALSE(table.model().isPending());
    // Long idle time must not bring a second write of the same edits.
    scheduler->advance(5);
    EXPECT_EQ(published.size(), 1u);
}

TEST_F(TableBlock, EveryCommandPublishesAtOnceInOneWriteTakingAWaitingEditAlong) {
    // Pairs a model command with the same operation on a plain GridTable, which serves as the
    // reference result.
    struct Case {
        const char* name;
        std::function<void(TableBlockModel&)> command;
        std::function<void(GridTable&)> expected;
    };
    const std::vector<Case> cases = {
        {"row", [](TableBlockModel& m) { m.addRow(); }, [](GridTable& t) { t.addRow(); }},
        {"column", [](TableBlockModel& m) { m.addColumn(); }, [](GridTable& t) { t.addColumn(); }},
        {"remove row", [](TableBlockModel& m) { m.removeRow(1); }, [](GridTable& t) { t.removeRow(1); }},
        {"remove column", [](TableBlockModel& m) { m.removeColumn(0); },
         [](GridTable& t) { t.removeColumn(0); }},
        {"header", [](TableBlockModel& m) { m.toggleHeader(); }, [](GridTable& t) { t.toggleHeader(); }},
        {"flip", [](TableBlockModel& m) { m.flip(); }, [](GridTable& t) { t.transpose(); }},
        {"number", [](TableBlockModel& m) { m.toggleNumbering(); }, [](GridTable& t) { t.numberRows("#"); }},
        {"sort", [](TableBlockModel& m) { m.sort(1); }, [](GridTable& t) { t.sort(1, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        published.clear();
        // Each case gets its own model, so a sort direction or a waiting edit cannot carry over
        // from the case before.
        TableBlockModel table(scheduler);
        table.onPublish = [this](const GridTable& written) { published.push_back(written); };
        table.setGrid(GridTable({"A", "B"}, {{"1", "zebra"}, {"2", "ant"}}));
        // This edit is left waiting on purpose. The command has to take it along instead of
        // writing it separately or losing it.
        table.editCell(0, 0, "edited");
        scheduler->advance(0.1);
        c.command(table);

        // The reference starts from the table with the edit already in it. For the sort case,
        // ordering column 1 upwards then gives {"2", "ant"} before {"edited", "zebra"}, so the
        // edited cell has to travel with its row.
        GridTable expected({"A", "B"}, {{"edited", "zebra"}, {"2", "ant"}});
        c.expected(expected);
        ASSERT_EQ(published.size(), 1u);
        EXPECT_EQ(published[0], expected);
        EXPECT_EQ(table.local(), expected);
        // Time passes so that a wait left over from the edit would show itself as a second write.
        scheduler->advance(1);
        EXPECT_EQ(published.size(), 1u) << "the waiting edit went with the command";
    }
}

TEST_F(TableBlock, CommandsOnPositionsThatDoNotExistWriteNothing) {
    TableBlockModel table(scheduler);
    int writes = 0;
    table.onPublish = [&writes](const GridTable&) { ++writes; };
    table.setGrid(GridTable({}, {{"only"}}));
    table.removeColumn(0); // the only column stays
    // Row 4 of a one-row table and, below, column 3 of a one-column table are out of range. Both
    // are ignored outright: not even an unchanged table is published.
    table.removeRow(4);
    table.sort(3);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(table.local(), GridTable({}, {{"only"}}));
}

TEST_F(TableBlock, AnOutsideTableIsTakenOverOnlyWhileNoEditWaits) {
    TableBlockEditor& table = open(GridTable({"A"}, {{"1"}}));
    int shownAnew = 0;
    // The signal is counted because it makes the grid show its table anew. Typing must not raise
    // it, as the field already shows what was typed.
    QObject::connect(&table.model(), &TableBlockModel::tableChanged, [&shownAnew] { ++shownAnew; });

    // Undo on the page hands in an older table: it is shown.
    table.setGrid(GridTable({"A"}, {{"0"}}));
    EXPECT_EQ(table.grid(), GridTable({"A"}, {{"0"}}));
    EXPECT_EQ(table.cellField(0, 0)->text(), QStringLiteral("0"));
    EXPECT_EQ(shownAnew, 1);

    // While an edit waits, the outside table is not taken over, and the edit is later written over it.
    retype(table.cellField(0, 0), QStringLiteral("typed"));
    table.setGrid(GridTable({"A"}, {{"outside"}}));
    EXPECT_EQ(table.grid(), GridTable({"A"}, {{"typed"}}));
    EXPECT_EQ(table.cellField(0, 0)->text(), QStringLiteral("typed"));
    // Advancing by exactly the delay is enough: the write is due at the end of the pause, not
    // after it.
    scheduler->advance(TableBlockModel::publishDelay);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0], GridTable({"A"}, {{"typed"}}));

    // The page's echo of our own write changes nothing on screen.
    table.setGrid(published[0]);
    // Still one, from the undo above. The typing, the table that was turned away, the write and
    // its echo have added nothing.
    EXPECT_EQ(shownAnew, 1);
}

TEST_F(TableBlock, EachColumnIsAsWideAsItsWidestTextNeedsAndNoLessThanTheLeast) {
    // The widths a column's texts ask for, measured here on the whole text as a line edit would: its
    // advance and two average characters, four characters at least, inside the cell's insets.
    const QFontMetrics metrics(Theme::font(Theme::Font::body, 1.0));
    const int average = metrics.averageCharWidth();
    auto needs = [&](const std::string& text) {
        // Say the average character is 7 wide. An empty cell then needs 16 + 28 = 44, and a text
        // with an advance of 120 needs 16 + 120 + 14 = 150. The first is raised to the least width
        // of 110, the second sets its column's width.
        return Zoom::scaled(16, 1.0) +
               std::max(metrics.horizontalAdvance(toQString(text)) + 2 * average, 4 * average);
    };
    const int least = Zoom::scaled(110, 1.0);
    // The longest run of a wide letter that still fits the least width, and one letter more.
    std::string fits = "m";
    // On leaving the loop `fits` is within the least width and one more letter would pass it. This
    // finds the boundary for whatever font is in use instead of fixing a letter count.
    while (needs(fits + "m") <= least) {
        fits += "m";
    }
    struct Case {
        const char* what;
        std::vector<std::string> cells;
    };
    const std::vector<Case> cases = {
        {"short words and figures", {"Item 1", "133.50", "x", ""}},
        {"one long text among short ones", {"Item 2", "A much longer description of the item", "7"}},
        {"Arabic and accented letters", {"مجموع المصاريف الشهرية", "Crème brûlée"}},
        {"as wide as still fits", {fits, "i"}},
        {"one letter wider", {fits + "m", "i"}},
        {"tabs and punctuation", {"a\tb", "\u00b7 \u2022 \u2014 !!!"}},
    };
    // Each case becomes one column, so one table checks them all. Cells a case does not fill stay
    // empty and cannot widen its column, provided four average characters fit in the least width.
    Rows rows(2, std::vector<std::string>(cases.size()));
    for (std::size_t c = 0; c < cases.size(); ++c) {
        for (std::size_t r = 0; r < cases[c].cells.size(); ++r) {
            if (r >= rows.size()) {
                // The first case has four cells, so the table grows from two rows to four, every
                // new row as wide as the number of cases.
                rows.emplace_back(cases.size());
            }
            rows[r][c] = cases[c].cells[r];
        }
    }
    TableBlockEditor& table = open(GridTable({}, rows));
    // The expected widths were measured at zoom 1.0, so they mean nothing at another zoom.
    ASSERT_EQ(Zoom::of(table.gridArea()), 1.0);
    for (std::size_t c = 0; c < cases.size(); ++c) {
        int expected = least;
        for (const std::string& text : cases[c].cells) {
            expected = std::max(expected, needs(text));
        }
        EXPECT_EQ(table.gridArea()->horizontalHeader()->sectionSize(int(c)), expected) << cases[c].what;
    }
    // Columns 3 and 4 are the "as wide as still fits" and "one letter wider" cases, by their
    // position in the list; reordering the cases means changing these numbers. The check also
    // makes sure that the pair really lies on either side of the least width.
    EXPECT_EQ(table.gridArea()->horizontalHeader()->sectionSize(3), least);
    EXPECT_GT(table.gridArea()->horizontalHeader()->sectionSize(4), least);
}

TEST_F(TableBlock, TheCellsInViewAreDrawnOnceWhenATableIsShown) {
    // Sized and laid out before its frame, whether it comes with the editor (as a note opens) or into a
    // shown one: no later pass draws every cell again.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            // Paint events raised while AppTest's watch is drawing are left out, since they are
            // not frames of the editor.
            paints += event->type() == QEvent::Paint && !AppTest::watchIsDrawing() ? 1 : 0;
            // Returning false lets the event through, so the viewport still paints as usual.
            return false;
        }
    };
    for (const bool shownFirst : {false, true}) {
        PaintCount count;
        // Shown first, it takes another table of the same size (an undo, an edit from elsewhere).
        const GridTable other({"Count", "Name"}, {{"1", "fig"}, {"2", "kiwi"}, {"3", "lime"}});
        TableBlockEditor& table = open(shownFirst ? other : fruit(), shownFirst);
        // The filter goes in after open(), so frames of an editor shown first are not counted. For
        // one not yet shown it is in place before the first frame.
        table.gridArea()->viewport()->installEventFilter(&count);
        if (shownFirst) {
            table.setGrid(fruit());
        } else {
            // The same size that open() gives a shown editor, set before show() for the same
            // reason.
            table.resize(900, 400);
            table.show();
        }
        // Painting is delivered through the event loop, so the frames to count arrive here.
        settle();
        EXPECT_EQ(count.paints, 1) << "shown first: " << shownFirst;
        table.gridArea()->viewport()->removeEventFilter(&count);
    }
}

TEST_F(TableBlock, AColumnWidenedByTypingMovesTheColumnsAfterItAndTheScrollRangeAtOnce) {
    TableBlockEditor& table = open(fruit());
    TableGrid* grid = table.gridArea();
    // Narrow enough that the long header typed below makes the grid wider than its viewport, which
    // gives the scroll bar a range to check.
    table.resize(400, 400);
    settle();
    // With the grid not yet scrolled, the second column's position equals the first column's
    // width.
    const int before = grid->columnViewportPosition(1);
    retype(table.headerField(0), QStringLiteral("The amount of each fruit bought this week at the market"));
    // Read straight after the last key event, without settle(): the new width has to be in place
    // before the event loop runs again.
    const int widened = grid->horizontalHeader()->sectionSize(0);
    EXPECT_GT(widened, before);
    // A viewport position shrinks by the scrolled distance. Adding the scroll value gives the
    // place within the whole grid, which stays right even if typing has scrolled it.
    EXPECT_EQ(grid->columnViewportPosition(1) + grid->horizontalScrollBar()->value(), widened);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(),
              grid->contentSize().width() - grid->viewport()->width());
}

TEST_F(TableBlock, SortingTurnsRoundAfterEverySortWhicheverColumnIsSorted) {
    TableBlockEditor& table = open(fruit());
    ASSERT_FALSE(table.sortButton(0).isEmpty());
    click(table, table.sortButton(0));
    // Ascending order puts the blank first and compares the figures as numbers, 9 before 10.
    EXPECT_EQ(column(table.grid(), 0), (std::vector<std::string>{"", "9", "10"}));
    click(table, table.sortButton(0));
    EXPECT_EQ(column(table.grid(), 0), (std::vector<std::string>{"10", "9", ""}));
    EXPECT_EQ(table.grid().header, (std::vector<std::string>{"Amount", "Fruit"})) << "the header never moves";
    // The grid shows the sorted rows.
    EXPECT_EQ(table.cellField(0, 0)->text(), QStringLiteral("10"));
    EXPECT_EQ(table.cellField(2, 1)->text(), QStringLiteral("cherry"));

    // The third sort runs ascending again, by another column, ignoring case.
    click(table, table.sortButton(1));
    EXPECT_EQ(column(table.grid(), 1), (std::vector<std::string>{"apple", "Banana", "cherry"}));
    // And the fourth descending.
    click(table, table.sortButton(1));
    EXPECT_EQ(column(table.grid(), 1), (std::vector<std::string>{"cherry", "Banana", "apple"}));
    // The third sort found the rows in order already: nothing to write.
    ASSERT_EQ(published.size(), 3u);
    EXPECT_EQ(published.back(), table.grid());

    // A new editor (the note opened again) starts ascending.
    open(fruit());
    click(*editor, editor->sortButton(0));
    EXPECT_EQ(column(editor->grid(), 0), (std::vector<std::string>{"", "9", "10"}));
}

TEST_F(TableBlock, NumberRowsPutsAHashAndOneToNFirstAndUnnumberTakesThemAway) {
    const GridTable names({"Name"}, {{"Ada"}, {"Grace"}, {"Alan"}});
    TableBlockEditor& table = open(names);
    EXPECT_EQ(table.numberButton()->text(), shown("Number rows"));
    click(table.numberButton());
    EXPECT_EQ(table.grid(), GridTable({"#", "Name"}, {{"1", "Ada"}, {"2", "Grace"}, {"3", "Alan"}}));
    EXPECT_EQ(table.headerField(0)->text(), QStringLiteral("#"));
    EXPECT_EQ(table.numberButton()->text(), shown("Unnumber"));
    EXPECT_EQ(table.numberButton()->toolTip(), shown("Remove the numbering column"));
    // The same button undoes what it did, and the table must come back exactly as it was, header
    // included.
    click(table.numberButton());
    EXPECT_EQ(table.grid(), names);
    EXPECT_EQ(table.numberButton()->text(), shown("Number rows"));
    EXPECT_EQ(published.size(), 2u);

    // Without a header only the rows are numbered.
    open(GridTable({}, {{"x"}, {"y"}}));
    click(editor->numberButton());
    EXPECT_EQ(editor->grid(), GridTable({}, {{"1", "x"}, {"2", "y"}}));
}

TEST_F(TableBlock, WithoutAHeaderThereAreNoColumnButtonsUntilTheFirstRowBecomesTheHeader) {
    TableBlockEditor& table = open(GridTable({}, {{"Name", "Age"}, {"Ada", "36"}}));
    EXPECT_EQ(table.headerField(0), nullptr);
    EXPECT_TRUE(table.sortButton(0).isEmpty());
    EXPECT_TRUE(table.removeColumnButton(0).isEmpty());
    EXPECT_EQ(table.headerButton()->text(), shown("Header off"));
    EXPECT_EQ(table.headerButton()->symbol(), QStringLiteral("square"));
    // Without a header both rows count as body rows. Once the first has become the header, the
    // label below reads one row.
    EXPECT_EQ(table.sizeLabel()->text(), TableBlockModel::sizeText(2, 2));

    click(table.headerButton());
    EXPECT_EQ(table.grid(), GridTable({"Name", "Age"}, {{"Ada", "36"}}));
    ASSERT_NE(table.headerField(1), nullptr);
    EXPECT_EQ(table.headerField(1)->text(), QStringLiteral("Age"));
    EXPECT_FALSE(table.sortButton(1).isEmpty());
    EXPECT_EQ(table.headerButton()->text(), shown("Header on"));
    EXPECT_EQ(table.headerButton()->symbol(), QStringLiteral("checkmark.square"));
    EXPECT_EQ(table.sizeLabel()->text(), TableBlockModel::sizeText(1, 2));

    // The grid's own buttons: a column and a row go.
    click(table, table.removeColumnButton(1));
    // The row button's place is asked for after the column has gone, as the grid is narrower by
    // then.
    click(table, table.removeRowButton(0));
    // A table may lose its last body row while its header stays, although its last column cannot
    // be removed.
    EXPECT_EQ(table.grid(), GridTable({"Name"}, {}));
    EXPECT_EQ(table.cellField(0, 0), nullptr);
    EXPECT_EQ(published.size(), 3u);
}

TEST_F(TableBlock, TheSizeReadsAsOneSentenceWithBothPluralEndings) {
    struct Case {
        std::size_t rows, columns;
        const char* english;
        const char* arabic;
    };
    // The counts cover the plural forms of both languages: English parts 1 from the rest, with 0
    // taking the plural, while Arabic has separate forms for 1, 2, 3 and 11, and another here for
    // 0 and 100. Rows and columns differ in most cases, so each ending must follow its own number.
    const Case cases[] = {
        {1, 1, "1 row \u00D7 1 column", "صف واحد × عمود واحد"},
        {2, 3, "2 rows \u00D7 3 columns", "صفّان × 3 أعمدة"},
        {3, 1, "3 rows \u00D7 1 column", "3 صفوف × عمود واحد"},
        {11, 2, "11 rows \u00D7 2 columns", "11 صفًا × عمودان"},
        {0, 100, "0 rows \u00D7 100 columns", "0 صف × 100 عمود"},
    };
    for (const Case& c : cases) {
        // A run checks the wording of its own language; the other column needs a run in that
        // language.
        EXPECT_EQ(TableBlockModel::sizeText(c.rows, c.columns),
                  QString::fromUtf8(Loc::arabic() ? c.arabic : c.english));
    }
}

TEST_F(TableBlock, CopiesTakeTheWorkingCopyWithItsWaitingEditInFourForms) {
    TableBlockEditor& table = open(GridTable({"Item", "Note"}, {{"Tea", "a|b"}, {"Milk", ""}}));
    // The clock is not advanced after this, so the edit keeps waiting through all four copies, and
    // "cold" can come from the working copy alone.
    retype(table.cellField(1, 1), QStringLiteral("cold"));
    ASSERT_TRUE(table.model().isPending());
    QClipboard* clipboard = QApplication::clipboard();
    using Copy = TableBlockModel::Copy;

    table.copyAction(Copy::table)->trigger();
    // The clipboard owns this object and may replace it with the next copy, so `data` is not used
    // beyond this first form.
    const QMimeData* data = clipboard->mimeData();
    EXPECT_TRUE(data->hasHtml());
    EXPECT_TRUE(data->html().contains(QStringLiteral("cold")));
    EXPECT_EQ(data->text(), QStringLiteral("Item\tNote\nTea\ta|b\nMilk\tcold"));
    EXPECT_EQ(QString::fromUtf8(data->data(QStringLiteral("text/tab-separated-values"))), data->text());

    table.copyAction(Copy::image)->trigger();
    // The picture goes alone, without a text form, so a paste cannot fall back to text.
    EXPECT_TRUE(clipboard->mimeData()->hasFormat(QStringLiteral("image/png")));
    EXPECT_FALSE(clipboard->mimeData()->hasText());

    table.copyAction(Copy::markdown)->trigger();
    // The exact list of formats shows that nothing is left from the richer copy made first. The
    // pipe inside "a|b" is escaped in Markdown, where it would otherwise end the cell, and stays
    // bare in the tab-separated text.
    EXPECT_EQ(clipboard->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(clipboard->text(),
              QStringLiteral("| Item | Note |\n| --- | --- |\n| Tea | a\\|b |\n| Milk | cold |"));

    table.copyAction(Copy::tabSeparated)->trigger();
    EXPECT_EQ(clipboard->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(clipboard->text(), QStringLiteral("Item\tNote\nTea\ta|b\nMilk\tcold"));

    // Messages are handed over in English in either language, because they are translated when
    // displayed.
    EXPECT_EQ(flashes, (std::vector<QString>{
                           QStringLiteral("Copied \u2014 pastes into LibreOffice Impress as a table"),
                           QStringLiteral("Copied as an image"), QStringLiteral("Markdown copied"),
                           QStringLiteral("Copied")}));
    EXPECT_EQ(failures, std::vector<bool>(4, false));
    EXPECT_TRUE(published.empty()) << "copying does not publish";
}

TEST_F(TableBlock, CopyAsImageSaysSoWhenNoPictureCouldBeMade) {
    TableBlockEditor& table = open(fruit());
    QApplication::clipboard()->setText(QStringLiteral("what the user had"));
    table.model().setImageCopier([](const DataTable&) { return false; });
    table.copyAction(TableBlockModel::Copy::image)->trigger();
    EXPECT_EQ(flashes, (std::vector<QString>{QStringLiteral("Could not make an image of the table")}));
    EXPECT_EQ(failures, std::vector<bool>{true});
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("what the user had"));
}

TEST_F(TableBlock, APictureOfTheTableShowsItsCellsAsWrittenAtTwiceTheSize) {
    // A cell that the interface's own table would translate.
    const GridTable written({}, {{"Markdown copied"}});
    TableBlockEditor& table = open(written);
    table.copyAction(TableBlockModel::Copy::image)->trigger();
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(QApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")),
                                     "PNG"));
    const DataTable data = written.dataTable("");
    // The expected size comes from a view told to take its texts as the user's own. The picture
    // must have twice its width and height.
    const QSize asWritten = StyledTableView(data, nullptr, StyledTableView::Texts::user).sizeHint();
    EXPECT_EQ(picture.size(), asWritten * 2);
    if (Loc::arabic()) {
        // Shows that the size check can tell the two apart: were the translated cell equally
        // large, a wrongly translated picture would pass.
        ASSERT_NE(StyledTableView(data).sizeHint(), asWritten)
            << "translated, the cell would be another width";
    }
}

TEST_F(TableBlock, BackToTextHandsOverTheLastEditFirstAndRemoveAsksAtOnce) {
    TableBlockEditor& table = open(GridTable({"A"}, {{"1"}}));
    retype(table.cellField(0, 0), QStringLiteral("2"));
    click(toolbarButton("backToText"));
    // The order matters because the convert callback carries no table. The page knows the last
    // edit only if it was published before.
    EXPECT_EQ(calls, (std::vector<std::string>{"publish", "convert"}));
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0], GridTable({"A"}, {{"2"}}));

    calls.clear();
    click(toolbarButton("removeTable"));
    EXPECT_EQ(calls, (std::vector<std::string>{"delete"}));
}

TEST_F(TableBlock, LeavingTheScreenOrAskingPublishesTheWaitingEdit) {
    TableBlockEditor& table = open(GridTable({"A"}, {{"1"}}));
    retype(table.cellField(0, 0), QStringLiteral("2"));
    table.publishPending();
    ASSERT_EQ(published.size(), 1u);
    // A second request with nothing waiting must not write the same table again.
    table.publishPending();
    EXPECT_EQ(published.size(), 1u) << "nothing waits any more";

    retype(table.cellField(0, 0), QStringLiteral("3"));
    // Hiding writes immediately: neither the clock nor the event loop is moved on before the
    // check.
    table.hide();
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[1], GridTable({"A"}, {{"3"}}));
    EXPECT_FALSE(table.model().isPending());
}

TEST_F(TableBlock, AnArabicTableRunsFromTheRightWhileTheToolbarKeepsThePageDirection) {
    const Qt::LayoutDirection page = QApplication::layoutDirection();
    struct Case {
        const char* name;
        GridTable table;
        Qt::LayoutDirection grid;
    };
    const std::vector<Case> cases = {
        {"English", GridTable({"Item", "Cost"}, {{"Tea", "3"}}), Qt::LeftToRight},
        {"Arabic", GridTable({"الصنف", "السعر"}, {{"شاي", "3"}}), Qt::RightToLeft},
        // One Arabic word among more Latin letters does not turn the grid.
        {"mostly English", GridTable({"Item", "Cost"}, {{"شاي", "three"}}), Qt::LeftToRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableBlockEditor& table = open(c.table);
        EXPECT_EQ(table.gridDirection(), c.grid);
        // Positions are mapped into the editor's coordinates, so fields and painted buttons can be
        // compared on one axis whichever way the grid runs.
        const int first = table.cellField(0, 0)->mapTo(&table, QPoint(0, 0)).x();
        const int second = table.cellField(0, 1)->mapTo(&table, QPoint(0, 0)).x();
        const int remove =
            table.gridArea()->viewport()->mapTo(&table, table.removeRowButton(0).topLeft()).x();
        if (c.grid == Qt::RightToLeft) {
            EXPECT_GT(first, second);
            EXPECT_LT(remove, second) << "the row's remove button stands on the left";
        } else {
            EXPECT_LT(first, second);
            EXPECT_GT(remove, second);
        }
        // The toolbar follows the application's direction, read before any table was opened, and
        // not the language of the cells.
        EXPECT_EQ(table.findChild<WrappingRow*>(QStringLiteral("tableToolbar"))->layoutDirection(), page);
    }

    // Typing Arabic into an English table turns the grid once the Arabic letters are the more.
    retype(editor->cellField(0, 1), QStringLiteral("ثلاثة أكواب من الشاي"));
    EXPECT_EQ(editor->gridDirection(), Qt::RightToLeft);
}

TEST_F(TableBlock, FiguresInAnArabicTableSitAtTheRightUnderTheirHeader) {
    // The long price header makes its column much wider than the figures, leaving room to see on
    // which side a figure is drawn.
    TableBlockEditor& table =
        open(GridTable({"الصنف", "السعر بالدرهم الإماراتي"}, {{"شاي", "7"}, {"قهوة", "12.50"}}));
    ASSERT_EQ(table.gridDirection(), Qt::RightToLeft);
    // The price column's place, read from fields of other cells so that the figure's cell stays drawn.
    const QRect column = table.cellField(0, 1)->geometry();
    const QRect line = table.cellField(1, 0)->geometry();
    // The column's left and right with the second row's top and bottom give the cell holding
    // "12.50".
    const QRect cell(column.left(), line.top(), column.width(), line.height());
    const QImage drawn = table.gridArea()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = drawn.devicePixelRatio();
    // Start values that any dark pixel replaces. If `right` is still -1 after the scan, nothing
    // was drawn in the cell.
    int left = INT_MAX;
    int right = -1;
    // The grabbed image is in device pixels while the cell is in logical ones, so its edges are
    // multiplied by the ratio.
    for (int y = int(cell.top() * ratio); y < int(cell.bottom() * ratio); ++y) {
        for (int x = int(cell.left() * ratio); x < int(cell.right() * ratio); ++x) {
            if (qGray(drawn.pixel(x, y)) < 110) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, 0) << "the figure is drawn";
    // Compares the free space on both sides. In a cell from 0 to 200 with ink from 150 to 190, 10
    // pixels are free on the right and 150 on the left, which passes.
    EXPECT_LT(int(cell.right() * ratio) - right, left - int(cell.left() * ratio)) << "drawn at the right";
    // The field that opens over a figure keeps it there.
    EXPECT_TRUE(table.cellField(1, 1)->alignment() & Qt::AlignRight);
    EXPECT_TRUE(table.cellField(1, 0)->alignment() & Qt::AlignRight) << "Arabic text as before";
}

TEST_F(TableBlock, AGridOnATrashedNoteTakesNoEditsAndNoCommands) {
    TableBlockEditor& table = open(fruit());
    table.setEditable(false);
    for (QLineEdit* field : table.findChildren<QLineEdit*>()) {
        EXPECT_TRUE(field->isReadOnly()) << field->text().toStdString();
    }
    for (QAbstractButton* button : table.findChildren<QAbstractButton*>()) {
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    }
    QTest::keyClicks(table.cellField(0, 0), QStringLiteral("5"));
    // The painted buttons keep their places while editing is off, as click() demands a non-empty
    // rectangle, but pressing them must do nothing.
    click(table, table.sortButton(0));
    click(table, table.removeRowButton(0));
    // Gives an edit that was wrongly accepted the time to be written.
    scheduler->advance(1);
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(table.grid(), fruit());

    // Restored from the Trash, and the grid shown anew keeps the state.
    table.setEditable(true);
    click(table.findChild<QPushButton*>(QStringLiteral("addRow")));
    EXPECT_EQ(table.grid().rowCount(), 4u);
    EXPECT_FALSE(table.cellField(3, 0)->isReadOnly());
    click(table, table.sortButton(0));
    // The added row brings the second blank. Ascending order also shows that the click made while
    // editing was off did not turn the sort direction.
    EXPECT_EQ(column(table.grid(), 0), (std::vector<std::string>{"", "", "9", "10"}))
        << "the sort buttons work";
}

/// `color` at its own alpha over an opaque `background`.
QColor over(const QColor& color, const QColor& background) {
    // Plain alpha blending per channel: black at 0.10 over white gives 0 * 0.10 + 1 * 0.90 = 0.90.
    const double a = color.alphaF();
    return QColor::fromRgbF(color.redF() * a + background.redF() * (1 - a),
                            color.greenF() * a + background.greenF() * (1 - a),
                            color.blueF() * a + background.blueF() * (1 - a));
}

/// The colour of an icon's most opaque pixel, without its alpha.
QColor inkOf(const QIcon& icon) {
    const QImage image = icon.pixmap(QSize(32, 32)).toImage();
    QColor ink(Qt::transparent);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Strictly greater, so the first of several equally opaque pixels is kept.
            if (image.pixelColor(x, y).alpha() > ink.alpha()) {
                ink = image.pixelColor(x, y);
            }
        }
    }
    ink.setAlpha(255);
    return ink;
}

TEST_F(TableBlock, SwitchingBetweenLightAndDarkRepaintsTheHeaderAndTheGridsSymbols) {
    TableBlockEditor& table = open(fruit());
    // Light comes twice, so colours that were kept after the first switch are caught on the way
    // back.
    for (const bool dark : {false, true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QPalette look = table.palette();
        look.setColor(QPalette::Window, Theme::pageBackground(dark));
        table.setPalette(look);
        settle();
        // The theme is read from the palette. Without this guard a palette that did not take
        // effect would look like a wrong header colour.
        ASSERT_EQ(Theme::isDark(&table), dark);
        const QImage picture = table.grab().toImage();
        // Inside the first header cell, clear of its border and of its field.
        const QPoint inside = table.gridArea()->viewport()->mapTo(&table, QPoint(3, 3));
        // The header is a translucent tint, stronger in the dark, laid over the page background.
        // The grabbed picture holds the blended colour, so the expected one is blended as well.
        const QColor expected = over(Theme::withOpacity(Theme::secondaryText(dark), dark ? 0.18 : 0.10),
                                     Theme::pageBackground(dark));
        const QColor shownColour = picture.pixelColor(inside);
        // Blending and rounding can shift a channel slightly, hence a small tolerance instead of
        // equality.
        EXPECT_NEAR(shownColour.red(), expected.red(), 2);
        EXPECT_NEAR(shownColour.green(), expected.green(), 2);
        EXPECT_NEAR(shownColour.blue(), expected.blue(), 2);
        const QColor ink = inkOf(table.gridArea()->buttonIcon(TableGrid::Button::sort));
        EXPECT_NEAR(ink.red(), Theme::primaryText(dark).red(), 3);
    }
}

TEST_F(TableBlock, EveryTextIsTranslated) {
    TableBlockEditor& table = open(GridTable({"Item"}, {{"Tea"}}));
    QStringList texts = {table.sizeLabel()->text()};
    for (QAbstractButton* button : table.findChildren<QAbstractButton*>()) {
        texts << button->text() << button->toolTip();
    }
    for (QAction* action : table.copyMenu()->actions()) {
        texts << action->text();
    }
    // The help of the grid's own buttons, as the pointer resting on each shows it.
    QWidget* cells = table.gridArea()->viewport();
    for (const QRect& button : {table.sortButton(0), table.removeColumnButton(0), table.removeRowButton(0)}) {
        // The event is sent directly, as a tooltip would otherwise need the pointer to rest. The
        // text is then read from Qt's one shared tooltip before the next button replaces it.
        QHelpEvent help(QEvent::ToolTip, button.center(), cells->mapToGlobal(button.center()));
        QApplication::sendEvent(cells, &help);
        texts << QToolTip::text();
        EXPECT_FALSE(QToolTip::text().isEmpty());
    }
    // The button's text and help change with its state, so they are collected again after the
    // click.
    click(table.numberButton());
    texts << table.numberButton()->text() << table.numberButton()->toolTip();
    click(table.headerButton());
    texts << table.headerButton()->text();
    // Buttons without a caption or help add empty strings, which would fail the search for a
    // letter below.
    texts.removeAll(QString());
    // A lower bound, so the test cannot pass because the search found hardly any texts.
    EXPECT_GE(texts.size(), 20);
    if (!Loc::arabic()) {
        GTEST_SKIP() << "the texts are checked in the Arabic run";
    }
    static const QRegularExpression arabicLetter(QStringLiteral("[\u0620-\u064A]"));
    for (const QString& text : texts) {
        EXPECT_TRUE(text.contains(arabicLetter)) << text.toStdString();
    }
    // The flash messages are shown through the display-time table.
    table.model().setImageCopier([](const DataTable&) { return false; });
    for (QAction* action : table.copyMenu()->actions()) {
        action->trigger();
    }
    table.model().setImageCopier([](const DataTable&) { return true; });
    table.copyAction(TableBlockModel::Copy::image)->trigger();
    ASSERT_EQ(flashes.size(), 5u);
    for (const QString& message : flashes) {
        EXPECT_TRUE(Loc::t(message).contains(arabicLetter)) << message.toStdString();
    }
    EXPECT_EQ(AppTest::takeMisses(), QStringList());
}

TEST_F(TableBlock, Pictures) {
    // On the stack and parent of everything below, so the card and both editors go with it at the
    // end of the test.
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette background = page.palette();
    background.setColor(QPalette::Window, Theme::pageBackground(Theme::isDark(&page)));
    page.setPalette(background);
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* card = new Card(std::nullopt, std::nullopt, Theme::accent(), &page);
    QVBoxLayout* blocks = card->contentLayout();
    auto* english = new TableBlockEditor(scheduler, card);
    english->setGrid(GridTable({"Quarter", "Sales", "Growth"},
                               {{"Q1", "1,200", "4%"}, {"Q2", "1,350", "12.5%"}, {"Q3", "", ""}}));
    // These editors have no callbacks set, so a command has to work when nobody listens for the
    // write.
    english->model().toggleNumbering();
    auto* arabic = new TableBlockEditor(scheduler, card);
    arabic->setGrid(GridTable({}, {{"المدينة", "السكان"}, {"دبي", "3.6 مليون"}, {"القاهرة", "10 ملايين"}}));
    blocks->addWidget(english);
    blocks->addWidget(arabic);
    layout->addWidget(card);
    layout->addStretch(1);
    const QImage image = PageTest::shoot(&page, 760, QStringLiteral("notes-table-block"));
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(english->gridDirection(), Qt::LeftToRight);
    EXPECT_EQ(arabic->gridDirection(), Qt::RightToLeft);
    for (TableBlockEditor* table : {english, arabic}) {
        // The grid is shown whole, its last row's border included.
        EXPECT_GE(table->gridArea()->viewport()->height(), table->gridArea()->contentSize().height());
    }
}

} // namespace
