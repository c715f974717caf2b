// The open note's working copy: opening, the delayed save, the edits the block editors publish, and
// undo and redo. The block operations are in NoteDraftBlocks.cpp.

#include "MirvoApp/NoteEditor/NoteDraft.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UnsavedNotes.h"
#include "MirvoApp/NoteEditor/LongText.h"
#include "MirvoApp/NoteEditor/NoteFlash.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Store/Store.h"

#include <algorithm>

// --- Construction --------------------------------------------------------------------------------------

NoteDraft::NoteDraft(AppModel& model, std::shared_ptr<Scheduler> scheduler, NoteFlash& flash, QObject* parent)
    : QObject(parent), model_(model), scheduler_(std::move(scheduler)), flash_(flash) {
    UnsavedNotes& unsaved = model_.unsavedNotes();
    // Quitting asks this page to write what it holds before it looks for what could not be written.
    unsaved.setHandOver(this, [this] {
        publishEditors();
        flushSave();
    });
    // A refused write that goes through later (the disk has room again) ends the failure; one the
    // keeper tried again quietly (the file was locked by another program) is said once it persists.
    connect(&unsaved, &UnsavedNotes::changed, this, [this] {
        UnsavedNotes& kept = model_.unsavedNotes();
        if (kept.isEmpty() && saveFailing_) {
            saveFailing_ = false;
            flash_.show(QStringLiteral("Saved"));
        } else if (!kept.isEmpty() && kept.refusedAsBusy()) {
            reportSaveFailure(true);
        }
    });
}

NoteDraft::~NoteDraft() {
    // Leaving the page must not lose what was typed in the last 0.6 s; what the store refuses stays
    // with the run's keeper, which goes on trying.
    save_.cancel();
    if (pendingWrite_ && draft_ && draft_->id != 0 && !draft_->deletedAt) {
        write(*draft_);
    }
}

// --- Opening -------------------------------------------------------------------------------------------

namespace {

QString largestBlockText() {
    return toQString(Num::string(Decimal(std::int64_t(LongText::largestBlock)), 0, true));
}

} // namespace

void NoteDraft::open(std::optional<Note> note) {
    draft_ = std::move(note);
    pendingWrite_ = false;
    stepCoversDraft_ = false;
    // Only the working copy is cut: the store keeps the note as it is until the user changes it, and
    // the next save then writes every piece.
    std::size_t added = 0;
    if (draft_) {
        draft_->blocks = LongText::bounded(std::move(draft_->blocks), &added);
    }
    emit openNoteChanged();
    if (added > 0) {
        flash_.show(
            QStringLiteral("This note's long text is shown in %1 paragraphs: a paragraph holds at most "
                           "%2 characters.")
                .arg(added + 1)
                .arg(largestBlockText()));
    }
}

void NoteDraft::replace(std::optional<Note> note) {
    draft_ = std::move(note);
    pendingWrite_ = false;
    stepCoversDraft_ = false;
    emit openNoteChanged();
}

QString NoteDraft::longPasteMessage(std::size_t blocks) {
    return QStringLiteral("Pasted in %1 paragraphs: a paragraph holds at most %2 characters.")
        .arg(blocks)
        .arg(largestBlockText());
}

// --- Saving --------------------------------------------------------------------------------------------

void NoteDraft::scheduleSave() {
    save_.restart(saveDelay, longestSaveDelay, [this] { flushSave(); });
}

void NoteDraft::flushSave() {
    save_.cancel();
    const bool pending = pendingWrite_ && draft_ && draft_->id != 0 && !draft_->deletedAt;
    pendingWrite_ = false;
    if (!pending) {
        if (UnsavedNotes& unsaved = model_.unsavedNotes(); !unsaved.isEmpty()) {
            reportSaveFailure(!unsaved.retry());
        }
        return;
    }
    reportSaveFailure(!write(*draft_));
    emit written(*draft_);
}

bool NoteDraft::write(const Note& note) {
    UnsavedNotes& unsaved = model_.unsavedNotes();
    // Older refused writes go first, so a later success never hides an earlier failure.
    unsaved.retry();
    return unsaved.write(note) && unsaved.isEmpty();
}

void NoteDraft::reportSaveFailure(bool failed) {
    // One message when saving starts failing (for a file another program holds, once that has lasted);
    // none again until a save has gone through.
    if (failed && !saveFailing_ && model_.unsavedNotes().failurePersists()) {
        saveFailing_ = true;
        flash_.fail(QStringLiteral("Could not save the note"));
    } else if (!failed) {
        saveFailing_ = false;
    }
}

