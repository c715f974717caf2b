// The commands of the notes page that act on whole notes: new, duplicate, pin, the copies, and the
// Trash with its Undo, restoring and permanent deletion. Each writes the store at once and reports
// what the store really did as a flash message.

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UnsavedNotes.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoCore/Store/Store.h"

#include <algorithm>

namespace {

// Picks the wording by number. `one` is shown unchanged, while `many` needs a %1 for the count,
// which is also the form used for 0.
QString counted(std::size_t count, const char* one, const char* many) {
    return count == 1 ? QString::fromUtf8(one) : QString::fromUtf8(many).arg(count);
}

} // namespace

// --- Notes ---------------------------------------------------------------------------------------------

void NotesController::newNote() {
    // Comes before the state below is reset, while the draft still belongs to the old selection.
    flushSave();
    showingTrash_ = false;
    selectedIDs_.clear();
    anchorID_.reset();
    // A search the new, empty note cannot match would hide it, and Delete would then act on another.
    search_.clear();
    const Instant made = now();
    const std::optional<Note> created =
        model_.store().createNote(Note(0, {NoteBlock::text(std::string())}, made, made, false, std::nullopt));
    // The list is read after the insert so that it can hold the new note; the Trash count is
    // refreshed separately.
    reloadList();
    trashCount_ = model_.store().trashCount();
    if (!created) {
        // The list now shows the live notes; what was open stays open when it is listed.
        if (!selectedID_ || !listed(*selectedID_)) {
            selectedID_.reset();
            draft_.reset();
            clearHistory();
            emit openNoteChanged();
        }
        emit listChanged();
        showFlash(QStringLiteral("Could not make a new note"), flashDuration, false);
        return;
    }
    // The listed note is preferred as the working copy, with the store's returned note as the
    // fallback, so the new note opens even when the list does not hold it.
    const Note* shown = listed(created->id);
    selectedID_ = created->id;
    draft_ = shown ? *shown : *created;
    // The draft now equals what is stored, so no write is due. Left set, the flag would still
    // speak for the note that was open before.
    pendingWrite_ = false;
    clearHistory();
    // Both signals wait until the list, selection, draft and history agree, so that a slot reading
    // the controller never sees half of the change.
    emit listChanged();
    emit openNoteChanged();
}

void NotesController::duplicate(std::int64_t id) {
    const Note* found = listed(id);
    if (!found) {
        return;
    }
    // Taken by value before flushSave and reloadList, because `found` points at a listed note and
    // need not stay valid once the list changes.
    Note copy = *found;
    flushSave();
    const Instant made = now();
    // Id 0 asks the store for a new row. The copy is live, unpinned and newly dated whatever state
    // the original was in.
    copy.id = 0;
    copy.createdAt = made;
    copy.updatedAt = made;
    copy.pinned = false;
    copy.deletedAt.reset();
    const std::optional<Note> created = model_.store().createNote(copy);
    if (!created) {
        showFlash(QStringLiteral("Could not duplicate the note"), flashDuration, false);
        return;
    }
    reloadList();
    const Note* shown = listed(created->id);
    selectedID_ = created->id;
    draft_ = shown ? *shown : *created;
    pendingWrite_ = false;
    // With the multiple selection and its anchor gone, the copy is left as the one selected note.
    selectedIDs_.clear();
    anchorID_.reset();
    clearHistory();
    emit listChanged();
    emit openNoteChanged();
    showFlash(QStringLiteral("Duplicated"), flashDuration, false);
}

void NotesController::togglePin(std::int64_t id) {
    std::optional<Note> note;
    // The draft goes first, since its content can be newer than the listed note's. The whole note
    // is written by apply, so pinning the listed version of the open note would put old text back.
    if (draft_ && draft_->id == id) {
        note = *draft_;
    } else if (const Note* found = listed(id)) {
        note = *found;
    }
    if (!note || note->id == 0 || note->deletedAt) {
        return;
    }
    note->pinned = !note->pinned;
    apply(*note);
}

