/*
 * Drives a note's text view through key presses, clicks and pastes, and compares the text, caret,
 * formatting and published value that result. Most tests load a text into an Editor, act on its
 * view and read the outcome back from the same object. Clicks need real geometry, so those tests
 * show the window and let it settle before they compute a point. Pastes go through the
 * application's one clipboard, which a test fills before it pastes. The picture tests also check
 * what is stored, and that files named by pasted content are not opened.
 */
#include "NotesTestSupport.h"

#include "MirvoApp/Base/SafePicture.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "Support/AppEnvironment.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using NotesTest::Editor;

TEST(ListEditing, ReturnContinuesOrEndsTheListOfTheCaretsLine) {
    struct Case {
        const char* text;
        int caret; // -1: the end
        const char* after;
        int caretAfter; // -1: the end
    };
    // The new marker is normalised: dots and stars continue as "•", dashes as "–", numbers with ".
    // " even after "3)", and a ticked box as an open one. Numbers go up in their own digits, ٩٩ to
    // ١٠٠, and the 23-digit case does not fit a 64-bit integer. A year such as "2024." counts as a
    // marker too.
    const Case cases[] = {
        {"• milk", -1, "• milk\n• ", -1},
        {"· milk", -1, "· milk\n• ", -1},
        {"* milk", -1, "* milk\n• ", -1},
        {"- step", -1, "- step\n– ", -1},
        {"— step", -1, "— step\n– ", -1},
        {"9. nine", -1, "9. nine\n10. ", -1},
        {"3) three", -1, "3) three\n4. ", -1},
        {"0. zero", -1, "0. zero\n2. ", -1},
        {"٣. ثلاثة", -1, "٣. ثلاثة\n٤. ", -1},
        {"٩٩. x", -1, "٩٩. x\n١٠٠. ", -1},
        {"99999999999999999999999. x", -1, "99999999999999999999999. x\n100000000000000000000000. ", -1},
        {"☑ done", -1, "☑ done\n☐ ", -1},
        {"☐ open", -1, "☐ open\n☐ ", -1},
        // A caret inside an item splits it.
        {"• ab", 3, "• a\n• b", 6},
        // An empty item ends the list: the marker goes, no line break comes.
        {"• ", -1, "", -1},
        {"• a\n• ", -1, "• a\n", -1},
        {"1. \nnext", 3, "\nnext", 0},
        {"☐ ", -1, "", -1},
        // Lines without a marker, and the empty line after an ended list, break as usual.
        {"plain", -1, "plain\n", -1},
        {"• a\n", -1, "• a\n\n", -1},
        {"2024. year", -1, "2024. year\n2025. ", -1},
    };
    for (const Case& c : cases) {
        Editor editor;
        const QString text = QString::fromUtf8(c.text);
        editor.load(text);
        // Positions count UTF-16 units, and each marker sign here is one unit. In "• ab" a caret
        // at 3 stands after "a"; the line break and the new "• " add three, which gives 6.
        editor.caret(c.caret < 0 ? int(text.size()) : c.caret);
        editor.key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        const QString after = QString::fromUtf8(c.after);
        EXPECT_EQ(editor.text(), after) << c.text;
        EXPECT_EQ(editor.view->textCursor().position(), c.caretAfter < 0 ? int(after.size()) : c.caretAfter)
            << c.text;
        // One undo step brings the line back as it was.
        editor.view->undo();
        // Covers the ended lists as well: the removed marker returns with a single undo.
        EXPECT_EQ(editor.text(), text) << c.text;
    }
}

TEST(ListEditing, ReturnOverASelectionIsAnOrdinaryLineBreak) {
    Editor editor;
    editor.load(QStringLiteral("• milk"));
    // Selects "ilk". Return replaces it with a bare line break, although the line has a marker
    // that a plain caret would have continued.
    editor.select(3, 6);
    editor.key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(editor.text(), QStringLiteral("• m\n"));
}

