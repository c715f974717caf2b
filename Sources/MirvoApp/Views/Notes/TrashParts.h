#pragma once

// The Trash's pieces on the notes page: the entry row at the foot of the note list, the header that
// stands over the list while the Trash is shown, and the banner over a trashed note in the editor column.
// Each shows the controller's state and calls its Trash commands.

#include <QColor>
#include <QWidget>

class NotesController;
class QLabel;
class QPushButton;

/// "Trash" with its count ("Empty" at 0); a click shows the Trash.
class TrashEntry final : public QWidget {
    Q_OBJECT

public:
    TrashEntry(NotesController& notes, QWidget* parent = nullptr);
    QPushButton* button() const { return button_; }
    QLabel* countLabel() const { return count_; }
    void refresh();

private:
    NotesController& notes_;
    QPushButton* button_;
    QLabel* count_;
};

/// "Notes" back to the live list, the title with "Empty Trash", and how many notes wait there.
class TrashHeader final : public QWidget {
    Q_OBJECT

public:
    TrashHeader(NotesController& notes, const QColor& tint, QWidget* parent = nullptr);
    QPushButton* backButton() const { return back_; }
    QPushButton* emptyButton() const { return empty_; }
    QLabel* countLabel() const { return count_; }
    void refresh();

private:
    NotesController& notes_;
    QPushButton* back_;
    QPushButton* empty_;
    QLabel* count_;
};

/// "This note is in the Trash." with Restore and Delete Permanently….
class TrashBanner final : public QWidget {
    Q_OBJECT

public:
    TrashBanner(NotesController& notes, const QColor& tint, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* restore_;
    QPushButton* purge_;
};
