#include "ControlsTestSupport.h"

#include "MirvoApp/Shell/Loc.h"
#include "Support/ChildOutput.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The interface language is fixed for a process, so the whole suite runs a second time in a child
// process of this executable with the Arabic interface; the tests that only mean something in Arabic
// skip themselves in the English run.
TEST(ArabicRun, TheWholeSuitePassesWithTheArabicInterface) {
    if (ControlsTest::arabicRun()) {
        GTEST_SKIP() << "this is the Arabic run";
    }
    ASSERT_FALSE(Loc::arabic());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MIRVO_TEST_ARABIC"), QStringLiteral("1"));
    // The system locale may be read before the suite's set-up runs: the child starts in Arabic.
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("ar"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=-ArabicRun.TheWholeSuite*"), QStringLiteral("--gtest_brief=1")});
    ASSERT_TRUE(child.waitForFinished(120'000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << MirvoTest::quotedChildOutput(output.toStdString());
}

TEST(ArabicRun, TheArabicRunIsArabicAndRightToLeft) {
    if (!ControlsTest::arabicRun()) {
        GTEST_SKIP() << "runs in the Arabic child process";
    }
    EXPECT_TRUE(Loc::arabic());
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(Loc::t("Result"), QStringLiteral("النتيجة"));
}

} // namespace
