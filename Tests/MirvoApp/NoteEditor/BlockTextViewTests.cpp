/*
 * Drives a real text view through keys, cursor changes and controller commands, and checks what it
 * reports, stores, measures and draws. Most tests load a value into the Editor helper, act on its
 * view or controller, and compare the captured value, whose bytes are present only when the text
 * has formatting worth keeping. Loading and editing are kept apart throughout: a load reports no
 * edit and leaves no undo history, while typing does both. The later tests cover the measured
 * height, which has to agree with the layout shown, then repainting and the controller's link to
 * the focused view.
 */
#include "NotesTestSupport.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "Support/AppEnvironment.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Initialised for the effect of the call, ahead of the tests; the value itself is never read.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();
MIRVO_ARABIC_RUN()

using NotesTest::Editor;
using NotesTest::run;
using RichTextController = ::RichTextController;

TEST(BlockTextView, PlainTypingCapturesNoBytes) {
    Editor editor;
    editor.key(Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
    editor.key(Qt::Key_I, Qt::NoModifier, QStringLiteral("i"));
    // back() on an empty list is undefined, so the test stops here if typing reported nothing.
    ASSERT_FALSE(editor.edits.empty());
    EXPECT_EQ(editor.edits.back(), RichText("hi"));
    EXPECT_FALSE(editor.edits.back().rtf.has_value());
    EXPECT_EQ(editor.view->value(), RichText("hi"));
}

TEST(BlockTextView, ColourAlignmentAndDirectionAloneAreNotFormatting) {
    Editor editor;
    editor.load(QStringLiteral("first line\nsecond line"));
    // The caret stands in the first line, so the alignment and direction set next concern that
    // paragraph.
    editor.caret(2);
    editor.controller.setAlignment(RichTextController::Alignment::center);
    editor.controller.setDirection(RichTextController::Direction::rightToLeft);
    editor.select(0, 5);
    // textCursor() returns a copy, but it edits the same document, so the colour is applied
    // without setting the cursor back on the view.
    QTextCursor cursor = editor.view->textCursor();
    QTextCharFormat red;
    red.setForeground(QColor(220, 0, 0));
    cursor.mergeCharFormat(red);
    const RichText captured = editor.view->captured();
    EXPECT_EQ(captured, RichText("first line\nsecond line"));
    EXPECT_FALSE(captured.rtf.has_value());

    // Stored without bytes, the paragraph comes back natural.
    Editor again;
    again.load(captured);
    const QTextBlockFormat format = again.view->document()->firstBlock().blockFormat();
    // Asks whether the property is set at all. The getters fall back to a default value, so they
    // could not tell a natural paragraph from one explicitly set to that default.
    EXPECT_FALSE(format.hasProperty(QTextFormat::BlockAlignment));
    EXPECT_FALSE(format.hasProperty(QTextFormat::LayoutDirection));
}

TEST(BlockTextView, EachKindOfFormattingCapturesBytesThatLoadBackTheSame) {
    // Has to outlive the loop below, because the attachment case reads the picture from this
    // folder.
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("photo.png"));
    {
        // The inner scope closes the file, which flushes it to disk before any case attaches it.
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = NotesTest::png(1000, 500);
        file.write(bytes.data(), qint64(bytes.size()));
    }
    struct Case {
        const char* name;
        std::function<void(Editor&)> format;
    };
    const Case cases[] = {
        {"bold word", [](Editor& e) { e.controller.toggleTrait(RichTextController::Trait::bold); }},
        {"italic word", [](Editor& e) { e.controller.toggleTrait(RichTextController::Trait::italic); }},
        {"underline", [](Editor& e) { e.controller.toggleUnderline(); }},
        {"strikethrough", [](Editor& e) { e.controller.toggleStrikethrough(); }},
        {"highlight", [](Editor& e) { e.controller.highlight(RichTextController::highlights()[0].color); }},
        {"link",
         [](Editor& e) {
             // Builds the link with Qt's own anchor properties, so the capture has to recognise a
             // link by its character format.
             QTextCursor cursor = e.view->textCursor();
             QTextCharFormat link;
             link.setAnchor(true);
             link.setAnchorHref(QStringLiteral("https://example.com/"));
             cursor.mergeCharFormat(link);
         }},
        {"quote (indent 22)", [](Editor& e) { e.controller.toggleQuote(); }},
        {"monospaced 14", [](Editor& e) { e.controller.apply(RichTextController::Style::monostyled); }},
        {"heading", [](Editor& e) { e.controller.apply(RichTextController::Style::heading); }},
        {"attachment", [&](Editor& e) { e.controller.attach(picture); }},
    };
    for (const Case& c : cases) {
        Editor editor;
        editor.load(QStringLiteral("some word here"));
        editor.select(5, 9);
        c.format(editor);
        const RichText first = editor.view->captured();
        // The bytes are dereferenced on the next line, so a case that captured none must stop the
        // test.
        ASSERT_TRUE(first.rtf.has_value()) << c.name;
        const auto document = RichTextFormat::read(*first.rtf);
        ASSERT_TRUE(document.has_value()) << c.name;
        // The text is held twice, as plain text and within the bytes. Both copies have to match
        // what the view shows.
        EXPECT_EQ(toQString(RichTextFormat::plainText(*document)), editor.text()) << c.name;
        EXPECT_EQ(first.plain, toStdString(editor.text())) << c.name;

        // Loaded into another block and captured again: the very same bytes.
        Editor again;
        again.load(first);
        EXPECT_EQ(again.text(), editor.text()) << c.name;
        const RichText second = again.view->captured();
        // Loading and capturing must not alter the bytes, or a block that was merely opened would
        // differ from its stored value.
        EXPECT_EQ(second.rtf, first.rtf) << c.name;
        EXPECT_EQ(second, first) << c.name;
    }
}

