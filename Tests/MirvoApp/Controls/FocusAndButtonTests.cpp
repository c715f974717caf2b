// The keyboard focus ring of the program's own controls and the padding of symbol buttons, in the
// language of the run (the suite runs again in Arabic, right to left) and in both appearances.

#include "ControlsTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/CopyChip.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

/// Presses Tab in the focused widget, as the keyboard does (through the application, which moves the
/// focus and sets the window's keyboard cues).
void pressTab() {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(focused, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(focused, &release);
    ControlsTest::settle();
}

/// How many pixels of `a` and `b` differ clearly.
int differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return a.width() * a.height();
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += ControlsTest::near(a.pixelColor(x, y), b.pixelColor(x, y), 24) ? 0 : 1;
        }
    }
    return count;
}

class FocusRing : public testing::TestWithParam<bool> {
protected:
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);

    void SetUp() override { ControlsTest::useAppearance(GetParam()); }
    void TearDown() override { ControlsTest::useAppearance(false); }

    /// Tabs from a text field onto `control`, then clicks it: the ring shows after the Tab only. The
    /// click may change the control (a pill is selected by it); without the ring it looks as it does
    /// with no focus at all.
    void expectRingFromTheKeyboardOnly(QWidget* control, QWidget* holder = nullptr) {
        auto* row = new QHBoxLayout(&window);
        row->addWidget(before);
        row->addWidget(holder != nullptr ? holder : control);
        window.resize(420, 80);
        window.show();
        QApplication::setActiveWindow(&window);
        before->setFocus(Qt::OtherFocusReason);
        ControlsTest::settle();
        const QImage unfocused = ControlsTest::render(control);

        pressTab();
        ASSERT_TRUE(control->hasFocus());
        EXPECT_TRUE(Theme::showsFocusRing(control));
        const QImage ring = ControlsTest::render(control);
        EXPECT_GT(differing(unfocused, ring), control->height()) << "ten Tabs would change no pixel";

        ControlsTest::click(control);
        ControlsTest::settle();
        EXPECT_FALSE(Theme::showsFocusRing(control));
        const QImage clicked = ControlsTest::render(control);
        control->clearFocus();
        ControlsTest::settle();
        EXPECT_EQ(differing(clicked, ControlsTest::render(control)), 0) << "a click shows no ring";

        // A Tab after the click shows it again.
        before->setFocus(Qt::OtherFocusReason);
        pressTab();
        EXPECT_TRUE(Theme::showsFocusRing(control));
    }
};

TEST_P(FocusRing, OnAPill) {
    auto* tabs = new PillTabs({{QStringLiteral("a"), QStringLiteral("Compare"), QStringLiteral("ruler.fill")},
                               {QStringLiteral("b"), QStringLiteral("Solve"), QString()}},
                              Theme::accent());
    tabs->setSelection(QStringLiteral("b"));
    expectRingFromTheKeyboardOnly(tabs->pills()[0], tabs);
}

TEST_P(FocusRing, OnTheSelectedPill) {
    // The ring must stand out on the tint too.
    auto* tabs = new PillTabs({{QStringLiteral("a"), QStringLiteral("Compare"), QString()}}, Theme::accent());
    tabs->setSelection(QStringLiteral("a"));
    expectRingFromTheKeyboardOnly(tabs->pills()[0], tabs);
}

TEST_P(FocusRing, OnASymbolButton) {
    expectRingFromTheKeyboardOnly(new SymbolButton(QStringLiteral("doc.on.doc"), Loc::t("Copy all results")));
}

TEST_P(FocusRing, OnAFilledButton) {
    // Its style sheet paints the face, where the ring of the other buttons goes.
    auto* button = new SymbolButton(QStringLiteral("square.and.pencil"), Loc::t("New note"));
    PageParts::fill(button, Theme::accent());
    expectRingFromTheKeyboardOnly(button);
}

TEST_P(FocusRing, OnAFlatButton) {
    // Its face shows only while pressed, so the ring has no face to go on.
    auto* button = new QPushButton(Loc::t("Copy all five"));
    button->setFlat(true);
    expectRingFromTheKeyboardOnly(button);
}

TEST_P(FocusRing, OnACopyChip) {
    expectRingFromTheKeyboardOnly(new CopyChip(QStringLiteral("-40 °C = -40 °F"), Theme::accent()));
}

INSTANTIATE_TEST_SUITE_P(Appearances, FocusRing, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& appearance) {
                             return appearance.param ? "Dark" : "Light";
                         });

/// The columns of `image` that hold ink: pixels clearly darker than the button's face at mid-height
/// rows, inside the bezel's edges.
std::pair<int, int> inkSpan(const QImage& image) {
    const QColor face = image.pixelColor(image.width() / 2, 3);
    int first = image.width();
    int last = -1;
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (face.lightness() - pixel.lightness() > 90) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

TEST(SymbolButtonLook, TheSymbolAndTitleHaveRoomOnBothSidesInEitherDirection) {
    // Long Arabic titles lost their last letter to the border, short ones touched it.
    const QString titles[] = {Loc::t("Copy all results"), Loc::t("Swap"), Loc::t("Clear"), Loc::t("Speak"),
                              QStringLiteral("تحديث الأسعار")};
    for (const QString& title : titles) {
        QWidget window;
        auto* button = new SymbolButton(QStringLiteral("arrow.clockwise"), title, &window);
        button->resize(button->sizeHint());
        window.resize(button->sizeHint() + QSize(10, 10));
        window.show();
        ControlsTest::settle();
        const QImage image = ControlsTest::render(button);
        const auto [first, last] = inkSpan(image);
        ASSERT_LT(first, last) << title.toStdString();
        const int leading = first;
        const int trailing = image.width() - 1 - last;
        EXPECT_GE(leading, 10) << title.toStdString();
        EXPECT_GE(trailing, 10) << title.toStdString();
        EXPECT_NEAR(leading, trailing, 4) << title.toStdString();
    }
}

TEST(SymbolButtonLook, AButtonKeepsTheWidthOfItsWidestTitle) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* copy = new SymbolButton(QStringLiteral("doc.on.doc"), Loc::t("Copied"), &window);
    copy->keepWidthFor({Loc::t("Copy all results")});
    auto* neighbour = new SymbolButton(QStringLiteral("tablecells"), Loc::t("Copy as image"), &window);
    row->addWidget(copy);
    row->addWidget(neighbour);
    row->addStretch(1);
    window.resize(600, 60);
    window.show();
    ControlsTest::settle();
    const QRect at = neighbour->geometry();
    copy->setText(Loc::t("Copy all results"));
    ControlsTest::settle();
    EXPECT_EQ(neighbour->geometry(), at);
    copy->setText(Loc::t("Copied"));
    ControlsTest::settle();
    EXPECT_EQ(neighbour->geometry(), at);
}

} // namespace
