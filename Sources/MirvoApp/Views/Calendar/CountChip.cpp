/*
 * Lays out a painted circle and a caption label in one row, with the circle's colour fixed at
 * construction and the text replaceable afterwards through setText.
 */
#include "MirvoApp/Views/Calendar/CountChip.h"

#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Calendar/CalendarLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

/// A filled circle of a fixed size.
class Dot final : public QWidget {
public:
    Dot(const QColor& color, double side, QWidget* parent) : QWidget(parent), color_(color) {
        // The circle fills the widget's rectangle, so this side is also its diameter, and it
        // follows the zoom without the painting having to scale anything.
        Zoom::setFixedSize(this, side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

} // namespace

CountChip::CountChip(const QColor& color, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(row, 5);
    row->addWidget(new Dot(color, 7, this), 0, Qt::AlignVCenter);
    label_ = CalendarLook::captionLabel(this);
    Theme::useSecondaryText(label_);
    // No text is set here: the chip shows just its circle until setText is called.
    row->addWidget(label_, 0, Qt::AlignVCenter);
}

void CountChip::setText(const QString& text) {
    label_->setText(text);
}
