#pragma once

// Small looks the notes page shares between its parts.

#include <QAbstractButton>
#include <QColor>
#include <QPalette>

namespace NotesLook {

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

/// Every button under `root` that a click would give the keyboard focus keeps it only from Tab: a click
/// leaves the focus in the paragraph being written, so the next keys go there and a Space never
/// presses the button again.
inline void leaveFocusOnClick(QWidget* root) {
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (button->focusPolicy() & Qt::ClickFocus) {
            button->setFocusPolicy(Qt::TabFocus);
        }
    }
}

} // namespace NotesLook