TEST(ListEditing, TheNewMarkerCarriesTheAttributesOfTheLinesStart) {
    Editor editor;
    RichTextFormat::Document document;
    RichTextFormat::Run marker = NotesTest::run("• ");
    // Only the marker is made bold. The caret stands after "item", so a new marker that took its
    // look from the caret's neighbour would not get the weight 700 set here.
    marker.weight = 700;
    document.paragraphs = {{.runs = {marker, NotesTest::run("item")}}};
    editor.load(NotesTest::value(document));
    editor.caret(6);
    editor.key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    ASSERT_EQ(editor.text(), QStringLiteral("• item\n• "));
    // "• item" fills positions 0 to 5 and the line break is 6, so 7 is the new bullet.
    EXPECT_EQ(NoteText::runLook(editor.formatAt(7)).weight, 700);
}

/// The centre of the first character of a line, in the view's viewport.
QPoint boxCentre(const Editor& editor, int lineStart) {
    // Each line of the text is a text block of its own, so the offset only serves to find the
    // block. The line looked up next is the block's first visual line, where the box stands.
    const QTextBlock block = editor.view->document()->findBlock(lineStart);
    const QTextLine line = block.layout()->lineForTextPosition(0);
    const double left = line.cursorToX(0);
    const double right = line.cursorToX(1);
    // The mean of the two edges holds in both directions: in a right-to-left line the edge after
    // the character lies to the left of the one before it.
    const QPointF centre((left + right) / 2, line.y() + line.height() / 2);
    // Line coordinates are relative to the block, and the layout's position moves them into the
    // document. No scroll offset is added, so the result fits the viewport only while the view is
    // not scrolled.
    return (centre + block.layout()->position()).toPoint();
}

TEST(ListEditing, AClickOnABoxTicksItAndLeavesTheCaret) {
    Editor editor;
    editor.window.show();
    editor.load(QStringLiteral("☐ buy milk\n☑ call"));
    AppTest::settle();
    // A place away from both boxes, so that a caret moved by a click on a box would show.
    editor.caret(5);
    AppTest::click(editor.view->viewport(), boxCentre(editor, 0));
    EXPECT_EQ(editor.text(), QStringLiteral("☑ buy milk\n☑ call"));
    EXPECT_EQ(editor.view->textCursor().position(), 5);
    ASSERT_FALSE(editor.edits.empty());
    // Ticking has to be published like typing. A change to the view's text alone would not reach
    // whoever receives its edits.
    EXPECT_EQ(editor.edits.back(), RichText("☑ buy milk\n☑ call"));
    // The first line has ten characters and a line break, so the second begins at 11. Its box is
    // ticked, so this click covers the way back.
    AppTest::click(editor.view->viewport(), boxCentre(editor, 11));
    EXPECT_EQ(editor.text(), QStringLiteral("☑ buy milk\n☐ call"));
    EXPECT_EQ(editor.view->textCursor().position(), 5);

    // A click on the words places the caret and ticks nothing.
    const QPoint words = boxCentre(editor, 0) + QPoint(60, 0);
    AppTest::click(editor.view->viewport(), words);
    EXPECT_EQ(editor.text(), QStringLiteral("☑ buy milk\n☐ call"));
    EXPECT_NE(editor.view->textCursor().position(), 5);

    // A read-only block refuses the change; the click only places the caret.
    editor.view->setEditable(false);
    // The first line's box is ticked by now, so a change that got through would show as "☐".
    AppTest::click(editor.view->viewport(), boxCentre(editor, 0));
    EXPECT_EQ(editor.text(), QStringLiteral("☑ buy milk\n☐ call"));
}

TEST(ListEditing, BoxesAreFoundOnTheRightOfARightToLeftLine) {
    Editor editor;
    editor.window.show();
    editor.load(QStringLiteral("☐ شراء الحليب"));
    AppTest::settle();
    // A precondition: if the view did not take its direction from the Arabic text, the box would
    // be on the left and the checks below would test nothing new.
    ASSERT_EQ(editor.view->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
    const QPoint box = boxCentre(editor, 0);
    EXPECT_GT(box.x(), editor.view->viewport()->width() / 2);
    AppTest::click(editor.view->viewport(), box);
    EXPECT_EQ(editor.text(), QStringLiteral("☑ شراء الحليب"));
}

/// Receives the links the view opens, in place of the desktop's browser.
class LinkCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // A slot, because the desktop service calls its handler by method name through Qt's
    // meta-object system. That also requires Q_OBJECT and, for a class defined in a .cpp file, the
    // .moc include at the end.
    void open(const QUrl& url) { opened.append(url); }
};

