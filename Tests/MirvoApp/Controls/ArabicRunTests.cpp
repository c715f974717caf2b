#include "ControlsTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "Support/AppEnvironment.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

// The interface language is fixed for a process, so the whole suite runs a second time in a child
// process of this executable with the Arabic interface; the tests that only mean something in Arabic
// skip themselves in the English run.
MIRVO_ARABIC_RUN({}, 120'000)

TEST(ArabicRun, TheArabicRunIsArabicAndRightToLeft) {
    if (!ControlsTest::arabicRun()) {
        GTEST_SKIP() << "runs in the Arabic child process";
    }
    EXPECT_TRUE(Loc::arabic());
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(Loc::t("Result"), QStringLiteral("النتيجة"));
}

} // namespace
