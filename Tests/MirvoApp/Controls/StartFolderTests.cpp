#include "ControlsTestSupport.h"

#include "MirvoApp/Controls/StartFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// HOME pointed at an empty folder for the test's length.
class AnotherHome : public ::testing::Test {
protected:
    QTemporaryDir home;
    QByteArray saved = qgetenv("HOME");

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", QFile::encodeName(home.path()));
    }
    void TearDown() override { qputenv("HOME", saved); }
};

TEST_F(AnotherHome, DialogsStartInPicturesWhenThereIsSuchAFolderElseAtHome) {
    EXPECT_EQ(StartFolders::home(), QDir(home.path()).absolutePath());
    // No Pictures folder: home, never the working folder.
    EXPECT_EQ(StartFolders::pictures(), StartFolders::home());
    // A file by that name is no folder to open.
    QFile file(home.filePath(QStringLiteral("Pictures")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(StartFolders::pictures(), StartFolders::home());
    ASSERT_TRUE(file.remove());
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Pictures")));
    EXPECT_EQ(StartFolders::pictures(), home.filePath(QStringLiteral("Pictures")));
}

} // namespace
