// The program's way to text recognition, end to end: the reader's library is not part of this process
// until the first reading opens it from a file, and a reading without the file reads nothing and says
// why, and nothing else stops.

#include "MirvoApp/Host/ReaderLoader.h"

#include "Support/AppEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

[[maybe_unused]] const bool environment = AppTest::useEnvironment();

// Whether the process has mapped the library at `path` (by its file, whatever name it was opened by).
bool mapped(const char* path) {
    void* handle = dlopen(path, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) {
        dlclose(handle);
    }
    return handle != nullptr;
}

TEST(ReaderLibrary, OpenedFromItsFileOnTheFirstReadingElseNothingIsRead) {
    const QImage picture(QStringLiteral(MIRVO_PICTURES "/two-lines.png"));
    ASSERT_FALSE(picture.isNull());
    // The loader looks beside the executable first, as it does beside the program in the build folder.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(ReaderLoader::fileName());
    QFile::remove(beside);
    const auto cleanUp = qScopeGuard([&] { QFile::remove(beside); });

    // Offered from the model files alone: telling it opens nothing.
    EXPECT_TRUE(ReaderLoader::offered());
    EXPECT_FALSE(mapped(MIRVO_READER_LIBRARY));

    QString why;
    EXPECT_EQ(ReaderLoader::read(picture, &why), QString());
    EXPECT_TRUE(why.startsWith(beside + QStringLiteral(": not found"))) << why.toStdString();
    EXPECT_FALSE(mapped(MIRVO_READER_LIBRARY));

    // A failed search is tried again at the next reading, which now finds the library.
    ASSERT_TRUE(QFile::link(QStringLiteral(MIRVO_READER_LIBRARY), beside));
    why.clear();
    const QStringList lines = ReaderLoader::read(picture, &why).split(u'\n');
    EXPECT_EQ(why, QString());
    EXPECT_TRUE(mapped(MIRVO_READER_LIBRARY));
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Total"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("42.50"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("المجموع"))) << lines[1].toStdString();
}

} // namespace
