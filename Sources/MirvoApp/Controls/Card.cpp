/*
 * Builds a panel as a vertical stack, with a title row on top and one replaceable content widget
 * below, and paints the rounded background itself. The setters only store their value and run
 * updateTitle, which brings the row's widgets in line with the stored title, symbol and tint.
 * Content goes through ContentSlot, which also deals with the widget being replaced. Painting
 * reads the zoom and the light or dark theme afresh each time, so neither is kept in the card.
 */
#include "MirvoApp/Controls/Card.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/ContentSlot.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// An invalid tint, such as the default QColor(), becomes the accent colour here.
Card::Card(std::optional<QString> title, std::optional<QString> systemImage, const QColor& tint,
           QWidget* parent)
    : QWidget(parent), title_(std::move(title)), systemImage_(std::move(systemImage)),
      tint_(tint.isValid() ? tint : Theme::accent()) {
    setObjectName(QStringLiteral("card"));
    // Wrapping content is as tall as its width makes it, so the height follows the width.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    stack_ = new QVBoxLayout(this);
    Zoom::setMargins(stack_, 18);
    Zoom::setSpacing(stack_, 14);

    titleRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(titleRow_);
    row->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(row, 8);
    symbol_ = new SymbolView(QString(), 12, titleRow_);
    titleLabel_ = new MeasuredLabel(QString(), titleRow_);
    titleLabel_->setObjectName(QStringLiteral("cardTitle"));
    titleLabel_->setTextFormat(Qt::PlainText);
    Zoom::setFont(titleLabel_, Theme::Font::sectionLabel, Theme::sectionLabelTracking());
    Theme::useSecondaryText(titleLabel_);
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    row->addWidget(titleLabel_, 1, Qt::AlignVCenter);
    stack_->addWidget(titleRow_);
    // Must come last: it uses the row, symbol and label made above.
    updateTitle();
}

// Index -1 appends, which keeps the content below the title row. Null empties the slot, and
// passing the current content again changes nothing.
void Card::setContent(QWidget* content) {
    ContentSlot::replace(stack_, -1, content_, content);
}

// Each call replaces the current content, so a layout returned earlier goes away with its box once
// the deferred deletion runs.
QVBoxLayout* Card::contentLayout() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(layout, 14);
    setContent(box);
    return layout;
}

void Card::setTitle(std::optional<QString> title) {
    title_ = std::move(title);
    updateTitle();
}

void Card::setSystemImage(std::optional<QString> systemImage) {
    systemImage_ = std::move(systemImage);
    updateTitle();
}

void Card::setTint(const QColor& tint) {
    tint_ = tint;
    updateTitle();
}

QString Card::shownTitle() const {
    // Translation first, then upper-casing (which leaves Arabic as it is).
    return title_ ? Loc::t(*title_).toUpper() : QString();
}

// The symbol is a child of the row, so hiding the row hides it too, whatever its own visibility.
void Card::updateTitle() {
    titleRow_->setVisible(title_.has_value());
    titleLabel_->setText(shownTitle());
    symbol_->setName(systemImage_.value_or(QString()));
    symbol_->setVisible(systemImage_.has_value());
    symbol_->setColor(tint_);
}

void Card::paintEvent(QPaintEvent*) {
    const double zoom = Zoom::of(this);
    const bool dark = Theme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = 1.0 * zoom;
    const double radius = 14.0 * zoom;
    // The border lies wholly inside the shape: the stroke runs half a line in from the edge.
    const QRectF shape = QRectF(rect());
    const QRectF inner = shape.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    QPainterPath outline;
    outline.addRoundedRect(shape, radius, radius);
    painter.fillPath(outline, Theme::cardFill(dark));
    painter.setPen(QPen(Theme::cardBorder(dark), line));
    painter.setBrush(Qt::NoBrush);
    // The radius shrinks by the same half line, which keeps the stroke's outer edge on the filled
    // shape. At zoom 2 the line is 2, the inset 1 and the radius 27 instead of 28.
    painter.drawRoundedRect(inner, radius - line / 2, radius - line / 2);
}
