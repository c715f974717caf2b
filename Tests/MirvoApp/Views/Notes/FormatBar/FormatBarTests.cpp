/*
 * Drives the format bar over a single text block, with no notes page around it, and checks what
 * its toggles and menus do to the text, the note and the message shown. A click goes from the bar
 * to the formatting controller or to the attaching object; the text view then signals its edit,
 * and the fixture writes that into the draft, whose past counts the undo steps. The file dialog,
 * the microphone and the recorder's clock are replaced, so no test waits for a user or a device.
 * Formatting reaches the block only once it has had the focus, so most tests begin with write()
 * and let events run after each action before they look.
 */
#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Controls/StartFolders.h"
#include "MirvoApp/NoteEditor/AudioNote.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/NoteAttaching.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/NoteEditor/RichTextController.h"
#include "MirvoApp/NoteEditor/RichTextFormat.h"
#include "MirvoApp/Views/Notes/FormatBar.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Initialised before main() for the sake of the call; the value itself is never read.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::settle;

/// A microphone that may be missing, and that writes a few bytes when it records, unless told not to.
struct FakeCapture final : AudioCapture {
    // Shared between the test and each capture the fixture's factory builds. A switch set between
    // two recordings holds for the next one, and the paths stay readable after a capture is gone.
    struct Log {
        bool input = true;
        bool writes = true;
        std::vector<QString> begun;
    };
    explicit FakeCapture(std::shared_ptr<Log> shared) : log(std::move(shared)) {}

    bool hasInput() const override { return log->input; }
    QString extension() const override { return QStringLiteral("m4a"); }
    // Claims success in each case, even when it writes nothing: a recording that holds nothing
    // therefore shows only when it is stopped. With writes off, the path is noted but no file is
    // made.
    bool begin(const QString& path, std::function<void(bool)> flowing) override {
        log->begun.push_back(path);
        if (log->writes) {
            // The file closes at the end of this block, so its five bytes are on disk before the
            // recorder hears that sound is flowing.
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("voice");
        }
        // Queued, so the answer arrives from the event loop after begin() has returned. That is
        // why a test sees no message straight after the trigger and has to settle first.
        QMetaObject::invokeMethod(
            qApp, [flowing] { flowing(true); }, Qt::QueuedConnection);
        return true;
    }
    void end() override {}

    std::shared_ptr<Log> log;
};

// lstat() looks at the path itself and does not follow a symbolic link. The mask keeps the nine
// permission bits and drops the file type, so a private file compares as plain 0600. A failed call
// fails the test with the path in its message.
int mode(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return int(info.st_mode & 0777);
}

