#include "MirvoApp/Controls/CopyChip.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoApp/Controls/CopyMark.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

namespace {

// Points: 8 left and right, 5 above and below, 5 between the text and the 9-point symbol.
constexpr double horizontalPadding = 8;
constexpr double verticalPadding = 5;
constexpr double gap = 5;
constexpr double symbolPoints = 9;
const QString chipMarker = QStringLiteral("chip");

} // namespace

CopyChip::CopyChip(QString text, const QColor& tint, QWidget* parent, std::shared_ptr<Scheduler> scheduler)
    : QAbstractButton(parent), text_(std::move(text)), tint_(tint),
      mark_(new CopyMark(std::move(scheduler), this)) {
    setObjectName(QStringLiteral("copyChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    showText();
    connect(this, &QAbstractButton::clicked, this, &CopyChip::copy);
    connect(mark_, &CopyMark::changed, this, qOverload<>(&QWidget::update));
}

void CopyChip::setChipText(const QString& text) {
    // A page shows its values again at every change of its model: the same text measures nothing anew.
    if (text != text_) {
        text_ = text;
        showText();
    }
}

void CopyChip::showText() {
    setToolTip(Localizer::fill(Loc::t(QStringLiteral("Click to copy \u201C%@\u201D")), {text_}));
    setAccessibleName(text_);
    updateGeometry();
    update();
}

void CopyChip::setTint(const QColor& tint) {
    tint_ = tint;
    update();
}

bool CopyChip::copied() const {
    return mark_->current().has_value();
}

void CopyChip::copy() {
    // The chip translates nothing: the page decided the text.
    Clipboard::copyText(text_);
    mark_->flash(chipMarker);
}

QFont CopyChip::textFont() const {
    return Theme::font(Theme::Font::caption, Zoom::of(this));
}

QSize CopyChip::sizeHint() const {
    const double zoom = Zoom::of(this);
    const QFontMetricsF metrics(textFont());
    const double width =
        (2 * horizontalPadding + gap + symbolPoints) * zoom + MeasuredLabel::advance(text_, textFont());
    const double height = 2 * verticalPadding * zoom + std::max(metrics.height(), symbolPoints * zoom);
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void CopyChip::paintEvent(QPaintEvent*) {
    const double zoom = Zoom::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect());
    QPainterPath path;
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.fillPath(path, Theme::withOpacity(tint_, copied() ? 0.24 : 0.12));
    if (Theme::showsFocusRing(this)) {
        Theme::paintFocusRing(painter, path, Theme::isDark(this));
    }

    const QFont font = textFont();
    const QFontMetricsF metrics(font);
    const double textWidth = MeasuredLabel::advance(text_, font);
    const double symbolSide = symbolPoints * zoom;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Text first, then the symbol, in reading order.
    const double start = horizontalPadding * zoom;
    QRectF textBox(rtl ? capsule.width() - start - textWidth : start, 0, textWidth, capsule.height());
    QRectF symbolBox(0, 0, symbolSide, symbolSide);
    const double symbolX = rtl ? textBox.left() - gap * zoom - symbolSide : textBox.right() + gap * zoom;
    symbolBox.moveTo(symbolX, (capsule.height() - symbolSide) / 2);

    // The tint on its own fill, readable as text.
    const QColor ink = Theme::chipText(tint_, Theme::isDark(this));
    painter.setFont(font);
    painter.setPen(ink);
    // The text runs in its own direction (its first strong letter's), as a label's does, so a reading of
    // numbers and symbols such as "-40 °C = -40 °F" keeps its order on an Arabic page.
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(textBox, text_, option);
    Symbols::paint(painter, symbolBox, copied() ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"),
                   ink, layoutDirection());
}

bool CopyChip::hitButton(const QPoint& pos) const {
    const QRectF capsule = QRectF(rect());
    QPainterPath path;
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    return path.contains(pos);
}

bool CopyChip::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent()) {
        updateGeometry();
    }
    return QAbstractButton::event(event);
}
