#pragma once

// Small looks the notes page shares between its parts.

#include <QAbstractButton>
#include <QColor>
#include <QPalette>

namespace NotesLook {

/// The red of destructive buttons.
inline QColor destructive() {
    return QColor(0xff, 0x3b, 0x30);
}

/// Draws a button's title (and a SymbolButton's symbol, which follows the title's colour) in `color`.
inline void colourButton(QAbstractButton* button, const QColor& color) {
    QPalette palette = button->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::ButtonText, color);
    }
    QColor faded = color;
    faded.setAlphaF(0.5f);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, faded);
    button->setPalette(palette);
}

} // namespace NotesLook
