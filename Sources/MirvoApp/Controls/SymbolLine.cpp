#include "MirvoApp/Controls/SymbolLine.h"

#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

SymbolLine::SymbolLine(QString symbol, Look look, const QString& text, QWidget* parent)
    : QWidget(parent), look_(std::move(look)) {
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(row_, look_.spacing);
    symbol_ = new SymbolView(std::move(symbol), look_.points, this);
    text_ = look_.wraps ? new PageParts::WrappingLabel(text, this) : new MeasuredLabel(text, this);
    text_->setTextFormat(Qt::PlainText);
    Zoom::setFont(text_, look_.font);
    setColor(look_.color);
    if (look_.wraps) {
        row_->addWidget(symbol_, 0, Qt::AlignTop);
        row_->addWidget(text_, 1, Qt::AlignTop);
        centreSymbolOnFirstLine();
        keepLinesInside();
    } else {
        row_->addWidget(symbol_, 0, Qt::AlignVCenter);
        row_->addWidget(text_, 0, Qt::AlignVCenter);
    }
}

void SymbolLine::setColor(const QColor& color) {
    look_.color = color;
    symbol_->setColor(color);
    if (color.isValid()) {
        Theme::useTextColor(text_, color);
    } else {
        Theme::useSecondaryText(text_);
    }
}

void SymbolLine::centreSymbolOnFirstLine() {
    const int line = QFontMetrics(text_->font()).height();
    const int side = Zoom::scaled(look_.points, this);
    symbol_->setContentsMargins(0, std::max(0, (line - side) / 2), 0, 0);
    symbol_->updateGeometry();
}

void SymbolLine::keepLinesInside() {
    // A wrapped line that mixes the two directions (Latin names in Arabic) can be drawn a space or two
    // past the width it was broken for, towards its end; a margin that wide on the end side keeps
    // those letters inside the label, where they were cut off.
    const int margin = 2 * QFontMetrics(text_->font()).horizontalAdvance(QLatin1Char(' '));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    text_->setContentsMargins(rtl ? margin : 0, 0, rtl ? 0 : margin, 0);
}

bool SymbolLine::event(QEvent* event) {
    if (look_.wraps && event->type() == Zoom::changeEvent()) {
        centreSymbolOnFirstLine();
        keepLinesInside();
    }
    if (look_.wraps && event->type() == QEvent::LayoutDirectionChange) {
        keepLinesInside();
    }
    return QWidget::event(event);
}
