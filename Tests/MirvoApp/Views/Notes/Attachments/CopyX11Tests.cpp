// "Copy note" in its three forms with a PDF and a picture attached, read back by another program from
// the real clipboard of an X server. No form may put the placeholder character an attachment is inside
// the editor on the clipboard: the plain and Markdown forms name each attachment, the rich form carries
// the picture itself as a data: address and the file by its name. The suite starts its own Xvfb and on
// it, for each form, one child process of this executable that shows the notes page, copies and keeps
// the clipboard, and one that reads the clipboard and prints what it found.

#include "AttachmentsFixture.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/Views/Notes/NotesToolbar.h"
#include "Support/ChildOutput.h"
#include "Support/PrivateDisplay.h"
#include "Support/WaitUntil.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

namespace {

const char* const ownerRun = "MIRVO_TEST_COPY_NOTE_FORM";
const char* const readerRun = "MIRVO_TEST_COPY_NOTE_READ";

using AppTest::waitUntil;

/// The environment that makes a child run one of this file's cases: `name` set to `value`.
QProcessEnvironment childRun(const char* name, const QString& value) {
    QProcessEnvironment variables;
    variables.insert(QString::fromLatin1(name), value);
    return variables;
}

/// The value the reader printed on the line "<key> <base64>".
QByteArray printed(const QByteArray& output, const QByteArray& key) {
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith(key + ' ')) {
            return QByteArray::fromBase64(line.mid(key.size() + 1).trimmed());
        }
    }
    return "<not printed>";
}

/// The item of the toolbar's "Copy note" menu with the English title.
QAction* copyItem(NotesView& view, const char* english) {
    for (QAction* action : view.toolbar()->copyMenu()->actions()) {
        if (action->text() == Loc::t(english)) {
            return action;
        }
    }
    return nullptr;
}

// The clipboard's owner: the notes page, which copies the note in the form named and keeps the
// clipboard until it is ended.
class CopyNoteOwner : public NotesTest::AttachmentsFixture {};

TEST_F(CopyNoteOwner, CopyTheNoteAndKeepTheClipboard) {
    const QString form = qEnvironmentVariable(ownerRun);
    if (form.isEmpty()) {
        GTEST_SKIP() << "runs as the clipboard's owner of the X11 case";
    }
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    attached();
    const char* title = form == QLatin1String("rich")       ? "Copy note (keeps tables)"
                        : form == QLatin1String("markdown") ? "Copy as Markdown"
                                                            : "Copy as plain text";
    QAction* copy = copyItem(*view, title);
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    std::fputs("copied\n", stdout);
    std::fflush(stdout);
    // Ended by the suite; the limit only keeps a forgotten owner from staying.
    QTimer::singleShot(120'000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

// The other program: prints the flavours and the texts it finds on the clipboard.
TEST(CopyNoteReader, ReadTheClipboard) {
    if (!qEnvironmentVariableIsSet(readerRun)) {
        GTEST_SKIP() << "runs on the X11 case's own server";
    }
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(waitUntil([] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasText();
    }));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    std::printf("formats %s\n", data->formats().join(u'\n').toUtf8().toBase64().constData());
    std::printf("text %s\n", data->text().toUtf8().toBase64().constData());
    std::printf("html %s\n", data->html().toUtf8().toBase64().constData());
    std::fflush(stdout);
}

TEST(CopyNoteX11, AttachmentsReachTheClipboardByNameAndThePictureAsAPicture) {
    if (qEnvironmentVariableIsSet(ownerRun) || qEnvironmentVariableIsSet(readerRun)) {
        GTEST_SKIP() << "this is a child run";
    }
    if (AppTest::arabicRun()) {
        GTEST_SKIP() << "the English run covers it";
    }
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const AppTest::PrivateDisplay display(xvfb, QStringLiteral("1280x1000x24"));
    ASSERT_FALSE(display.name().isEmpty());

    // The fixture's picture, a 30 × 20 red PNG, as the owner makes it.
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString named = QStringLiteral("Receipt[doc.pdf]\n[dot.png]\n");
    const QString image = QStringLiteral("<img src=\"data:image/png;base64,") +
                          QString::fromLatin1(png.toBase64()) +
                          QStringLiteral("\" width=\"30\" height=\"20\" alt=\"dot.png\">");

    for (const QString& form :
         {QStringLiteral("rich"), QStringLiteral("markdown"), QStringLiteral("plain")}) {
        SCOPED_TRACE(form.toStdString());
        QProcess owner;
        display.start(owner, {QStringLiteral("--gtest_filter=CopyNoteOwner.*")}, childRun(ownerRun, form));
        ASSERT_TRUE(owner.waitForStarted());
        QByteArray ownerOutput;
        const bool copied = waitUntil(
            [&] {
                ownerOutput += owner.readAll();
                return ownerOutput.contains("copied\n") || owner.state() == QProcess::NotRunning;
            },
            120'000);
        ASSERT_TRUE(copied && ownerOutput.contains("copied\n"))
            << MirvoTest::quotedChildOutput(QString::fromUtf8(ownerOutput).toStdString());

        QProcess reader;
        display.start(reader, {QStringLiteral("--gtest_filter=CopyNoteReader.*")},
                      childRun(readerRun, QStringLiteral("1")));
        ASSERT_TRUE(reader.waitForFinished(120'000));
        const QByteArray output = reader.readAll();
        owner.kill();
        owner.waitForFinished();
        EXPECT_EQ(reader.exitCode(), 0) << MirvoTest::quotedChildOutput(output.toStdString());

        const QStringList formats = QString::fromUtf8(printed(output, "formats")).split(u'\n');
        const QString text = QString::fromUtf8(printed(output, "text"));
        const QString html = QString::fromUtf8(printed(output, "html"));
        EXPECT_EQ(text, named);
        EXPECT_FALSE(html.contains(QChar::ObjectReplacementCharacter));
        if (form == QLatin1String("rich")) {
            EXPECT_TRUE(formats.contains(QStringLiteral("text/html"))) << formats.join(u' ').toStdString();
            EXPECT_TRUE(html.contains(QStringLiteral(">Receipt[doc.pdf]</p>"))) << html.toStdString();
            EXPECT_TRUE(html.contains(QStringLiteral(">") + image + QStringLiteral("</p>")))
                << html.left(400).toStdString();
        } else {
            EXPECT_FALSE(formats.contains(QStringLiteral("text/html"))) << formats.join(u' ').toStdString();
        }
    }
}

} // namespace
