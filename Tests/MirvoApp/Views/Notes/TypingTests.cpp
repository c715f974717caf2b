// Writing on the notes page as a person does, with the mouse and the keyboard together. Every click
// reaches the widget as one from the display does (so a control that would take the keyboard focus
// takes it, and a click on one that would not leaves the focus where it was), and every key goes to
// whatever has the focus at that moment. What is typed or pasted must land where the caret was.

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/NoteAttaching.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/NoteEditor/RichTextController.h"
#include "MirvoApp/NoteEditor/RichTextFormat.h"
#include "MirvoApp/Views/Notes/FormatBar.h"
#include "MirvoApp/Views/Notes/NoteColumn.h"
#include "MirvoApp/Views/Notes/NoteListPanel.h"
#include "MirvoApp/Views/Notes/NoteRows.h"
#include "MirvoApp/Views/Notes/NotesToolbar.h"
#include "MirvoApp/Views/Notes/NotesView.h"
#include "MirvoApp/Views/Notes/TableBlockEditor.h"
#include "MirvoApp/Views/Notes/TextBlockEditor.h"
#include "MirvoApp/Views/Notes/TrashParts.h"
#include "NotesPageFixture.h"
#include "Support/FileContents.h"

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using PageTest::settle;

class Typing : public NotesTest::NotesPageFixture {
protected:
    BlockTextView* textOf(std::size_t index) const {
        auto* editor = qobject_cast<TextBlockEditor*>(view->column()->editor(note().blocks.at(index).id));
        return editor ? editor->textView() : nullptr;
    }
    static QWidget* focus() { return QApplication::focusWidget(); }

    /// A left click as it comes from the display, at a point of the widget (its centre by default).
    static void userClick(QWidget* widget, QPoint at = QPoint(-1, -1)) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                          at == QPoint(-1, -1) ? widget->rect().center() : at);
        settle();
    }
    /// A click into a block's text, on the boundary before the character at `position`.
    static void clickInto(BlockTextView* text, int position) {
        QTextCursor cursor(text->document());
        cursor.setPosition(position);
        userClick(text->viewport(), text->cursorRect(cursor).center());
    }
    /// Keys from the keyboard: to whatever has the focus.
    static void type(const QString& keys) {
        QTest::keyClicks(nullptr, keys);
        settle();
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
        settle();
    }
    /// Opens a button's menu with a click (on its arrow, for a button that also acts by itself) and
    /// clicks the item with this (English) text.
    static void choose(QToolButton* button, const QString& english) {
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                ADD_FAILURE() << "no menu opened";
                return;
            }
            for (QAction* action : menu->actions()) {
                if (action->text() == Loc::t(english)) {
                    chosen = true;
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                      menu->actionGeometry(action).center());
                    return;
                }
            }
            menu->close();
        });
        QPoint at = button->rect().center();
        if (button->popupMode() == QToolButton::MenuButtonPopup) {
            QStyleOptionToolButton option;
            option.initFrom(button);
            option.rect = button->rect();
            option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
            option.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
            at = button->style()
                     ->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button)
                     .center();
        }
        userClick(button, at);
        // A desktop never makes a menu the active window; the offscreen platform does, and leaves it
        // so once the menu has closed. The window gets its activation back, as on a desktop.
        if (qobject_cast<QMenu*>(QApplication::activeWindow())) {
            QApplication::setActiveWindow(button->window());
            settle();
        }
        EXPECT_TRUE(chosen) << "no item " << english.toStdString();
    }
};

