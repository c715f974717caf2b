// Picture files from outside are read only when they are ordinary files: a FIFO that nothing writes to
// or a device is refused at once instead of keeping the window waiting, and a file is never read past
// the size asked for.

#include "MirvoApp/Base/SafePicture.h"

#include "Support/FileContents.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using SafePicture::FileRefusal;

TEST(SafePicture, FilesAreReadOnlyWhenOrdinaryAndSmallEnough) {
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("red.png"));
    QImage red(6, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture, "PNG"));
    const QString link = folder.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(picture, link));
    const QString fifo = folder.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString text = folder.filePath(QStringLiteral("text.png"));
    FileContents::put(text, "not a picture");

    struct Case {
        QString path;
        FileRefusal refusal;
        bool picture;
    };
    const Case cases[] = {
        {picture, FileRefusal::none, true},
        {link, FileRefusal::none, true},
        {text, FileRefusal::none, false},
        {fifo, FileRefusal::pipe, false},
        {QStringLiteral("/dev/zero"), FileRefusal::device, false},
        {folder.path(), FileRefusal::folder, false},
        {folder.filePath(QStringLiteral("missing.png")), FileRefusal::unreadable, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        FileRefusal refusal = FileRefusal::notAFile;
        const QImage read = SafePicture::readFile(c.path, &refusal);
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(!read.isNull(), c.picture);
        if (c.picture) {
            EXPECT_EQ(read.size(), QSize(6, 4));
        }
    }
    FileRefusal refusal = FileRefusal::none;
    EXPECT_FALSE(SafePicture::fileBytes(text, 5, &refusal).has_value());
    EXPECT_EQ(refusal, FileRefusal::tooLarge);
    EXPECT_EQ(SafePicture::fileBytes(text, 13).value_or(QByteArray()), QByteArray("not a picture"));
}

} // namespace
