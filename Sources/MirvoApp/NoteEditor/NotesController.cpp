// The notes page's state: the list and its groups, the selection, the delayed save, undo and redo, the
// flash message and the edits the block editors publish. The commands are in NotesControllerCommands.cpp.

#include "MirvoApp/NoteEditor/NotesController.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UnsavedNotes.h"
#include "MirvoApp/NoteEditor/LongText.h"
#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Store/Store.h"
#include "MirvoCore/Text/Unicode.h"

#include <algorithm>
#include <string>

namespace {

// The fixed lines Note::preview gives when the note has no second line of its own.
constexpr std::string_view noAdditionalText = "No additional text";

bool hasTitleText(const Note& note) {
    // Mirrors Note::title: the placeholder stands only where no block offers a line or a cell.
    for (const NoteBlock& block : note.blocks) {
        if (const GridTable* table = block.tableValue()) {
            for (const std::string& cell : table->header) {
                if (!cell.empty()) {
                    return true;
                }
            }
            if (!table->rows.empty()) {
                for (const std::string& cell : table->rows.front()) {
                    if (!cell.empty()) {
                        return true;
                    }
                }
            }
        } else if (!block.isEmpty()) {
            return true;
        }
    }
    return false;
}

/// Whether the preview is one of the note model's own texts rather than a line the user wrote: it is
/// when no text block before the first table holds a second line.
bool previewIsFixed(const Note& note) {
    int lines = 0;
    for (const NoteBlock& block : note.blocks) {
        if (block.isTable()) {
            return true;
        }
        const std::string_view text = block.textValue();
        std::size_t start = 0;
        for (std::size_t pos = 0; pos <= text.size();) {
            const std::size_t at = pos;
            const bool atEnd = pos == text.size();
            if (atEnd || Unicode::isNewline(Unicode::decodeNext(text, pos))) {
                if (!Unicode::trimBlanks(text.substr(start, at - start)).empty()) {
                    ++lines;
                }
                if (atEnd) {
                    break;
                }
                start = pos;
            }
        }
        if (lines >= 2) {
            return false;
        }
    }
    return true;
}

} // namespace

// --- Purge ---------------------------------------------------------------------------------------------

QString NotesController::Purge::title() const {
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

QString NotesController::Group::shownTitle() const {
    return translatable ? Loc::t(title) : title;
}

// --- Construction --------------------------------------------------------------------------------------

NotesController::NotesController(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), model_(model), scheduler_(std::move(scheduler)) {
    UnsavedNotes& unsaved = model_.unsavedNotes();
    // Quitting asks this page to write what it holds before it looks for what could not be written.
    unsaved.setHandOver(this, [this] {
        publishEditors();
        flushSave();
    });
    // A refused write that goes through later (the disk has room again) ends the failure.
    connect(&unsaved, &UnsavedNotes::changed, this, [this] {
        if (model_.unsavedNotes().isEmpty() && saveFailing_) {
            saveFailing_ = false;
            showFlash(QStringLiteral("Saved"), flashDuration, false);
        }
    });
}

NotesController::~NotesController() {
    // Leaving the page must not lose what was typed in the last 0.6 s; what the store refuses stays
    // with the run's keeper, which goes on trying.
    save_.cancel();
    flashReset_.cancel();
    if (pendingWrite_ && draft_ && draft_->id != 0 && !draft_->deletedAt) {
        write(*draft_);
    }
}

Instant NotesController::now() const {
    return scheduler_->now();
}

Calendar NotesController::calendar() const {
    return model_.calendar();
}

// --- Derived values ------------------------------------------------------------------------------------

namespace {

/// The group of a change, seen from today's local fields. One calendar reading per note: the list
/// groups up to a thousand notes on every rebuild.
NotesController::Group bucketFrom(Instant updatedAt, const std::optional<Calendar::Fields>& today,
                                  const Calendar& calendar) {
    const auto changed = calendar.fields(updatedAt);
    // Whole days between the starts of the two days, as CalendarKit::dayCount counts them (0 when the
    // calendar cannot tell).
    const std::int64_t days = changed && today ? today->dayNumber - changed->dayNumber : 0;
    if (days <= 0) {
        return {QStringLiteral("Today"), true, {}};
    }
    if (days == 1) {
        return {QStringLiteral("Yesterday"), true, {}};
    }
    if (days <= 7) {
        return {QStringLiteral("Previous 7 Days"), true, {}};
    }
    if (days <= 30) {
        return {QStringLiteral("Previous 30 Days"), true, {}};
    }
    QString title = toQString(CalendarKit::monthLong()[static_cast<std::size_t>(changed->month)]);
    if (today->year != changed->year) {
        title += QLatin1Char(' ') + QString::number(changed->year);
    }
    return {title, false, {}};
}

} // namespace

std::vector<NotesController::Group> NotesController::groupedNotes() const {
    std::vector<Group> groups;
    if (notes_.empty()) {
        return groups;
    }
    if (showingTrash_) {
        Group trash{QStringLiteral("Recently deleted"), true, {}};
        for (std::size_t i = 0; i < notes_.size(); ++i) {
            trash.members.push_back(i);
        }
        groups.push_back(std::move(trash));
        return groups;
    }
    const Calendar calendar = this->calendar();
    const auto today = calendar.fields(now());
    Group pinned{QStringLiteral("Pinned"), true, {}};
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        const Note& note = notes_[i];
        if (note.pinned) {
            pinned.members.push_back(i);
            continue;
        }
        Group made = bucketFrom(note.updatedAt, today, calendar);
        auto found = std::find_if(groups.begin(), groups.end(), [&](const Group& group) {
            return group.title == made.title && group.translatable == made.translatable;
        });
        if (found == groups.end()) {
            made.members.push_back(i);
            groups.push_back(std::move(made));
        } else {
            found->members.push_back(i);
        }
    }
    if (!pinned.members.empty()) {
        groups.insert(groups.begin(), std::move(pinned));
    }
    return groups;
}