void NotesController::setPinned(bool pinned) {
    const std::vector<Note> chosen = selection();
    if (chosen.empty()) {
        return;
    }
    flushSave();
    Store& store = model_.store();
    bool refused = false;
    for (const Note& listedNote : chosen) {
        // Notes that already match, and trashed ones, are passed over silently; they are neither
        // written nor counted as refused.
        if (listedNote.pinned == pinned || listedNote.deletedAt) {
            continue;
        }
        Note changed = listedNote;
        changed.pinned = pinned;
        if (store.updateNote(changed)) {
            model_.unsavedNotes().forget(changed.id);
        } else {
            // The loop continues after a refusal, so the pins of the other notes can still change
            // although the message reports a failure.
            refused = true;
        }
    }
    reloadList();
    // Takes the open note from the reread list so that the draft carries the pin the store now
    // has. An open note that is no longer listed keeps its draft.
    if (selectedID_) {
        if (const Note* open = listed(*selectedID_)) {
            draft_ = *open;
            pendingWrite_ = false;
        }
    }
    emit listChanged();
    emit openNoteChanged();
    if (refused) {
        showFlash(QStringLiteral("Could not change the pin"), flashDuration, false);
        return;
    }
    const std::size_t count = selection().size();
    showFlash((pinned ? QStringLiteral("Pinned %1") : QStringLiteral("Unpinned %1")).arg(count),
              flashDuration, false);
}

void NotesController::copySelected() {
    const std::vector<Note> chosen = selection();
    // An empty selection leaves the clipboard untouched and shows no message.
    if (chosen.empty()) {
        return;
    }
    QStringList html;
    QStringList plain;
    for (const Note& note : chosen) {
        html << toQString(note.html());
        plain << toQString(note.plainText());
    }
    // The two lists are built side by side, so the rich and the plain form hold the same notes in
    // the same order, with a separator between neighbours and none after the last.
    Clipboard::copyRich(html.join(QStringLiteral("<hr>")),
                        plain.join(QStringLiteral("\n\n\u2014\u2014\u2014\n\n")));
    showFlash(counted(chosen.size(), "Note copied", "%1 notes copied"), flashDuration, false);
}

void NotesController::copyOpenNote(CopyFormat format) {
    // Works on the draft, so what is copied includes edits that have not been saved.
    if (!draft_) {
        return;
    }
    switch (format) {
    case CopyFormat::rich:
        Clipboard::copyRich(toQString(draft_->html()), toQString(draft_->plainText()));
        showFlash(QStringLiteral("Note copied"), flashDuration, false);
        break;
    case CopyFormat::markdown:
        Clipboard::copyText(toQString(draft_->markdown()));
        showFlash(QStringLiteral("Markdown copied"), flashDuration, false);
        break;
    case CopyFormat::plain:
        Clipboard::copyText(toQString(draft_->plainText()));
        showFlash(QStringLiteral("Text copied"), flashDuration, false);
        break;
    }
}

// --- The Trash -----------------------------------------------------------------------------------------

void NotesController::moveSelectionToTrash() {
    // A copy of the selection: it is cleared below, after the notes have been moved one by one.
    const std::vector<Note> chosen = selection();
    if (chosen.empty()) {
        return;
    }
    // The pending edit is stored before its note moves, since the draft is dropped right after the
    // loop.
    flushSave();
    std::vector<std::int64_t> moved;
    for (const Note& note : chosen) {
        if (model_.store().moveNoteToTrash(note.id)) {
            moved.push_back(note.id);
        }
    }
    clearSelection();
    draft_.reset();
    clearHistory();
    load(false);
    // Tested after the reload, so even a complete failure leaves the page showing the store's
    // state. `lastTrashed_` is not touched in that case and keeps the ids of the earlier move.
    if (moved.empty()) {
        showFlash(QStringLiteral("Could not move the note to the Trash"), flashDuration, false);
        return;
    }
    // Holds just the ids the store accepted, which is what undoTrash will try to bring back. If
    // two of three notes moved, the message says 2 and the undo covers those two.
    lastTrashed_ = moved;
    showFlash(counted(moved.size(), "Moved to Trash", "Moved %1 notes to Trash"), trashFlashDuration, true);
}

void NotesController::undoTrash() {
    // Works on its own copy, independent of changes to `lastTrashed_` during the command.
    const std::vector<std::int64_t> ids = lastTrashed_;
    if (ids.empty()) {
        return;
    }
    std::vector<std::int64_t> restored;
    for (const std::int64_t id : ids) {
        if (model_.store().restoreNote(id)) {
            restored.push_back(id);
        }
    }
    showingTrash_ = false;
    clearSelection();
    draft_.reset();
    clearHistory();
    load(false);
    // The first note that came back is opened, provided that the loaded list shows it; `restored`
    // keeps the order in which the notes were trashed.
    if (!restored.empty() && listed(restored.front())) {
        select(restored.front());
    }
    if (restored.empty()) {
        showFlash(QStringLiteral("Could not restore from the Trash"), flashDuration, false);
        return;
    }
    showFlash(counted(restored.size(), "Note restored", "%1 notes restored"), flashDuration, false);
}