// Encodes a real picture in one colour, so that its width and its type can be checked after it has
// been attached.
QByteArray png(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

/// The names of the attachments a text block holds, in text order.
std::vector<std::string> attachmentNames(const NoteBlock& block) {
    std::vector<std::string> names;
    const RichText* text = block.richValue();
    // Plain text without styled bytes can hold no attachment, so an empty list is the right answer
    // and not an error.
    if (!text || !text->rtf) {
        return names;
    }
    const auto document = RichTextFormat::read(*text->rtf);
    if (!document) {
        // Also gives an empty list, but marks the test as failed, so that damaged bytes are not
        // taken for a block without attachments.
        ADD_FAILURE() << "unreadable styled bytes";
        return names;
    }
    for (const auto& paragraph : document->paragraphs) {
        for (const auto& run : paragraph.runs) {
            if (run.attachment) {
                // A run holds an index into the document's list of attachments. Going through the
                // runs gives the order on the page, whatever the order of that list.
                names.push_back(document->attachments.at(*run.attachment).name);
            }
        }
    }
    return names;
}

/// The bar as the editor column shows it, over one text block of a new note. The block publishes every
/// edit at once, as its editor does before any step of the page.
class Bar : public PageTest::PageFixture {
protected:
    std::shared_ptr<FakeCapture::Log> log = std::make_shared<FakeCapture::Log>();
    std::unique_ptr<NotesController> notes;
    std::unique_ptr<RichTextController> format;
    std::unique_ptr<NoteAttaching> attaching;
    std::unique_ptr<QWidget> window;
    // The window owns these widgets as their parent, so the pointers are good only until
    // TearDown() resets it.
    FormatBar* bar = nullptr;
    BlockTextView* text = nullptr;
    /// Somewhere else to put the focus.
    QLineEdit* elsewhere = nullptr;
    QTemporaryDir files;
    /// What the attach dialog gives back, and the kinds it was asked for.
    QStringList chosen;
    std::vector<NoteAttaching::Kind> asked;

    void SetUp() override {
        // The choice of digits outlives a test, so one that left "hindi" behind would change the
        // digits the next one starts with.
        UserDefaults::remove(QStringLiteral("mirvo.listDigits"));
        notes = std::make_unique<NotesController>(*model, scheduler);
        notes->list().load(false);
        // The new note starts with one text block. The tests count from there: one block while
        // attachments go to the caret, two after a block is added at the end.
        notes->newNote();
        format = std::make_unique<RichTextController>();
        // A factory and not a recorder, so each recording can have an object of its own, while the
        // log stays the same. The fixed clock makes the file name predictable; the time is built
        // as local time, so the expected 14.03.22 does not hang on the machine's time zone.
        attaching = std::make_unique<NoteAttaching>(*notes, *format, [this] {
            // 1 May 2024, 14:03:22 on the wall clock.
            return std::make_unique<AudioNote>(
                std::make_unique<FakeCapture>(log),
                std::make_shared<ManualScheduler>(
                    QDateTime(QDate(2024, 5, 1), QTime(14, 3, 22)).toSecsSinceEpoch()),
                AudioNote::privateFolder());
        });

        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        bar = new FormatBar(*format, *attaching, QColor(0xff, 0x9f, 0x0a), window.get());
        // Stands in for the dialog: it notes which kind was asked for and answers with whatever
        // the test put into chosen. An empty list counts as a cancelled dialog.
        bar->chooseFiles = [this](NoteAttaching::Kind kind) {
            asked.push_back(kind);
            return chosen;
        };
        column->addWidget(bar);
        text = new BlockTextView(window.get());
        // Taken once, so the view goes on writing under this block's id even after a test opens
        // another note, while the note's id is read afresh at each edit.
        const Uuid block = notes->draft().note()->blocks.front().id;
        QObject::connect(text, &BlockTextView::edited, [this, block](const RichText& value) {
            notes->draft().updateBlock(block, notes->draft().note()->id, NoteBlock(block, value));
        });
        column->addWidget(text, 1);
        elsewhere = new QLineEdit(window.get());
        column->addWidget(elsewhere);
        window->resize(640, 360);
        window->show();
        // Widgets get the focus only in the active window, and this makes it active without
        // waiting for a window manager.
        QApplication::setActiveWindow(window.get());
        // Keeps the focus off the text, so a test that does not call write() starts with a faded
        // bar and no focused block.
        elsewhere->setFocus();
        settle();
        // Only now: the window's first focus must not count as a click into the block.
        text->setFormatting(format.get());
    }

    // The order matters. The window goes first, because the bar refers to the formatting and
    // attaching objects and the text's edits call into the notes; the attaching object goes before
    // the two it refers to; the base class, which owns the model, comes last.
    void TearDown() override {
        window.reset();
        attaching.reset();
        format.reset();
        notes.reset();
        PageFixture::TearDown();
    }

    /// Types the block's text through the page (as a load) and puts the caret into it.
    void write(const QString& plain, int caret) {
        text->setValue(RichText(toStdString(plain)));
        // The focus is what ties the block to the formatting controller, so the caret set below is
        // the place the bar's next action works on.
        text->setFocus();
        QTextCursor cursor(text->document());
        // Counted in UTF-16 units from the start of the block, line breaks included; it must not
        // lie past the end of the text.
        cursor.setPosition(caret);
        text->setTextCursor(cursor);
        settle();
    }
    // Writing to a name again replaces the old contents. The file is closed on return, so the
    // bytes can be read through the path at once.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString where = files.filePath(name);
        QFile out(where);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return where;
    }
    /// The item of a menu of the bar with this (English) title.
    static QAction* item(FormatMenuButton* button, const char* english) {
        for (QAction* action : button->menu()->actions()) {
            if (action->text() == Loc::t(english)) {
                return action;
            }
        }
        // Reported here because callers use the result unchecked, so the missing title is named
        // before the null goes back.
        ADD_FAILURE() << "no item " << english;
        return nullptr;
    }
    // Asks the effect on the widget and not the bar's own record, so it measures what is painted.
    // No effect, or one switched off, means fully opaque.
    double shownOpacity() const {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(bar->graphicsEffect());
        return effect && effect->isEnabled() ? effect->opacity() : 1.0;
    }
    // An empty string stands for no message at all.
    QString flash() const { return notes->flash().text().value_or(QString()); }
};

