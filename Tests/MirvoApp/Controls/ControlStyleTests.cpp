#include "ControlsTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

bool imagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// Ink in the left and right halves of an icon drawn on a clear square.
std::pair<int, int> inkByHalf(const QIcon& icon) {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        icon.paint(&painter, image.rect());
    }
    int left = 0;
    int right = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                (x < image.width() / 2 ? left : right) += 1;
            }
        }
    }
    return {left, right};
}

// A menu bar comes with the window, before its first picture: making one must not read image files,
// because the first image read loads every image-format plugin.
TEST(ControlStyle, AMenuBarIsMadeWithoutLoadingImagePlugins) {
    if (imagePluginLoaded()) {
        // A test before this one in the same process read an image (the whole suite's Arabic run).
        GTEST_SKIP() << "an image plugin was loaded before the window was made";
    }
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.resize(400, 300);
    EXPECT_FALSE(imagePluginLoaded());
}

TEST(ControlStyle, TheOverflowArrowsPointToWhereTheHiddenEntriesAre) {
    QStyle* style = QApplication::style();
    const Qt::LayoutDirection interface = QApplication::layoutDirection();
    const auto arrowsIn = [style](Qt::LayoutDirection direction) {
        QApplication::setLayoutDirection(direction);
        return inkByHalf(style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    };
    const auto [left, right] = arrowsIn(Qt::LeftToRight);
    const auto [leftRtl, rightRtl] = arrowsIn(Qt::RightToLeft);
    QApplication::setLayoutDirection(interface);
    EXPECT_GT(left + right, 0);
    // Mirrored: the ink that leaned one way leans the other.
    EXPECT_EQ(left, rightRtl);
    EXPECT_EQ(right, leftRtl);

    const auto down = inkByHalf(style->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton));
    EXPECT_GT(down.first + down.second, 0);
}

// The wheel over a combo box on a page that scrolls moves the page, not the box's choice: the box leaves
// the notch unaccepted, which is what has Qt pass a wheel event on to the scroll area around it.
TEST(ControlStyle, TheWheelOverAComboBoxIsLeftToThePageAndKeepsTheChoice) {
    QComboBox box;
    box.addItems({QStringLiteral("Etc/UTC"), QStringLiteral("Europe/Berlin"), QStringLiteral("Asia/Dubai")});
    box.show();
    for (const int delta : {-120, 120, -120}) {
        const QPointF at = QRectF(box.rect()).center();
        QWheelEvent notch(at, box.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Delivered accepted, as Qt delivers it to each widget in turn; left accepted, it goes no further.
        QApplication::sendEvent(&box, &notch);
        EXPECT_FALSE(notch.isAccepted());
    }
    EXPECT_EQ(box.currentIndex(), 0);
    // The keys still choose.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&box, &down);
    EXPECT_EQ(box.currentIndex(), 1);
}

} // namespace