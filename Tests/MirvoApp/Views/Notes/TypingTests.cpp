// Writing on the notes page as a person does, with the mouse and the keyboard together. Every click
// reaches the widget as one from the display does (so a control that would take the keyboard focus
// takes it, and the page's scroll area takes it for a control that does not), and every key goes to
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
#include "MirvoApp/Views/Notes/TextBlockEditor.h"
#include "NotesPageFixture.h"
#include "Support/FileContents.h"

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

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
    EXPECT_TRUE(bar->toolTip().isEmpty()) << "not \"Click in a paragraph first\"";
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

    // "Add paragraph" adds one and leaves the caret; Undo takes it back, the caret staying in the text.
    userClick(view->column()->addParagraphButton());
    type(QStringLiteral(" "));
    EXPECT_EQ(published(), (std::vector<std::string>{"Groceries plan for Friday ", ""}));
    userClick(view->toolbar()->undoButton());
    EXPECT_EQ(note().blocks.size(), 1u);
    EXPECT_EQ(focus(), textOf(0));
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
