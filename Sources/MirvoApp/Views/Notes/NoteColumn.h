#pragma once

// The editor side of the notes page: the open note's change time and counts, the Trash banner over a
// trashed note, and the note's blocks. Until the rich-text and table block editors take their place,
// a text block without styling is edited as plain text and published to the controller as it changes;
// styled text blocks and tables are shown read-only, so nothing the plain editor cannot hold is lost.
// A trashed note is read-only as a whole.

#include "MirvoCore/Text/Uuid.h"

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <vector>

class NotesController;
class QLabel;
class QTextEdit;
class QVBoxLayout;
class TrashBanner;

class NoteColumn final : public QWidget {
    Q_OBJECT

public:
    NoteColumn(NotesController& notes, const QColor& tint, QWidget* parent = nullptr);

    /// Builds the column for the open note again.
    void rebuild();
    /// Follows an edit: the header always, the blocks when their list changed.
    void follow();

    QLabel* dateLabel() const { return date_; }
    QLabel* countLabel() const { return counts_; }
    TrashBanner* banner() const { return banner_; }
    /// The editors of the text blocks, in note order.
    std::vector<QTextEdit*> textEditors() const;

private:
    void refreshHeader();
    QWidget* textBlock(const Uuid& id, const QString& text, bool editable, bool last);

    NotesController& notes_;
    QColor tint_;
    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* counts_ = nullptr;
    TrashBanner* banner_ = nullptr;
    std::int64_t shownNote_ = -1;
    std::vector<Uuid> shownBlocks_;
};