// That a click on the bar leaves the caret in the text is tried on the page itself (TypingTests), where
// the page's scroll area would take the focus from any control that does not keep it.
TEST_F(Bar, HasItsTwentyControlsInOrder) {
    // The kinds and icons in bar order: M a menu (its icon), | a divider, the toggles by icon.
    const std::vector<QString> expected = {"M textformat.size",
                                           "|",
                                           "bold",
                                           "italic",
                                           "underline",
                                           "strikethrough",
                                           "M highlighter",
                                           "|",
                                           "checklist",
                                           "list.bullet",
                                           "list.dash",
                                           "list.number",
                                           "text.quote",
                                           "|",
                                           "text.alignright",
                                           "text.alignleft",
                                           "M text.justify.left",
                                           "M number",
                                           "|",
                                           "M paperclip"};
    std::vector<QString> shown;
    // Whatever is neither a toggle nor a menu counts as a divider. The twenty entries are thus
    // eleven toggles, five menus and four dividers, and a control added or moved shows up as a
    // difference in the list.
    for (QWidget* control : bar->controls()) {
        if (auto* toggle = qobject_cast<FormatToggle*>(control)) {
            shown.push_back(toggle->symbol());
        } else if (auto* menu = qobject_cast<FormatMenuButton*>(control)) {
            shown.push_back(QStringLiteral("M ") + menu->symbol());
        } else {
            shown.push_back(QStringLiteral("|"));
        }
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(bar->toggle("checklist")->toolTip(), Loc::t("Checklist \u2014 click a box to tick it"));
    EXPECT_EQ(bar->attachButton()->toolTip(), Loc::t("Put a photo, a file or a recording in the note"));
}

TEST_F(Bar, IsFadedUntilATextBlockHasTheFocusAndOpaqueWhileItsMenuIsOpen) {
    EXPECT_FALSE(format->hasFocus());
    EXPECT_DOUBLE_EQ(shownOpacity(), 0.55);
    EXPECT_EQ(bar->toolTip(), Loc::t("Click in a paragraph first"));
    EXPECT_TRUE(bar->toggle("bold")->isEnabled()) << "still clickable";

    write(QStringLiteral("text"), 0);
    EXPECT_TRUE(format->hasFocus());
    EXPECT_DOUBLE_EQ(shownOpacity(), 1.0);
    EXPECT_EQ(bar->toolTip(), Loc::t("Alt+F10 brings the keys to this bar, Escape takes them back"));

    // Each of the bar's menus keeps it opaque while it is open, though the text has lost the focus.
    for (FormatMenuButton* button : {bar->styleButton(), bar->highlightButton(), bar->alignButton(),
                                     bar->digitsButton(), bar->attachButton()}) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Each round starts from a faded bar. With the focus still in the text, the bar would be
        // opaque anyway and the open menu would prove nothing.
        elsewhere->setFocus();
        settle();
        ASSERT_FALSE(format->hasFocus());
        ASSERT_DOUBLE_EQ(shownOpacity(), 0.55);
        button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
        settle();
        EXPECT_DOUBLE_EQ(shownOpacity(), 1.0);
        button->menu()->hide();
        settle();
        // Closing the menu leaves the focus outside the text, so the bar has to fade again and not
        // stay as the menu left it.
        EXPECT_DOUBLE_EQ(shownOpacity(), 0.55);
    }
}

// The menus are laid out when they pop up, not when the page is drawn: after the faded bar was drawn
// off screen (as its fading and a grab of the page do), each pops up whole at its own size.
TEST_F(Bar, MenusPopUpWholeAfterTheBarWasDrawnOffScreen) {
    // The fading is the point of the case: an opaque bar is not drawn through the effect, and the
    // grab below would then test less.
    ASSERT_LT(shownOpacity(), 1.0);
    (void)window->grab();
    for (FormatMenuButton* button : {bar->styleButton(), bar->highlightButton(), bar->alignButton(),
                                     bar->digitsButton(), bar->attachButton()}) {
        SCOPED_TRACE(button->objectName().toStdString());
        QMenu* menu = button->menu();
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        settle();
        ASSERT_TRUE(menu->isVisible());
        // A menu laid out too early could keep a wrong size, so it must match what its contents
        // ask for now, and each item must have a place inside it.
        EXPECT_EQ(menu->size(), menu->sizeHint());
        for (QAction* action : menu->actions()) {
            const QRect where = menu->actionGeometry(action);
            EXPECT_FALSE(where.isEmpty()) << action->text().toStdString();
            EXPECT_TRUE(menu->rect().contains(where)) << action->text().toStdString();
        }
        menu->hide();
        settle();
    }
}