std::vector<std::int64_t> NotesController::visibleOrder() const {
    std::vector<std::int64_t> order;
    order.reserve(notes_.size());
    for (const Group& group : groupedNotes()) {
        for (const std::size_t index : group.members) {
            order.push_back(notes_[index].id);
        }
    }
    return order;
}

std::vector<Note> NotesController::selection() const {
    std::set<std::int64_t> wanted = selectedIDs_;
    if (wanted.empty()) {
        if (!selectedID_) {
            return {};
        }
        wanted.insert(*selectedID_);
    }
    std::vector<Note> chosen;
    for (const Group& group : groupedNotes()) {
        for (const std::size_t index : group.members) {
            if (wanted.contains(notes_[index].id)) {
                chosen.push_back(notes_[index]);
            }
        }
    }
    return chosen;
}

bool NotesController::isHighlighted(std::int64_t id) const {
    return selectedIDs_.contains(id) || selectedID_ == id;
}

bool NotesController::isInMultipleSelection(std::int64_t id) const {
    return selectedIDs_.size() >= 2 && selectedIDs_.contains(id);
}

const Note* NotesController::listed(std::int64_t id) const {
    const auto found =
        std::find_if(notes_.begin(), notes_.end(), [id](const Note& note) { return note.id == id; });
    return found == notes_.end() ? nullptr : &*found;
}

QString NotesController::emptyTitle() const {
    const bool searching = !search_.isEmpty();
    if (showingTrash_) {
        return searching ? QStringLiteral("No matches in the Trash") : QStringLiteral("The Trash is empty");
    }
    return searching ? QStringLiteral("No matches") : QStringLiteral("No notes yet");
}

QString NotesController::emptyDetail() const {
    const bool searching = !search_.isEmpty();
    if (showingTrash_) {
        return searching ? QStringLiteral("Nothing in the Trash matches that search.")
                         : QStringLiteral("Deleted notes wait here until you empty the Trash.");
    }
    return searching ? QStringLiteral("Nothing here matches that search.")
                     : QStringLiteral("Make one, then paste a table into it.");
}

QString NotesController::shownTitle(const Note& note) {
    if (!hasTitleText(note)) {
        return Loc::t(note.title());
    }
    return toQString(note.title());
}

QString NotesController::shownPreview(const Note& note) {
    const std::string preview = note.preview();
    if (previewIsFixed(note) && (preview == noAdditionalText || preview.starts_with("Table \u00B7 "))) {
        return Loc::t(toQString(preview));
    }
    return toQString(preview);
}

// --- The list and the selection ------------------------------------------------------------------------

void NotesController::reloadList() {
    Store& store = model_.store();
    const std::string search = toStdString(search_);
    notes_ = showingTrash_ ? store.trashedNotes(search, listLimit) : store.notes(search, listLimit);
    patchList();
}

void NotesController::patchList() {
    const UnsavedNotes& unsaved = model_.unsavedNotes();
    if (unsaved.isEmpty() && !pendingWrite_) {
        return;
    }
    for (Note& note : notes_) {
        std::optional<Note> newer;
        if (pendingWrite_ && draft_ && draft_->id == note.id) {
            newer = *draft_;
        } else if (const Note* kept = unsaved.find(note.id)) {
            newer = *kept;
        }
        if (newer) {
            // The store's Trash mark stays; only the content it has not taken yet is shown.
            note.blocks = newer->blocks;
            note.updatedAt = newer->updatedAt;
            note.pinned = newer->pinned;
        }
    }
}