TEST(ListEditing, AClickOnALinkOpensOnlyWebAndMailAddresses) {
    LinkCatcher catcher;
    // The schemes that must not open are caught as well. A link that was opened wrongly is then
    // counted here instead of starting a program on the desktop.
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp"}) {
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    }
    struct Case {
        QString link;
        bool opens;
    };
    const Case cases[] = {
        {QStringLiteral("https://example.com/a"), true},
        {QStringLiteral("mailto:someone@example.com"), true},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("ftp://example.com/"), false},
    };
    for (const Case& c : cases) {
        Editor editor;
        editor.window.show();
        RichTextFormat::Document document;
        RichTextFormat::Run link = NotesTest::run("click here");
        link.link = toStdString(c.link);
        document.paragraphs = {{.runs = {link}}};
        editor.load(NotesTest::value(document));
        AppTest::settle();
        catcher.opened.clear();
        // The centre of the first letter plus 20 pixels lands further inside the linked words.
        AppTest::click(editor.view->viewport(), boxCentre(editor, 0) + QPoint(20, 0));
        EXPECT_EQ(catcher.opened.size(), c.opens ? 1 : 0) << c.link.toStdString();
    }
    // Handlers are registered for the whole process, so they are taken back before other tests
    // run.
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp"}) {
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
}

void putOnClipboard(QMimeData* data) {
    // The clipboard takes ownership of the data, which is why callers create it with new and do
    // not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
}

void putText(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    putOnClipboard(data);
}

TEST(ListEditing, PasteOffersTheTextToTheBlockEditorFirst) {
    Editor editor;
    editor.load(QStringLiteral("x"));
    editor.caret(1);
    QStringList offered;
    bool take = true;
    // The hook's answer decides the paste: true means the text has been taken and the view inserts
    // nothing, false lets the view insert it itself.
    editor.view->onPaste = [&](const QString& text) {
        offered.append(text);
        return take;
    };
    putText(QStringLiteral("a\tb\nc\td"));
    editor.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(offered, QStringList{QStringLiteral("a\tb\nc\td")});
    EXPECT_EQ(editor.text(), QStringLiteral("x"));

    take = false;
    putText(QStringLiteral("yz"));
    editor.view->pasteFromClipboard();
    EXPECT_EQ(editor.text(), QStringLiteral("xyz"));

    // A read-only block pastes nothing and asks no one.
    offered.clear();
    // The clipboard still holds "yz", so a paste that got through would change the text or reach
    // the hook.
    editor.view->setEditable(false);
    editor.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(editor.text(), QStringLiteral("xyz"));
}

TEST(ListEditing, PasteAndMatchStyleInsertsPlainLinesAsOneUndoStep) {
    Editor editor;
    // Typed rather than loaded, so that an undo step exists before the paste. The single undo
    // below must remove both pasted lines and leave this letter.
    editor.key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    auto* data = new QMimeData;
    // The Windows line ending must become one break: "x", "a", the break and "b" make four
    // characters, hence the caret at 4. The HTML beside it is bold and italic to show that it is
    // ignored.
    data->setText(QStringLiteral("a\r\nb"));
    data->setHtml(QStringLiteral("<b>a</b><br><i>b</i>"));
    putOnClipboard(data);
    editor.key(Qt::Key_V, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor.text(), QStringLiteral("xa\nb"));
    EXPECT_EQ(editor.view->textCursor().position(), 4);
    EXPECT_FALSE(editor.view->captured().rtf.has_value()); // the typing attributes: body
    editor.view->undo();
    EXPECT_EQ(editor.text(), QStringLiteral("x"));
}

