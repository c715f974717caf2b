/*
 * Paints a rounded card around one month's day grid and turns a click the grid leaves alone into
 * opening that month. A press or release that the grid ignores travels up to this parent by Qt's
 * event propagation, so the two widgets share the clicks without signals between them.
 */
#include "MirvoApp/Views/Calendar/MiniMonthCard.h"

#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Calendar/MiniMonthGrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

MiniMonthCard::MiniMonthCard(CalendarPageModel& model, int month, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("miniMonthCard"));
    setCursor(Qt::PointingHandCursor);
    auto* inside = new QVBoxLayout(this);
    Zoom::setMargins(inside, 18); // the shared card's padding
    grid_ = new MiniMonthGrid(model, month, this);
    inside->addWidget(grid_);
}

void MiniMonthCard::paintEvent(QPaintEvent*) {
    // The look of the shared Card: its fill, a hairline border inside the shape, 14-point corners.
    const double zoom = Zoom::of(this);
    const bool dark = Theme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = zoom;
    const double radius = 14 * zoom;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(outline, Theme::cardFill(dark));
    painter.setPen(QPen(Theme::cardBorder(dark), line));
    // The pen is centred on its path, so the path moves in by half the line to keep the whole
    // border inside the fill. At zoom 1 that is an inset of 0.5 and a corner radius of 13.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2),
                            radius - line / 2, radius - line / 2);
}

void MiniMonthCard::mousePressEvent(QMouseEvent* event) {
    // A press left unaccepted goes on to the parent, so other buttons are not swallowed by the
    // card.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void MiniMonthCard::mouseReleaseEvent(QMouseEvent* event) {
    // The release also comes here after the pointer was dragged off the card; the rect test lets
    // the user cancel that way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        model_.openMonthCard(grid_->month());
    }
}