TEST_F(Typing, ClicksOnTheFormatBarLeaveTheCaretInTheParagraph) {
    add({NoteBlock::text("Plain words here"), NoteBlock::text("Second")});
    open();
    FormatBar* bar = view->formatBar();
    BlockTextView* first = textOf(0);
    ASSERT_NE(first, nullptr);
    clickInto(first, 5);
    ASSERT_EQ(focus(), first);
    ASSERT_TRUE(view->format()->hasFocus());

    userClick(bar->toggle("bold"));
    EXPECT_EQ(focus(), first);
    EXPECT_NE(bar->toolTip(), Loc::t("Click in a paragraph first"));
    EXPECT_DOUBLE_EQ(bar->opacity(), 1.0);
    EXPECT_TRUE(view->format()->active().bold);
    type(QStringLiteral(" and more"));
    EXPECT_EQ(first->string(), QStringLiteral("Plain and more words here"));

    // A gap of the bar, between its controls, takes nothing either; nor does the page's margin.
    userClick(bar, QPoint(2, 2));
    userClick(view->column()->dateLabel());
    EXPECT_EQ(focus(), first);

    // Choosing from the bar's menus gives the focus back to the text.
    choose(bar->styleButton(), QStringLiteral("Heading"));
    EXPECT_EQ(focus(), first);
    EXPECT_EQ(view->format()->active().style, RichTextController::Style::heading);
    choose(bar->highlightButton(), QStringLiteral("Yellow"));
    EXPECT_EQ(focus(), first);
    userClick(bar->toggle("underline"));
    type(QStringLiteral("!"));
    EXPECT_EQ(published(), (std::vector<std::string>{"Plain and more! words here", "Second"}));
    EXPECT_TRUE(note().blocks.front().richValue()->isStyled());
    EXPECT_TRUE(view->format()->active().underline);
    EXPECT_TRUE(view->format()->active().highlighted);
}

TEST_F(Typing, CtrlBIAndUToggleTheLooksOfTheParagraph) {
    add({NoteBlock::text("Make this stand out")});
    open();
    BlockTextView* text = textOf(0);
    clickInto(text, 4);
    const struct {
        Qt::Key key;
        const char* toggle;
        bool RichTextController::Active::*flag;
    } keys[] = {{Qt::Key_B, "bold", &RichTextController::Active::bold},
                {Qt::Key_I, "italic", &RichTextController::Active::italic},
                {Qt::Key_U, "underline", &RichTextController::Active::underline}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.toggle);
        press(k.key, Qt::ControlModifier);
        EXPECT_TRUE(view->format()->active().*k.flag);
        EXPECT_TRUE(view->formatBar()->toggle(QString::fromLatin1(k.toggle))->isOn());
    }
    EXPECT_EQ(text->string(), QStringLiteral("Make this stand out")) << "a look, not a letter";
    ASSERT_EQ(published(), std::vector<std::string>{"Make this stand out"});
    ASSERT_TRUE(note().blocks.front().richValue()->rtf.has_value()) << "the looks reached the note";
    const auto styled = RichTextFormat::read(*note().blocks.front().richValue()->rtf);
    ASSERT_TRUE(styled.has_value());
    const RichTextFormat::Run& run = styled->paragraphs.front().runs.front();
    EXPECT_EQ(run.weight, 700);
    EXPECT_TRUE(run.italic);
    EXPECT_TRUE(run.underline);

    // The same keys take the looks off again.
    for (const auto& k : keys) {
        press(k.key, Qt::ControlModifier);
        EXPECT_FALSE(view->format()->active().*k.flag);
    }
    EXPECT_EQ(focus(), text);
}

TEST_F(Typing, PastesFromTheButtonAndItsMenuLandAtTheCaret) {
    add({NoteBlock::text("Buy milk today"), NoteBlock::text("Later")});
    open();
    QToolButton* paste = view->column()->pasteButton();
    QClipboard* clipboard = QGuiApplication::clipboard();

    clickInto(textOf(0), 8);
    clipboard->setText(QStringLiteral(" and\r\neggs"));
    choose(paste, QStringLiteral("Paste as Plain Text  Ctrl+Alt+Shift+V"));
    EXPECT_EQ(notes().flash().text(), QStringLiteral("Pasted as plain text"));
    EXPECT_EQ(focus(), textOf(0));
    type(QStringLiteral(" now"));
    EXPECT_EQ(published(), (std::vector<std::string>{"Buy milk and\neggs now today", "Later"}));

    clickInto(textOf(0), 3);
    clipboard->setText(QStringLiteral(" fresh   "));
    choose(paste, QStringLiteral("Paste and Clean Up"));
    EXPECT_EQ(textOf(0)->string(), QStringLiteral("Buy fresh milk and\neggs now today"));

    // The button itself pastes at the caret too, in the second block this time.
    clickInto(textOf(1), 5);
    clipboard->setText(QStringLiteral(", maybe"));
    userClick(paste, QPoint(paste->layoutDirection() == Qt::LeftToRight ? 6 : paste->width() - 6,
                            paste->height() / 2));
    EXPECT_EQ(published(), (std::vector<std::string>{"Buy fresh milk and\neggs now today", "Later, maybe"}));

    // A table goes right after the block with the caret, not to the note's end.
    clickInto(textOf(0), 3);
    clipboard->setText(QStringLiteral("Item\tCost\nTea\t3"));
    choose(paste, QStringLiteral("Paste as Table"));
    EXPECT_EQ(published(),
              (std::vector<std::string>{"Buy fresh milk and\neggs now today", "[table]", "Later, maybe"}));
}

