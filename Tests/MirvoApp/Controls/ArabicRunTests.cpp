#include "ControlsTestSupport.h"

#include "MirvoApp/Shell/Loc.h"
#include "Support/ArabicChildRun.h"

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
    const MirvoTest::ChildRun run =
        MirvoTest::runInArabic(QStringLiteral("-ArabicRun.TheWholeSuite*"), 120'000);
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.output;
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