void NotesController::enterTrash() {
    // Must run before the draft is reset below, or the last edit of the open note would be lost.
    flushSave();
    showingTrash_ = true;
    clearSelection();
    draft_.reset();
    clearHistory();
    load(false);
}

void NotesController::leaveTrash() {
    // Set before load so that the live notes are the ones read.
    showingTrash_ = false;
    clearSelection();
    draft_.reset();
    clearHistory();
    load(false);
}

void NotesController::restoreSelected() {
    std::vector<std::int64_t> trashed;
    for (const Note& note : selection()) {
        if (note.deletedAt) {
            trashed.push_back(note.id);
        }
    }
    if (trashed.empty()) {
        return;
    }
    std::vector<std::int64_t> restored;
    for (const std::int64_t id : trashed) {
        if (model_.store().restoreNote(id)) {
            restored.push_back(id);
        }
    }
    clearSelection();
    draft_.reset();
    clearHistory();
    // Asked of the store, as `trashCount_` has not been refreshed since the notes came back. Two
    // trashed notes both restored give 0 and the page leaves the Trash; if one is refused, it
    // stays.
    const bool leaving = !restored.empty() && model_.store().trashCount() == 0;
    if (leaving) {
        showingTrash_ = false;
    }
    load(false);
    // While the page stays in the Trash no note is opened, because the restored ones have left
    // that list.
    if (leaving && listed(restored.front())) {
        select(restored.front());
    }
    if (restored.empty()) {
        showFlash(QStringLiteral("Could not restore from the Trash"), flashDuration, false);
        return;
    }
    showFlash(counted(restored.size(), "Restored to Notes", "%1 notes restored to Notes"), flashDuration,
              false);
}

// Collects the trashed notes of the selection into a pending question and deletes nothing; a
// selection without trashed notes raises no question.
void NotesController::askToPurgeSelection() {
    Purge pending;
    for (const Note& note : selection()) {
        if (note.deletedAt) {
            pending.ids.push_back(note.id);
        }
    }
    if (pending.ids.empty()) {
        return;
    }
    purge_ = std::move(pending);
    emit purgeChanged();
}

void NotesController::askToEmptyTrash() {
    if (trashCount_ <= 0) {
        return;
    }
    // The count is a snapshot for the question's wording, and the id list stays empty because
    // carryOut does not read it for this kind.
    purge_ = Purge{Purge::Kind::everything, {}, trashCount_};
    emit purgeChanged();
}

void NotesController::cancelPurge() {
    // Without a pending question there is nothing to announce, so no signal is sent.
    if (!purge_) {
        return;
    }
    purge_.reset();
    emit purgeChanged();
}

// The message is settled by what is left in the store, and the page is closed and reloaded before
// it is shown.
void NotesController::carryOut(const Purge& purge) {
    Store& store = model_.store();
    QString message;
    if (purge.kind == Purge::Kind::everything) {
        const std::int64_t deleted = store.emptyTrash();
        // The store answers 0 both for an empty Trash and for a refused statement; only the count left
        // behind tells them apart.
        if (deleted == 0 && store.trashCount() > 0) {
            message = QStringLiteral("Could not empty the Trash");
        } else if (deleted == 1) {
            message = QStringLiteral("Trash emptied \u2014 1 note deleted");
        } else {
            message = QStringLiteral("Trash emptied \u2014 %1 notes deleted").arg(deleted);
        }
    } else {
        std::size_t tried = 0;
        std::size_t deleted = 0;
        for (const std::int64_t id : purge.ids) {
            const std::optional<Note> note = store.note(id);
            // The note may have been restored or deleted since the question was asked. It is then
            // left alone and does not count towards `tried`.
            if (!note || !note->deletedAt) {
                continue;
            }
            ++tried;
            // The store reports a statement that ran; a row still there was not deleted.
            if (store.deleteNote(id) && !store.note(id)) {
                ++deleted;
                model_.unsavedNotes().forget(id);
            }
        }
        // A partial success is reported by its number: three tried and two gone reads "2 notes
        // deleted permanently". The failure text needs at least one attempt and no deletion.
        if (tried > 0 && deleted == 0) {
            message = QStringLiteral("Could not delete the note permanently");
        } else {
            message = counted(deleted, "Deleted permanently", "%1 notes deleted permanently");
        }
    }
    // After this the `purge` argument may be gone, since a caller can pass the object held in
    // `purge_` itself. Everything needed from it has been read above.
    purge_.reset();
    emit purgeChanged();
    clearSelection();
    draft_.reset();
    load(false);
    showFlash(message, flashDuration, false);
}
