/*
 * Checks a rich text controller by what its commands leave behind in a test editor. A test loads
 * plain text or an encoded document, puts the caret or a selection at character offsets where a
 * line break counts as one, runs a command, and reads the result from the text, the character
 * formats, the captured value or the active state. After moving the caret the tests call refresh
 * before they read the active state; after apply and toggleQuote they read it straight away.
 * Editors are built per test, but the list digit setting lives in shared user defaults, so its
 * test removes it again.
 */
#include "NotesTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "Support/AppEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

using NotesTest::Editor;
using NotesTest::run;
using Style = RichTextController::Style;
using ListKind = RichTextController::ListKind;
using Trait = RichTextController::Trait;

// Goes through NoteText::runLook, so the tests compare the weight the note code sees: 400 for body
// text, 700 for bold and 600 for a heading.
int weightAt(const Editor& editor, int at) {
    return NoteText::runLook(editor.formatAt(at)).weight;
}

// With no selection the command widens to the caret's block: offsets 0 and 8 are the first and
// last letters of "two words", and both turn bold from a caret at 3. A block without text must not
// record an edit, since there is nothing to mark and a lone list marker or box would turn it into
// content.
TEST(RichTextController, BoldWithACaretMakesTheWholeBlockBoldAndAnEmptyBlockStaysAsItIs) {
    Editor editor;
    editor.load(QStringLiteral("two words"));
    editor.caret(3);
    editor.controller.toggleTrait(Trait::bold);
    EXPECT_EQ(weightAt(editor, 0), 700);
    EXPECT_EQ(weightAt(editor, 8), 700);
    editor.view->undo(); // one step
    EXPECT_EQ(weightAt(editor, 8), 400);

    Editor empty;
    empty.controller.toggleTrait(Trait::bold);
    empty.controller.toggleList(ListKind::bulleted);
    empty.controller.toggleChecklist();
    empty.controller.toggleQuote();
    EXPECT_TRUE(empty.edits.empty());
    EXPECT_EQ(empty.text(), QString());
}

// In "bold plain" offset 0 is bold and offset 6 is not. The toggle takes one decision from the
// active state and applies it to the whole range, so the two runs do not swap their weights.
TEST(RichTextController, TheCaretDecidesOnceForTheWholeSelection) {
    Editor editor;
    RichTextFormat::Document document;
    RichTextFormat::Run bold = run("bold");
    bold.weight = 700;
    document.paragraphs = {{.runs = {bold, run(" plain")}}};
    editor.load(NotesTest::value(document));
    editor.select(0, 10);
    editor.controller.refresh();
    // Fatal on purpose: the toggle below removes bold just because the active state says bold, so
    // the later checks mean nothing if this one fails.
    ASSERT_TRUE(editor.controller.active().bold);
    editor.controller.toggleTrait(Trait::bold);
    EXPECT_EQ(weightAt(editor, 0), 400);
    EXPECT_EQ(weightAt(editor, 6), 400); // was not bold, stays not bold
    // With the last formatting gone, the captured value falls back to plain text and carries no
    // encoded document.
    EXPECT_FALSE(editor.view->captured().rtf.has_value());
}

// The text is "slanted strong", so offset 0 falls in the italic run and offset 9 in the bold one.
// A caret at 3 is enough to restyle both, because a style covers the whole block.
TEST(RichTextController, AStyleKeepsItalicButNotBoldAndMonospacedDropsBoth) {
    Editor editor;
    RichTextFormat::Document document;
    RichTextFormat::Run italic = run("slanted");
    italic.italic = true;
    RichTextFormat::Run bold = run("strong");
    bold.weight = 700;
    document.paragraphs = {{.runs = {italic, run(" "), bold}}};
    editor.load(NotesTest::value(document));
    editor.caret(3);
    editor.controller.apply(Style::heading);
    const auto slanted = NoteText::runLook(editor.formatAt(0));
    EXPECT_EQ(slanted.size, 20);
    EXPECT_EQ(slanted.weight, 600);
    EXPECT_TRUE(slanted.italic);
    EXPECT_EQ(NoteText::runLook(editor.formatAt(9)).weight, 600); // bold became the heading's weight
    EXPECT_EQ(editor.controller.active().style, Style::heading);

    // Applied on top of the heading without a reload, so the italic that survived the heading is
    // still there to be dropped.
    editor.controller.apply(Style::monostyled);
    const auto mono = NoteText::runLook(editor.formatAt(0));
    EXPECT_TRUE(mono.mono);
    EXPECT_FALSE(mono.italic);
    EXPECT_EQ(mono.size, 14);
    EXPECT_EQ(editor.controller.active().style, Style::monostyled);
}

