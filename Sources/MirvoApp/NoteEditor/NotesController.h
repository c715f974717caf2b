#pragma once

// Everything the notes page knows and does, without a widget. Its parts: the list and the selection
// (NoteList), the open note's working copy with its save and undo (NoteDraft), and the flash message
// with its Undo (NoteFlash); the controller holds them and carries out the commands that act on whole
// notes: new, duplicate, pin, copy, and the Trash with its Undo, restoring and permanent deletion. The
// page's widgets only bind to it and its parts.
//
// Each command writes the store at once on the main thread, and what the store really did decides every
// message: a note that did not move, come back or go for good is neither counted nor offered for Undo.

#include "MirvoApp/NoteEditor/NoteDraft.h"
#include "MirvoApp/NoteEditor/NoteFlash.h"
#include "MirvoApp/NoteEditor/NoteList.h"
#include "MirvoCore/Notes/Note.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class AppModel;
class Scheduler;

class NotesController final : public QObject {
    Q_OBJECT

public:
    /// A permanent deletion waiting for the user's yes.
    struct Purge {
        enum class Kind { selection, everything };
        Kind kind = Kind::selection;
        /// The trashed notes to delete (selection).
        std::vector<std::int64_t> ids;
        /// The number of notes in the Trash (everything).
        std::int64_t count = 0;

        /// The confirmation's question, English: "Delete this note permanently?", "Permanently delete 3
        /// notes?".
        QString title() const;
        /// The confirmation's destructive button: "Empty Trash" or "Delete Permanently".
        QString confirmLabel() const;
        /// Tells one pending deletion from another: "some-[4, 7]" or "all-3".
        QString id() const;
    };

    enum class CopyFormat { rich, markdown, plain };

    /// `scheduler` gives now and times the save and the flash; the draft writes a pending change when
    /// the controller goes.
    NotesController(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);

    AppModel& appModel() const { return model_; }
    /// The clock of the page's delayed work; the block editors time their publishing on it too.
    const std::shared_ptr<Scheduler>& scheduler() const { return scheduler_; }

    NoteList& list() { return list_; }
    const NoteList& list() const { return list_; }
    NoteDraft& draft() { return draft_; }
    const NoteDraft& draft() const { return draft_; }
    NoteFlash& flash() { return flash_; }
    const NoteFlash& flash() const { return flash_; }
    const std::optional<Purge>& purge() const { return purge_; }

    // Note commands.
    void newNote();
    void duplicate(std::int64_t id);
    void togglePin(std::int64_t id);
    void setPinned(bool pinned);
    /// Writes a changed note at once (pinning) and rereads the live list.
    void apply(const Note& note);
    void copySelected();
    /// The open note as it is being edited.
    void copyOpenNote(CopyFormat format);

    // The Trash.
    void moveSelectionToTrash();
    void undoTrash();
    void enterTrash();
    void leaveTrash();
    void restoreSelected();
    void askToPurgeSelection();
    void askToEmptyTrash();
    void cancelPurge();
    void carryOut(const Purge& purge);

signals:
    void purgeChanged();

private:
    /// Closes the open note and forgets the selection and the history, before the list is loaded anew.
    void closeAll();
    /// Brings notes back from the Trash; the ones the store restored.
    std::vector<std::int64_t> restore(const std::vector<std::int64_t>& ids);

    AppModel& model_;
    std::shared_ptr<Scheduler> scheduler_;
    NoteFlash flash_{scheduler_};
    NoteDraft draft_{model_, scheduler_, flash_};
    NoteList list_{model_, scheduler_, draft_};
    std::optional<Purge> purge_;
};