void NotesController::load(bool keepSelection) {
    flushSave();
    reloadList();
    trashCount_ = model_.store().trashCount();
    if (keepSelection && selectedID_ && listed(*selectedID_)) {
        emit listChanged();
        return;
    }
    const std::optional<std::int64_t> before = selectedID_;
    if (notes_.empty()) {
        selectedID_.reset();
        draft_.reset();
    } else {
        selectedID_ = notes_.front().id;
        draft_ = notes_.front();
    }
    pendingWrite_ = false;
    const std::size_t added = boundDraft();
    if (selectedID_ != before) {
        clearHistory();
    }
    emit listChanged();
    emit openNoteChanged();
    showLongTextFlash(added);
}

void NotesController::setSearch(const QString& text) {
    if (text == search_) {
        return;
    }
    search_ = text;
    load(true);
}

void NotesController::open(std::int64_t id) {
    if (selectedID_ == id) {
        return;
    }
    const Note* found = listed(id);
    if (!found) {
        return;
    }
    const Note note = *found; // flushSave may replace the listed copy it points at
    // What the editors still hold belongs to the note being left, written with it.
    publishEditors();
    flushSave();
    selectedID_ = note.id;
    draft_ = note;
    pendingWrite_ = false;
    const std::size_t added = boundDraft();
    clearHistory();
    emit listChanged();
    emit openNoteChanged();
    showLongTextFlash(added);
}

std::size_t NotesController::boundDraft() {
    // Only the working copy is cut: the store keeps the note as it is until the user changes it, and
    // the next save then writes every piece.
    std::size_t added = 0;
    if (draft_) {
        draft_->blocks = LongText::bounded(std::move(draft_->blocks), &added);
    }
    return added;
}

namespace {

QString largestBlockText() {
    return toQString(Num::string(Decimal(std::int64_t(LongText::largestBlock)), 0, true));
}

} // namespace

void NotesController::showLongTextFlash(std::size_t added) {
    if (added > 0) {
        showFlash(QStringLiteral("This note's long text is shown in %1 paragraphs: a paragraph holds at most "
                                 "%2 characters.")
                      .arg(added + 1)
                      .arg(largestBlockText()),
                  flashDuration, false);
    }
}

QString NotesController::longPasteMessage(std::size_t blocks) {
    return QStringLiteral("Pasted in %1 paragraphs: a paragraph holds at most %2 characters.")
        .arg(blocks)
        .arg(largestBlockText());
}

void NotesController::select(std::int64_t id) {
    if (!listed(id)) {
        return;
    }
    selectedIDs_ = {id};
    anchorID_ = id;
    open(id);
    emit listChanged();
}

void NotesController::extendSelectionToggling(std::int64_t id) {
    if (!listed(id)) {
        return;
    }
    if (selectedIDs_.contains(id)) {
        if (selectedIDs_.size() < 2) {
            return; // the last selected note stays selected
        }
        selectedIDs_.erase(id);
        anchorID_ = id;
        if (selectedID_ == id) {
            for (const std::int64_t candidate : visibleOrder()) {
                if (selectedIDs_.contains(candidate)) {
                    open(candidate);
                    break;
                }
            }
        }
    } else {
        selectedIDs_.insert(id);
        anchorID_ = id;
        open(id);
    }
    emit listChanged();
}

void NotesController::extendSelectionThrough(std::int64_t id) {
    const std::optional<std::int64_t> anchor = anchorID_ ? anchorID_ : selectedID_;
    const std::vector<std::int64_t> order = visibleOrder();
    const auto from = anchor ? std::find(order.begin(), order.end(), *anchor) : order.end();
    const auto to = std::find(order.begin(), order.end(), id);
    if (from == order.end() || to == order.end()) {
        select(id);
        return;
    }
    const auto [first, last] = std::minmax(from, to);
    selectedIDs_ = std::set<std::int64_t>(first, last + 1);
    open(id);
    emit listChanged();
}

void NotesController::clearSelection() {
    selectedIDs_.clear();
    anchorID_.reset();
    selectedID_.reset();
}

void NotesController::clearHistory() {
    if (past_.empty() && future_.empty()) {
        return;
    }
    past_.clear();
    future_.clear();
    emit historyChanged();
}

// --- Saving --------------------------------------------------------------------------------------------