// Offsets run over "abcd", a line break at 4, and "Head" from 5 to 8. Inside a line the character
// before the caret decides, so offset 2 is bold like "b". At the start of a line there is no such
// character and the next one decides, so offset 5 reads "H" and not the line break. The heading's
// weight of 600 already counts as bold.
TEST(RichTextController, TheActiveStateIsWhatTypingAtTheCaretGets) {
    Editor editor;
    RichTextFormat::Document document;
    RichTextFormat::Run bold = run("ab");
    bold.weight = 700;
    RichTextFormat::Run heading = run("Head");
    heading.size = 20;
    heading.weight = 600;
    document.paragraphs = {{.runs = {bold, run("cd")}}, {.runs = {heading}}};
    editor.load(NotesTest::value(document));
    const struct {
        int caret;
        bool bold;
        Style style;
        const char* where;
    } cases[] = {
        {0, true, Style::body, "a line's start: its first character"},
        {1, true, Style::body, "inside the bold run"},
        {2, true, Style::body, "after \"b\" (bold), before \"c\": typing there is bold"},
        {3, false, Style::body, "inside the plain run"},
        {4, false, Style::body, "the end of a line over a heading: the line's own look"},
        {5, true, Style::heading, "the heading's start"},
        {9, true, Style::heading, "the end of the text"},
    };
    for (const auto& c : cases) {
        editor.caret(c.caret);
        editor.controller.refresh();
        EXPECT_EQ(editor.controller.active().bold, c.bold) << c.where;
        EXPECT_EQ(editor.controller.active().style, c.style) << c.where;
    }
}

// The size picks the style by bands: 24 and up gives a title, 19 to 23 a heading, 16 a subheading,
// 15 and below the body. A monospaced face is decided before the size, so 30 in mono is monostyled
// and not a title.
TEST(RichTextController, StylesMatchBySizeAndMonospacedFacesWhateverTheirSize) {
    struct Case {
        int size;
        bool mono;
        Style style;
    };
    const Case cases[] = {
        {26, false, Style::title},   {24, false, Style::title},      {23, false, Style::heading},
        {19, false, Style::heading}, {16, false, Style::subheading}, {15, false, Style::body},
        {9, false, Style::body},     {30, true, Style::monostyled},  {14, true, Style::monostyled}};
    for (const Case& c : cases) {
        EXPECT_EQ(RichTextController::styleMatching(c.size, c.mono), c.style) << c.size << " " << c.mono;
    }
    // Ties the stored names and the fonts to the matching above. A style's own font must fall
    // inside its own band, as the heading's 20 lies between 19 and 23; moving a font size or a
    // limit alone would make applied text read back as another style.
    for (const Style style : RichTextController::allStyles) {
        EXPECT_EQ(RichTextController::styleFromRaw(RichTextController::rawValue(style)), style);
        const QFont font = RichTextController::font(style);
        QTextCharFormat format;
        format.setFont(font);
        const auto look = NoteText::runLook(format);
        EXPECT_EQ(RichTextController::styleMatching(look.size, look.mono), style);
    }
}

// The selection from 2 to 20 starts after the first bullet and stops one short of the end at 21,
// yet the three lines change as a whole. A marker of another kind is replaced, not stacked, and
// choosing the kind the lines already have takes it off.
TEST(RichTextController, ListsNumberFromOneReplaceOtherMarkersAndComeOffAgain) {
    Editor editor;
    editor.load(QStringLiteral("• milk\n• eggs\n• bread"));
    editor.select(2, 20);
    editor.controller.toggleList(ListKind::numbered);
    EXPECT_EQ(editor.text(), QStringLiteral("1. milk\n2. eggs\n3. bread"));
    editor.view->undo(); // one step
    EXPECT_EQ(editor.text(), QStringLiteral("• milk\n• eggs\n• bread"));
    editor.view->redo();
    editor.select(0, int(editor.text().size()));
    editor.controller.toggleList(ListKind::numbered);
    EXPECT_EQ(editor.text(), QStringLiteral("milk\neggs\nbread"));

    // The digit setting changes the numerals alone; the full stop and the space stay. The refresh
    // below shows that a line numbered this way is still recognised as a numbered list, which a
    // check for 0 to 9 would miss.
    editor.controller.setDigits(ListMarker::Digits::hindi);
    editor.select(0, int(editor.text().size()));
    editor.controller.toggleList(ListKind::numbered);
    EXPECT_EQ(editor.text(), QStringLiteral("١. milk\n٢. eggs\n٣. bread"));
    editor.caret(3);
    editor.controller.refresh();
    EXPECT_EQ(editor.controller.active().list, ListKind::numbered);

    // Boxes give way to list markers; a box goes in front of a marker.
    editor.load(QStringLiteral("☐ a\n☑ b"));
    // Offset 6 lies just before "b" in the second line, so both lines are covered. The ticked
    // state goes with the box: the checklist toggle below gives the second line an empty one.
    editor.select(0, 6);
    editor.controller.toggleList(ListKind::dashed);
    EXPECT_EQ(editor.text(), QStringLiteral("– a\n– b"));
    editor.select(0, 6);
    editor.controller.toggleChecklist();
    EXPECT_EQ(editor.text(), QStringLiteral("☐ – a\n☐ – b"));
}

