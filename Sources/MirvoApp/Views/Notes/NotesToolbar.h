#pragma once

// The notes page's toolbar: New note, the search field, undo and redo, the pin, the copy menu, Delete,
// and under them the flash message with its Undo after a move to the Trash, on a line kept for it. It
// shows the controller's state and calls its commands; its buttons wrap onto a second line when the page
// is narrow.

#include "MirvoApp/Controls/SymbolButton.h"

#include <QColor>
#include <QWidget>

class NotesController;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class SymbolLine;

class NotesToolbar final : public QWidget {
    Q_OBJECT

public:
    NotesToolbar(NotesController& notes, const QColor& tint, QWidget* parent = nullptr);

    QPushButton* newButton() const { return new_; }
    QLineEdit* searchField() const { return search_; }
    QToolButton* clearSearchButton() const { return clearSearch_; }
    QPushButton* undoButton() const { return undo_; }
    QPushButton* redoButton() const { return redo_; }
    QPushButton* pinButton() const { return pin_; }
    QToolButton* copyButton() const { return copy_; }
    QMenu* copyMenu() const { return copyMenu_; }
    QPushButton* deleteButton() const { return delete_; }
    SymbolLine* flashView() const { return flash_; }
    QLabel* flashLabel() const { return flashText_; }
    QToolButton* flashUndoButton() const { return flashUndo_; }

    /// Shows the controller's state.
    void refresh();
    void refreshFlash();

signals:
    /// "New note": the page makes the note and puts the caret in it.
    void newNoteClicked();

private:
    NotesController& notes_;
    QColor tint_;
    SymbolButton* new_;
    QLineEdit* search_;
    QToolButton* clearSearch_;
    QWidget* history_;
    SymbolButton* undo_;
    SymbolButton* redo_;
    SymbolButton* pin_;
    QToolButton* copy_;
    QMenu* copyMenu_;
    SymbolButton* delete_;
    SymbolLine* flash_;
    QLabel* flashText_;
    QToolButton* flashUndo_;
};