TEST(ListEditing, TextOnItsOwnLinesGetsLineBreaksOnlyWhereNeeded) {
    struct Case {
        const char* text;
        int caret;
        const char* after;
    };
    // A break is added only on a side that lacks one. Inside "word" both are needed, at either end
    // one, and in an empty text none. With "a\nb" the carets 1 and 2 give the same result, as the
    // existing break is reused.
    const Case cases[] = {
        {"word", 2, "wo\nNEW\nrd"}, {"word", 0, "NEW\nword"}, {"word", 4, "word\nNEW"},
        {"a\nb", 2, "a\nNEW\nb"},   {"a\nb", 1, "a\nNEW\nb"}, {"", 0, "NEW"},
    };
    for (const Case& c : cases) {
        Editor editor;
        editor.load(QString::fromUtf8(c.text));
        editor.caret(c.caret);
        editor.view->insertPlainText(QStringLiteral("NEW"), true);
        EXPECT_EQ(editor.text(), QString::fromUtf8(c.after)) << c.text << " at " << c.caret;
    }
}

std::string base64Png(int width, int height) {
    const std::string bytes = NotesTest::png(width, height);
    // The length is passed because PNG data contains zero bytes, at which a plain C string would
    // end.
    return QByteArray(bytes.data(), qsizetype(bytes.size())).toBase64().toStdString();
}

TEST(ListEditing, PastedHtmlBringsOnlyPicturesItCarriesItself) {
    QTemporaryFile local;
    ASSERT_TRUE(local.open());
    // A real picture, so that it stays out because of where it lies and not because it cannot be
    // decoded.
    const std::string picture = NotesTest::png(20, 10);
    local.write(picture.data(), qint64(picture.size()));
    local.close();

    Editor editor;
    auto* data = new QMimeData;
    // Four sources are tried: a local file, a program resource, a web address and data inside the
    // HTML itself. Only the last may leave an attachment character, between "d" and "e". Both
    // placeholders are filled in one call, so percent signs in the file address are not taken for
    // placeholders.
    data->setHtml(
        QStringLiteral("<p>a<img src=\"%1\">b<img src=\"qrc:/icons/x.svg\">c"
                       "<img src=\"https://example.com/p.png\">d<img src=\"data:image/png;base64,%2\">e</p>")
            .arg(QUrl::fromLocalFile(local.fileName()).toString(), toQString(base64Png(1000, 500))));
    data->setText(QStringLiteral("abcde"));
    putOnClipboard(data);
    editor.view->pasteFromClipboard();
    EXPECT_EQ(editor.text(), QStringLiteral("abcd\uFFFCe"));
    const auto content = editor.content();
    ASSERT_EQ(content.attachments.size(), 1u);
    EXPECT_EQ(content.attachments[0].width, 1000);
    const QTextImageFormat shown = editor.formatAt(4).toImageFormat();
    // The attachment keeps its 1000 pixels; only the display is fitted. 420 / 1000 = 0.42, and 500
    // × 0.42 = 210.
    EXPECT_EQ(QSizeF(shown.width(), shown.height()), QSizeF(420, 210));
}