TEST(RichTextController, ChecklistAddsMissingBoxesAndRemovesThemWhenEveryLineHasOne) {
    Editor editor;
    editor.load(QStringLiteral("☑ done\ntodo"));
    // One line has a box and one lacks it, so the toggle adds the missing box and leaves the
    // ticked one as it is. Removal needs a box on every selected line, which holds for the 13
    // characters selected next.
    editor.select(0, 11);
    editor.controller.toggleChecklist();
    EXPECT_EQ(editor.text(), QStringLiteral("☑ done\n☐ todo"));
    editor.select(0, 13);
    editor.controller.toggleChecklist();
    EXPECT_EQ(editor.text(), QStringLiteral("done\ntodo"));
    // A selection that ends right after a line break does not touch the next line.
    editor.select(0, 5);
    editor.controller.toggleChecklist();
    EXPECT_EQ(editor.text(), QStringLiteral("☐ done\ntodo"));
    editor.caret(9);
    editor.controller.refresh();
    EXPECT_FALSE(editor.controller.active().checklist);
    editor.caret(1);
    editor.controller.refresh();
    EXPECT_TRUE(editor.controller.active().checklist);
    EXPECT_FALSE(editor.controller.active().list.has_value());
}

// A fixed left alignment would hold the text on the left after the direction turns, so
// setDirection clears it and lets the paragraph follow its direction. Centring does not depend on
// direction and stays.
TEST(RichTextController, DirectionFreesLeftAndRightAlignmentButKeepsCentred) {
    Editor editor;
    editor.load(QStringLiteral("left\ncentred"));
    editor.caret(1);
    editor.controller.setAlignment(RichTextController::Alignment::left);
    editor.caret(6);
    editor.controller.setAlignment(RichTextController::Alignment::center);
    editor.select(0, 12);
    editor.controller.setDirection(RichTextController::Direction::rightToLeft);
    const QTextBlock first = editor.view->document()->firstBlock();
    EXPECT_EQ(first.blockFormat().layoutDirection(), Qt::RightToLeft);
    // Asks for the property itself because Qt's alignment() answers left for a block that has none
    // set, which would hide the difference.
    EXPECT_FALSE(first.blockFormat().hasProperty(QTextFormat::BlockAlignment));
    EXPECT_EQ(first.next().blockFormat().alignment(), Qt::AlignHCenter);
    editor.caret(1);
    editor.controller.refresh();
    EXPECT_EQ(editor.controller.active().direction, RichTextController::Direction::rightToLeft);
    EXPECT_EQ(editor.controller.active().alignment, RichTextController::Alignment::natural);
}

// An indent of 30 is not the 22 that toggleQuote writes, but it still reads as quoted. The first
// toggle must therefore take the indent off rather than change it to 22, and the second puts on
// the standard 22.
TEST(RichTextController, AnyIndentOfAQuoteSizeCountsAsQuoted) {
    Editor editor;
    RichTextFormat::Document document;
    document.paragraphs = {{.indent = 30, .runs = {run("quoted")}}};
    editor.load(NotesTest::value(document));
    editor.caret(2);
    editor.controller.refresh();
    ASSERT_TRUE(editor.controller.active().quoted);
    editor.controller.toggleQuote();
    EXPECT_FALSE(editor.controller.active().quoted);
    EXPECT_FALSE(editor.view->captured().rtf.has_value());
    editor.controller.toggleQuote();
    EXPECT_EQ(NoteText::paragraphLook(editor.view->document()->firstBlock(), *editor.view->document()).indent,
              22);
}

