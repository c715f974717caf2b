// Pictures pasted from another program through the X clipboard. There the platform's clipboard hands
// out a picture as whatever bytes the owner offers, and asking it for an image decodes them with whichever
// of Qt's readers recognises them: SVG bytes offered as an image are drawn by Qt SVG, which opens the
// files the picture names. An SVG picture offered alone (image/svg+xml, no HTML) is pasted as a picture
// too, drawn the same safe way. The suite starts its own Xvfb and runs, on it, one child process of this
// executable that owns the clipboard and one that pastes.

#include "MirvoApp/Controls/Clipboard.h"
#include "NotesTestSupport.h"
#include "Support/ChildOutput.h"
#include "Support/ClipboardOwner.h"
#include "Support/PrivateDisplay.h"
#include "Support/WaitUntil.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

const char* const pasteRun = "MIRVO_TEST_X11_PASTE";
const char* const ownerRun = "MIRVO_TEST_X11_CLIPBOARD_OWNER";
const char* const ownerType = "MIRVO_TEST_X11_CLIPBOARD_TYPE";
const char* const silentOwnerRun = "MIRVO_TEST_X11_SILENT_OWNER";
const char* const silentPasteRun = "MIRVO_TEST_X11_SILENT_PASTE";

using AppTest::waitUntil;