TEST(ListEditing, PastedSvgPicturesAreDrawnWithoutOpeningAnythingTheyName) {
    QTemporaryDir folder;
    // A picture and a pipe the SVG points at: a pipe opened for reading would hang the paste.
    const QString secret = folder.filePath(QStringLiteral("secret.png"));
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string picture = NotesTest::png(40, 20);
        file.write(picture.data(), qint64(picture.size()));
    }
    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Non-blocking, so that the read at the end returns at once when nothing was recorded.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch starts after the picture is written and the pipe is made, so the test's own file
    // accesses are not recorded. Watching the folder covers both files in it.
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(), IN_OPEN | IN_ACCESS),
              0);

    // Names the two files in several ways: a style sheet instruction, both spellings of an image
    // reference, a reused element and a fill. Each placeholder is filled wherever it occurs.
    const QByteArray svg =
        QStringLiteral("<?xml-stylesheet href=\"%1\"?><svg xmlns=\"http://www.w3.org/2000/svg\" "
                       "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" height=\"20\">"
                       "<rect width=\"40\" height=\"20\" fill=\"#ff0000\"/>"
                       "<image xlink:href=\"%2\" width=\"40\" height=\"20\"/>"
                       "<image href=\"%1\" width=\"40\" height=\"20\"/>"
                       "<use xlink:href=\"%1#x\"/><rect width=\"1\" height=\"1\" fill=\"url(%2#p)\"/></svg>")
            .arg(pipe, QUrl::fromLocalFile(secret).toString())
            .toUtf8();
    Editor editor;
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p>a<img src=\"data:image/svg+xml;base64,%1\">b</p>")
                      .arg(QString::fromLatin1(svg.toBase64())));
    data->setText(QStringLiteral("ab"));
    putOnClipboard(data);
    editor.view->pasteFromClipboard();
    ASSERT_EQ(editor.text(), QStringLiteral("a\uFFFCb"));
    const RichTextFormat::Document pasted = editor.content();
    ASSERT_EQ(pasted.attachments.size(), 1u);
    // Drawn once, kept as a PNG picture: opening the note never reads the SVG again.
    EXPECT_EQ(pasted.attachments[0].mime, "image/png");
    const QImage drawn = QImage::fromData(QByteArray::fromStdString(pasted.attachments[0].bytes), "PNG");
    ASSERT_EQ(drawn.size(), QSize(40, 20));
    // The centre lies in the red rectangle, away from the one-pixel rectangle in the corner, and
    // inside the area that both named images would cover.
    EXPECT_EQ(drawn.pixelColor(20, 10), QColor(Qt::red));

    // A note that already holds the SVG itself shows it the same way, and keeps its bytes.
    RichTextFormat::Document stored;
    RichTextFormat::Run run;
    run.text = std::string(RichTextFormat::attachmentCharacter);
    // An index into the document's attachments, tying the placeholder character to the first one.
    run.attachment = 0;
    stored.paragraphs.push_back({.runs = {run}});
    stored.attachments.push_back(
        {.mime = "image/svg+xml", .width = 40, .height = 20, .name = {}, .bytes = svg.toStdString()});
    Editor reopened;
    reopened.view->setValue(
        RichText(std::string(RichTextFormat::attachmentCharacter), RichTextFormat::write(stored)));
    // Whatever is removed for display must not find its way into the stored note, so the bytes are
    // compared with the original SVG, references included.
    EXPECT_EQ(reopened.content().attachments.at(0).bytes, svg.toStdString());

    char events[4096];
    // An empty queue makes the read fail with -1, while a recorded access would return a positive
    // byte count. The watch has run since before the paste, so this covers the reopened note too.
    EXPECT_LT(::read(watch, events, sizeof events), 0) << "a file the picture names was opened";
    ::close(watch);
}

TEST(ListEditing, OnlyPartsOfTheSamePictureAndEmbeddedRasterPicturesStayInAnSvg) {
    const QByteArray png = QByteArray::fromStdString(NotesTest::png(2, 2)).toBase64();
    // An embedded SVG could name outside files of its own, so it must go even though it is carried
    // as data, unlike the PNG beside it.
    const QByteArray inner = QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"/>").toBase64();
    const QByteArray kept = SafePicture::withoutOutsideReferences(
        "<!DOCTYPE svg [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><defs><linearGradient id=\"g\"/></defs>"
        "<rect fill=\"url(#g)\" style=\"fill:url('other.svg#g')\"/><use xlink:href=\"#g\"/>"
        "<image href=\"data:image/png;base64," +
        png + "\"/><image href=\"data:image/svg+xml;base64," + inner +
        "\"/><script>alert(1)</script><style>@import url(x.css);</style><foreignObject><p/></foreignObject>"
        "<a xlink:href=\"https://example.com\"><text>&e;</text></a></svg>");
    const QString text = QString::fromUtf8(kept);
    EXPECT_TRUE(text.contains(QStringLiteral("fill=\"url(#g)\""))) << kept.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("xlink:href=\"#g\""))) << kept.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("data:image/png"))) << kept.toStdString();
    // Covers the entity from both ends: neither its declaration nor the path it names may remain.
    for (const char* gone : {"other.svg", "image/svg+xml", "script", "@import", "foreignObject",
                             "example.com", "passwd", "ENTITY"}) {
        EXPECT_FALSE(text.contains(QLatin1String(gone))) << gone << ": " << kept.toStdString();
    }
    // Unclosed elements give an empty result, not a half-filtered picture.
    EXPECT_TRUE(SafePicture::withoutOutsideReferences("<svg><g>").isEmpty()) << "not well-formed";
}

