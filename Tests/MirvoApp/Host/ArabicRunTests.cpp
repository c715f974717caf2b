#include "HostTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "Support/AppEnvironment.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The interface language is fixed for a process: the suite's language-dependent cases run again in
// a child process of this executable with the Arabic interface.
MIRVO_ARABIC_RUN(QStringLiteral("BridgeDescription.*:ArabicRun.TheArabicRun*"))

TEST(ArabicRun, TheArabicRunIsArabic) {
    if (!HostTest::arabicRun()) {
        GTEST_SKIP() << "runs in the Arabic child process";
    }
    EXPECT_TRUE(Loc::arabic());
}

} // namespace
