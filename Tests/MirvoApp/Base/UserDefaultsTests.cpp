// The preferences file: only a regular file (or none yet) is ever opened. Anything else at its name (a
// FIFO blocks the first read until something writes to it) is left alone and the preferences are
// kept in memory for the run.

#include "MirvoApp/Base/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class Preferences : public testing::Test {
protected:
    QTemporaryDir folder;
    // Read while the fixture is constructed, before SetUp overwrites the variable, so TearDown has
    // the earlier value to put back.
    QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");

    void SetUp() override {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
        // Made up front because mkfifo, mkdir and symlink in the second test need the parent
        // folder to exist.
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("Mirvo Oskel"))));
        // Stops the test before its body runs if the path does not resolve into the temporary
        // folder; otherwise the writes below would land in the real preferences of whoever runs
        // the tests.
        ASSERT_EQ(UserDefaults::filePath(), folder.filePath(QStringLiteral("Mirvo Oskel/mirvo-oskel.ini")));
        // A regression would block the test for good: end it instead.
        ::alarm(20);
    }
    void TearDown() override {
        ::alarm(0);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
};

TEST_F(Preferences, ARegularFileOrNoneIsUsed) {
    // No file has been made yet at this point: a free name counts as usable, just as a regular
    // file does after the sync below.
    EXPECT_TRUE(UserDefaults::inFile());
    UserDefaults::setValue(QStringLiteral("pendra.places"), QStringLiteral("3"));
    UserDefaults::sync();
    EXPECT_TRUE(QFileInfo(UserDefaults::filePath()).isFile());
    EXPECT_TRUE(UserDefaults::inFile());
    EXPECT_EQ(UserDefaults::value(QStringLiteral("pendra.places")).toString(), QStringLiteral("3"));
    EXPECT_EQ(UserDefaults::stored().value(QStringLiteral("pendra.places")).toString(), QStringLiteral("3"));
}

TEST_F(Preferences, AFifoOrAFolderAtItsNameIsNeverOpenedAndThePreferencesLiveInMemory) {
    const QByteArray path = QFile::encodeName(UserDefaults::filePath());
    // Each round first clears the name left by the one before. unlink removes a FIFO or a link but
    // not a folder, and rmdir removes only an empty folder, so calling both covers every kind;
    // their failures are expected and ignored.
    for (const char* kind : {"fifo", "folder", "link to a fifo"}) {
        SCOPED_TRACE(kind);
        ::unlink(path.constData());
        ::rmdir(path.constData());
        const QByteArray fifo = QFile::encodeName(folder.filePath(QStringLiteral("elsewhere")));
        ::unlink(fifo.constData());
        if (QByteArray(kind) == "fifo") {
            ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
        } else if (QByteArray(kind) == "folder") {
            ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
        } else {
            ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
            ASSERT_EQ(::symlink(fifo.constData(), path.constData()), 0);
        }
        EXPECT_FALSE(UserDefaults::inFile());
        // Holds in the later rounds only because each round ends by removing the key, as all of
        // them run in one process.
        EXPECT_FALSE(UserDefaults::value(QStringLiteral("language")).isValid());
        UserDefaults::setValue(QStringLiteral("language"), QStringLiteral("ar"));
        UserDefaults::sync();
        EXPECT_EQ(UserDefaults::value(QStringLiteral("language")).toString(), QStringLiteral("ar"));
        EXPECT_EQ(UserDefaults::stored().value(QStringLiteral("language")).toString(), QStringLiteral("ar"));
        UserDefaults::remove(QStringLiteral("language"));
        EXPECT_FALSE(UserDefaults::value(QStringLiteral("language")).isValid());
        struct stat still {};
        // stat follows the link, so the third round examines the FIFO behind it, and it opens
        // nothing, so it cannot block on a FIFO.
        ASSERT_EQ(::stat(path.constData(), &still), 0);
        EXPECT_FALSE(S_ISREG(still.st_mode)) << "what was there is left alone";
    }
}

} // namespace