TEST_F(Typing, NewNotePutsTheCaretInTheNewNote) {
    add({NoteBlock::text("Older note")});
    open();
    clickInto(textOf(0), 5);
    userClick(view->toolbar()->newButton());
    ASSERT_EQ(note().blocks.size(), 1u);
    EXPECT_EQ(focus(), textOf(0));
    type(QStringLiteral("Groceries plan"));
    EXPECT_EQ(published(), std::vector<std::string>{"Groceries plan"});
    EXPECT_EQ(store->notes("", 10).size(), 2u) << "the Space made no second note";

    // The toolbar's other buttons leave the caret where it is: Pin, then more words.
    userClick(view->toolbar()->pinButton());
    EXPECT_TRUE(note().pinned);
    type(QStringLiteral(" for Friday"));
    EXPECT_TRUE(note().pinned) << "the Space did not press Pin again";
    EXPECT_EQ(published(), std::vector<std::string>{"Groceries plan for Friday"});

    // "Add paragraph" puts the caret in the new paragraph; Undo takes back what was typed there, then
    // the paragraph, the caret going back to the text before it.
    userClick(view->column()->addParagraphButton());
    EXPECT_EQ(focus(), textOf(1));
    type(QStringLiteral(" "));
    EXPECT_EQ(published(), (std::vector<std::string>{"Groceries plan for Friday", " "}));
    userClick(view->toolbar()->undoButton());
    EXPECT_EQ(published(), (std::vector<std::string>{"Groceries plan for Friday", ""}));
    userClick(view->toolbar()->undoButton());
    EXPECT_EQ(note().blocks.size(), 1u);
    EXPECT_EQ(focus(), textOf(0));
}

TEST_F(Typing, WhatIsTypedAfterAddParagraphOrAddTableGoesIntoTheNewBlock) {
    add({NoteBlock::text("Shopping list")});
    open();
    clickInto(textOf(0), 13);
    userClick(view->column()->addParagraphButton());
    type(QStringLiteral("new para"));
    userClick(view->column()->addTableButton());
    type(QStringLiteral("cell text"));
    EXPECT_EQ(published(), (std::vector<std::string>{"Shopping list", "new para", "[table]"}));
    // The table's first cell took the keys, its placeholder selected so that typing names the column.
    const std::string second = Loc::t("Column 2").toStdString();
    EXPECT_EQ(note().blocks.at(2).tableValue()->header, (std::vector<std::string>{"cell text", second}));
    ASSERT_NE(qobject_cast<QLineEdit*>(focus()), nullptr);
    // Tab goes on to the next cell, as it does in any table.
    press(Qt::Key_Tab, Qt::NoModifier);
    type(QStringLiteral("Price"));
    EXPECT_EQ(published(), (std::vector<std::string>{"Shopping list", "new para", "[table]"}));
    EXPECT_EQ(note().blocks.at(2).tableValue()->header, (std::vector<std::string>{"cell text", "Price"}));
}

TEST_F(Typing, TheBarAndCtrlBFollowWhatTypingAtTheCaretGets) {
    add({NoteBlock::text("plain first line\nSecond")});
    open();
    FormatBar* bar = view->formatBar();
    BlockTextView* text = textOf(0);
    // The second line becomes a heading, then the caret goes to the end of the first with the keys.
    clickInto(text, 20);
    choose(bar->styleButton(), QStringLiteral("Heading"));
    press(Qt::Key_Up, Qt::NoModifier);
    press(Qt::Key_End, Qt::NoModifier);
    ASSERT_EQ(text->textCursor().position(), 16);
    EXPECT_EQ(bar->styleButton()->text(), Loc::t("Body")) << "the line's own style, not the heading's";
    EXPECT_FALSE(bar->toggle(QStringLiteral("bold"))->isOn());

    // Ctrl+B makes the block bold (a caret stands for the whole block), and what is typed is bold too.
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(bar->toggle(QStringLiteral("bold"))->isOn());
    type(QStringLiteral(" too"));
    EXPECT_EQ(published(), std::vector<std::string>{"plain first line too\nSecond"});
    const auto document = RichTextFormat::read(*note().blocks.front().richValue()->rtf);
    ASSERT_TRUE(document.has_value());
    for (const RichTextFormat::Paragraph& paragraph : document->paragraphs) {
        for (const RichTextFormat::Run& run : paragraph.runs) {
            EXPECT_GE(run.weight, 700) << run.text;
        }
    }
    EXPECT_EQ(document->paragraphs.at(1).runs.front().size, 20) << "the heading stays a heading";
}

