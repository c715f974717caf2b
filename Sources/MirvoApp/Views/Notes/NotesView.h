#pragma once

// The notes page: the toolbar across the top, the note list on the leading side with the open note
// beside it, and the tip at the bottom. Its NotesController holds every piece of the page's state (the
// list, the open note's draft, the flash) and lives as long as the page; the widgets follow the signals
// of those parts. A permanent deletion asks first in a dialog.

#include "MirvoApp/Controls/ModulePage.h"

#include <QMessageBox>
#include <QPointer>

#include <memory>

class FormatBar;
class NoteAttaching;
class NoteColumn;
class NoteListPanel;
class NotesController;
class NotesToolbar;
struct PageContext;
class RichTextController;

class NotesView final : public ModulePage {
    Q_OBJECT

public:
    explicit NotesView(const PageContext& context, QWidget* parent = nullptr);
    /// A running recording is put into a note, then every block editor publishes while the controller
    /// can still take it.
    ~NotesView() override;

    NotesController& controller() const { return *notes_; }
    NotesToolbar* toolbar() const { return toolbar_; }
    NoteListPanel* list() const { return list_; }
    NoteColumn* column() const { return column_; }
    /// The page's one formatting controller, shared by every text block (and the format bar).
    RichTextController* format() const { return format_; }
    /// The format bar over the blocks of a live note.
    FormatBar* formatBar() const { return formatBar_; }
    /// Attaching files and recordings to the open note; its recorder is made at the first recording.
    NoteAttaching* attaching() const { return attaching_; }
    /// The open confirmation of a permanent deletion, if any.
    QMessageBox* confirmation() const { return confirmation_; }

private:
    void appear() override;
    /// New note, with the caret in its first paragraph.
    void newNote();
    void showConfirmation();
    /// Marks a part for rebuilding once the current command is done.
    void later(bool& stale);
    void catchUp();

    NotesController* notes_;
    RichTextController* format_;
    NotesToolbar* toolbar_;
    NoteListPanel* list_;
    NoteColumn* column_;
    NoteAttaching* attaching_;
    FormatBar* formatBar_;
    QPointer<QMessageBox> confirmation_;
    bool listStale_ = false;
    bool columnStale_ = false;
    /// The list was read as the page was made, for its first showing.
    bool readBeforeShowing_ = false;
};