TEST(BlockTextView, NeutralColoursBecomeTheLabelColourAndOthersStay) {
    using RichTextFormat::Color;
    RichTextFormat::Document document;
    // Colours are written as red, green, blue and alpha, one byte each: 0xdc1e1eff is the opaque
    // red that is checked below as 0xdc, 0x1e, 0x1e.
    auto colored = [](const char* text, Color color) {
        RichTextFormat::Run r = run(text);
        r.color = color;
        return r;
    };
    RichTextFormat::Run bold = run("B");
    // Colour alone is not formatting and would be captured without bytes. The bold run makes sure
    // there are bytes to read back.
    bold.weight = 700;
    document.paragraphs = {{.runs = {colored("red", 0xdc1e1eff), colored("black", 0x000000ff),
                                     colored("white", 0xffffffff), colored("grey", 0x808080ff), bold}}};
    Editor editor;
    editor.load(NotesTest::value(document));
    ASSERT_EQ(editor.text(), QStringLiteral("redblackwhitegreyB"));
    // The runs start at 0 (red), 3 (black), 8 (white), 13 (grey) and 17 (the bold B).
    EXPECT_EQ(editor.formatAt(0).foreground().color(), QColor(0xdc, 0x1e, 0x1e));
    EXPECT_FALSE(editor.formatAt(3).hasProperty(QTextFormat::ForegroundBrush)); // black
    EXPECT_FALSE(editor.formatAt(8).hasProperty(QTextFormat::ForegroundBrush)); // white
    EXPECT_EQ(editor.formatAt(13).foreground().color(), QColor(0x80, 0x80, 0x80));

    const auto captured = RichTextFormat::read(*editor.view->captured().rtf);
    ASSERT_TRUE(captured.has_value());
    const auto& runs = captured->paragraphs[0].runs;
    // Five runs went in and four come out: black and white both lost their colour, look alike now,
    // and are joined into one run.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].color, Color(0xdc1e1eff));
    EXPECT_EQ(runs[1].text, "blackwhite");
    EXPECT_FALSE(runs[1].color.has_value());
    EXPECT_EQ(runs[2].color, Color(0x808080ff));
}