void NotesController::scheduleSave() {
    save_.restart(saveDelay, longestSaveDelay, [this] { flushSave(); });
}

void NotesController::replaceListed(const Note& note) {
    const auto found =
        std::find_if(notes_.begin(), notes_.end(), [&](const Note& n) { return n.id == note.id; });
    if (found != notes_.end()) {
        *found = note;
    }
}

void NotesController::flushSave() {
    save_.cancel();
    const bool pending = pendingWrite_ && draft_ && draft_->id != 0 && !draft_->deletedAt;
    pendingWrite_ = false;
    if (!pending) {
        if (UnsavedNotes& unsaved = model_.unsavedNotes(); !unsaved.isEmpty()) {
            reportSaveFailure(!unsaved.retry());
        }
        return;
    }
    replaceListed(*draft_);
    reportSaveFailure(!write(*draft_));
    emit listChanged();
}

bool NotesController::write(const Note& note) {
    UnsavedNotes& unsaved = model_.unsavedNotes();
    // Older refused writes go first, so a later success never hides an earlier failure.
    unsaved.retry();
    return unsaved.write(note) && unsaved.isEmpty();
}

void NotesController::reportSaveFailure(bool failed) {
    // One message when saving starts failing; none again until a save has gone through.
    if (failed && !saveFailing_) {
        saveFailing_ = true;
        showFlash(QStringLiteral("Could not save the note"), flashDuration, false);
    } else if (!failed) {
        saveFailing_ = false;
    }
}

void NotesController::stamp(Note note) {
    note.updatedAt = now();
    draft_ = std::move(note);
    pendingWrite_ = true;
    emit draftEdited();
    scheduleSave();
}

void NotesController::updateBlock(const Uuid& blockID, std::int64_t noteID, const NoteBlock& block) {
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
        Note changed = *draft_;
        if (replaceIn(changed)) {
            stamp(std::move(changed));
        }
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
    stored->updatedAt = now();
    if (!write(*stored)) {
        reportSaveFailure(true);
    }
    replaceListed(*stored);
    emit listChanged();
}

// --- Undo and redo -------------------------------------------------------------------------------------

void NotesController::publishEditors() {
    // A publish lands in `updateBlock`, which never comes back here; the guard keeps it that way.
    if (publishHook_ && !publishing_) {
        publishing_ = true;
        publishHook_();
        publishing_ = false;
    }
}

void NotesController::recordStep() {
    publishEditors();
    if (!draft_) {
        return;
    }
    past_.push_back(*draft_);
    if (past_.size() > undoLimit) {
        past_.erase(past_.begin(), past_.end() - static_cast<std::ptrdiff_t>(undoLimit));
    }
    future_.clear();
    emit historyChanged();
}

void NotesController::undo() {
    publishEditors();
    if (!draft_ || past_.empty()) {
        return;
    }
    Note snapshot = std::move(past_.back());
    past_.pop_back();
    future_.push_back(*draft_);
    // Pinning is not an editing step: a pin set after the snapshot stays.
    snapshot.pinned = draft_->pinned;
    draft_ = std::move(snapshot);
    pendingWrite_ = true;
    flushSave();
    emit historyChanged();
    emit openNoteChanged();
    showFlash(QStringLiteral("Undone"), flashDuration, false);
}

void NotesController::redo() {
    publishEditors();
    if (!draft_ || future_.empty()) {
        return;
    }
    Note snapshot = std::move(future_.back());
    future_.pop_back();
    past_.push_back(*draft_);
    snapshot.pinned = draft_->pinned;
    draft_ = std::move(snapshot);
    pendingWrite_ = true;
    flushSave();
    emit historyChanged();
    emit openNoteChanged();
    showFlash(QStringLiteral("Redone"), flashDuration, false);
}

void NotesController::apply(const Note& note) {
    const bool written = model_.store().updateNote(note);
    if (written) {
        model_.unsavedNotes().forget(note.id);
        if (selectedID_ == note.id) {
            draft_ = note;
            pendingWrite_ = false;
        }
    }
    reloadList();
    emit listChanged();
    if (written && selectedID_ == note.id) {
        emit openNoteChanged();
    }
    if (!written) {
        showFlash(QStringLiteral("Could not change the pin"), flashDuration, false);
    }
}

// --- The flash -----------------------------------------------------------------------------------------

void NotesController::showFlash(const QString& text, double seconds, bool undoable) {
    flash_ = text;
    if (!undoable) {
        lastTrashed_.clear();
    }
    flashReset_.restart(seconds, [this] {
        flash_.reset();
        lastTrashed_.clear();
        emit flashChanged();
    });
    emit flashChanged();
}