TEST(ListEditing, RichPasteKeepsFormattingAndPlatformListsBecomeMarkers) {
    Editor editor;
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p><b>bold</b> and <u>under</u></p><ul><li>one</li><li>two</li></ul>"
                                 "<ol><li>first</li><li>second</li></ol>"));
    putOnClipboard(data);
    editor.view->pasteFromClipboard();
    // The list markers become ordinary characters of the text, which is the form that Return
    // continues. The second list starts its own count at 1.
    EXPECT_EQ(editor.text(), QStringLiteral("bold and under\n• one\n• two\n1. first\n2. second"));
    EXPECT_EQ(NoteText::runLook(editor.formatAt(0)).weight, 700);
    // "bold and " takes positions 0 to 8, so 10 lies within "under".
    EXPECT_TRUE(NoteText::runLook(editor.formatAt(10)).underline);
}

TEST(ListEditing, ClipboardPicturesAttachFitted) {
    Editor editor;
    auto* data = new QMimeData;
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // Here the clipboard offers decoded pixels, with no file format. The view has to encode them
    // itself, which is why the attachment is expected as PNG below.
    data->setImageData(picture);
    putOnClipboard(data);
    editor.view->pasteFromClipboard();
    ASSERT_EQ(editor.text(), QStringLiteral("\uFFFC"));
    const QTextImageFormat shown = editor.formatAt(0).toImageFormat();
    EXPECT_EQ(QSizeF(shown.width(), shown.height()), QSizeF(420, 210));
    EXPECT_EQ(editor.content().attachments.at(0).mime, "image/png");
}

TEST(ListEditing, CopyBetweenBlocksKeepsAttributesAndAttachments) {
    Editor source;
    RichTextFormat::Document document;
    RichTextFormat::Run bold = NotesTest::run("bold");
    bold.weight = 700;
    RichTextFormat::Run picture = NotesTest::run(std::string(RichTextFormat::attachmentCharacter));
    picture.attachment = 0;
    document.paragraphs = {{.runs = {bold, picture, NotesTest::run("tail")}}};
    document.attachments = {{"image/png", 30, 20, "", NotesTest::png(30, 20)}};
    source.load(NotesTest::value(document));
    // Four letters, one attachment character and four more letters: the whole text.
    source.select(0, 9);
    source.view->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bold\uFFFCtail"));

    Editor target;
    target.view->pasteFromClipboard();
    // Comparing the captured values covers more than the characters: formatting and attachments
    // are part of what must survive the clipboard.
    EXPECT_EQ(target.view->captured(), source.view->captured());
}

TEST(ListEditing, TheClipboardAsARichText) {
    struct Case {
        const char* why;
        QString html;
        QString text;
        std::optional<std::string> plain;
        bool bytes;
    };
    // A colour does not survive as formatting, so the first case yields a plain value without rich
    // bytes, while bold keeps them. An empty clipboard gives no value at all, which differs from
    // an empty text.
    const Case cases[] = {
        {"colour only", QStringLiteral("<span style=\"color:#c00\">red</span> words"),
         QStringLiteral("red words"), "red words", false},
        {"bold", QStringLiteral("<b>bold</b> words"), QStringLiteral("bold words"), "bold words", true},
        {"text only", QString(), QStringLiteral("just text"), "just text", false},
        {"nothing", QString(), QString(), std::nullopt, false},
    };
    for (const Case& c : cases) {
        auto* data = new QMimeData;
        // A null string leaves the flavour out altogether; setting it would offer an empty one.
        if (!c.html.isNull()) {
            data->setHtml(c.html);
        }
        if (!c.text.isNull()) {
            data->setText(c.text);
        }
        putOnClipboard(data);
        const std::optional<RichText> value = BlockTextView::pasteboardRichText();
        // Stops the test on a mismatch, because the expected text is dereferenced below whenever a
        // value came back.
        ASSERT_EQ(value.has_value(), c.plain.has_value()) << c.why;
        if (value) {
            EXPECT_EQ(value->plain, *c.plain) << c.why;
            EXPECT_EQ(value->rtf.has_value(), c.bytes) << c.why;
        }
    }
}

} // namespace

#include "ListEditingTests.moc"
