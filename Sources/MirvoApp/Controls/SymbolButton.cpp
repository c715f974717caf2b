#include "MirvoApp/Controls/SymbolButton.h"

#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QEvent>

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
