#pragma once

// The rows of the note list with their group headings, drawn as one widget: a thousand notes stay one
// widget to lay out and paint instead of three thousand labels. A click selects as the list's rules say
// (Ctrl toggles a note, Shift selects the run from the anchor), and each row has its context menu.
// Rows are rebuilt from the controller whenever its list changes.
//
// The list is one stop of the keyboard: Tab brings the keys to it, a ring marks the row they are on
// (the open note's at first), the arrows, Home and End walk the rows, Enter or Space opens the note, and
// the menu key opens the row's menu.

#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoCore/Dates/Calendar.h"
#include "MirvoCore/Notes/NoteSummary.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QMenu;

class NoteRows final : public QWidget {
    Q_OBJECT

public:
    NoteRows(NotesController& notes, const QColor& tint, QWidget* parent = nullptr);

    /// Reads the groups and notes from the controller again.
    void rebuild();

    /// Where a note's row is, for tests; empty when the note is not listed.
    QRect rowRect(std::int64_t id) const;
    /// The group headings as shown, in order.
    QStringList headings() const;
    /// The row's context menu (not shown); the caller owns it.
    QMenu* contextMenu(std::int64_t id, QWidget* parent);
    /// The note whose row the keys are on, if any.
    std::optional<std::int64_t> keyRow() const { return keyRow_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    /// A row's texts as drawn.
    struct Shown {
        QString title;
        QString date;
        QString preview;
        /// The direction each runs in (Qt::TextForceLeftToRight or Qt::TextForceRightToLeft).
        int titleDirection = 0;
        int dateDirection = 0;
        int previewDirection = 0;
        /// A text as last cut to fit its box, with the box's width and the font it was cut for: a row
        /// drawn again at the same size (the next frame, a hover, a scroll) is not measured again.
        struct Fitted {
            QString text;
            int width = -1;
            QFont font;
        };
        mutable Fitted fittedTitle;
        mutable Fitted fittedPreview;
    };

    struct Item {
        bool heading = false;
        QString title; // heading text
        /// The note of a row, as the list had it at the last rebuild.
        NoteSummary note;
        bool pinned = false;
        /// Drawn in the tint (selected), as of the last rebuild.
        bool lit = false;
        std::int64_t id = 0;
        int top = 0;
        int height = 0;
        /// Made when the row is first drawn: of a thousand rows, a page shows a dozen.
        mutable std::optional<Shown> shown;
    };

    void layOut();
    /// The item under a point, when it is a row.
    const Item* rowAt(QPoint point) const;
    /// The index of a note's row in `items_`, if it is listed.
    std::optional<std::size_t> indexOf(std::int64_t id) const;
    /// Puts the keys on a row, drawing its ring and scrolling the page to it.
    void moveKeyRow(std::size_t index);
    const Shown& shown(const Item& row) const;

    NotesController& notes_;
    QColor tint_;
    std::vector<Item> items_;
    int height_ = 0;
    std::optional<std::int64_t> keyRow_;
    /// The calendar the rows' dates are written in, as of the last rebuild.
    std::optional<Calendar> calendar_;
};
