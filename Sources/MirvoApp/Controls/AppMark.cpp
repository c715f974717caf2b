#include "MirvoApp/Controls/AppMark.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// The artwork is laid out on a square of this many units, origin top-left, y downward.
constexpr double artwork = 824.0;

QColor rgb(double red, double green, double blue, double alpha = 1.0) {
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

/// A rounded rectangle whose corners keep their curvature continuous where they meet the straight
/// edges (no visible kink), as the platform's "continuous" corners do: each corner is three cubic
/// curves spanning 1.52866 × radius along both edges, symmetric about the corner's diagonal.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius) {
    constexpr double reach = 1.52866483;
    radius = std::min(radius, std::min(rect.width(), rect.height()) / 2 / reach);
    // One corner's curve points, as (along the edge it leaves, toward the next edge) offsets in
    // units of the radius, measured from the corner.
    struct Offset {
        double along;
        double across;
    };
    static constexpr Offset curve[] = {
        {1.08849323, 0.0},        {0.86840689, 0.0},        {0.66993427, 0.06549600}, // to the shoulder
        {0.42063256, 0.10012531}, {0.10012531, 0.42063256}, {0.06549600, 0.66993427}, // across the corner
        {0.0, 0.86840689},        {0.0, 1.08849323},        {0.0, reach},             // to the next edge
    };
    const QPointF corners[] = {rect.topRight(), rect.bottomRight(), rect.bottomLeft(), rect.topLeft()};
    // Unit vectors: the direction the outline travels into each corner, and the one it leaves along.
    const QPointF in[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const QPointF out[] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};

    QPainterPath path;
    path.moveTo(rect.topLeft() + QPointF(reach * radius, 0));
    for (int c = 0; c < 4; ++c) {
        // A point `along` before the corner on the incoming edge and `across` into the outgoing one.
        const auto at = [&](const Offset& o) {
            return corners[c] - in[c] * (o.along * radius) + out[c] * (o.across * radius);
        };
        path.lineTo(corners[c] - in[c] * (reach * radius));
        for (int i = 0; i < 9; i += 3) {
            path.cubicTo(at(curve[i]), at(curve[i + 1]), at(curve[i + 2]));
        }
    }
    path.closeSubpath();
    return path;
}

} // namespace

AppMark::AppMark(double size, QWidget* parent) : QWidget(parent), size_(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize AppMark::sizeHint() const {
    const int side = int(std::lround(size_));
    return {side, side};
}

void AppMark::paintEvent(QPaintEvent*) {
    QRectF box(0, 0, size_, size_);
    box.moveCenter(QRectF(rect()).center());
    QPainter painter(this);
    paint(painter, box, size_, layoutDirection());
}

void AppMark::paint(QPainter& painter, const QRectF& box, double size, Qt::LayoutDirection direction) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = continuousRoundedRect(box, cornerRadius(box.width()));
    painter.setClipPath(outline, Qt::IntersectClip);

    // 1. The tile, from the top-leading to the bottom-trailing corner.
    const bool rtl = direction == Qt::RightToLeft;
    QLinearGradient tile(rtl ? box.topRight() : box.topLeft(), rtl ? box.bottomLeft() : box.bottomRight());
    tile.setColorAt(0.0, rgb(0.15, 0.20, 0.78));
    tile.setColorAt(0.5, rgb(0.35, 0.18, 0.88));
    tile.setColorAt(1.0, rgb(0.55, 0.17, 0.84));
    painter.fillRect(box, tile);

    // 2. The figure, in artwork units.
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / artwork, box.height() / artwork);
    const bool details = showsDetails(size);

    painter.setPen(QPen(Qt::white, 84, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(248, 600), QPointF(576, 224));

    painter.setPen(QPen(Qt::white, 60));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(268, 266), 112, 112);

    if (details) {
        painter.setPen(QPen(rgb(1.0, 0.75, 0.24), 26, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(268, 266), QPointF(268, 200));
        painter.drawLine(QPointF(268, 266), QPointF(322, 292));
    }

    QLinearGradient disc(QPointF(444, 670), QPointF(668, 446));
    disc.setColorAt(0.0, rgb(1.0, 0.77, 0.21));
    disc.setColorAt(1.0, rgb(1.0, 0.48, 0.16));
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(QPointF(556, 558), 112, 112);

    if (details) {
        // One shape, filled once, so the dots never darken where antialiased edges would overlap.
        QPainterPath dots;
        dots.setFillRule(Qt::WindingFill);
        for (const double y : {533.0, 583.0}) {
            for (const double x : {504.0, 556.0, 608.0}) {
                dots.addEllipse(QPointF(x, y), 15, 15);
            }
        }
        painter.fillPath(dots, rgb(1.0, 1.0, 1.0, 0.95));
    }
    painter.restore();

    // 3. The border: one point, just inside the edge.
    const double inset = 0.5 * box.width() / size;
    const QRectF inner = box.adjusted(inset, inset, -inset, -inset);
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(rgb(1.0, 1.0, 1.0, 0.24), box.width() / size));
    painter.drawPath(continuousRoundedRect(inner, cornerRadius(box.width()) - inset));
    painter.restore();
}

QImage AppMark::image(double size, double scale, Qt::LayoutDirection direction) {
    const int side = std::max(1, int(std::lround(size * scale)));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    paint(painter, QRectF(0, 0, size, size), size, direction);
    painter.end();
    return image;
}

QIcon AppMark::icon() {
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(QPixmap::fromImage(image(side)));
    }
    return icon;
}