TEST_F(Bar, TogglesAndMenusShowTheFormattingAtTheCaret) {
    write(QStringLiteral("1. one\n2. two\n\u2022 dot\n\u2610 task\nplain"), 3);
    // The carets follow from the line lengths: the lines begin at 0, 7, 14, 20 and 27. So 3, 10,
    // 16 and 22 stand just behind each list marker, and 30 is three letters into "plain", where no
    // toggle may be lit.
    const struct {
        int caret;
        std::vector<QString> on;
    } cases[] = {
        {3, {"numbered"}}, {10, {"numbered"}}, {16, {"bulleted"}}, {22, {"checklist"}}, {30, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caret);
        QTextCursor cursor(text->document());
        cursor.setPosition(c.caret);
        text->setTextCursor(cursor);
        settle();
        // Gathers all lit toggles and not just the expected one, so a second toggle lit by mistake
        // fails the case too.
        std::vector<QString> on;
        for (const FormatToggle* toggle : bar->toggles()) {
            if (toggle->isOn()) {
                on.push_back(toggle->objectName());
            }
        }
        EXPECT_EQ(on, c.on);
    }

    // The paragraph style's title and its check mark follow the caret; the alignment menu's icon too.
    QTextCursor all(text->document());
    // A bare caret without a selection: the style, the alignment and the direction set below apply
    // to the paragraph it stands in.
    all.setPosition(0);
    text->setTextCursor(all);
    item(bar->styleButton(), "Heading")->trigger();
    settle();
    EXPECT_EQ(format->active().style, RichTextController::Style::heading);
    EXPECT_EQ(bar->styleButton()->text(), Loc::t("Heading"));
    for (QAction* action : bar->styleButton()->menu()->actions()) {
        // The check mark is the item's icon, so precisely the chosen style may have one and the
        // others must have none.
        EXPECT_EQ(!action->icon().isNull(), action->text() == Loc::t("Heading"))
            << action->text().toStdString();
    }
    const struct {
        const char* item;
        const char* icon;
    } alignments[] = {
        {"Centre", "text.aligncenter"},
        {"Right", "text.alignright"},
        {"Justified", "text.justify"},
        {"Left", "text.alignleft"},
        {"Align to the start of the line", "text.justify.left"},
    };
    // The last choice takes the paragraph back to the icon the bar starts with, so no alignment is
    // left over for the direction checks that follow.
    for (const auto& a : alignments) {
        SCOPED_TRACE(a.item);
        item(bar->alignButton(), a.item)->trigger();
        settle();
        EXPECT_EQ(bar->alignButton()->symbol(), QString::fromLatin1(a.icon));
    }

    // The direction toggles: right to left lights its own; a natural direction lights neither.
    QTest::mouseClick(bar->toggle("rightToLeft"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(bar->toggle("rightToLeft")->isOn());
    EXPECT_FALSE(bar->toggle("leftToRight")->isOn());
    item(bar->highlightButton(), "Yellow")->trigger();
    settle();
    EXPECT_TRUE(format->active().highlighted);
    item(bar->highlightButton(), "No highlight")->trigger();
    settle();
    EXPECT_FALSE(format->active().highlighted);
}

TEST_F(Bar, TheDigitsChoiceIsStoredAndNumbersTheNextListsOnly) {
    EXPECT_EQ(bar->digitsButton()->text(), QStringLiteral("123"));
    write(QStringLiteral("first\nsecond"), 0);
    QTextCursor all(text->document());
    // Both paragraphs are selected, so one click on the numbered toggle makes a list of two and
    // shows that the digits go on counting.
    all.select(QTextCursor::Document);
    text->setTextCursor(all);

    item(bar->digitsButton(), "Hindi (\u0661 \u0662 \u0663)")->trigger();
    settle();
    // The stored word is the form other code reads back, so it is checked apart from the digits
    // shown on the button.
    EXPECT_EQ(UserDefaults::value(QStringLiteral("mirvo.listDigits")).toString(), QStringLiteral("hindi"));
    EXPECT_EQ(bar->digitsButton()->text(), QStringLiteral("\u0661\u0662\u0663"));
    EXPECT_FALSE(item(bar->digitsButton(), "Hindi (\u0661 \u0662 \u0663)")->icon().isNull());
    EXPECT_TRUE(item(bar->digitsButton(), "Arabic (1 2 3)")->icon().isNull());
    // The digits were chosen first and the list is made now; the choice itself left the two lines
    // unnumbered.
    QTest::mouseClick(bar->toggle("numbered"), Qt::LeftButton);
    settle();
    EXPECT_EQ(text->string(), QStringLiteral("\u0661. first\n\u0662. second"));
    EXPECT_TRUE(bar->toggle("numbered")->isOn());

    // Back to 1 2 3: stored, read by the next page, and the numbers already written stay.
    item(bar->digitsButton(), "Arabic (1 2 3)")->trigger();
    settle();
    EXPECT_EQ(UserDefaults::value(QStringLiteral("mirvo.listDigits")).toString(), QStringLiteral("arabic"));
    EXPECT_EQ(bar->digitsButton()->text(), QStringLiteral("123"));
    // A controller made afresh has nothing but the stored value to go by, so it stands for the
    // next page to be opened.
    EXPECT_EQ(RichTextController().digits(), ListMarker::Digits::arabic);
    EXPECT_EQ(text->string(), QStringLiteral("\u0661. first\n\u0662. second"));
}

TEST_F(Bar, TheAttachDialogOffersPicturesAndMoviesOrAnyFile) {
    // Prepared but never shown, so its settings can be read without a user.
    QFileDialog dialog;
    FormatBar::prepareDialog(dialog, NoteAttaching::Kind::photoOrVideo);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog.windowTitle(), Loc::t("Choose a photo or a video to put in this note"));
    // Pictures are looked for in the pictures folder (or home), any file from home; never the
    // working folder.
    EXPECT_EQ(dialog.directory().absolutePath(), QDir(StartFolders::pictures()).absolutePath());
    ASSERT_EQ(dialog.nameFilters().size(), 1);
    // The patterns between the filter's parentheses, matched as the dialog matches them.
    const QString filter = dialog.nameFilters().front();
    // For a filter such as "Pictures (*.png *.jpg)", the text after the last opening parenthesis
    // loses its closing one and is split at the spaces, giving "*.png" and "*.jpg". Searching from
    // the end allows for parentheses in the name itself.
    const QStringList patterns =
        filter.mid(filter.lastIndexOf(u'(') + 1).chopped(1).split(u' ', Qt::SkipEmptyParts);
    const auto offered = [&](const QString& name) {
        for (const QString& pattern : patterns) {
            // The expression made from a wildcard is anchored, so it has to match the whole name.
            // Ignoring case lets "scan.PNG" through a pattern written as "*.png".
            const QRegularExpression glob(QRegularExpression::wildcardToRegularExpression(pattern),
                                          QRegularExpression::CaseInsensitiveOption);
            if (glob.match(name).hasMatch()) {
                return true;
            }
        }
        return false;
    };
    for (const char* name : {"holiday.jpg", "scan.PNG", "screen.webp", "clip.mp4", "film.mov", "old.avi"}) {
        EXPECT_TRUE(offered(QString::fromLatin1(name))) << name;
    }
    for (const char* name : {"notes.txt", "report.pdf", "sheet.csv", "song.mp3", "archive.zip"}) {
        EXPECT_FALSE(offered(QString::fromLatin1(name))) << name;
    }

    // The same dialog is prepared a second time, which also shows that the folder, the title and
    // the filter of the first kind do not linger.
    FormatBar::prepareDialog(dialog, NoteAttaching::Kind::anyFile);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog.windowTitle(), Loc::t("Choose a file to attach to this note"));
    EXPECT_EQ(dialog.directory().absolutePath(), QDir(StartFolders::home()).absolutePath());
    // No filter and a lone "*" both let any file be chosen, so either is accepted.
    EXPECT_TRUE(dialog.nameFilters().isEmpty() || dialog.nameFilters() == QStringList{QStringLiteral("*")});

    // The menu's two items ask for their kind.
    item(bar->attachButton(), "Choose Photo or Video\u2026")->trigger();
    item(bar->attachButton(), "Attach File\u2026")->trigger();
    // Nothing was put into chosen, so both triggers end as cancelled dialogs and leave just their
    // kinds behind, in the order of the clicks.
    EXPECT_EQ(asked, (std::vector{NoteAttaching::Kind::photoOrVideo, NoteAttaching::Kind::anyFile}));
}

