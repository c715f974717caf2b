/*
 * Draws a strip of pill buttons and keeps track of which one is selected. PillTabs holds the
 * selected value and pushes it down to its pills as a flag, which each pill reads when it paints.
 * A click goes the other way: the strip updates its own selection first, then emits the signal.
 * Lengths are in points and are multiplied by the zoom both when a pill is measured and when it is
 * painted, so the two calculations must stay in step.
 */
#include "MirvoApp/Controls/PillTabs.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Points.
constexpr double padX = 14;
constexpr double padY = 9;
constexpr double gap = 6;
constexpr double symbolPoints = 12;
constexpr double pillRadius = 9;
constexpr double stripRadius = 12;
constexpr double stripPadding = 4;

} // namespace

// The label is translated once, here; measuring, drawing, the tool tip and the accessible name all
// use that text.
Pill::Pill(const PillOption& option, const QColor& tint, QWidget* parent)
    : QAbstractButton(parent), option_(option), shown_(Loc::t(option.label)), tint_(tint) {
    setObjectName(QStringLiteral("pill"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setToolTip(shown_);
    setAccessibleName(shown_);
    setFont(Theme::font(Theme::Font::bodyBold));
}

void Pill::setSelected(bool selected) {
    selected_ = selected;
    // A repaint is enough, since the size does not depend on the selection.
    update();
}

void Pill::setTint(const QColor& tint) {
    tint_ = tint;
    update();
}

QSize Pill::sizeHint() const {
    const double zoom = Zoom::of(this);
    const QFontMetricsF metrics(Theme::font(Theme::Font::bodyBold, zoom));
    // A name with no symbol resource takes no room; paintEvent makes the same test.
    const bool hasSymbol = Symbols::resource(option_.systemImage).has_value();
    const double content =
        metrics.horizontalAdvance(shown_) + (hasSymbol ? (symbolPoints + gap) * zoom : 0.0);
    const double height = std::max(metrics.height(), symbolPoints * zoom) + 2 * padY * zoom;
    // At zoom 1 a 50-wide label with a symbol gives 50 + 12 + 6 + 2 * 14 = 96. Rounding up keeps
    // the label from being cut.
    return {int(std::ceil(content + 2 * padX * zoom)), int(std::ceil(height))};
}

void Pill::paintEvent(QPaintEvent*) {
    const double zoom = Zoom::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    if (selected_) {
        QPainterPath path;
        path.addRoundedRect(box, pillRadius * zoom, pillRadius * zoom);
        painter.fillPath(path, tint_);
    }
    // Drawn after the fill, which would otherwise cover it.
    if (Theme::showsFocusRing(this)) {
        QPainterPath ring;
        ring.addRoundedRect(box, pillRadius * zoom, pillRadius * zoom);
        Theme::paintFocusRing(painter, ring, Theme::isDark(this));
    }
    const QColor ink = selected_ ? QColor(Qt::white) : Theme::primaryText(Theme::isDark(this));
    const QFont font = Theme::font(Theme::Font::bodyBold, zoom);
    const QFontMetricsF metrics(font);
    const bool hasSymbol = Symbols::resource(option_.systemImage).has_value();
    const double symbolSide = symbolPoints * zoom;
    const double textWidth = metrics.horizontalAdvance(shown_);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Symbol, then the label, in reading order.
    double x = rtl ? box.width() - padX * zoom : padX * zoom;
    // x is the edge where the next item starts, and moves left in a right-to-left layout. In a
    // pill 96 wide at zoom 1 it starts at 82, the symbol takes 70 to 82, x becomes 64 and a
    // 50-wide label takes 14 to 64.
    if (hasSymbol) {
        QRectF symbol(0, (box.height() - symbolSide) / 2, symbolSide, symbolSide);
        symbol.moveLeft(rtl ? x - symbolSide : x);
        Symbols::paint(painter, symbol, option_.systemImage, ink, layoutDirection());
        x += rtl ? -(symbolSide + gap * zoom) : symbolSide + gap * zoom;
    }
    const QRectF text(rtl ? x - textWidth : x, 0, textWidth, box.height());
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, shown_);
}

// Only the rounded shape takes clicks: at zoom 1 the point (1, 1) lies outside the corner's arc
// and misses.
bool Pill::hitButton(const QPoint& pos) const {
    QPainterPath path;
    const double radius = pillRadius * Zoom::of(this);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    return path.contains(pos);
}

bool Pill::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent()) {
        // The size hint depends on the zoom, so the layout has to ask for it again.
        updateGeometry();
    }
    return QAbstractButton::event(event);
}

PillTabs::PillTabs(std::vector<PillOption> options, const QColor& tint, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pillTabs"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    flow_ = new FlowLayout(this, 6, 6);
    Zoom::setMargins(flow_, stripPadding);
    for (const PillOption& option : options) {
        auto* pill = new Pill(option, tint, this);
        // The value is captured by copy, as `options` is gone once the constructor returns.
        connect(pill, &QAbstractButton::clicked, this, [this, value = option.value] {
            setSelection(value);
            emit activated(value);
        });
        flow_->addWidget(pill);
        pills_.push_back(pill);
    }
}

void PillTabs::setSelection(const QVariant& value) {
    selection_ = value;
    for (Pill* pill : pills_) {
        // An invalid value clears every pill, and so does one that matches no option; options with
        // equal values are selected together.
        pill->setSelected(value.isValid() && pill->option().value == value);
    }
}

void PillTabs::setTint(const QColor& tint) {
    for (Pill* pill : pills_) {
        pill->setTint(tint);
    }
}

void PillTabs::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = stripRadius * Zoom::of(this);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, Theme::tabStripFill(Theme::isDark(this)));
}
