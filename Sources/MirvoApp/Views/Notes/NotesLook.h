#pragma once

// Small looks the notes page shares between its parts.

#include <QAbstractButton>
#include <QColor>
#include <QMenu>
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

/// A menu under one of the page's buttons, laid out when it first pops up rather than when the page is
/// drawn: Qt hands a never-shown menu its first size (and the menu sets out every item) whenever a
/// part above it is drawn off screen, as the format bar's fading and a grab of the page do, so each
/// opening of the page measured every item of every menu, and the first loaded the menus' fonts.
/// Popping up sizes the menu as before.
inline QMenu* menuUnder(QWidget* button) {
    auto* menu = new QMenu(button);
    menu->setAttribute(Qt::WA_PendingResizeEvent, false);
    return menu;
}

} // namespace NotesLook