TEST_F(Bar, ChosenFilesGoToTheCaretInOrderAsOneStep) {
    write(QStringLiteral("before\nafter"), 6);
    // The past grows by one for each undo step, so the difference tells how many steps an action
    // took.
    const std::size_t steps = notes->draft().past().size();
    const Note untouched = *notes->draft().note();
    // A picture, a text and a PDF, so that the order and the contents are kept across different
    // types.
    chosen = {file(QStringLiteral("wide.png"), png(1000, 500)), file(QStringLiteral("list.txt"), "milk\n"),
              file(QStringLiteral("plan.pdf"), "%PDF-1.4")};
    item(bar->attachButton(), "Attach File\u2026")->trigger();
    settle();

    EXPECT_EQ(flash(), QStringLiteral("Attached 3 files"));
    EXPECT_EQ(notes->draft().past().size(), steps + 1);
    ASSERT_EQ(notes->draft().note()->blocks.size(), 1U);
    EXPECT_EQ(attachmentNames(notes->draft().note()->blocks.front()),
              (std::vector<std::string>{"wide.png", "list.txt", "plan.pdf"}));
    // Each of the three files adds U+FFFC and a break behind "before", which makes six characters.
    // The original break follows them, hence the two breaks in a row ahead of "after".
    EXPECT_EQ(text->string(), QStringLiteral("before\uFFFC\n\uFFFC\n\uFFFC\n\nafter"));
    const auto document = RichTextFormat::read(*notes->draft().note()->blocks.front().richValue()->rtf);
    ASSERT_TRUE(document.has_value());
    // The width is that of the picture as it was made, 1000 pixels, and not one fitted to the
    // view.
    EXPECT_EQ(document->attachments.front().width, 1000);
    EXPECT_EQ(document->attachments.front().mime, "image/png");
    EXPECT_EQ(document->attachments.at(1).bytes, "milk\n");

    notes->draft().undo();
    EXPECT_EQ(notes->draft().note()->blocks, untouched.blocks) << "one undo takes all three away";
    // The fixture passes edits from the view to the draft but not back, so the undone text has to
    // be loaded into the view by hand before the next file is attached.
    text->setValue(*notes->draft().note()->blocks.front().richValue());

    // One file says so; a cancelled dialog changes and says nothing.
    chosen = {file(QStringLiteral("one.txt"), "1")};
    item(bar->attachButton(), "Attach File\u2026")->trigger();
    EXPECT_EQ(flash(), QStringLiteral("Attached"));
    const std::size_t after = notes->draft().past().size();
    const Note attached = *notes->draft().note();
    // A message put there on purpose, lasting ten seconds: it would be replaced if the cancelled
    // dialog said anything at all.
    notes->flash().show(QStringLiteral("before"), 10);
    chosen = {};
    item(bar->attachButton(), "Choose Photo or Video\u2026")->trigger();
    EXPECT_EQ(flash(), QStringLiteral("before"));
    EXPECT_EQ(notes->draft().past().size(), after);
    EXPECT_EQ(*notes->draft().note(), attached);
}

