// The notes page's commands that act on whole notes: new, duplicate, pin, the copies, and the Trash with
// its Undo, restoring and permanent deletion. Each writes the store at once and reports what the store
// really did as a flash message.

#include "MirvoApp/NoteEditor/NotesController.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UnsavedNotes.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoApp/NoteEditor/NoteExport.h"
#include "MirvoCore/Store/Store.h"

#include <algorithm>

// --- Purge ---------------------------------------------------------------------------------------------

QString NotesController::Purge::title() const {
    // The number comes from a different field for each kind: askToEmptyTrash leaves `ids` empty
    // and sets `count`, while askToPurgeSelection fills `ids` and leaves `count` at 0.
    const std::int64_t n = kind == Kind::everything ? count : static_cast<std::int64_t>(ids.size());
    if (kind == Kind::everything && n == 1) {
        return QStringLiteral("Permanently delete 1 note?");
    }
    if (kind == Kind::selection && n == 1) {
        return QStringLiteral("Delete this note permanently?");
    }
    return QStringLiteral("Permanently delete %1 notes?").arg(n);
}

QString NotesController::Purge::confirmLabel() const {
    return kind == Kind::everything ? QStringLiteral("Empty Trash") : QStringLiteral("Delete Permanently");
}

// The prefix keeps the two kinds apart even when their numbers agree: deleting note 3 gives
// "some-[3]", while emptying a Trash of three gives "all-3". The ids keep their order, so the same
// notes chosen in another order give another text.
QString NotesController::Purge::id() const {
    if (kind == Kind::everything) {
        return QStringLiteral("all-%1").arg(count);
    }
    QStringList numbers;
    for (const std::int64_t value : ids) {
        numbers << QString::number(value);
    }
    return QStringLiteral("some-[") + numbers.join(QStringLiteral(", ")) + QStringLiteral("]");
}

// --- Construction --------------------------------------------------------------------------------------

NotesController::NotesController(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), model_(model), scheduler_(std::move(scheduler)) {}

namespace {

// `many` must hold the %1 that takes the number; `one` is used as it stands. Zero takes the plural
// form, so 0 with "%1 notes copied" reads "0 notes copied".
QString counted(std::size_t count, const char* one, const char* many) {
    return count == 1 ? QString::fromUtf8(one) : QString::fromUtf8(many).arg(count);
}

} // namespace

// --- Notes ---------------------------------------------------------------------------------------------

void NotesController::newNote() {
    // The open note's pending edit is written before the list and the selection change underneath
    // it.
    draft_.flushSave();
    list_.setShowingTrash(false);
    list_.clearMultipleSelection();
    // A search the new, empty note cannot match would hide it, and Delete would then act on another.
    list_.clearSearch();
    // One reading of the clock serves both dates, so a new note starts with equal created and
    // updated times.
    const Instant made = scheduler_->now();
    const std::optional<Note> created =
        model_.store().createNote(Note(0, {NoteBlock::text(std::string())}, made, made, false, std::nullopt));
    // Reread before the result is looked at, because both outcomes need the live list: the failure
    // branch asks whether the old selection is still listed, and openMade opens the new note in
    // it.
    list_.reload();
    if (!created) {
        // The list now shows the live notes; what was open stays open when it is listed.
        if (!list_.selectedID() || !list_.listed(*list_.selectedID())) {
            list_.clearSelection();
            draft_.replace(std::nullopt);
            draft_.clearHistory();
        }
        flash_.fail(QStringLiteral("Could not make a new note"));
        return;
    }
    list_.openMade(*created);
}

