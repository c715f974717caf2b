// The text block editor on its own, offscreen, on a clock moved by hand: when its working copy reaches
// the note, when it takes a value from outside, its side buttons and its paste hook.

#include "Support/AppEnvironment.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/RichTextController.h"
#include "MirvoApp/Views/Notes/TextBlockEditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using AppTest::settle;

// Drives one TextBlockEditor in a shown window with keys, selections, pointer events and the
// clipboard, then checks what it displays and reports. SetUp builds a fresh editor for each test
// and points its callbacks at the fixture's vectors, so a report is checked by comparing those
// lists. The editor's delays run on the shared ManualScheduler: typing leaves an edit waiting
// until the clock is advanced, or until an explicit publish, a table paste or the editor's
// deletion delivers it. Tests therefore load a text first, act on it, and move the clock just
// short of a delay and then past it.
class TextBlock : public testing::Test {
protected:
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    // What the editor reported; declared before the window, as the editor reports on its way out.
    std::vector<std::string> published;
    std::vector<std::string> split;
    std::vector<std::pair<int, int>> converted;
    std::vector<GridTable> pastedTables;
    // Declared before the window, so it is destroyed after it: the editor keeps using this
    // controller until the window deletes its children.
    RichTextController format;
    QWidget window;
    // Owned by the window through its parent. A test may delete it early, since a QObject leaves
    // its parent's child list when it is destroyed.
    TextBlockEditor* editor = nullptr;

    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        editor = new TextBlockEditor(scheduler, QColor(0xff, 0x9f, 0x0a), &window);
        layout->addWidget(editor);
        editor->setController(&format);
        // Keeps the plain text alone, so a change of formatting would show up here as a repeated
        // string.
        editor->onPublish = [this](const RichText& value) { published.push_back(value.plain); };
        editor->onSplitIntoSegments = [this](const RichText& text) { split.push_back(text.plain); };
        editor->onConvertSelection = [this](const RichText&, int location, int length) {
            converted.emplace_back(location, length);
        };
        editor->onPasteTable = [this](const GridTable& table) { pastedTables.push_back(table); };
        window.resize(500, 300);
        window.show();
        settle();
    }

    BlockTextView* view() const { return editor->textView(); }
    // Uses the same entry as a value from outside, so it takes effect only while no edit is
    // waiting.
    void load(const std::string& text) { editor->setValue(RichText(text)); }
    /// Types at the end of the text.
    void type(const QString& keys) {
        view()->setFocus();
        QTextCursor end(view()->document());
        end.movePosition(QTextCursor::End);
        view()->setTextCursor(end);
        QTest::keyClicks(view(), keys);
    }
    // `from` becomes the anchor and `to` the caret; the character at `to` is not included.
    void select(int from, int to) {
        QTextCursor cursor(view()->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        view()->setTextCursor(cursor);
    }
    // Sends the event straight to the editor, so the result does not depend on where the real
    // pointer is.
    void hover(bool inside) {
        if (inside) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QApplication::sendEvent(editor, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(editor, &leave);
        }
    }
    static bool prominent(QAbstractButton* button);
};

// The side button's look is its fill; the test reads it off the picture's centre row.
bool TextBlock::prominent(QAbstractButton* button) {
    const QImage picture = button->grab().toImage();
    // Samples near the left edge. The accent given in SetUp has alpha 255 and saturation 245,
    // which would pass both thresholds; any grey has saturation 0 and fails.
    const QColor middle = picture.pixelColor(2, picture.height() / 2);
    return middle.alpha() > 200 && middle.saturation() > 100;
}

TEST_F(TextBlock, KeystrokesPublishOnce035SecondsAfterTheLast) {
    load("");
    scheduler->advance(1);
    EXPECT_TRUE(published.empty()) << "loading is no edit";
    type(QStringLiteral("a"));
    scheduler->advance(0.2);
    type(QStringLiteral("b"));
    scheduler->advance(0.2);
    type(QStringLiteral("c"));
    // This is 0.74 s after "a" but 0.34 s after "c". Had a later key not restarted the wait, a
    // publish would have come at 0.35 s.
    scheduler->advance(0.34);
    EXPECT_TRUE(published.empty());
    EXPECT_TRUE(editor->hasPendingPublish());
    scheduler->advance(0.01);
    EXPECT_EQ(published, std::vector<std::string>{"abc"});
    EXPECT_FALSE(editor->hasPendingPublish());

    // Published at once when asked, and never twice.
    type(QStringLiteral("d"));
    editor->publishPending();
    // The second call finds nothing waiting, and advancing a full second shows that the timer of
    // the "d" edit does not publish it again.
    editor->publishPending();
    scheduler->advance(1);
    EXPECT_EQ(published, (std::vector<std::string>{"abc", "abcd"}));
}

TEST_F(TextBlock, AnOutsideValueIsTakenOnlyWhileNothingWaits) {
    load("first");
    editor->setValue(RichText("from undo"));
    EXPECT_EQ(view()->string(), "from undo");
    EXPECT_TRUE(published.empty());

    // The page's echo of the editor's own publish changes nothing.
    type(QStringLiteral("!"));
    scheduler->advance(0.35);
    ASSERT_EQ(published, std::vector<std::string>{"from undo!"});
    editor->setValue(RichText("from undo!"));
    EXPECT_EQ(view()->string(), "from undo!");

    // While an edit waits, a value from outside is not taken, and the publish writes over it.
    type(QStringLiteral("?"));
    editor->setValue(RichText("outside"));
    EXPECT_EQ(view()->string(), "from undo!?");
    scheduler->advance(0.35);
    EXPECT_EQ(published.back(), "from undo!?");
}