TEST_F(Bar, AFileLargerThan25MBIsRefusedAndNothingOfTheChoiceIsAttached) {
    write(QStringLiteral("text"), 4);
    const QString big = files.filePath(QStringLiteral("video.mp4"));
    QFile out(big);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Setting the size gives a file of 30 MB, above the limit of 25, without writing the data. It
    // is closed afterwards so that the size is settled when the bar looks.
    ASSERT_TRUE(out.resize(30LL * 1024 * 1024));
    out.close();
    const std::size_t steps = notes->draft().past().size();
    const Note before = *notes->draft().note();

    // The small picture comes first, so attaching file by file until one is refused would leave it
    // in the note and fail the checks below.
    chosen = {file(QStringLiteral("small.png"), png(10, 10)), big};
    item(bar->attachButton(), "Choose Photo or Video\u2026")->trigger();
    settle();
    EXPECT_EQ(flash(), QStringLiteral("Could not attach a file larger than 25 MB"));
    EXPECT_EQ(notes->draft().past().size(), steps);
    EXPECT_EQ(*notes->draft().note(), before);
    EXPECT_EQ(text->string(), QStringLiteral("text"));
}

TEST_F(Bar, OnlyOrdinaryFilesAreAttachedAndAPipeIsNeverWaitedFor) {
    write(QStringLiteral("text"), 4);
    const QString pipe = files.filePath(QStringLiteral("pipe"));
    // Nothing ever writes to this pipe, so an ordinary open for reading would wait for good and
    // hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        QString path;
        QString flash;
    };
    // The device would deliver bytes without end, and "gone.txt" is never made. The folder and the
    // two special files are named in the message for what they are; the missing file is simply one
    // that cannot be read.
    const std::vector<Case> cases = {
        {pipe, QStringLiteral("Could not attach a pipe: only ordinary files can be attached")},
        {QStringLiteral("/dev/zero"),
         QStringLiteral("Could not attach a device: only ordinary files can be attached")},
        {files.path(), QStringLiteral("Could not attach a folder: only ordinary files can be attached")},
        {files.filePath(QStringLiteral("gone.txt")), QStringLiteral("Could not read the file to attach")},
    };
    for (const Case& c : cases) {
        const std::size_t steps = notes->draft().past().size();
        const Note before = *notes->draft().note();
        // An ordinary file goes ahead of the bad one in each round, to show that the whole choice
        // is turned down together.
        chosen = {file(QStringLiteral("small.txt"), "1"), c.path};
        item(bar->attachButton(), "Attach File\u2026")->trigger();
        settle();
        EXPECT_EQ(flash(), c.flash) << c.path.toStdString();
        EXPECT_EQ(notes->draft().past().size(), steps) << c.path.toStdString();
        EXPECT_EQ(*notes->draft().note(), before) << c.path.toStdString();
        EXPECT_EQ(text->string(), QStringLiteral("text")) << c.path.toStdString();
    }
}