void NotesController::duplicate(std::int64_t id) {
    if (!list_.listed(id)) {
        return;
    }
    // Saved before the whole note is read, so that both steps work from the same stored state when
    // the note being duplicated is also the open one.
    draft_.flushSave();
    std::optional<Note> whole = list_.whole(id);
    if (!whole) {
        flash_.fail(QStringLiteral("Could not duplicate the note"));
        return;
    }
    Note copy = std::move(*whole);
    const Instant made = scheduler_->now();
    // Id 0 stands for a note the store has not numbered yet; the real id comes back in `created`.
    // Both dates start anew and the pin is dropped, so what the copy keeps of the original is its
    // content.
    copy.id = 0;
    copy.createdAt = made;
    copy.updatedAt = made;
    copy.pinned = false;
    copy.deletedAt.reset();
    const std::optional<Note> created = model_.store().createNote(copy);
    if (!created) {
        flash_.fail(QStringLiteral("Could not duplicate the note"));
        return;
    }
    list_.reload();
    list_.openMade(*created);
    flash_.show(QStringLiteral("Duplicated"));
}

// The open working copy is preferred to the listed note because it can hold edits that are not
// stored yet. apply writes the whole note, so those edits are saved together with the pin instead
// of being overwritten by older text.
void NotesController::togglePin(std::int64_t id) {
    std::optional<Note> note;
    if (const std::optional<Note>& open = draft_.note(); open && open->id == id) {
        note = *open;
    } else if (list_.listed(id)) {
        note = list_.whole(id);
    }
    // A note without a store id has no row to update, and a note in the Trash cannot be pinned.
    if (!note || note->id == 0 || note->deletedAt) {
        return;
    }
    note->pinned = !note->pinned;
    apply(*note);
}

void NotesController::setPinned(bool pinned) {
    const std::vector<NoteSummary> chosen = list_.selection();
    if (chosen.empty()) {
        return;
    }
    // updateNote takes the whole note, not just its pin. Without this save first, the loop would
    // read the open note without its latest edits and write that older text back.
    draft_.flushSave();
    Store& store = model_.store();
    bool refused = false;
    for (const NoteSummary& listedNote : chosen) {
        // A note that already has the wanted pin is passed over without a write and does not count
        // as refused.
        if (listedNote.pinned == pinned || listedNote.deletedAt) {
            continue;
        }
        std::optional<Note> whole = list_.whole(listedNote.id);
        // A note that cannot be read counts as refused, but the loop goes on with the others. One
        // refusal is enough for the failure message at the end, and the pins that were written
        // stay written.
        if (!whole) {
            refused = true;
            continue;
        }
        Note changed = std::move(*whole);
        changed.pinned = pinned;
        if (store.updateNote(changed)) {
            model_.unsavedNotes().forget(changed.id);
        } else {
            refused = true;
        }
    }
    list_.reload();
    // The working copy is taken anew after the writes. Otherwise it would still carry the old pin,
    // and a later save of it would undo the change.
    if (list_.selectedID() && list_.listed(*list_.selectedID())) {
        if (std::optional<Note> open = list_.whole(*list_.selectedID())) {
            draft_.replace(std::move(open));
        }
    }
    if (refused) {
        flash_.fail(QStringLiteral("Could not change the pin"));
        return;
    }
    const std::size_t count = list_.selection().size();
    flash_.show((pinned ? QStringLiteral("Pinned %1") : QStringLiteral("Unpinned %1")).arg(count));
}

// Writes first, then rereads the list whether or not the store accepted the note. After a refusal
// the draft is left alone, so the open note keeps its edits and its old pin.
void NotesController::apply(const Note& note) {
    const bool written = model_.store().updateNote(note);
    if (written) {
        model_.unsavedNotes().forget(note.id);
        // Before the list is read again, so that no pending change of the draft is shown over it.
        if (list_.selectedID() == note.id) {
            draft_.replace(note);
        }
    }
    list_.reload();
    if (!written) {
        flash_.fail(QStringLiteral("Could not change the pin"));
    }
}

// Gathers the whole notes behind the listed summaries. Notes that cannot be read are left out, and
// the message counts those really copied; when none can be read, the clipboard keeps what it had.
void NotesController::copySelected() {
    std::vector<Note> chosen;
    for (const NoteSummary& listed : list_.selection()) {
        if (std::optional<Note> whole = list_.whole(listed.id)) {
            chosen.push_back(std::move(*whole));
        }
    }
    if (chosen.empty()) {
        return;
    }
    QStringList html;
    QStringList plain;
    const Note::AttachmentsOf attachments = NoteExport::attachments();
    for (const Note& note : chosen) {
        html << toQString(note.html(attachments));
        plain << toQString(note.plainText(attachments));
    }
    // The separators stand between notes alone, so a single note is copied without one. Both forms
    // hold the same notes in the same order.
    Clipboard::copyRich(html.join(QStringLiteral("<hr>")),
                        plain.join(QStringLiteral("\n\n\u2014\u2014\u2014\n\n")));
    flash_.show(counted(chosen.size(), "Note copied", "%1 notes copied"));
}