TEST_F(TextBlock, AnEditorThatGoesAwayPublishesWhatWaits) {
    load("note");
    type(QStringLiteral("s"));
    // The clock is never advanced, so the publish has to come from the destruction itself, while
    // the callback and its vector are still alive.
    delete editor;
    EXPECT_EQ(published, std::vector<std::string>{"notes"});
}

TEST_F(TextBlock, TheListButtonCountsTheTables) {
    // Holds two tables between prose lines, one separated by tabs and one by semicolons, so both
    // separators must be recognised for the count to be 2.
    const std::string two = "Intro\nName\tAge\nAna\t30\n\nMiddle\na;b\n1;2\nEnd";
    struct Case {
        std::string text;
        bool shown;
        QString help;
    };
    const std::vector<Case> cases = {
        {"Just prose here", false, {}},
        {"Name\tAge\nAna\t30", true, Loc::t("Convert the list in this text into a table")},
        {two, true, Loc::t(QStringLiteral("Convert the 2 lists in this text into tables"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        editor->setValue(RichText(c.text));
        scheduler->advance(0.39);
        scheduler->advance(0.01);
        EXPECT_EQ(editor->listButton()->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(editor->listButton()->toolTip(), c.help);
        }
    }

    // Typing a text with two tables: the button comes 0.4 s after the last key, and turns the text
    // (published first) into segments.
    editor->setValue(RichText(""));
    // Lets the look at the empty text finish, so the button left from the last case is gone before
    // the insertion is timed.
    scheduler->advance(0.4);
    ASSERT_FALSE(editor->listButton()->isVisible());
    view()->setFocus();
    view()->insertPlainText(toQString(two), false);
    scheduler->advance(0.39);
    EXPECT_FALSE(editor->listButton()->isVisible());
    scheduler->advance(0.01);
    ASSERT_TRUE(editor->listButton()->isVisible());
    EXPECT_TRUE(prominent(editor->listButton()));
    editor->listButton()->click();
    EXPECT_EQ(published.back(), two);
    EXPECT_EQ(split, std::vector<std::string>{two});
}

TEST_F(TextBlock, ASelectionOfTableLinesOffersTheTableButton) {
    const std::string text = "Prices\nTea\t3\nBread\t2";
    load(text);
    scheduler->advance(0.4);
    ASSERT_TRUE(editor->listButton()->isVisible());
    select(7, 10); // three characters: never looked at
    EXPECT_FALSE(editor->tableButton()->isVisible());
    // "Prices" and its line break take positions 0 to 6, so 7 is the "T" of "Tea". The text is 20
    // characters long, which makes the reported selection location 7, length 13.
    select(7, int(text.size()));
    ASSERT_TRUE(editor->tableButton()->isVisible());
    EXPECT_TRUE(prominent(editor->tableButton()));
    EXPECT_FALSE(prominent(editor->listButton())) << "only the table button is prominent";
    EXPECT_LT(editor->tableButton()->y(), editor->listButton()->y());
    select(0, 6); // prose
    EXPECT_FALSE(editor->tableButton()->isVisible());
    EXPECT_TRUE(prominent(editor->listButton()));

    // The table button went away with the prose selection, so the table lines are selected again
    // before the click.
    select(7, int(text.size()));
    editor->tableButton()->click();
    EXPECT_EQ(converted, (std::vector<std::pair<int, int>>{{7, int(text.size()) - 7}}));

    // A read-only block offers neither conversion.
    editor->setEditable(false);
    EXPECT_FALSE(editor->tableButton()->isVisible());
    EXPECT_FALSE(editor->listButton()->isVisible());
}

TEST_F(TextBlock, TheRemoveButtonShowsWhileThePointerIsOverARemovableBlock) {
    load("text");
    int removed = 0;
    hover(true);
    EXPECT_FALSE(editor->removeButton()->isVisible()) << "no remove action given";
    editor->onDelete = [&removed] { ++removed; };
    // The pointer is still inside from the earlier hover; this call makes the editor take account
    // of the action just assigned.
    editor->refreshButtons();
    EXPECT_TRUE(editor->removeButton()->isVisible());
    EXPECT_EQ(editor->removeButton()->toolTip(), Loc::t("Remove this paragraph"));
    editor->removeButton()->click();
    EXPECT_EQ(removed, 1);
    hover(false);
    EXPECT_FALSE(editor->removeButton()->isVisible());
}

TEST_F(TextBlock, PastingOneWholeTableMakesATableBlockInstead) {
    load("Line");
    // Leaves an edit waiting on purpose. The clock stays still in this test, so "Lines" can reach
    // `published` only through the paste.
    type(QStringLiteral("s"));
    QGuiApplication::clipboard()->setText(QStringLiteral("Item\tCost\nTea\t3\nBread\t2"));
    view()->pasteFromClipboard();
    ASSERT_EQ(pastedTables.size(), 1u);
    // Three lines were pasted, but the first is the header and is not counted as a row.
    EXPECT_EQ(pastedTables[0].rowCount(), 2u);
    EXPECT_EQ(view()->string(), "Lines");
    EXPECT_EQ(published, std::vector<std::string>{"Lines"}) << "the typing reaches the note first";

    // Text that only holds a table somewhere is pasted as it is.
    QGuiApplication::clipboard()->setText(QStringLiteral(" and\nA\tB\n1\t2"));
    view()->pasteFromClipboard();
    EXPECT_EQ(pastedTables.size(), 1u);
    EXPECT_EQ(view()->string(), "Lines and\nA\tB\n1\t2");
}

} // namespace
