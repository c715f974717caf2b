#include "HostTestSupport.h"

#include "MirvoApp/Shell/Loc.h"
#include "Support/ArabicChildRun.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The interface language is fixed for a process: the suite's language-dependent cases run again in
// a child process of this executable with the Arabic interface.
TEST(ArabicRun, TheDescriptionCasesPassWithTheArabicInterface) {
    if (HostTest::arabicRun()) {
        GTEST_SKIP() << "this is the Arabic run";
    }
    ASSERT_FALSE(Loc::arabic());
    const MirvoTest::ChildRun run =
        MirvoTest::runInArabic(QStringLiteral("BridgeDescription.*:ArabicRun.TheArabicRun*"), 180'000);
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(ArabicRun, TheArabicRunIsArabic) {
    if (!HostTest::arabicRun()) {
        GTEST_SKIP() << "runs in the Arabic child process";
    }
    EXPECT_TRUE(Loc::arabic());
}

} // namespace
