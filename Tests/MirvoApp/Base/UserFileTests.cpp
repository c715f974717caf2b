// The one writer of whole files the user asked for: every step checked, the old file kept whole on any
// failure (a full disk included), links replaced or followed as the caller says.

#include "MirvoApp/Base/UserFile.h"

#include "Support/FileContents.h"
#include "Support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace {

using FileContents::contents;
using FileContents::entries;
using FileContents::put;

// The permission bits of the file a path leads to, links followed, including the set-id and sticky
// bits. A failed stat gives 0, which the comparisons with 0640 below then report as a mismatch.
mode_t permissions(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(UserFile, ReplacesALinkInsteadOfWritingWhereItPoints) {
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("precious"));
    const QString link = folder.filePath(QStringLiteral("mirvo-shot-percent.png"));
    put(target, "keep me");
    ASSERT_TRUE(QFile::link(target, link));

    // Called without a Links argument: the default is to replace the link itself.
    ASSERT_TRUE(UserFile::write(link, "picture"));

    EXPECT_EQ(contents(target), "keep me");
    // Both checks are needed: reading through a surviving link would also give "picture", so the
    // contents alone do not prove that the link is gone.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(link), "picture");
    // The exact listing also shows that no temporary file stays beside the result.
    EXPECT_EQ(entries(folder.path()), QStringList({"mirvo-shot-percent.png", "precious"}));
}

TEST(UserFile, ADanglingLinkIsReplacedAndItsTargetNeverMade) {
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("made-through-link"));
    const QString link = folder.filePath(QStringLiteral("answer.out.txt"));
    // A symbolic link can be made to a name that does not exist; writing through it would create
    // that name.
    ASSERT_TRUE(QFile::link(target, link));

    ASSERT_TRUE(UserFile::write(link, "SECONDS 2.0\n"));

    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(contents(link), "SECONDS 2.0\n");
}

TEST(UserFile, FollowingALinkReplacesTheFileItPointsAtAndKeepsItsPermissions) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("real")));
    const QString target = folder.filePath(QStringLiteral("real/QR code.png"));
    const QString link = folder.filePath(QStringLiteral("QR code.png"));
    put(target, "an older and longer picture");
    // A mode that a new file would not get under the common mask 022, which gives 0644, so the
    // check below can tell kept permissions from default ones.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    // A relative target counts from the folder holding the link, not from the working directory of
    // the process, so the writer has to resolve it that way.
    ASSERT_TRUE(QFile::link(QStringLiteral("real/QR code.png"), link)); // relative, as people make them

    ASSERT_TRUE(UserFile::write(link, "new", UserFile::Links::follow));

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(permissions(target), 0640u);
    // Lists the target's folder, not the link's: nothing but the picture itself may remain there.
    EXPECT_EQ(entries(folder.filePath(QStringLiteral("real"))), QStringList({"QR code.png"}));
}

TEST(UserFile, FailuresLeaveNothingBehindAndSayWhy) {
    QTemporaryDir folder;
    // A name inside the temporary folder and the errno value its write has to report.
    struct Case {
        const char* name;
        int error;
    };
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken")));
    // Gives the folder some content, so the end of the test can see that the failed write left it
    // untouched.
    put(folder.filePath(QStringLiteral("taken/inside")), "old");
    // A missing folder, and a name held by a folder that rename cannot replace.
    for (const Case& c : {Case{"missing/x.png", ENOENT}, Case{"taken", EISDIR}}) {
        // Starts from 0 in each round, so a code left by the previous case cannot pass for this
        // one.
        int error = 0;
        EXPECT_FALSE(UserFile::write(folder.filePath(QString::fromLatin1(c.name)), "x",
                                     UserFile::Links::follow, &error))
            << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    // Also shows that the folder "missing" was not created to make the write succeed.
    EXPECT_EQ(entries(folder.path()), QStringList({"taken"}));
    EXPECT_EQ(contents(folder.filePath(QStringLiteral("taken/inside"))), "old");
    EXPECT_EQ(UserFile::reason(ENOSPC), QStringLiteral("The disk is full."));
    EXPECT_EQ(UserFile::reason(ENOENT), QStringLiteral("The folder does not exist."));
}

TEST(UserFile, OverwritesAnOrdinaryFileWholeAndANewOneGetsWhatTheCreationMaskAllows) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("case.txt.out.txt"));
    put(path, "a much longer answer from an earlier run\n");
    // The new text is shorter than the old one, so writing over the start of the file without
    // cutting it would leave a visible tail.
    ASSERT_TRUE(UserFile::write(path, "short\n"));
    EXPECT_EQ(contents(path), "short\n");

    // With the mask 027, a file created as 0666 ends up as 0640. The mask belongs to the whole
    // process, so it is put back before the assertion, which would leave the test early on a
    // failure.
    const mode_t old = ::umask(027);
    const bool written = UserFile::write(folder.filePath(QStringLiteral("shot.png")), "x");
    ::umask(old);
    ASSERT_TRUE(written);
    EXPECT_EQ(permissions(folder.filePath(QStringLiteral("shot.png"))), 0640u);
}

TEST(UserFile, OnAFullDiskTheOldFileStaysWholeAndTheWriteFails) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("QR code.png"));
    // The two contents differ in letter and length, so a mixed or cut file cannot equal the old
    // one. The new one is also the smaller: emptying the old file first could free enough room for
    // it, so a full disk is met only while the old bytes are still in place.
    const QByteArray old(20000, 'o');
    const QByteArray fresh(12000, 'n');
    // The first step prepares the old file and the second makes the write under test. Each returns
    // text, empty when all went well, and the combined report is judged after the run.
    const std::string report = FullDisk::run(
        QFile::encodeName(folder.path()).toStdString(),
        [&]() -> std::string {
            QFile file(path);
            // QFile buffers what is written, so flush is part of the condition: a failure to store
            // the bytes may show only there.
            return file.open(QIODevice::WriteOnly) && file.write(old) == old.size() && file.flush()
                       ? ""
                       : "could not write the old file";
        },
        [&]() -> std::string {
            // Problems are added up rather than returned at the first one, so one report tells
            // whether the code, the old contents and the listing were each right.
            std::string found;
            int error = 0;
            if (UserFile::write(path, fresh, UserFile::Links::follow, &error)) {
                found += "the write claims success; ";
            } else if (error != ENOSPC) {
                found += "the reason is not a full disk: " + UserFile::systemText(error).toStdString() + "; ";
            }
            if (contents(path) != old) {
                found += "the old file changed to " + std::to_string(contents(path).size()) + " bytes; ";
            }
            // "filler" is made by neither step here, yet it belongs in the expected listing; any
            // further name is something the failed write left behind.
            if (entries(folder.path()) != QStringList({"QR code.png", "filler"})) {
                found += "left behind: " + entries(folder.path()).join(u' ').toStdString() + "; ";
            }
            return found;
        });
    // rfind with position 0 matches only at the start, so this asks whether the report begins with
    // "skip: ".
    if (report.rfind("skip: ", 0) == 0) {
        GTEST_SKIP() << report;
    }
    EXPECT_EQ(report, "");
}

} // namespace