TEST_F(Typing, AListButtonOnTheEmptyLastLineStartsTheListThere) {
    const struct {
        const char* toggle;
        const char* written;
    } cases[] = {
        {"checklist", "Groceries\n\u2610 milk\n\u2610 eggs"},
        {"bulleted", "Groceries\n\u2022 milk\n\u2022 eggs"},
        {"dashed", "Groceries\n\u2013 milk\n\u2013 eggs"},
        {"numbered", "Groceries\n1. milk\n2. eggs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toggle);
        view.reset();
        scheduler->advance(60);
        const Note made = add({NoteBlock::text("Groceries")}, 0);
        open();
        ASSERT_EQ(note().id, made.id);
        clickInto(textOf(0), 9);
        press(Qt::Key_Return, Qt::NoModifier);
        userClick(view->formatBar()->toggle(QString::fromLatin1(c.toggle)));
        EXPECT_TRUE(view->formatBar()->toggle(QString::fromLatin1(c.toggle))->isOn());
        type(QStringLiteral("milk"));
        press(Qt::Key_Return, Qt::NoModifier);
        type(QStringLiteral("eggs"));
        EXPECT_EQ(published(), std::vector<std::string>{c.written});
    }
}

TEST_F(Typing, WithTheKeyboardAloneNotesAreOpenedAndFormatted) {
    const Note oldest = add({NoteBlock::text("Oldest")}, 900);
    const Note middle = add({NoteBlock::text("Middle")}, 600);
    const Note newest = add({NoteBlock::text("Newest")});
    open();
    ASSERT_EQ(note().id, newest.id);
    NoteRows* rows = view->list()->rows();
    QWidget* trash = view->list()->trashEntry()->button();

    // Tab from the search field round to it again: every stop on the way shows itself, the list and the
    // Trash among them, and the page's scroll area, which has nothing to show, is none of them.
    QWidget* search = view->toolbar()->searchField();
    userClick(search);
    std::vector<QWidget*> stops;
    press(Qt::Key_Tab, Qt::NoModifier);
    for (int i = 0; i < 30 && focus() != search; ++i) {
        QWidget* stop = focus();
        ASSERT_NE(stop, nullptr);
        stops.push_back(stop);
        EXPECT_EQ(qobject_cast<QScrollArea*>(stop), nullptr) << "the page's scroll area takes the focus";
        if (stop == textOf(0)) {
            // Tab is a character in the text (its caret shows the keys are there); Ctrl+Tab goes on.
            press(Qt::Key_Tab, Qt::ControlModifier);
            EXPECT_NE(focus(), stop);
            EXPECT_EQ(textOf(0)->string(), QStringLiteral("Newest"));
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_EQ(focus(), stop);
            press(Qt::Key_Tab, Qt::ControlModifier);
            continue;
        }
        // A stop shows that it has the keys: it looks otherwise once they have gone on.
        const QImage held = stop->grab().toImage();
        press(Qt::Key_Tab, Qt::NoModifier);
        EXPECT_NE(stop->grab().toImage(), held) << stop->metaObject()->className() << " "
                                                << stop->objectName().toStdString() << " shows no focus";
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(focus(), stop);
        press(Qt::Key_Tab, Qt::NoModifier);
    }
    ASSERT_EQ(focus(), search) << "Tab never came round";
    EXPECT_NE(std::find(stops.begin(), stops.end(), view->column()->addParagraphButton()), stops.end());
    EXPECT_NE(std::find(stops.begin(), stops.end(), textOf(0)), stops.end())
        << "the text comes before the row";
    EXPECT_NE(std::find(stops.begin(), stops.end(), rows), stops.end());
    EXPECT_NE(std::find(stops.begin(), stops.end(), trash), stops.end());

    // Back to the list: the keys start on the open note; the arrows walk, Enter and Space open.
    while (focus() != rows) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
    }
    EXPECT_EQ(rows->keyRow(), newest.id);
    press(Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(note().id, newest.id) << "walking opens nothing";
    press(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(note().id, middle.id);
    EXPECT_EQ(focus(), rows);
    press(Qt::Key_End, Qt::NoModifier);
    press(Qt::Key_Space, Qt::NoModifier);
    EXPECT_EQ(note().id, oldest.id);
    press(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(rows->keyRow(), middle.id);

    // The format bar from the text: Alt+F10 into it, the arrows to Numbered List, Space, Escape back
    // with the caret where it was.
    while (focus() != textOf(0) && focus() != view->column()->addParagraphButton()) {
        press(Qt::Key_Tab, Qt::NoModifier);
    }
    ASSERT_EQ(focus(), textOf(0));
    press(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(textOf(0)->string(), QStringLiteral("\tOldest")) << "Tab in the text is a character";
    press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(textOf(0)->string(), QStringLiteral("Oldest"));
    ASSERT_EQ(focus(), textOf(0));
    press(Qt::Key_End, Qt::NoModifier);
    press(Qt::Key_F10, Qt::AltModifier);
    FormatBar* bar = view->formatBar();
    EXPECT_EQ(focus(), bar->styleButton());
    EXPECT_DOUBLE_EQ(bar->opacity(), 1.0);
    while (focus() != bar->toggle(QStringLiteral("numbered"))) {
        press(Qt::Key_Right, Qt::NoModifier);
    }
    press(Qt::Key_Space, Qt::NoModifier);
    press(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(focus(), textOf(0));
    type(QStringLiteral(" note"));
    EXPECT_EQ(published(), std::vector<std::string>{"1. Oldest note"});

    // The Trash, from its row.
    while (focus() != trash) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
    }
    press(Qt::Key_Space, Qt::NoModifier);
    EXPECT_TRUE(notes().list().showingTrash());
}

TEST_F(Typing, ToolbarUndoAndCtrlZTakeBackTheSameLatestChangeInOrder) {
    add({NoteBlock::text("Intro"),
         NoteBlock::table(GridTable({"Item", "Qty", "Cost"}, {{"Tea", "1", "3"}, {"Milk", "2", "4"}}))});
    open();
    auto* table = qobject_cast<TableBlockEditor*>(view->column()->editor(note().blocks.at(1).id));
    ASSERT_NE(table, nullptr);
    auto cellText = [&] { return note().blocks.at(1).tableValue()->rows.at(0).at(1); };
    // A pause after each change, as a person makes: each is a change of its own.
    auto pause = [&] { published(); };

    // A cell is changed, then words are typed into the text and some taken away again.
    const QRect cell = table->cellField(0, 1)->geometry();
    userClick(table->gridArea()->viewport(), cell.center());
    press(Qt::Key_End, Qt::NoModifier);
    type(QStringLiteral("0"));
    pause();
    ASSERT_EQ(cellText(), "10");
    clickInto(textOf(0), 5);
    type(QStringLiteral(" and more"));
    pause();
    press(Qt::Key_Backspace, Qt::NoModifier);
    press(Qt::Key_Backspace, Qt::NoModifier);
    pause();
    ASSERT_EQ(note().blocks.at(0).textValue(), "Intro and mo");

    // The toolbar and Ctrl+Z, in the text or in the cell, walk back the one history.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(note().blocks.at(0).textValue(), "Intro and more");
    userClick(view->toolbar()->undoButton());
    EXPECT_EQ(note().blocks.at(0).textValue(), "Intro");
    EXPECT_EQ(cellText(), "10") << "the table is still there, its cell as changed";
    EXPECT_EQ(focus(), textOf(0));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cellText(), "1");
    EXPECT_EQ(note().blocks.size(), 2u);
    EXPECT_FALSE(view->toolbar()->undoButton()->isEnabled()) << "nothing older to take back";

    // Redo the same way, from a cell: the cell's change comes back first.
    userClick(table->gridArea()->viewport(), cell.center());
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(cellText(), "10");
    userClick(view->toolbar()->redoButton());
    EXPECT_EQ(note().blocks.at(0).textValue(), "Intro and more");
    EXPECT_EQ(published(), (std::vector<std::string>{"Intro and more", "[table]"}));
}

TEST_F(Typing, AFocusedBlockThatGoesHandsTheCaretToItsNeighbour) {
    const Note kept = add({NoteBlock::text("Other note")}, 600);
    add({NoteBlock::text("First"), NoteBlock::text("Second")});
    open();
    ASSERT_EQ(note().blocks.size(), 2u);
    clickInto(textOf(1), 3);
    ASSERT_EQ(focus(), textOf(1));
    // The block with the caret is removed with its own button, shown while the pointer is over it.
    auto* second = qobject_cast<TextBlockEditor*>(view->column()->editor(note().blocks.at(1).id));
    ASSERT_NE(second, nullptr);
    QTest::mouseMove(second->textView()->viewport());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(second, &enter);
    settle();
    ASSERT_TRUE(second->removeButton()->isVisible());
    userClick(second->removeButton());
    ASSERT_EQ(note().blocks.size(), 1u);
    EXPECT_EQ(focus(), textOf(0));
    type(QStringLiteral("!"));
    EXPECT_EQ(published(), std::vector<std::string>{"First!"});

    // Another note, opened from the list: the list has the focus, and typing changes no note.
    const QRect row = view->list()->rows()->rowRect(kept.id);
    userClick(view->list()->rows(), row.center());
    EXPECT_EQ(note().id, kept.id);
    EXPECT_EQ(focus(), view->list()->rows());
    type(QStringLiteral(" x"));
    EXPECT_EQ(published(), std::vector<std::string>{"Other note"});

    // Delete while typing: the next note opens and no button holds the focus.
    clickInto(textOf(0), 5);
    userClick(view->toolbar()->deleteButton());
    EXPECT_NE(note().id, kept.id);
    EXPECT_EQ(qobject_cast<QAbstractButton*>(focus()), nullptr);
    const std::size_t live = store->notes("", 10).size();
    type(QStringLiteral(" "));
    EXPECT_EQ(store->notes("", 10).size(), live);
}

TEST_F(Typing, NotesSwitchedBackAndForthWhileTypingKeepEveryWord) {
    const Note first = add({NoteBlock::text("Alpha")}, 600);
    const Note second = add({NoteBlock::text("Beta")});
    open();
    ASSERT_EQ(note().id, second.id);
    NoteRows* rows = view->list()->rows();
    auto openRow = [&](const Note& which) {
        userClick(rows, rows->rowRect(which.id).center());
        ASSERT_EQ(note().id, which.id);
    };
    // Typing that never pauses for a publish, then the other note at once, and back, more than once.
    clickInto(textOf(0), 4);
    type(QStringLiteral(" one"));
    QPointer<BlockTextView> left = textOf(0);
    openRow(first);
    clickInto(textOf(0), 5);
    type(QStringLiteral(" two"));
    openRow(second);
    openRow(first);
    openRow(second);
    clickInto(textOf(0), 8);
    type(QStringLiteral(" three"));

    // Before the editors of the notes left behind are gone, nothing acts on them: a file attached
    // from the format bar, with the caret in no block, goes into the open note.
    openRow(first);
    ASSERT_TRUE(left);
    EXPECT_NE(view->format()->textView(), left.data());
    QTemporaryDir files;
    const QString receipt = files.filePath(QStringLiteral("receipt.txt"));
    ASSERT_NO_FATAL_FAILURE(FileContents::put(receipt, "paid"));
    view->attaching()->attachFiles({receipt});
    settle();
    EXPECT_EQ(note().blocks.size(), 2u) << "the attachment went into a block no longer shown";

    published();
    EXPECT_TRUE(left.isNull()) << "the editors of a note left behind go once the note shown is drawn";
    EXPECT_EQ(view->column()->findChildren<TextBlockEditor*>().size(), view->column()->editors().size());
    notes().draft().flushSave();
    EXPECT_EQ(store->note(second.id)->blocks.at(0).textValue(), "Beta one three");
    EXPECT_EQ(store->note(first.id)->blocks.at(0).textValue(), "Alpha two");
}

} // namespace
