#include "MirvoApp/Controls/SymbolButton.h"

#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

SymbolButton::SymbolButton(QString symbol, const QString& text, QWidget* parent)
    : QPushButton(text, parent), symbol_(std::move(symbol)) {
    Zoom::setFont(this, Theme::Font::body);
    refresh();
}

void SymbolButton::setSymbol(const QString& symbol) {
    if (symbol != symbol_) {
        symbol_ = symbol;
        refresh();
    }
}

void SymbolButton::keepWidthFor(const QStringList& texts) {
    widthTexts_ = texts;
    widthTexts_.append(text());
    updateGeometry();
}

QSize SymbolButton::sizeHint() const {
    QSize size = QPushButton::sizeHint();
    if (widthTexts_.isEmpty()) {
        return size;
    }
    // Each title measured as the button measures its own: the symbol, 4 pixels, the title, then the
    // style's frame around them.
    QStyleOptionButton option;
    initStyleOption(&option);
    const QFontMetrics metrics(font());
    for (const QString& other : widthTexts_) {
        const QSize title = metrics.size(Qt::TextShowMnemonic, other);
        const QSize contents(option.iconSize.width() + 4 + title.width(),
                             std::max(option.iconSize.height(), title.height()));
        option.text = other;
        option.rect.setSize(contents);
        size.setWidth(std::max(
            size.width(), style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, this).width()));
    }
    return size;
}

bool SymbolButton::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent() || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::LayoutDirectionChange) {
        refresh();
    }
    return QPushButton::event(event);
}

void SymbolButton::refresh() {
    const double side = Theme::pointSize(Theme::Font::body) * Zoom::of(this);
    // The active colour even while the button is disabled: the icon's disabled form is faded from it,
    // and an icon made from the faded colour would stay faded once the button is enabled again.
    setIcon(Symbols::icon(symbol_, palette().color(QPalette::Active, QPalette::ButtonText), side,
                          layoutDirection()));
    setIconSize(QSize(int(side), int(side)));
}
