// The keyboard focus ring of the program's own controls and the padding of symbol buttons, in the
// language of the run (the suite runs again in Arabic, right to left) and in both appearances.

#include "ControlsTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/CopyChip.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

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

// Every push button has the same room beside its title and the same outline, with a symbol or without
// one (titles alone once had almost none and looked framed more darkly).
TEST(ButtonLook, ATitleAloneHasTheRoomOfATitleWithASymbol) {
    const QString titles[] = {Loc::t("Clear unpinned"), Loc::t("Empty Trash"), Loc::t("Open in Day view"),
                              Loc::t("Compact database")};
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* reference = new SymbolButton(QStringLiteral("arrow.clockwise"), Loc::t("Clear"), &window);
    row->addWidget(reference);
    std::vector<QPushButton*> buttons;
    for (const QString& title : titles) {
        buttons.push_back(new QPushButton(title, &window));
        Zoom::setFont(buttons.back(), Theme::Font::body);
        row->addWidget(buttons.back());
    }
    row->addStretch(1);
    window.resize(1200, 80);
    window.show();
    ControlsTest::settle();
    const QImage drawnReference = ControlsTest::render(reference);
    const QColor outline = drawnReference.pixelColor(0, drawnReference.height() / 2);
    for (QPushButton* button : buttons) {
        const std::string title = button->text().toStdString();
        EXPECT_EQ(button->height(), reference->height()) << title;
        const QImage image = ControlsTest::render(button);
        const auto [first, last] = inkSpan(image);
        ASSERT_LT(first, last) << title;
        EXPECT_GE(first, 10) << title;
        EXPECT_GE(image.width() - 1 - last, 10) << title;
        EXPECT_TRUE(ControlsTest::near(image.pixelColor(0, image.height() / 2), outline, 4)) << title;
    }
}

/// The room between a button's symbol and its title, and beside the two: the ink (pixels far from the
/// face) along the middle rows, drawn with the symbol and with a clear one.
struct SymbolRoom {
    int gap = -1;
    int leading = -1;
    int trailing = -1;
};

SymbolRoom symbolRoom(SymbolButton* button) {
    const auto inkColumns = [](const QImage& image) {
        const QColor face = image.pixelColor(image.width() / 2, 3);
        std::vector<int> columns;
        for (int x = 2; x < image.width() - 2; ++x) {
            for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
                if (std::abs(image.pixelColor(x, y).lightness() - face.lightness()) > 90) {
                    columns.push_back(x);
                    break;
                }
            }
        }
        return columns;
    };
    const std::vector<int> both = inkColumns(ControlsTest::render(button));
    const QIcon icon = button->icon();
    QPixmap clear(button->iconSize());
    clear.fill(Qt::transparent);
    button->setIcon(QIcon(clear));
    const std::vector<int> title = inkColumns(ControlsTest::render(button));
    button->setIcon(icon);
    SymbolRoom room;
    if (title.empty() || both.size() <= title.size()) {
        return room;
    }
    room.leading = both.front();
    room.trailing = button->width() - 1 - both.back();
    // The symbol stands before the title in reading order: the gap runs from its inner edge to the
    // title's nearest ink.
    if (button->layoutDirection() == Qt::RightToLeft) {
        const auto after = std::find_if(both.cbegin(), both.cend(), [&](int x) { return x > title.back(); });
        room.gap = after == both.cend() ? -1 : *after - title.back() - 1;
    } else {
        const auto at = std::find(both.cbegin(), both.cend(), title.front());
        room.gap = at == both.cbegin() || at == both.cend() ? -1 : title.front() - *(at - 1) - 1;
    }
    return room;
}

// A filled button (New note, Add, Translate) keeps the gap between its symbol and its title that every
// other button has, and the same room on either side.
TEST(ButtonLook, AFilledButtonKeepsItsSymbolApartFromItsTitle) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* plain = new SymbolButton(QStringLiteral("square.and.pencil"), Loc::t("New note"), &window);
    auto* filled = new SymbolButton(QStringLiteral("square.and.pencil"), Loc::t("New note"), &window);
    PageParts::fill(filled, Theme::accent());
    row->addWidget(plain);
    row->addWidget(filled);
    row->addStretch(1);
    window.resize(500, 80);
    window.show();
    ControlsTest::settle();
    const SymbolRoom reference = symbolRoom(plain);
    const SymbolRoom room = symbolRoom(filled);
    ASSERT_GE(reference.gap, 0);
    EXPECT_EQ(filled->size(), plain->size());
    EXPECT_GE(room.gap, reference.gap - 1);
    EXPECT_GE(room.gap, 3);
    EXPECT_GE(room.leading, 10);
    EXPECT_GE(room.trailing, 10);
}

// A button's height does not follow its title's script: in Arabic it is as tall as with a Latin title,
// so it stands level with the fields beside it.
TEST(ButtonLook, AButtonIsAsTallWithAnArabicTitleAsWithALatinOne) {
    QPushButton latin(QStringLiteral("Today"));
    QPushButton arabic(QStringLiteral("اليوم"));
    SymbolButton latinWithSymbol(QStringLiteral("arrow.clockwise"), QStringLiteral("Refresh rates"));
    SymbolButton arabicWithSymbol(QStringLiteral("arrow.clockwise"), QStringLiteral("تحديث الأسعار"));
    for (QPushButton* button : {&latin, &arabic}) {
        Zoom::setFont(button, Theme::Font::body);
    }
    EXPECT_EQ(arabic.sizeHint().height(), latin.sizeHint().height());
    EXPECT_EQ(arabicWithSymbol.sizeHint().height(), latinWithSymbol.sizeHint().height());
}

} // namespace
