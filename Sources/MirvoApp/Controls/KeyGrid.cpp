#include "MirvoApp/Controls/KeyGrid.h"

#include <QKeyEvent>
#include <QScrollArea>

#include <algorithm>

namespace KeyGrid {

namespace {

bool plain(const QKeyEvent* key) {
    // Shift and the keypad do not count: the keypad's arrows and Enter move and choose too.
    return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

std::optional<int> step(const QKeyEvent* key, int columns, Qt::LayoutDirection direction) {
    if (!plain(key)) {
        return std::nullopt;
    }
    const int forward = direction == Qt::RightToLeft ? -1 : 1;
    switch (key->key()) {
    case Qt::Key_Left:
        return -forward;
    case Qt::Key_Right:
        return forward;
    case Qt::Key_Up:
        return -std::max(columns, 1);
    case Qt::Key_Down:
        return std::max(columns, 1);
    default:
        return std::nullopt;
    }
}

bool chooses(const QKeyEvent* key) {
    return plain(key) &&
           (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
}

int columns(const std::vector<QWidget*>& cells) {
    int count = 0;
    std::optional<int> top;
    for (const QWidget* cell : cells) {
        if (cell->isHidden()) {
            continue;
        }
        if (!top) {
            top = cell->y();
        } else if (cell->y() != *top) {
            break;
        }
        ++count;
    }
    return std::max(count, 1);
}

void setTabStop(const std::vector<QWidget*>& cells, QWidget* stop) {
    if (!stop) {
        for (QWidget* cell : cells) {
            if (!cell->isHidden()) {
                stop = cell;
                break;
            }
        }
    }
    for (QWidget* cell : cells) {
        const Qt::FocusPolicy policy = cell == stop ? Qt::StrongFocus : Qt::ClickFocus;
        if (cell->focusPolicy() != policy) {
            cell->setFocusPolicy(policy);
        }
    }
}

void focusByKey(const std::vector<QWidget*>& cells, QWidget* cell) {
    setTabStop(cells, cell);
    // The window's mark that its focus moved by the keyboard is what the ring is drawn on (a click
    // clears it); an arrow moves the focus as much as Tab does.
    cell->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    cell->setFocus(Qt::OtherFocusReason);
    cell->update();
    // The page scrolls to a control Tab reaches; an arrow may as well go to a row out of view.
    for (QWidget* parent = cell->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(parent)) {
            scroll->ensureWidgetVisible(cell, 0, 0);
            break;
        }
    }
}

bool moveFocus(const std::vector<QWidget*>& cells, QWidget* from, int by) {
    const auto at = std::find(cells.begin(), cells.end(), from);
    if (at == cells.end()) {
        return false;
    }
    const auto index = (at - cells.begin()) + by;
    if (index < 0 || index >= std::ptrdiff_t(cells.size()) || cells[std::size_t(index)]->isHidden()) {
        return false;
    }
    focusByKey(cells, cells[std::size_t(index)]);
    return true;
}

} // namespace KeyGrid