void NotesController::copyOpenNote(CopyFormat format) {
    // Read from the working copy, so edits still waiting for their save are included and no save
    // is needed first.
    const std::optional<Note>& open = draft_.note();
    if (!open) {
        return;
    }
    // Attachments go by name, pictures in the rich form as pictures: never as a bare placeholder.
    const Note::AttachmentsOf attachments = NoteExport::attachments();
    switch (format) {
    case CopyFormat::rich:
        Clipboard::copyRich(toQString(open->html(attachments)), toQString(open->plainText(attachments)));
        flash_.show(QStringLiteral("Note copied"));
        break;
    case CopyFormat::markdown:
        Clipboard::copyText(toQString(open->markdown(attachments)));
        flash_.show(QStringLiteral("Markdown copied"));
        break;
    case CopyFormat::plain:
        Clipboard::copyText(toQString(open->plainText(attachments)));
        flash_.show(QStringLiteral("Text copied"));
        break;
    }
}

// --- The Trash -----------------------------------------------------------------------------------------

void NotesController::closeAll() {
    // This does not call flushSave, so a command that must keep a pending edit flushes before
    // closing, as enterTrash and moveSelectionToTrash do.
    list_.clearSelection();
    draft_.replace(std::nullopt);
    draft_.clearHistory();
}

void NotesController::moveSelectionToTrash() {
    // Held as a copy, since closeAll clears the selection before the outcome is reported.
    const std::vector<NoteSummary> chosen = list_.selection();
    if (chosen.empty()) {
        return;
    }
    draft_.flushSave();
    std::vector<std::int64_t> moved;
    for (const NoteSummary& note : chosen) {
        if (model_.store().moveNoteToTrash(note.id, scheduler_->now())) {
            moved.push_back(note.id);
        }
    }
    // The note is closed and the list reloaded even when nothing moved, so the page shows what the
    // store holds before the failure is reported.
    closeAll();
    list_.load(false);
    if (moved.empty()) {
        flash_.fail(QStringLiteral("Could not move the note to the Trash"));
        return;
    }
    // The count is read on its own line because `moved` is given away in the next call. Arguments
    // are evaluated in no fixed order, so calling moved.size() there could see an emptied vector.
    const std::size_t count = moved.size();
    flash_.showTrashed(counted(count, "Moved to Trash", "Moved %1 notes to Trash"), std::move(moved));
}

// Refused ids are left out and the others keep their order. The callers rely on that order: they
// open restored.front(), the first of the given notes that came back.
std::vector<std::int64_t> NotesController::restore(const std::vector<std::int64_t>& ids) {
    std::vector<std::int64_t> restored;
    for (const std::int64_t id : ids) {
        if (model_.store().restoreNote(id)) {
            restored.push_back(id);
        }
    }
    return restored;
}

void NotesController::undoTrash() {
    // A copy of the ids, which stays valid whatever the flash does while this command runs.
    const std::vector<std::int64_t> ids = flash_.trashed();
    if (ids.empty()) {
        return;
    }
    const std::vector<std::int64_t> restored = restore(ids);
    // The switch to the live notes comes before load, which then reads the list that the restored
    // notes have returned to.
    list_.setShowingTrash(false);
    closeAll();
    list_.load(false);
    // The note is selected only when the loaded list shows it, since a search can keep a restored
    // note out of the list.
    if (!restored.empty() && list_.listed(restored.front())) {
        list_.select(restored.front());
    }
    if (restored.empty()) {
        flash_.fail(QStringLiteral("Could not restore from the Trash"));
        return;
    }
    flash_.show(counted(restored.size(), "Note restored", "%1 notes restored"));
}

