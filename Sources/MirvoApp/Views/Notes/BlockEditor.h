#pragma once

// What the editor column asks of every block editor, text or table. An editor keeps a local copy of its
// block and publishes it to the note a moment after the last change, so the column makes it publish at
// once before anything that must see the note as the user sees it: recording a page-level undo step,
// undo and redo, and removing the block.

#include <QWidget>

class BlockEditor : public QWidget {
public:
    using QWidget::QWidget;

    /// Publishes an edit still waiting for its delay, now; nothing when there is none.
    virtual void publishPending() = 0;
    /// Lets go of the note and the page: every callback is cleared, so nothing the editor still does
    /// (a timer of its own) reaches them.
    virtual void cutOff() = 0;
};