TEST(BlockTextView, NeutralMeansNearGreyAndNearBlackOrWhite) {
    struct Case {
        QColor color;
        bool neutral;
    };
    // The spread is the gap between the largest and smallest channel as a share of 255: 10 / 255
    // is about 0.04 and passes, 25 / 255 is about 0.1 and does not. A small spread is not enough,
    // since mid grey has none and still keeps its colour. An invalid colour counts as neutral.
    const Case cases[] = {
        {QColor(0, 0, 0), true},        {QColor(255, 255, 255), true},
        {QColor(30, 30, 35), true},     // dark, nearly grey
        {QColor(128, 128, 128), false}, // mid grey
        {QColor(250, 240, 240), true},  // spread below 0.06
        {QColor(255, 230, 230), false}, // spread of 0.1
        {QColor(200, 0, 0), false},     {QColor(), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteText::isNeutral(c.color), c.neutral) << c.color.name().toStdString();
    }
}

TEST(BlockTextView, LoadingIsNeverAnEditAndLeavesNoHistory) {
    Editor editor;
    RichTextFormat::Document document;
    RichTextFormat::Run bold = run("bold");
    bold.weight = 700;
    document.paragraphs = {{.runs = {bold}}};
    editor.load(NotesTest::value(document));
    // The second load replaces formatted content, so it also shows that none of the bold carries
    // over into the plain value.
    editor.load(QStringLiteral("another text"));
    EXPECT_TRUE(editor.edits.empty());
    EXPECT_FALSE(editor.view->document()->isUndoAvailable());
    EXPECT_EQ(editor.view->value(), RichText("another text"));
}

