/*
 * Draws a rounded tile with a white symbol, as a widget or as an image of its own. The widget's
 * paintEvent and the static tile both hand the drawing to paintTile, so the two look alike. The
 * widget keeps its size without the zoom and applies the zoom whenever it is measured or painted,
 * so a zoom change only calls for a new layout.
 */
#include "MirvoApp/Controls/ModuleGlyph.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

ModuleGlyph::ModuleGlyph(QString systemImage, const QColor& tint, double size, QWidget* parent)
    : QWidget(parent), systemImage_(std::move(systemImage)), tint_(tint), size_(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ModuleGlyph::ModuleGlyph(Module module, double size, QWidget* parent)
    : ModuleGlyph(toQString(module.icon()), module.tint().color(), size, parent) {}

void ModuleGlyph::setModule(Module module) {
    setSymbol(toQString(module.icon()), module.tint().color());
}

void ModuleGlyph::setSymbol(const QString& systemImage, const QColor& tint) {
    systemImage_ = systemImage;
    tint_ = tint;
    // The size does not depend on the symbol, so a repaint is enough and the layout is left alone.
    update();
}

QSize ModuleGlyph::sizeHint() const {
    const int side = Zoom::scaled(size_, this);
    return {side, side};
}

void ModuleGlyph::paintEvent(QPaintEvent*) {
    const double side = size_ * Zoom::of(this);
    QRectF tile(0, 0, side, side);
    // The hint is a whole number but the side may not be (30 at zoom 1.25 is 37.5), so centring
    // shares the difference between the edges.
    tile.moveCenter(QRectF(rect()).center());
    QPainter painter(this);
    paintTile(painter, tile, systemImage_, tint_, layoutDirection());
}

QImage ModuleGlyph::tile(Module module, int side, double scale, Qt::LayoutDirection direction) {
    // A side of 15 at scale 1.25 is 18.75, so 19 pixels; at least one, as a painter cannot draw on
    // an empty image.
    const int pixels = std::max(1, int(std::lround(side * scale)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels, which would show outside the rounded corners.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintTile(painter, QRectF(0, 0, side, side), toQString(module.icon()), module.tint().color(), direction);
    return image;
}

void ModuleGlyph::paintTile(QPainter& painter, const QRectF& tile, const QString& systemImage,
                            const QColor& tint, Qt::LayoutDirection direction) {
    const double side = tile.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Leading is the right edge in a right-to-left interface.
    const bool rtl = direction == Qt::RightToLeft;
    QLinearGradient gradient(rtl ? tile.topRight() : tile.topLeft(),
                             rtl ? tile.bottomLeft() : tile.bottomRight());
    gradient.setColorAt(0, tint);
    gradient.setColorAt(1, Theme::withOpacity(tint, 0.72));
    QPainterPath path;
    const double radius = 0.28 * side;
    path.addRoundedRect(tile, radius, radius);
    painter.fillPath(path, gradient);

    QRectF symbol(0, 0, side * 0.5, side * 0.5);
    symbol.moveCenter(tile.center());
    Symbols::paint(painter, symbol, systemImage, Qt::white, direction);
    painter.restore();
}

bool ModuleGlyph::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent()) {
        updateGeometry();
    }
    return QWidget::event(event);
}