TEST_F(Bar, WithoutAFocusedTextBlockAttachmentsGoIntoANewBlockAtTheEnd) {
    // There is no write() here, so no block has had the focus and the formatting controller has no
    // view to insert into.
    ASSERT_EQ(format->textView(), nullptr);
    const std::size_t steps = notes->draft().past().size();
    chosen = {file(QStringLiteral("a.txt"), "a"), file(QStringLiteral("b.txt"), "b")};
    item(bar->attachButton(), "Attach File\u2026")->trigger();
    settle();
    EXPECT_EQ(flash(), QStringLiteral("Attached 2 files"));
    EXPECT_EQ(notes->draft().past().size(), steps + 1);
    // Both files share one new block behind the empty one the note began with; a block for each
    // file would make three.
    ASSERT_EQ(notes->draft().note()->blocks.size(), 2U);
    EXPECT_EQ(attachmentNames(notes->draft().note()->blocks.back()),
              (std::vector<std::string>{"a.txt", "b.txt"}));

    // A stopped recording goes the same way: never lost for want of a focused block.
    item(bar->attachButton(), "Record Audio\u2026")->trigger();
    // The recorder answers through the event loop, so the recording counts as running, and its
    // menu item is found as "Stop Recording", only after this.
    settle();
    ASSERT_TRUE(attaching->isRecording());
    item(bar->attachButton(), "Stop Recording")->trigger();
    settle();
    EXPECT_EQ(flash(), QStringLiteral("Recording attached"));
    // The recording gets a block of its own and does not join the two files in the block before
    // it.
    ASSERT_EQ(notes->draft().note()->blocks.size(), 3U);
    EXPECT_EQ(attachmentNames(notes->draft().note()->blocks.back()),
              (std::vector<std::string>{"Mirvo recording 2024-05-01 at 14.03.22.m4a"}));

    // The new block reads back into a text view as the attachment and its line break.
    BlockTextView reader;
    reader.setValue(*notes->draft().note()->blocks.back().richValue());
    EXPECT_EQ(reader.string(), QStringLiteral("\uFFFC\n"));
    // Loading the value into a view and taking it out again changes nothing, so showing the block
    // does not alter what is stored.
    EXPECT_EQ(reader.captured(), *notes->draft().note()->blocks.back().richValue());
}

TEST_F(Bar, ARecordingIsAttachedWhenStoppedAndItsFileIsDeleted) {
    // "Call notes: " is 12 characters long, so the caret stands at the very end and the recording
    // lands behind the words.
    write(QStringLiteral("Call notes: "), 12);
    const std::size_t steps = notes->draft().past().size();
    item(bar->attachButton(), "Record Audio\u2026")->trigger();
    EXPECT_TRUE(flash().isEmpty()) << "the recorder's answer comes later";
    settle();
    ASSERT_TRUE(attaching->isRecording());
    EXPECT_EQ(flash(), QStringLiteral("Recording \u2014 press Stop when done"));
    EXPECT_EQ(bar->attachButton()->text(), Loc::t("Recording\u2026"));
    EXPECT_EQ(bar->attachButton()->symbol(), QStringLiteral("stop.circle.fill"));
    ASSERT_EQ(log->begun.size(), 1U);
    const QString recorded = log->begun.front();
    // While it is being recorded, the sound lies on disk outside the note, so the file and its
    // folder are open to the user alone.
    EXPECT_EQ(mode(recorded), 0600);
    EXPECT_EQ(mode(QFileInfo(recorded).absolutePath()), 0700);
    EXPECT_EQ(notes->draft().past().size(), steps) << "starting is no step";

    item(bar->attachButton(), "Stop Recording")->trigger();
    settle();
    EXPECT_FALSE(attaching->isRecording());
    EXPECT_EQ(flash(), QStringLiteral("Recording attached"));
    EXPECT_EQ(notes->draft().past().size(), steps + 1);
    ASSERT_EQ(notes->draft().note()->blocks.size(), 1U);
    EXPECT_EQ(attachmentNames(notes->draft().note()->blocks.front()),
              (std::vector<std::string>{"Mirvo recording 2024-05-01 at 14.03.22.m4a"}));
    const auto document = RichTextFormat::read(*notes->draft().note()->blocks.front().richValue()->rtf);
    ASSERT_TRUE(document.has_value());
    // These are the bytes the fake microphone wrote, read back from the note, which shows they
    // were taken over before the file was deleted.
    EXPECT_EQ(document->attachments.front().bytes, "voice");
    EXPECT_FALSE(QFileInfo::exists(recorded)) << "its bytes are in the note";
    EXPECT_EQ(bar->attachButton()->text(), Loc::t("Attach"));
    EXPECT_EQ(bar->attachButton()->symbol(), QStringLiteral("paperclip"));
    EXPECT_NE(item(bar->attachButton(), "Record Audio\u2026"), nullptr);
}

