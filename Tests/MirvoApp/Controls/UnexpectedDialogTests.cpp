// The test environment's watch over modal dialogs: one that opens unasked fails its test and is
// rejected, so a question nobody answers cannot hang a suite; a test that expects dialogs answers them.

#include "ControlsTestSupport.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr const char* kUnexpected = "a modal dialog opened that the test did not expect";

TEST(UnexpectedDialog, FailsTheTestAndIsRejectedWhetherRunOrOpened) {
    struct Case {
        const char* name;
        std::function<void(QDialog&)> show;
    } cases[] = {
        {"exec", [](QDialog& dialog) { dialog.exec(); }},
        {"open", [](QDialog& dialog) { dialog.open(); }},
    };
    for (const Case& c : cases) {
        QDialog dialog;
        int finished = -1;
        QObject::connect(&dialog, &QDialog::finished, [&finished](int result) { finished = result; });
        EXPECT_NONFATAL_FAILURE(
            {
                c.show(dialog);
                ControlsTest::settle();
            },
            kUnexpected);
        EXPECT_EQ(finished, QDialog::Rejected) << c.name;
        EXPECT_FALSE(dialog.isVisible()) << c.name;
    }
}

TEST(UnexpectedDialog, AWindowThatIsNotModalIsNoQuestion) {
    QDialog dialog;
    dialog.show();
    ControlsTest::settle();
    EXPECT_TRUE(dialog.isVisible());
}

TEST(UnexpectedDialog, ATestThatExpectsDialogsAnswersThem) {
    const AppTest::ExpectedDialogs answered;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Title"), QStringLiteral("Quit anyway?"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    bool seen = false;
    QTimer::singleShot(0, &box, [&] {
        seen = box.isVisible();
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(box.exec(), QMessageBox::Ok);
    EXPECT_TRUE(seen);
}

} // namespace
