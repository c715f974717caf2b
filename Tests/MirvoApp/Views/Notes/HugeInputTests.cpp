// The notes page on huge inputs, on real widgets over a real database file and the real clipboard: HTML
// nested too deep or too long to read for its styling, notes with texts longer than a block may be, a
// note too long to show at once, pastes of such texts, and pictures offered as SVG alone. What the page
// leaves out is said in its flash; nothing stored is ever lost. (Their times are in mirvo-bench,
// HugeNoteBench.)

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/LongText.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/NoteEditor/RichTextFormat.h"
#include "MirvoApp/Views/Notes/NoteColumn.h"
#include "MirvoApp/Views/Notes/NotesView.h"
#include "MirvoApp/Views/Notes/TextBlockEditor.h"
#include "MirvoCore/Notes/PastedHtml.h"
#include "MirvoCore/Text/Unicode.h"
#include "NotesPageFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

using PageTest::settle;

/// `count` lines of about 60 characters.
std::string linesOfText(int count) {
    std::string text;
    for (int n = 0; n < count; ++n) {
        text += (n ? "\n" : "") + std::string("Line ") + std::to_string(n) +
                " of the long note: the weekly figures and a comment";
    }
    return text;
}

/// One line of `length` characters, words and blanks.
std::string oneLine(std::size_t length) {
    std::string text;
    while (text.size() < length) {
        text += "figures budget weekly ";
    }
    text.resize(length);
    return text;
}

QString nested(int depth, const QString& inside) {
    QString html;
    for (int n = 0; n < depth; ++n) {
        html += n % 2 ? QStringLiteral("<span>") : QStringLiteral("<b>");
    }
    html += inside;
    for (int n = depth; n-- > 0;) {
        html += n % 2 ? QStringLiteral("</span>") : QStringLiteral("</b>");
    }
    return html;
}

class HugeInput : public NotesTest::NotesPageFixture {
protected:
    /// The text blocks of the note as the store holds it.
    std::vector<std::string> storedTexts(std::int64_t id) const {
        std::vector<std::string> list;
        if (const std::optional<Note> stored = store->note(id)) {
            for (const NoteBlock& block : stored->blocks) {
                list.push_back(block.textValue());
            }
        }
        return list;
    }
    static std::string joined(const std::vector<std::string>& pieces, std::size_t from = 0) {
        std::string text;
        for (std::size_t i = from; i < pieces.size(); ++i) {
            text += (i > from ? "\n" : "") + pieces[i];
        }
        return text;
    }
    /// The caret at the end of a block's text, typed into as the keyboard does.
    static void caretAtEnd(BlockTextView* text) {
        text->setFocus();
        QTextCursor end(text->document());
        end.movePosition(QTextCursor::End);
        text->setTextCursor(end);
        settle();
    }
    static void pasteWithKeys(BlockTextView* text) {
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        settle();
    }
    static void offer(const QString& html, const QString& text) {
        auto* clip = new QMimeData;
        clip->setHtml(html);
        if (!text.isEmpty()) {
            clip->setText(text);
        }
        QGuiApplication::clipboard()->setMimeData(clip);
    }
};

