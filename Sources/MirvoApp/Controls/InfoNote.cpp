#include "MirvoApp/Controls/InfoNote.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QHBoxLayout>
#include <QLabel>

InfoNote::InfoNote(QString text, QString systemImage, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("infoNote"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(row, 8);
    symbol_ = new SymbolView(std::move(systemImage), 11, this);
    text_ = new PageParts::WrappingLabel(Loc::t(text), this);
    text_->setTextFormat(Qt::PlainText);
    Zoom::setFont(text_, Theme::Font::caption);
    Theme::useSecondaryText(text_);
    row->addWidget(symbol_, 0, Qt::AlignTop);
    row->addWidget(text_, 1, Qt::AlignTop);
    centreSymbolOnFirstLine();
}

void InfoNote::centreSymbolOnFirstLine() {
    const int line = QFontMetrics(text_->font()).height();
    const int side = Zoom::scaled(11, this);
    symbol_->setContentsMargins(0, std::max(0, (line - side) / 2), 0, 0);
    symbol_->updateGeometry();
}

bool InfoNote::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent()) {
        centreSymbolOnFirstLine();
    }
    return QWidget::event(event);
}
