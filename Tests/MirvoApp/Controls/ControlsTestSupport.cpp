/*
 * Sets up the shared surroundings of the control tests and gives them ways to look at the outcome.
 * Linking it in registers the test environment, whose start hook puts the application in the light
 * appearance. Tests can then switch the palette, draw a widget into an image, compare its pixels
 * and read the clipboard. The palette and the clipboard belong to the whole application, so a
 * change made by one test stays for the next until something replaces it.
 */
#include "ControlsTestSupport.h"

#include "MirvoApp/Base/Loc.h"
#include "Support/AppEnvironment.h"

#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Initialised for its side effect, the registration; the value itself is not read, hence
// maybe_unused.
[[maybe_unused]] const bool environment =
    AppTest::useEnvironment({.afterStart = [] { ControlsTest::useAppearance(false); }});

} // namespace

namespace ControlsTest {

void useAppearance(bool dark) {
    // Starts from the style's own palette rather than the current one, so going back to light
    // drops every dark colour.
    QPalette palette = QApplication::style()->standardPalette();
    if (dark) {
        const QColor window(0x1e, 0x1e, 0x1e), base(0x2a, 0x2a, 0x2a), text(0xea, 0xea, 0xea);
        // setColor without a group sets the colour for all groups, so the Disabled colours have to
        // come last or they would be overwritten.
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::AlternateBase, window);
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
        palette.setColor(QPalette::ButtonText, text);
        palette.setColor(QPalette::PlaceholderText, QColor(0x8a, 0x8a, 0x8a));
        palette.setColor(QPalette::ToolTipBase, base);
        palette.setColor(QPalette::ToolTipText, text);
        palette.setColor(QPalette::Light, QColor(0x4a, 0x4a, 0x4a));
        palette.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x40));
        palette.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x30));
        palette.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
        palette.setColor(QPalette::Shadow, Qt::black);
        palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    }
    QApplication::setPalette(palette);
    settle();
}

QImage render(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so pixels the widget does not paint
    // stay transparent and a translucent fill keeps its own alpha.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Each channel, alpha included, may differ by the tolerance itself: with 3, a red of 42 matches 45
// but not 46.
bool near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

QString clipboardText() {
    return QGuiApplication::clipboard()->text();
}

QStringList clipboardFormats() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->formats() : QStringList();
}

} // namespace ControlsTest