void NotesController::enterTrash() {
    // Saved while the open note is still the draft; closeAll drops it two lines later.
    draft_.flushSave();
    list_.setShowingTrash(true);
    closeAll();
    list_.load(false);
}

void NotesController::leaveTrash() {
    list_.setShowingTrash(false);
    closeAll();
    list_.load(false);
}

void NotesController::restoreSelected() {
    std::vector<std::int64_t> trashed;
    for (const NoteSummary& note : list_.selection()) {
        if (note.deletedAt) {
            trashed.push_back(note.id);
        }
    }
    if (trashed.empty()) {
        return;
    }
    const std::vector<std::int64_t> restored = restore(trashed);
    closeAll();
    // Restoring the last trashed notes takes the page back to the live ones. With three in the
    // Trash and two restored, one is left and the page stays; with the third restored, the count
    // is 0 and it leaves. The store is asked because the list has not been reloaded yet.
    const bool leaving = !restored.empty() && model_.store().trashCount() == 0;
    if (leaving) {
        list_.setShowingTrash(false);
    }
    list_.load(false);
    // When the page stays in the Trash nothing is selected, as the restored notes are no longer in
    // the list it shows.
    if (leaving && list_.listed(restored.front())) {
        list_.select(restored.front());
    }
    if (restored.empty()) {
        flash_.fail(QStringLiteral("Could not restore from the Trash"));
        return;
    }
    flash_.show(counted(restored.size(), "Restored to Notes", "%1 notes restored to Notes"));
}

// Only records the question and announces it; the deletion waits for carryOut. A pending question
// from before is replaced.
void NotesController::askToPurgeSelection() {
    Purge pending;
    for (const NoteSummary& note : list_.selection()) {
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
    if (list_.trashCount() <= 0) {
        return;
    }
    // The count is fixed here for the wording of the question. The final message uses the number
    // emptyTrash returns, which can differ if the Trash changed in between.
    purge_ = Purge{Purge::Kind::everything, {}, list_.trashCount()};
    emit purgeChanged();
}

void NotesController::cancelPurge() {
    if (!purge_) {
        return;
    }
    purge_.reset();
    emit purgeChanged();
}

// Deletes first, words the message from what the store did, and then closes the question, the open
// note and the selection before reloading the list. The flash comes last, over the new list.
void NotesController::carryOut(const Purge& purge) {
    Store& store = model_.store();
    QString message;
    bool failed = false;
    if (purge.kind == Purge::Kind::everything) {
        const std::int64_t deleted = store.emptyTrash();
        // The store answers 0 both for an empty Trash and for a refused statement; only the count left
        // behind tells them apart.
        if (deleted == 0 && store.trashCount() > 0) {
            message = QStringLiteral("Could not empty the Trash");
            failed = true;
        } else if (deleted == 1) {
            message = QStringLiteral("Trash emptied \u2014 1 note deleted");
        } else {
            message = QStringLiteral("Trash emptied \u2014 %1 notes deleted").arg(deleted);
        }
    } else {
        std::size_t tried = 0;
        std::size_t deleted = 0;
        for (const std::int64_t id : purge.ids) {
            // Read again at the moment of deletion, because a note may have been restored or
            // removed while the question was open. Such a note is skipped and does not count as
            // tried.
            const std::optional<Note> note = store.note(id);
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
        // Fails only when something was tried and nothing went: of three tried with two deleted,
        // the message is "2 notes deleted permanently". When all ids were skipped, tried is 0 and
        // that is no failure.
        if (tried > 0 && deleted == 0) {
            message = QStringLiteral("Could not delete the note permanently");
            failed = true;
        } else {
            message = counted(deleted, "Deleted permanently", "%1 notes deleted permanently");
        }
    }
    // `purge` may refer to the very object held in `purge_`, so it must not be read after this
    // line. The message is complete by then.
    purge_.reset();
    emit purgeChanged();
    list_.clearSelection();
    draft_.replace(std::nullopt);
    list_.load(false);
    if (failed) {
        flash_.fail(message);
    } else {
        flash_.show(message);
    }
}