TEST(ClipboardX11, AnSvgPictureFromAnotherProgramIsDrawnWithoutWhatItNames) {
    if (qEnvironmentVariableIsSet(pasteRun) || qEnvironmentVariableIsSet(ownerRun)) {
        GTEST_SKIP() << "this is a child run";
    }
    if (qEnvironmentVariableIsSet("MIRVO_TEST_ARABIC")) {
        GTEST_SKIP() << "no text: the English run covers it";
    }
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    // A blue picture file, and an SVG picture that is red with that file drawn over all of it.
    QTemporaryDir folder;
    const QString bluePath = folder.filePath(QStringLiteral("blue.png"));
    QImage blue(40, 40, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(bluePath, "PNG"));
    const QString svgPath = folder.filePath(QStringLiteral("picture.svg"));
    QFile svg(svgPath);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(
        QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                       "width='40' height='40'><rect width='40' height='40' fill='red'/>"
                       "<image x='0' y='0' width='40' height='40' xlink:href='%1'/></svg>")
            .arg(bluePath)
            .toUtf8());
    svg.close();

    const AppTest::PrivateDisplay display(xvfb, QStringLiteral("800x600x24"));
    ASSERT_FALSE(display.name().isEmpty());

    // The picture as an SVG alone, and as bytes that call themselves PNG (which Qt's own lookup of a
    // clipboard image hands to whichever reader recognises them: Qt SVG).
    for (const QString& type : {QStringLiteral("image/svg+xml"), QStringLiteral("image/png")}) {
        SCOPED_TRACE(type.toStdString());
        QProcess owner;
        QProcessEnvironment ownerEnvironment;
        ownerEnvironment.insert(QString::fromLatin1(ownerRun), svgPath);
        ownerEnvironment.insert(QString::fromLatin1(ownerType), type);
        display.start(owner, {QStringLiteral("--gtest_filter=ClipboardX11.OfferTheSvgPicture")},
                      ownerEnvironment);
        ASSERT_TRUE(owner.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return owner.readAll().contains("offering"); }));

        QProcess paster;
        QProcessEnvironment pasteEnvironment;
        pasteEnvironment.insert(QString::fromLatin1(pasteRun), type);
        display.start(paster, {QStringLiteral("--gtest_filter=ClipboardX11.PasteTheOfferedPicture")},
                      pasteEnvironment);
        ASSERT_TRUE(paster.waitForFinished(120'000));
        const QString output = QString::fromUtf8(paster.readAll());
        owner.kill();
        owner.waitForFinished();
        EXPECT_EQ(paster.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(paster.exitCode(), 0) << MirvoTest::quotedChildOutput(output.toStdString());
        EXPECT_FALSE(output.contains(QStringLiteral("[  SKIPPED ]")))
            << MirvoTest::quotedChildOutput(output.toStdString());
    }
}

// The other program: owns the clipboard with the SVG picture alone, under the type given, until it is
// ended.
TEST(ClipboardX11, OfferTheSvgPicture) {
    const QString path = qEnvironmentVariable(ownerRun);
    if (path.isEmpty()) {
        GTEST_SKIP() << "runs as the clipboard's owner of the X11 case";
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto* offered = new QMimeData;
    offered->setData(qEnvironmentVariable(ownerType), file.readAll());
    QGuiApplication::clipboard()->setMimeData(offered);
    std::fputs("offering\n", stdout);
    std::fflush(stdout);
    // Ended by the suite; the limit only keeps a forgotten owner from staying.
    QTimer::singleShot(120'000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

TEST(ClipboardX11, PasteTheOfferedPicture) {
    if (!qEnvironmentVariableIsSet(pasteRun)) {
        GTEST_SKIP() << "runs on the X11 case's own server";
    }
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(waitUntil([] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->formats().contains(qEnvironmentVariable(pasteRun));
    }));
    NotesTest::Editor editor;
    editor.load(QStringLiteral("Picture: "));
    editor.caret(9);
    editor.view->pasteFromClipboard();

    const RichTextFormat::Document content = editor.content();
    ASSERT_EQ(content.attachments.size(), 1u);
    const RichTextFormat::Attachment& picture = content.attachments.front();
    EXPECT_EQ(picture.mime, "image/png");
    const QImage drawn = QImage::fromData(QByteArray::fromStdString(picture.bytes), "PNG");
    ASSERT_FALSE(drawn.isNull());
    // Red: the file the picture names was never drawn (Qt's own reader draws it blue).
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::red));
}

// An owner of the clipboard that never answers (a program that hangs while it holds the clipboard): Qt
// would wait five seconds for each of its six formats, the window frozen all along. The paste asks the
// owner once, waits about a second while the window goes on, and then says the clipboard did not answer.
TEST(ClipboardX11, AnOwnerThatNeverAnswersCostsOneShortWaitAndIsSaidSo) {
    if (qEnvironmentVariableIsSet(silentOwnerRun) || qEnvironmentVariableIsSet(silentPasteRun) ||
        qEnvironmentVariableIsSet(pasteRun) || qEnvironmentVariableIsSet(ownerRun)) {
        GTEST_SKIP() << "this is a child run";
    }
    if (qEnvironmentVariableIsSet("MIRVO_TEST_ARABIC")) {
        GTEST_SKIP() << "the English run covers it";
    }
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const AppTest::PrivateDisplay display(xvfb, QStringLiteral("800x600x24"));
    ASSERT_FALSE(display.name().isEmpty());

    QProcess owner;
    QProcessEnvironment ownerEnvironment;
    ownerEnvironment.insert(QString::fromLatin1(silentOwnerRun), QStringLiteral("1"));
    display.start(owner, {QStringLiteral("--gtest_filter=ClipboardX11.OwnTheClipboardAndNeverAnswer")},
                  ownerEnvironment);
    ASSERT_TRUE(owner.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return owner.readAll().contains("owning"); }));

    QProcess paster;
    QProcessEnvironment pasteEnvironment;
    pasteEnvironment.insert(QString::fromLatin1(silentPasteRun), QStringLiteral("1"));
    display.start(paster, {QStringLiteral("--gtest_filter=ClipboardX11.PasteFromTheSilentOwner")},
                  pasteEnvironment);
    ASSERT_TRUE(paster.waitForFinished(120'000));
    const QString output = QString::fromUtf8(paster.readAll());
    owner.kill();
    owner.waitForFinished();
    EXPECT_EQ(paster.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(paster.exitCode(), 0) << MirvoTest::quotedChildOutput(output.toStdString());
    EXPECT_FALSE(output.contains(QStringLiteral("[  SKIPPED ]")))
        << MirvoTest::quotedChildOutput(output.toStdString());
}

// The owner: takes the clipboard with six formats, then stops handling its events for good, so every
// request for the clipboard's content waits for an answer that never comes.
TEST(ClipboardX11, OwnTheClipboardAndNeverAnswer) {
    if (!qEnvironmentVariableIsSet(silentOwnerRun)) {
        GTEST_SKIP() << "runs as the silent owner of the X11 case";
    }
    ASSERT_TRUE(MirvoTest::ownTheClipboardAndNeverAnswer());
}

TEST(ClipboardX11, PasteFromTheSilentOwner) {
    if (!qEnvironmentVariableIsSet(silentPasteRun)) {
        GTEST_SKIP() << "runs on the X11 case's own server";
    }
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    NotesTest::Editor editor;
    editor.load(QStringLiteral("Kept: "));
    editor.caret(6);
    QStringList notices;
    editor.view->onNotice = [&notices](const QString& notice) { notices.append(notice); };
    // The window goes on while the paste waits: its timers keep firing.
    int ticks = 0;
    QTimer alive;
    QObject::connect(&alive, &QTimer::timeout, [&ticks] { ++ticks; });
    alive.start(20);
    QElapsedTimer waited;
    waited.start();
    editor.view->pasteFromClipboard();
    const qint64 milliseconds = waited.elapsed();

    EXPECT_EQ(notices, QStringList{QString::fromLatin1(Clipboard::silentText)});
    EXPECT_EQ(editor.text(), QStringLiteral("Kept: "));
    EXPECT_GT(ticks, 0);
    // Far less than the one wait of Qt's own it stands for (five seconds per format).
    EXPECT_LT(milliseconds, 5000);
}

} // namespace