TEST(RichTextController, PicturesAttachAtMost420Wide) {
    QTemporaryDir folder;
    // Returns the full path. The QFile closes when the lambda ends, so the bytes are on disk
    // before attach opens the file.
    const auto write = [&](const QString& name, const std::string& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
        return file.fileName();
    };
    struct Case {
        QString file;
        QSizeF shown;
    };
    // 1000 by 500 is scaled by 420 / 1000 = 0.42 to 420 by 210, keeping its proportions. A width
    // of 300 is under the limit and is not enlarged.
    const Case cases[] = {
        {write(QStringLiteral("wide.png"), NotesTest::png(1000, 500)), QSizeF(420, 210)},
        {write(QStringLiteral("small.png"), NotesTest::png(300, 200)), QSizeF(300, 200)},
    };
    for (const Case& c : cases) {
        Editor editor;
        editor.load(QStringLiteral("before SELECTED after"));
        // Offsets 7 to 15 cover "SELECTED". The picture takes its place as one object character at
        // 7, followed by a line break.
        editor.select(7, 15);
        editor.controller.attach(c.file);
        EXPECT_EQ(editor.text(), QStringLiteral("before \uFFFC\n after"));
        const QTextCharFormat format = editor.formatAt(7);
        ASSERT_TRUE(format.isImageFormat());
        EXPECT_EQ(QSizeF(format.toImageFormat().width(), format.toImageFormat().height()), c.shown);
        const auto content = editor.content();
        ASSERT_EQ(content.attachments.size(), 1u);
        EXPECT_EQ(content.attachments[0].mime, "image/png");
        EXPECT_EQ(content.attachments[0].name, toStdString(QFileInfo(c.file).fileName()));
    }

    // A file that is not a picture is kept with its name; one that cannot be read is attached empty.
    Editor editor;
    editor.controller.attach(write(QStringLiteral("notes.txt"), "some text"));
    editor.controller.attach(folder.filePath(QStringLiteral("missing.bin")));
    const auto content = editor.content();
    ASSERT_EQ(content.attachments.size(), 2u);
    EXPECT_EQ(content.attachments[0].name, "notes.txt");
    EXPECT_EQ(content.attachments[0].bytes, "some text");
    EXPECT_EQ(content.attachments[0].width, 0);
    // Equal to a default attachment, so neither the name nor any bytes of the unreadable file are
    // kept.
    EXPECT_EQ(content.attachments[1], RichTextFormat::Attachment{});
}

// The caret alone is enough to clear the block, and the paragraph's indent goes together with the
// run's look. The captured value must equal plain text, with no encoded document left over.
TEST(RichTextController, ClearFormattingLeavesBodyText) {
    Editor editor;
    RichTextFormat::Document document;
    RichTextFormat::Run heading = run("Heading");
    heading.size = 20;
    heading.weight = 700;
    heading.underline = true;
    heading.background = 0xffcc00ff;
    document.paragraphs = {{.indent = 22, .runs = {heading}}};
    editor.load(NotesTest::value(document));
    editor.caret(3);
    editor.controller.clearFormatting();
    EXPECT_EQ(editor.view->captured(), RichText("Heading"));
    editor.controller.refresh();
    EXPECT_EQ(editor.controller.active(), RichTextController::Active{});
}

// The controller has to honour the view's editable flag itself, for a change of characters, of
// markers and of formatting alike.
TEST(RichTextController, AReadOnlyBlockRefusesEveryChange) {
    Editor editor;
    editor.load(QStringLiteral("fixed"));
    editor.view->setEditable(false);
    editor.select(0, 5);
    editor.controller.toggleTrait(Trait::bold);
    editor.controller.toggleList(ListKind::bulleted);
    editor.controller.clearFormatting();
    EXPECT_TRUE(editor.edits.empty());
    EXPECT_EQ(editor.view->captured(), RichText("fixed"));
}

// A fresh controller is built for each check, after the setting has changed. An unknown value and
// a missing one both give Arabic digits; the removal tests the missing case and also keeps the
// setting from reaching other tests.
TEST(RichTextController, ListDigitsComeFromTheUserDefault) {
    UserDefaults::setValue(QStringLiteral("mirvo.listDigits"), QStringLiteral("hindi"));
    EXPECT_EQ(RichTextController().digits(), ListMarker::Digits::hindi);
    UserDefaults::setValue(QStringLiteral("mirvo.listDigits"), QStringLiteral("roman"));
    EXPECT_EQ(RichTextController().digits(), ListMarker::Digits::arabic);
    UserDefaults::remove(QStringLiteral("mirvo.listDigits"));
    EXPECT_EQ(RichTextController().digits(), ListMarker::Digits::arabic);
}

TEST(RichTextController, TheHighlightPaletteIsNamedInArabic) {
    const auto& palette = RichTextController::highlights();
    ASSERT_EQ(palette.size(), 5u);
    EXPECT_EQ(palette[0].name, "Yellow");
    EXPECT_EQ(palette[4].name, "Purple");
    // The skip ends the test here, so the size and order of the palette are still checked in other
    // languages. A name doubles as its translation key, and a result equal to the key means no
    // Arabic text was found.
    if (!AppTest::arabicRun()) {
        GTEST_SKIP() << "the names are checked in the Arabic run";
    }
    for (const auto& highlight : palette) {
        EXPECT_NE(Loc::t(highlight.name), toQString(highlight.name)) << highlight.name;
    }
}

} // namespace