TEST_F(HugeInput, HtmlTooDeepOrTooLongPastesItsTextAndSaysTheStylingWasLeftOut) {
    const QString deeper =
        QStringLiteral("Pasted without its styling: the copied HTML nests deeper than 100 levels.");
    const QString longer =
        QStringLiteral("Pasted without its styling: the copied HTML is longer than 1,000,000 characters.");
    struct Case {
        const char* name;
        QString html;
        QString text;
        std::string pasted;
        QString flash;
    };
    const Case cases[] = {
        // Deep enough that Qt's reader would take seconds (100,000 levels held the window for minutes).
        {"deep, with its text", nested(5'000, QStringLiteral("deep words")), QStringLiteral("deep words"),
         "Intro deep words", deeper},
        {"deep, HTML alone", nested(5'000, QStringLiteral("deep &amp; alone")), QString(),
         "Intro deep & alone", deeper},
        {"long", QStringLiteral("<p>kept</p><!--") + QString(int(PastedHtml::largestHtml), u'x') + "-->",
         QStringLiteral("kept"), "Intro kept", longer},
    };
    add({NoteBlock::text("Intro ")});
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockTextView* text = column()->textEditors().front();
        text->setValue(RichText("Intro "));
        caretAtEnd(text);
        offer(c.html, c.text);
        pasteWithKeys(text);
        EXPECT_EQ(text->string().left(80).toStdString(), c.pasted);
        EXPECT_FALSE(text->captured().isStyled());
        EXPECT_EQ(flash(), c.flash);
    }

    // Within the bounds the styling comes along, and nothing is said.
    BlockTextView* text = column()->textEditors().front();
    text->setValue(RichText("Intro "));
    caretAtEnd(text);
    scheduler->advance(NoteFlash::duration + 0.1);
    settle();
    ASSERT_EQ(flash(), QString());
    offer(nested(PastedHtml::deepestNesting, QStringLiteral("bold")), QStringLiteral("bold"));
    pasteWithKeys(text);
    EXPECT_EQ(text->string(), QStringLiteral("Intro bold"));
    EXPECT_TRUE(text->captured().isStyled());
    EXPECT_EQ(flash(), QString());

    // Without a focused block the paste menu's button appends the text, and says the same.
    column()->setFocus();
    settle();
    offer(nested(5'000, QStringLiteral("at the end")), QStringLiteral("at the end"));
    column()->pasteButton()->click();
    settle();
    EXPECT_EQ(published(), (std::vector<std::string>{"Intro bold", "at the end"}));
    EXPECT_EQ(flash(), deeper);
}

TEST_F(HugeInput, ALongStoredTextOpensInParagraphsAndIsStoredWholeUntilChanged) {
    struct Case {
        const char* name;
        std::string text;
        /// How the pieces join again: a line break where the text was cut at one, nothing inside a line.
        const char* between;
    };
    const Case cases[] = {{"lines", linesOfText(700), "\n"}, {"one line", oneLine(45'000), ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.reset();
        const Note stored = add({NoteBlock::text(c.text)}, 10);
        open();
        // The first case is opened as the newest note, the second by a click in the list.
        notes().list().select(stored.id);
        settle();
        ASSERT_EQ(note().id, stored.id);
        const std::vector<std::string> shown = published();
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(column()->textEditors().size(), 3u);
        std::string whole;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_LE(Unicode::utf16Length(shown[i]), LongText::largestBlock);
            whole += (i ? c.between : "") + shown[i];
        }
        EXPECT_TRUE(whole == c.text);
        EXPECT_EQ(flash(),
                  QStringLiteral("This note's long text is shown in 3 paragraphs: a paragraph holds at "
                                 "most 20,000 characters."));
        // Opening wrote nothing: the store keeps the note as it was.
        scheduler->advance(NoteDraft::longestSaveDelay + 1);
        settle();
        EXPECT_EQ(store->note(stored.id)->blocks, stored.blocks);

        // A change saves every piece, and the text stays whole.
        caretAtEnd(column()->textEditors().back());
        QTest::keyClicks(nullptr, QStringLiteral("!"));
        settle();
        scheduler->advance(NoteDraft::longestSaveDelay + 1);
        settle();
        const std::vector<std::string> saved = storedTexts(stored.id);
        ASSERT_EQ(saved.size(), 3u);
        whole.clear();
        for (std::size_t i = 0; i < saved.size(); ++i) {
            whole += (i ? c.between : "") + saved[i];
        }
        EXPECT_TRUE(whole == c.text + "!");
    }
}

TEST_F(HugeInput, AnEditWaitingInTheFirstPieceWhenAnotherNoteOpensKeepsTheWholeText) {
    const std::string text = linesOfText(700);
    const Note other = add({NoteBlock::text("Another note")}, 100);
    const Note stored = add({NoteBlock::text(text)}, 10);
    open();
    ASSERT_EQ(note().id, stored.id);
    BlockTextView* first = column()->textEditors().front();
    first->setFocus();
    first->moveCursor(QTextCursor::Start);
    QTest::keyClicks(nullptr, QStringLiteral(">> "));
    // Before the editor publishes.
    notes().list().select(other.id);
    settle();
    scheduler->advance(NoteDraft::longestSaveDelay + 1);
    settle();
    const std::vector<std::string> saved = storedTexts(stored.id);
    EXPECT_TRUE(joined(saved) == ">> " + text);
}

TEST_F(HugeInput, AnEditWaitingInALaterPieceWhenTheNoteGoesToTheTrashKeepsTheWholeText) {
    const std::string text = linesOfText(700);
    add({NoteBlock::text("Another note")}, 100);
    const Note stored = add({NoteBlock::text(text)}, 10);
    open();
    ASSERT_EQ(note().id, stored.id);
    caretAtEnd(column()->textEditors().back());
    QTest::keyClicks(nullptr, QStringLiteral(" <<"));
    // Before the editor publishes: its edit reaches the store after the note has left the page.
    notes().moveSelectionToTrash();
    settle();
    scheduler->advance(NoteDraft::longestSaveDelay + 1);
    settle();
    EXPECT_TRUE(joined(storedTexts(stored.id)) == text + " <<");
}

TEST_F(HugeInput, ANoteTooLongToShowAtOnceShowsItsFirstPartsAndTheRestOnShowMore) {
    // Twelve pieces of 20,000 characters; the first 200,000 characters are shown at once.
    const std::string text = linesOfText(3'800);
    const Note stored = add({NoteBlock::text(text)}, 10);
    open();
    const std::size_t blocks = note().blocks.size();
    ASSERT_GE(blocks, 12u);
    const std::size_t shown = column()->textEditors().size();
    EXPECT_LT(shown, blocks);
    EXPECT_GE(shown, 10u);
    ASSERT_TRUE(column()->moreRow()->isVisible());
    auto* label = column()->moreRow()->findChild<QLabel*>(QStringLiteral("note"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(),
              Loc::t(QStringLiteral("%1 more parts of this note are not shown yet.").arg(blocks - shown)));

    // An edit in a shown part saves the parts not shown with it, untouched.
    caretAtEnd(column()->textEditors().front());
    QTest::keyClicks(nullptr, QStringLiteral("!"));
    settle();
    scheduler->advance(NoteDraft::longestSaveDelay + 1);
    settle();
    const std::vector<std::string> saved = storedTexts(stored.id);
    std::string expected = text;
    expected.insert(saved.front().size() - 1, "!");
    EXPECT_TRUE(joined(saved) == expected);

    QTest::mouseClick(column()->showMoreButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(column()->textEditors().size(), blocks);
    EXPECT_FALSE(column()->moreRow()->isVisible());
}

TEST_F(HugeInput, APasteLongerThanAParagraphGoesInParagraphsAfterTheCaretsBlock) {
    const std::string text = linesOfText(700);
    add({NoteBlock::text("Intro"), NoteBlock::text("Outro")});
    open();
    caretAtEnd(column()->textEditors().front());
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    pasteWithKeys(column()->textEditors().front());
    const std::vector<std::string> after = published();
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after.front(), "Intro");
    EXPECT_EQ(after.back(), "Outro");
    EXPECT_TRUE(joined(std::vector<std::string>(after.begin() + 1, after.end() - 1)) == text);
    EXPECT_EQ(flash(),
              QStringLiteral("Pasted in 3 paragraphs: a paragraph holds at most 20,000 characters."));

    // Without a focused block the paste menu appends it the same way.
    column()->setFocus();
    settle();
    column()->pasteButton()->click();
    settle();
    const std::vector<std::string> appended = published();
    ASSERT_EQ(appended.size(), 8u);
    EXPECT_TRUE(joined(appended, 5) == text);
    EXPECT_EQ(flash(),
              QStringLiteral("Pasted in 3 paragraphs: a paragraph holds at most 20,000 characters."));
    EXPECT_FALSE(column()->moreRow()->isVisible());

    // A paste of more than a note shows at once gets editors for that much; the rest waits for "Show more".
    const std::string huge = linesOfText(3'800);
    QGuiApplication::clipboard()->setText(QString::fromStdString(huge));
    column()->pasteButton()->click();
    settle();
    const std::vector<std::string> all = published();
    EXPECT_TRUE(joined(all, 8) == huge);
    EXPECT_LT(column()->textEditors().size(), all.size());
    EXPECT_TRUE(column()->moreRow()->isVisible());
    QTest::mouseClick(column()->showMoreButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(column()->textEditors().size(), all.size());
}

TEST_F(HugeInput, APictureOfferedAsSvgAloneIsDrawnWithoutWhatItPointsAt) {
    // A blue picture file the SVG names; drawing the SVG must never read it.
    QTemporaryDir pictures;
    const QString bluePath = pictures.filePath(QStringLiteral("blue.png"));
    QImage blue(40, 40, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(bluePath, "PNG"));
    const QByteArray svg =
        QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                       "width='40' height='40'><rect width='40' height='40' fill='red'/>"
                       "<image x='0' y='0' width='40' height='40' xlink:href='%1'/></svg>")
            .arg(bluePath)
            .toUtf8();
    add({NoteBlock::text("Picture: ")});
    open();
    BlockTextView* text = column()->textEditors().front();
    caretAtEnd(text);
    auto* clip = new QMimeData;
    clip->setData(QStringLiteral("image/svg+xml"), svg);
    QGuiApplication::clipboard()->setMimeData(clip);
    pasteWithKeys(text);

    const RichText value = text->captured();
    ASSERT_TRUE(value.rtf.has_value());
    const std::optional<RichTextFormat::Document> content = RichTextFormat::read(*value.rtf);
    ASSERT_TRUE(content.has_value());
    ASSERT_EQ(content->attachments.size(), 1u);
    const RichTextFormat::Attachment& picture = content->attachments.front();
    EXPECT_EQ(picture.mime, "image/png");
    const QImage drawn = QImage::fromData(QByteArray::fromStdString(picture.bytes), "PNG");
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::red));
}

} // namespace