TEST_F(Bar, ARecordingThatCannotBeginOrHoldsNothingAttachesNothing) {
    write(QStringLiteral("text"), 4);
    // A null stop message means that the recording never starts and there is nothing to stop. In
    // the second case the microphone reports flowing sound but makes no file, so the failure shows
    // only at the stop.
    const struct {
        const char* name;
        bool input, writes;
        const char* startFlash;
        const char* stopFlash;
    } cases[] = {
        {"no input device", false, true, "Mirvo needs permission to use the microphone", nullptr},
        {"nothing recorded", true, false, "Recording \u2014 press Stop when done", "Recording failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared with the captures, so the switches only have to be set before the
        // recording is started.
        log->input = c.input;
        log->writes = c.writes;
        const std::size_t steps = notes->draft().past().size();
        const Note before = *notes->draft().note();
        item(bar->attachButton(), "Record Audio\u2026")->trigger();
        settle();
        EXPECT_EQ(flash(), QString::fromUtf8(c.startFlash));
        EXPECT_EQ(attaching->isRecording(), c.stopFlash != nullptr);
        if (c.stopFlash) {
            item(bar->attachButton(), "Stop Recording")->trigger();
            settle();
            EXPECT_EQ(flash(), QString::fromUtf8(c.stopFlash));
        }
        EXPECT_FALSE(attaching->isRecording());
        EXPECT_NE(item(bar->attachButton(), "Record Audio\u2026"), nullptr);
        EXPECT_EQ(bar->attachButton()->text(), Loc::t("Attach"));
        // Neither way of failing may leave an undo step or a changed note behind, and the checks
        // above see the button back at rest, ready for another try.
        EXPECT_EQ(notes->draft().past().size(), steps);
        EXPECT_EQ(*notes->draft().note(), before);
    }
}

TEST_F(Bar, ARecordingRunningWhenThePageGoesIsPutIntoANote) {
    const struct {
        const char* name;
        bool inTheTrash;
    } cases[] = {{"the open note", false}, {"a new note, with the Trash shown", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh note for each round, so the second does not find the first one's recording in
        // its last block.
        notes->newNote();
        const std::int64_t opened = notes->draft().note()->id;
        item(bar->attachButton(), "Record Audio\u2026")->trigger();
        settle();
        ASSERT_TRUE(attaching->isRecording());
        if (c.inTheTrash) {
            notes->enterTrash();
            // Entering the Trash, which is empty here, closes the note, so the recording has no
            // place to go until it is finished.
            ASSERT_FALSE(notes->draft().note().has_value());
            attaching->toggleRecording();
            EXPECT_TRUE(attaching->isRecording()) << "with no note open the recording goes on";
        }
        // Must not lose the sound, whatever is shown: it goes into the open note if there is one,
        // and otherwise into a new note that is then left open.
        attaching->finishRecording();
        EXPECT_FALSE(attaching->isRecording());
        ASSERT_TRUE(notes->draft().note().has_value());
        // One comparison for both rounds: the note's id stays the same in the first and must
        // differ in the second, where a new note was needed.
        EXPECT_EQ(notes->draft().note()->id != opened, c.inTheTrash);
        // Saving is put off after an edit, so it is forced here before the store is asked for the
        // note.
        notes->draft().flushSave();
        const std::optional<Note> stored = store->note(notes->draft().note()->id);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(attachmentNames(stored->blocks.back()),
                  (std::vector<std::string>{"Mirvo recording 2024-05-01 at 14.03.22.m4a"}));
        // The paths of both rounds are in the log, and the last one belongs to this recording.
        EXPECT_FALSE(QFileInfo::exists(log->begun.back()));
    }
}

// Makes two images and expects nothing of them: one opaque, with the caret in "1. Milk" and bold
// switched on, and one faded and narrower, 420 wide against 640, after the focus has left the
// text.
TEST_F(Bar, Pictures) {
    write(QStringLiteral("Groceries\n1. Milk\n2. Bread\n3. Olive oil"), 14);
    QTest::mouseClick(bar->toggle("bold"), Qt::LeftButton);
    settle();
    PageTest::shoot(window.get(), 640, QStringLiteral("notes-format-bar"));
    elsewhere->setFocus();
    settle();
    PageTest::shoot(window.get(), 420, QStringLiteral("notes-format-bar-faded"));
}

} // namespace
