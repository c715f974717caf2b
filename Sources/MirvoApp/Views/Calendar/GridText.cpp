/*
 * Draws one line of centred text in a widget of fixed height, looking up the font, colour and zoom
 * at each paint so that no styled copy has to be kept up to date.
 */
#include "MirvoApp/Views/Calendar/GridText.h"

#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Calendar/CalendarLook.h"

#include <QPainter>

GridText::GridText(double points, QFont::Weight weight, bool faint, double height, QWidget* parent)
    : QWidget(parent), points_(points), weight_(weight), faint_(faint), height_(height) {
    Zoom::setFixedHeight(this, height);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void GridText::setText(const QString& text) {
    if (text != text_) {
        text_ = text;
        update();
    }
}

QSize GridText::sizeHint() const {
    // The width is nominal and does not depend on the text, so setText needs a repaint but no new
    // layout.
    return {Zoom::scaled(20, this), Zoom::scaled(height_, this)};
}

void GridText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dark = Theme::isDark(this);
    painter.setPen(faint_ ? CalendarLook::tertiary(dark) : Theme::secondaryText(dark));
    painter.setFont(Theme::systemFont(points_, weight_, Zoom::of(this)));
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

bool GridText::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent()) {
        update();
    }
    return QWidget::event(event);
}
