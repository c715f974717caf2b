#pragma once

// The note list column of the notes page: a card 268 points wide holding the Trash header (in the
// Trash), the grouped rows or the empty state, and the Trash entry (outside the Trash).

#include "MirvoApp/Controls/Card.h"

class NoteRows;
class NotesController;
class QLabel;
class TrashEntry;
class TrashHeader;

class NoteListPanel final : public Card {
    Q_OBJECT

public:
    NoteListPanel(NotesController& notes, const QColor& tint, QWidget* parent = nullptr);

    NoteRows* rows() const { return rows_; }
    QLabel* emptyTitle() const { return emptyTitle_; }
    QLabel* emptyDetail() const { return emptyDetail_; }
    TrashEntry* trashEntry() const { return entry_; }
    TrashHeader* trashHeader() const { return header_; }

    void refresh();

private:
    NotesController& notes_;
    TrashHeader* header_;
    NoteRows* rows_;
    QWidget* empty_;
    QLabel* emptyTitle_;
    QLabel* emptyDetail_;
    TrashEntry* entry_;
};