TEST(BlockTextView, AnOutsideReloadClearsTheHistoryAndAnEqualValueChangesNothing) {
    Editor editor;
    editor.load(QStringLiteral("abc"));
    editor.caret(3);
    editor.key(Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    ASSERT_TRUE(editor.view->document()->isUndoAvailable());

    // The page hands back what the view reported: nothing happens, the history stays.
    editor.load(editor.edits.back());
    EXPECT_TRUE(editor.view->document()->isUndoAvailable());
    EXPECT_EQ(editor.view->textCursor().position(), 4);

    // Another value (an undo of the page, say) is loaded and the block's history starts afresh.
    editor.load(QStringLiteral("xy"));
    EXPECT_EQ(editor.text(), QStringLiteral("xy"));
    EXPECT_FALSE(editor.view->document()->isUndoAvailable());
    // The caret stood at 4 and the new text is 2 long, so it is held at 2.
    EXPECT_EQ(editor.view->textCursor().position(), 2); // the old caret, at most the end
}

TEST(BlockTextView, AChangeOfFormattingAloneIsShown) {
    Editor editor;
    editor.load(QStringLiteral("same text"));
    RichTextFormat::Document document;
    RichTextFormat::Run bold = run("same");
    bold.weight = 700;
    document.paragraphs = {{.runs = {bold, run(" text")}}};
    // The plain text is the same as before, so the view can notice the change only by comparing
    // the bytes too.
    editor.load(NotesTest::value(document));
    EXPECT_EQ(editor.formatAt(0).fontWeight(), 700);
    EXPECT_EQ(editor.view->value(), NotesTest::value(document));
}

TEST(BlockTextView, UnreadableBytesShowThePlainTextInTheBodyAttributes) {
    Editor editor;
    // These bytes open like RTF but can't be read as a document, so the plain text stored beside
    // them is what gets shown.
    editor.load(RichText("plain words", std::string("{\\rtf1 not ours}")));
    EXPECT_EQ(editor.text(), QStringLiteral("plain words"));
    EXPECT_EQ(NoteText::runLook(editor.formatAt(0)), NoteText::runLook(NoteText::bodyFormat()));
}

TEST(BlockTextView, TheDirectionFollowsTheLettersAndIsNoUndoStep) {
    Editor editor;
    editor.load(QStringLiteral("ab"));
    const auto direction = [&] { return editor.view->document()->defaultTextOption().textDirection(); };
    EXPECT_EQ(direction(), Qt::LeftToRight);
    editor.caret(2);
    // The text still begins with Latin letters, but five Arabic ones now stand against two. The
    // direction turns, so the first letter alone does not decide it.
    editor.view->insertPlainText(QStringLiteral(" مرحبا"), false);
    EXPECT_EQ(direction(), Qt::RightToLeft);
    // The insertion is the one step; turning the document's direction must not add another, or the
    // user would have to undo twice.
    EXPECT_EQ(editor.view->document()->availableUndoSteps(), 1);
    editor.view->undo();
    EXPECT_EQ(editor.text(), QStringLiteral("ab"));
    // The direction is worked out again from the restored text rather than being undone with it.
    EXPECT_EQ(direction(), Qt::LeftToRight);
    EXPECT_FALSE(editor.view->document()->isUndoAvailable());

    // An Arabic note opens right to left.
    Editor arabic;
    arabic.load(QStringLiteral("ملاحظة about"));
    EXPECT_EQ(arabic.view->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
}

TEST(BlockTextView, ReportsTheHeightItsContentNeeds) {
    Editor editor;
    editor.view->setMinHeight(40);
    // With no width there is nothing to measure, so the minimum height is the answer.
    EXPECT_EQ(editor.view->heightForWidth(0), 40);
    editor.load(QStringLiteral("one"));
    const int one = editor.view->contentHeight(300);
    editor.load(QStringLiteral("one\ntwo\nthree"));
    const int three = editor.view->contentHeight(300);
    EXPECT_GT(three, one);
    EXPECT_GE(editor.view->heightForWidth(300), 40);
    // Narrower wraps into more lines, measured without touching the visible layout.
    editor.load(QString(60, QLatin1Char('w')).replace(QLatin1Char('w'), QStringLiteral("word ")));
    // Measuring at other widths must leave the document's own text width alone, or the visible
    // text would wrap at the width last asked about.
    const double visibleWidth = editor.view->document()->textWidth();
    EXPECT_GT(editor.view->contentHeight(120), editor.view->contentHeight(400));
    EXPECT_EQ(editor.view->document()->textWidth(), visibleWidth);
    // Before it has a width of its own the view measures at 320 points.
    BlockTextView fresh;
    fresh.resize(1, 1);
    EXPECT_EQ(fresh.sizeHint().width(), 320);
}

TEST(BlockTextView, MeasuresEachWidthOnceAndForgetsItWhenTheTextChanges) {
    Editor editor;
    const QString words = QString(30, QLatin1Char('w')).replace(QLatin1Char('w'), QStringLiteral("word "));
    editor.load(words);
    const int narrow = editor.view->contentHeight(120);
    // The repeated question has to give the same answer, whether or not it is measured again.
    EXPECT_EQ(editor.view->contentHeight(120), narrow);
    // A load (which need not count as an edit of the document), typing and a change of direction
    // are each measured anew at a width measured before.
    editor.load(words + words);
    const int longer = editor.view->contentHeight(120);
    EXPECT_GT(longer, narrow);
    editor.load(QStringLiteral("one"));
    EXPECT_LT(editor.view->contentHeight(120), narrow);
    editor.caret(3);
    editor.key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    editor.key(Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
    // "one" and "t" are short enough not to wrap, so both widths need the same two lines. The
    // height for 120 was measured while there was one line and 400 was not asked about before, so
    // a stale height would make the two differ.
    EXPECT_EQ(editor.view->contentHeight(120), editor.view->contentHeight(400));
    // Compared with an empty editor, to show that the second line adds height.
    EXPECT_GT(editor.view->contentHeight(120), NotesTest::Editor().view->contentHeight(120));
}

TEST(BlockTextView, IsLaidOutAtItsOwnWidthWhenShown) {
    // Loaded before it has a width (nothing is laid out then), then shown: the text is laid out at the
    // view's width, whether a resize brought it there or the view kept the size it was made with.
    for (const bool resized : {true, false}) {
        QWidget window;
        auto* view = new BlockTextView(&window);
        // The value is set while the view has no place yet, so the layout has to happen later, on
        // showing.
        view->setValue(RichText(std::string(40, 'x') + " " + std::string(40, 'y')));
        if (resized) {
            view->resize(260, 80);
        }
        window.resize(400, 200);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(view->document()->textWidth(), view->viewport()->width()) << "resized: " << resized;
        // The measured height must equal the height of the layout on screen, rounded up to whole
        // pixels; a smaller one would cut off the last line.
        EXPECT_EQ(view->contentHeight(view->width()),
                  int(std::ceil(view->document()->documentLayout()->documentSize().height())));
    }
}

TEST(BlockTextView, MeasuredBeforeItIsPlacedItShowsTheTextLaidOutAtThePlacedWidth) {
    // The first width asked of a view not placed yet lays its text out; placed at that width the view keeps
    // that layout, placed at another it lays the text out again. Either way the text fits the view, which
    // shows it from its first line, and the caret follows the typing.
    struct Case {
        int measured;
        int placed;
    };
    // Placed as measured, then narrower, then wider than measured.
    for (const Case& c : {Case{300, 300}, Case{300, 180}, Case{180, 300}}) {
        QWidget window;
        auto* view = new BlockTextView(&window);
        // The trailing space is trimmed so that the text ends in "word" and the x typed later
        // gives "wordx".
        view->setValue(RichText("Budget " + QString(40, QLatin1Char('w'))
                                                .replace(QLatin1Char('w'), QStringLiteral("word "))
                                                .trimmed()
                                                .toStdString()));
        const int measured = view->heightForWidth(c.measured);
        // The height is asked for again at the final width, since the one measured first may
        // belong to another width.
        view->setGeometry(0, 0, c.placed, view->heightForWidth(c.placed));
        window.resize(400, 400);
        window.show();
        QApplication::processEvents();
        const std::string label = std::to_string(c.measured) + " then " + std::to_string(c.placed);
        EXPECT_EQ(view->document()->textWidth(), view->viewport()->width()) << label;
        EXPECT_EQ(view->contentHeight(view->width()),
                  int(std::ceil(view->document()->documentLayout()->documentSize().height())))
            << label;
        if (c.measured == c.placed) {
            EXPECT_EQ(view->height(), measured) << label;
        }
        // A maximum of 0 means there is nothing to scroll to, so the whole text fits the height it
        // was given.
        EXPECT_EQ(view->verticalScrollBar()->maximum(), 0) << label;
        EXPECT_EQ(view->verticalScrollBar()->value(), 0) << label;
        view->setFocus();
        view->moveCursor(QTextCursor::End);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(view, &press);
        EXPECT_TRUE(view->string().endsWith(QStringLiteral("wordx"))) << label;
        EXPECT_TRUE(view->viewport()->rect().contains(view->cursorRect())) << label;
    }
}

TEST(BlockTextView, AnEditedParagraphIsDrawnAsTheSameTextLoadedAfresh) {
    // A paragraph keeps its shaped glyphs between drawings: every kind of edit must draw it anew, exactly
    // as a view loaded with the edited text draws it.
    struct Case {
        const char* name;
        std::function<void(Editor&)> edit;
    };
    const QString text =
        QStringLiteral("Budget for March: rent, food and the bus pass, then what is left over "
                       "goes to savings.\nSecond line.");
    const Case cases[] = {
        {"typed at the end",
         [](Editor& e) {
             // Each edit places its own caret, so none depends on where an earlier one left it.
             e.caret(int(e.text().size()));
             e.key(Qt::Key_S, {}, "s");
         }},
        {"typed in the first line",
         [](Editor& e) {
             e.caret(6);
             e.key(Qt::Key_W, {}, "W");
             e.key(Qt::Key_Space, {}, " ");
         }},
        {"deleted",
         [](Editor& e) {
             // Position 12 is behind the M of "March", so Backspace takes the M and Delete the a
             // after it.
             e.caret(12);
             e.key(Qt::Key_Backspace);
             e.key(Qt::Key_Delete);
         }},
        {"split",
         [](Editor& e) {
             // In the middle of "rent", so both halves have to be shaped anew.
             e.caret(20);
             e.key(Qt::Key_Return, {}, "\r");
         }},
        {"joined",
         [](Editor& e) {
             e.caret(87); // the start of the second line
             e.key(Qt::Key_Backspace);
         }},
        {"Arabic typed",
         [](Editor& e) {
             e.caret(0);
             e.key(Qt::Key_unknown, {}, QStringLiteral("\u0645\u0631\u062D\u0628\u0627 "));
         }},
        {"made bold",
         [](Editor& e) {
             e.select(0, 6);
             e.controller.toggleTrait(RichTextController::Trait::bold);
         }},
    };
    // Shows the window, lets pending events run, and takes a picture of the viewport alone,
    // without the frame around it.
    auto drawn = [](Editor& e) {
        e.window.show();
        QApplication::processEvents();
        return e.view->viewport()->grab().toImage();
    };
    for (const Case& c : cases) {
        Editor edited;
        edited.load(text);
        // The picture is dropped, but the drawing is needed: it gives the view shaped glyphs to
        // keep, which a faulty edit would then show again.
        drawn(edited);
        c.edit(edited);
        // Both views get the caret at 0, so neither a selection nor a different caret position can
        // make the pictures differ.
        edited.caret(0);
        const QImage after = drawn(edited);
        Editor fresh;
        fresh.load(edited.view->captured());
        fresh.caret(0);
        // Makes sure that the edit changed the value; otherwise two pictures of the original text
        // would match and prove nothing.
        EXPECT_FALSE(fresh.view->value() == RichText(toStdString(text))) << c.name;
        EXPECT_EQ(drawn(fresh), after) << c.name;
    }
}

TEST(BlockTextView, TellsTheControllerWhichViewHasTheFocus) {
    Editor editor;
    auto* other = new QLineEdit(&editor.window);
    editor.window.layout()->addWidget(other);
    // Clears the reference first, so that finding the view there later proves that gaining the
    // focus put it there.
    editor.controller.setTextView(nullptr);
    editor.window.show();
    // Qt gives the keyboard focus only to a widget in the active window.
    QApplication::setActiveWindow(&editor.window);
    editor.view->setFocus();
    AppTest::settle();
    EXPECT_EQ(editor.controller.textView(), editor.view);
    EXPECT_TRUE(editor.controller.hasFocus());
    other->setFocus();
    AppTest::settle();
    EXPECT_FALSE(editor.controller.hasFocus());
    EXPECT_EQ(editor.controller.textView(), editor.view); // the reference stays
    editor.view->setFocus();
    AppTest::settle();
    // The view must hold the focus when it is deleted, which is the case tested next.
    ASSERT_TRUE(editor.controller.hasFocus());
    // Deleting a widget takes it out of its parent, so the window won't delete it again. The
    // pointer in the editor dangles from here on, and only the controller may still be asked.
    delete editor.view;
    EXPECT_FALSE(editor.controller.hasFocus());
    EXPECT_EQ(editor.controller.textView(), nullptr);
}

} // namespace
