#pragma once

// The one place in a frame (a card, a page) that holds the caller's content: putting new content there
// deletes the old, later, since the call may come from inside the old content's own handler.

#include <QBoxLayout>
#include <QWidget>

#include "MirvoApp/Controls/Zoom.h"

namespace ContentSlot {

/// Replaces `slot`'s widget with `content` (none to empty it) at `index` of `layout` (-1: at the end).
/// The content takes the zoom of the page it joins.
inline void replace(QBoxLayout* layout, int index, QWidget*& slot, QWidget* content) {
    if (slot == content) {
        return;
    }
    if (slot) {
        layout->removeWidget(slot);
        slot->deleteLater();
        slot = nullptr;
    }
    slot = content;
    if (slot) {
        layout->insertWidget(index, slot);
        Zoom::refresh(slot);
        slot->show();
    }
}

} // namespace ContentSlot