void NoteDraft::stamp(Note note) {
    // A structural change made after its step closes it; an editor's edits keep it open (below).
    if (!stamping_) {
        stepCoversDraft_ = false;
    }
    note.updatedAt = scheduler_->now();
    draft_ = std::move(note);
    pendingWrite_ = true;
    emit draftEdited();
    scheduleSave();
}

void NoteDraft::updateBlock(const Uuid& blockID, std::int64_t noteID, const NoteBlock& block) {
    auto replaceIn = [&](Note& note) {
        const auto found = std::find_if(note.blocks.begin(), note.blocks.end(),
                                        [&](const NoteBlock& candidate) { return candidate.id == blockID; });
        if (found == note.blocks.end() || *found == block) {
            return false;
        }
        *found = block;
        return true;
    };
    if (draft_ && draft_->id == noteID) {
        if (draft_->deletedAt) {
            return; // a trashed note is read-only
        }
        const auto found = std::find_if(draft_->blocks.begin(), draft_->blocks.end(),
                                        [&](const NoteBlock& candidate) { return candidate.id == blockID; });
        if (found == draft_->blocks.end() || *found == block) {
            return;
        }
        // The edit is a step of the note's one history, holding the block as it was.
        if (!stepCoversDraft_) {
            push({std::nullopt, *found, draft_->updatedAt});
        }
        Note changed = *draft_;
        replaceIn(changed);
        stamping_ = true;
        stamp(std::move(changed));
        stamping_ = false;
        return;
    }
    if (noteID == 0) {
        return;
    }
    // A late edit of a note that is no longer open: straight to the store and into the list. A stored
    // block longer than a block may be was shown cut into pieces, which cutting it again names the same
    // way: the edit replaces its piece alone, never the whole text.
    std::optional<Note> stored = model_.store().note(noteID);
    if (stored) {
        stored->blocks = LongText::bounded(std::move(stored->blocks));
    }
    if (!stored || !replaceIn(*stored)) {
        return;
    }
    stored->updatedAt = scheduler_->now();
    if (!write(*stored)) {
        reportSaveFailure(true);
    }
    emit written(*stored);
}

// --- Undo and redo -------------------------------------------------------------------------------------

void NoteDraft::publishEditors() {
    // A publish lands in `updateBlock`, which never comes back here; the guard keeps it that way.
    if (publishHook_ && !publishing_) {
        publishing_ = true;
        publishHook_();
        publishing_ = false;
    }
}

void NoteDraft::clearHistory() {
    if (past_.empty() && future_.empty()) {
        return;
    }
    past_.clear();
    future_.clear();
    emit historyChanged();
}

void NoteDraft::recordStep() {
    publishEditors();
    if (!draft_) {
        return;
    }
    push({*draft_, std::nullopt, draft_->updatedAt});
    stepCoversDraft_ = true;
}

void NoteDraft::closeStep() {
    publishEditors();
    stepCoversDraft_ = false;
}

void NoteDraft::push(Step step) {
    past_.push_back(std::move(step));
    if (past_.size() > undoLimit) {
        past_.erase(past_.begin(), past_.end() - static_cast<std::ptrdiff_t>(undoLimit));
    }
    future_.clear();
    emit historyChanged();
}

void NoteDraft::undo() {
    travel(past_, future_, QStringLiteral("Undone"));
}

void NoteDraft::redo() {
    travel(future_, past_, QStringLiteral("Redone"));
}

void NoteDraft::travel(std::vector<Step>& from, std::vector<Step>& to, const QString& message) {
    publishEditors();
    // A note in the Trash is read as it is: no step of any history is taken back or done again in it.
    if (!liveNoteOpen() || from.empty()) {
        return;
    }
    Step step = std::move(from.back());
    from.pop_back();
    if (step.note) {
        to.push_back({*draft_, std::nullopt, draft_->updatedAt});
        Note snapshot = std::move(*step.note);
        // Pinning is not an editing step: a pin set after the snapshot stays.
        snapshot.pinned = draft_->pinned;
        draft_ = std::move(snapshot);
    } else if (step.block) {
        // Steps are taken back in order, so the block is there as the edit left it.
        const auto found =
            std::find_if(draft_->blocks.begin(), draft_->blocks.end(),
                         [&](const NoteBlock& candidate) { return candidate.id == step.block->id; });
        if (found == draft_->blocks.end()) {
            emit historyChanged();
            return;
        }
        to.push_back({std::nullopt, *found, draft_->updatedAt});
        *found = std::move(*step.block);
        draft_->updatedAt = step.updatedAt;
    }
    stepCoversDraft_ = false;
    pendingWrite_ = true;
    flushSave();
    emit historyChanged();
    emit openNoteChanged();
    flash_.show(message);
}
