// The notes page's list and selection: reading the listed notes, grouping them under their headings,
// and opening, selecting and extending the selection.

#include "MirvoApp/NoteEditor/NoteList.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UnsavedNotes.h"
#include "MirvoApp/NoteEditor/NoteDraft.h"
#include "MirvoCore/Dates/Calendar.h"
#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Store/Store.h"

#include <algorithm>
#include <string>

QString NoteList::Group::shownTitle() const {
    return translatable ? Loc::t(title) : title;
}

// --- Construction --------------------------------------------------------------------------------------

NoteList::NoteList(AppModel& model, std::shared_ptr<Scheduler> scheduler, NoteDraft& draft, QObject* parent)
    : QObject(parent), model_(model), scheduler_(std::move(scheduler)), draft_(draft) {
    // What the draft writes is shown at once, before the list is read again.
    connect(&draft_, &NoteDraft::written, this, [this](const Note& note) {
        replaceListed(note);
        emit listChanged();
    });
}

// --- Derived values ------------------------------------------------------------------------------------

namespace {

/// The group of a change, seen from today's local fields. One calendar reading per note: the list
/// groups up to a thousand notes on every rebuild.
NoteList::Group bucketFrom(Instant updatedAt, const std::optional<Calendar::Fields>& today,
                           const Calendar& calendar) {
    const auto changed = calendar.fields(updatedAt);
    // Whole days between the starts of the two days, as CalendarKit::dayCount counts them (0 when the
    // calendar cannot tell).
    const std::int64_t days = changed && today ? today->dayNumber - changed->dayNumber : 0;
    // Also takes a note stamped later than today and one whose date could not be read. Past this
    // line both changed and today hold a value, which the month title below relies on.
    if (days <= 0) {
        return {QStringLiteral("Today"), true, {}};
    }
    if (days == 1) {
        return {QStringLiteral("Yesterday"), true, {}};
    }
    // Both ends count: with today as day 100, a change on day 93 gives 7 and lands here, while day
    // 92 gives 8 and falls to the next heading.
    if (days <= 7) {
        return {QStringLiteral("Previous 7 Days"), true, {}};
    }
    if (days <= 30) {
        return {QStringLiteral("Previous 30 Days"), true, {}};
    }
    QString title = toQString(CalendarKit::monthLong()[static_cast<std::size_t>(changed->month)]);
    // groupedNotes merges groups by title, so the year keeps a month of an earlier year apart from
    // the same month of this one.
    if (today->year != changed->year) {
        title += QLatin1Char(' ') + QString::number(changed->year);
    }
    return {title, false, {}};
}

} // namespace

// Built anew on every call from notes_. The members are positions in notes_, so a result must not
// be used after the list has been reread.
std::vector<NoteList::Group> NoteList::groupedNotes() const {
    std::vector<Group> groups;
    if (notes_.empty()) {
        return groups;
    }
    // In the Trash neither pins nor dates count: the rows keep the order the store gave them.
    if (showingTrash_) {
        Group trash{QStringLiteral("Recently deleted"), true, {}};
        for (std::size_t i = 0; i < notes_.size(); ++i) {
            trash.members.push_back(i);
        }
        groups.push_back(std::move(trash));
        return groups;
    }
    const Calendar calendar = model_.calendar();
    // Read once for the whole pass, so that all notes are measured against the same day even if
    // midnight falls in between.
    const auto today = calendar.fields(scheduler_->now());
    Group pinned{QStringLiteral("Pinned"), true, {}};
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        const NoteSummary& note = notes_[i];
        if (note.pinned) {
            pinned.members.push_back(i);
            continue;
        }
        Group made = bucketFrom(note.updatedAt, today, calendar);
        // A note joins its group even when notes of other groups came in between; a new group goes
        // to the end, which puts the headings in the order of their first note. Comparing
        // translatable too keeps a month title from merging with a fixed heading that reads the
        // same.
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
    // Added last and put in front, and only with members, so no empty heading is shown.
    if (!pinned.members.empty()) {
        groups.insert(groups.begin(), std::move(pinned));
    }
    return groups;
}

// Differs from the order of notes_ once a note is pinned: with 5, 7 and 9 listed and only 7
// pinned, the result is 7, 5, 9.
std::vector<std::int64_t> NoteList::visibleOrder() const {
    std::vector<std::int64_t> order;
    order.reserve(notes_.size());
    for (const Group& group : groupedNotes()) {
        for (const std::size_t index : group.members) {
            order.push_back(notes_[index].id);
        }
    }
    return order;
}

// Only listed notes can come back: a selected id that the search or a reread has dropped is passed
// over, so the result may be smaller than the selected set, or empty.
std::vector<NoteSummary> NoteList::selection() const {
    std::set<std::int64_t> wanted = selectedIDs_;
    if (wanted.empty()) {
        if (!selectedID_) {
            return {};
        }
        wanted.insert(*selectedID_);
    }
    std::vector<NoteSummary> chosen;
    for (const Group& group : groupedNotes()) {
        for (const std::size_t index : group.members) {
            if (wanted.contains(notes_[index].id)) {
                chosen.push_back(notes_[index]);
            }
        }
    }
    return chosen;
}

bool NoteList::isHighlighted(std::int64_t id) const {
    return selectedIDs_.contains(id) || selectedID_ == id;
}

// One id in the set is what a plain click leaves, so it takes two to count as several.
bool NoteList::isInMultipleSelection(std::int64_t id) const {
    return selectedIDs_.size() >= 2 && selectedIDs_.contains(id);
}

// The pointer leads into notes_ and is valid only until the list is reread; null when the id is
// not listed.
const NoteSummary* NoteList::listed(std::int64_t id) const {
    const auto found =
        std::find_if(notes_.begin(), notes_.end(), [id](const NoteSummary& note) { return note.id == id; });
    return found == notes_.end() ? nullptr : &*found;
}

std::optional<Note> NoteList::whole(std::int64_t id) const {
    std::optional<Note> note = model_.store().note(id);
    if (!note) {
        return std::nullopt;
    }
    if (const std::optional<Note> newer = unwritten(id)) {
        // The store's Trash mark stays; only the content it has not taken yet is put over it.
        note->blocks = newer->blocks;
        note->updatedAt = newer->updatedAt;
        note->pinned = newer->pinned;
    }
    return note;
}

// The draft is asked first, so its pending change wins over a copy kept in the unsaved notes.
// Callers get a copy they may alter.
std::optional<Note> NoteList::unwritten(std::int64_t id) const {
    if (draft_.hasPendingSave() && draft_.note() && draft_.note()->id == id) {
        return *draft_.note();
    }
    if (const Note* kept = model_.unsavedNotes().find(id)) {
        return *kept;
    }
    return std::nullopt;
}

QString NoteList::emptyTitle() const {
    // The text is taken as typed: a search of spaces alone counts as searching.
    const bool searching = !search_.isEmpty();
    if (showingTrash_) {
        return searching ? QStringLiteral("No matches in the Trash") : QStringLiteral("The Trash is empty");
    }
    return searching ? QStringLiteral("No matches") : QStringLiteral("No notes yet");
}

QString NoteList::emptyDetail() const {
    const bool searching = !search_.isEmpty();
    if (showingTrash_) {
        return searching ? QStringLiteral("Nothing in the Trash matches that search.")
                         : QStringLiteral("Deleted notes wait here until you empty the Trash.");
    }
    return searching ? QStringLiteral("Nothing here matches that search.")
                     : QStringLiteral("Make one, then paste a table into it.");
}

QString NoteList::shownTitle(const NoteSummary& note) {
    // The flag decides, not the wording: a title that happens to read like the placeholder stays
    // as it is while the flag is off.
    if (note.placeholderTitle) {
        return Loc::t(note.title);
    }
    return toQString(note.title);
}

QString NoteList::shownPreview(const NoteSummary& note) {
    if (note.fixedPreview) {
        return Loc::t(toQString(note.preview));
    }
    return toQString(note.preview);
}

// --- The list and the selection ------------------------------------------------------------------------

void NoteList::reload() {
    // Unlike load, this neither writes the pending draft nor opens another note; a pending change
    // reaches its row through patchList.
    reread();
    emit listChanged();
}

void NoteList::reread() {
    Store& store = model_.store();
    const std::string search = toStdString(search_);
    // Notes beyond the limit are not listed, and open and select ignore an id that is not listed.
    // The Trash count below is read without the search, so it does not shrink while searching.
    notes_ = showingTrash_ ? store.trashedNoteSummaries(search, limit) : store.noteSummaries(search, limit);
    trashCount_ = store.trashCount();
    // Has to follow the read, which has just replaced the rows with the stored copies.
    patchList();
}

void NoteList::patchList() {
    const UnsavedNotes& unsaved = model_.unsavedNotes();
    const bool pendingDraft = draft_.hasPendingSave() && draft_.note();
    // With nothing waiting, the rows already match the store, and a lookup for each of up to a
    // thousand notes is saved.
    if (unsaved.isEmpty() && !pendingDraft) {
        return;
    }
    for (NoteSummary& note : notes_) {
        if (std::optional<Note> newer = unwritten(note.id)) {
            // The store's Trash mark stays; only the content it has not taken yet is shown.
            newer->id = note.id;
            // The summary is rebuilt whole from the newer note, so the dates that belong to the
            // stored row are carried over first. The row keeps its place in notes_ even when its
            // change is more recent than those above it.
            newer->createdAt = note.createdAt;
            newer->deletedAt = note.deletedAt;
            note = NoteSummary::of(*newer);
        }
    }
}

void NoteList::load(bool keepSelection) {
    // Written before the reread, so that the rows, and the search that picks them, see the draft's
    // latest text.
    draft_.flushSave();
    reread();
    // The draft is not opened again here, so the note being edited is left undisturbed.
    if (keepSelection && selectedID_ && listed(*selectedID_)) {
        emit listChanged();
        return;
    }
    const std::optional<std::int64_t> before = selectedID_;
    // An empty list leaves no note open, and the draft is told so.
    if (notes_.empty()) {
        selectedID_.reset();
        draft_.open(std::nullopt);
    } else {
        selectedID_ = notes_.front().id;
        draft_.open(whole(notes_.front().id));
    }
    // The history belongs to one note. When the first listed note is the one that was already
    // open, its history is kept.
    if (selectedID_ != before) {
        draft_.clearHistory();
    }
    emit listChanged();
}

void NoteList::setSearch(const QString& text) {
    if (text == search_) {
        return;
    }
    search_ = text;
    // The open note stays if it matches the new search; otherwise the first match opens.
    load(true);
}

void NoteList::open(std::int64_t id) {
    // Opening the open note again would replace the draft for nothing.
    if (selectedID_ == id) {
        return;
    }
    if (!listed(id)) {
        return;
    }
    // What the editors still hold belongs to the note being left, written with it.
    draft_.publishEditors();
    // Comes after publishEditors, which hands over the editors' text, and before whole, which
    // reads the store. If the store no longer has the wanted note, the selection and the draft's
    // note stay as they were.
    draft_.flushSave();
    std::optional<Note> note = whole(id);
    if (!note) {
        return;
    }
    selectedID_ = id;
    draft_.open(std::move(note));
    draft_.clearHistory();
    emit listChanged();
}

void NoteList::select(std::int64_t id) {
    if (!listed(id)) {
        return;
    }
    selectedIDs_ = {id};
    anchorID_ = id;
    open(id);
    // Needed even after open, which returns without a signal when the note is already open, as
    // when a click on the open note reduces several selected notes to one.
    emit listChanged();
}

void NoteList::extendSelectionToggling(std::int64_t id) {
    if (!listed(id)) {
        return;
    }
    // A selected note is taken out, any other is added and opened. Either way the clicked note
    // becomes the anchor for the next Shift-click.
    if (selectedIDs_.contains(id)) {
        if (selectedIDs_.size() < 2) {
            return; // the last selected note stays selected
        }
        selectedIDs_.erase(id);
        anchorID_ = id;
        // The open note has just left the selection, so the topmost note still selected opens
        // instead: with 3, 5 and 8 selected in that order on screen and 5 open, taking out 5 opens
        // 3. visibleOrder returns its own list, so open cannot disturb the loop.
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

// Replaces the selected set with the rows between the anchor and the clicked note. An anchor that
// is set stays put, so the next Shift-click measures from the same note again.
void NoteList::extendSelectionThrough(std::int64_t id) {
    const std::optional<std::int64_t> anchor = anchorID_ ? anchorID_ : selectedID_;
    const std::vector<std::int64_t> order = visibleOrder();
    const auto from = anchor ? std::find(order.begin(), order.end(), *anchor) : order.end();
    const auto to = std::find(order.begin(), order.end(), id);
    // Without an anchor on screen, for instance when the search has hidden it, this acts as a
    // plain click. An id that is not listed ends in select, which ignores it.
    if (from == order.end() || to == order.end()) {
        select(id);
        return;
    }
    // The click may lie above the anchor, so the two ends are put in order first. With rows 4, 9,
    // 2, 7, anchor 7 and a click on 9, first is at 9 and last at 7; last + 1 takes in 7 itself,
    // giving 9, 2 and 7.
    const auto [first, last] = std::minmax(from, to);
    selectedIDs_ = std::set<std::int64_t>(first, last + 1);
    open(id);
    emit listChanged();
}

// Sends no signal; the caller emits listChanged once its other changes are done.
void NoteList::clearMultipleSelection() {
    selectedIDs_.clear();
    anchorID_.reset();
}

// The draft is not touched and keeps its note until another one is opened.
void NoteList::clearSelection() {
    clearMultipleSelection();
    selectedID_.reset();
}

void NoteList::replaceListed(const Note& note) {
    const auto found =
        std::find_if(notes_.begin(), notes_.end(), [&](const NoteSummary& n) { return n.id == note.id; });
    // A note that is not listed is passed over. The row keeps its position in notes_, but
    // groupedNotes reads the new date and pin, so it can move to another heading at once.
    if (found != notes_.end()) {
        *found = NoteSummary::of(note);
    }
}

void NoteList::openMade(const Note& made) {
    // The note is not added to notes_ here, so its row appears with the next reread; the id set
    // now is what a load that keeps the selection looks for.
    selectedID_ = made.id;
    clearMultipleSelection();
    draft_.replace(made);
    draft_.clearHistory();
    emit listChanged();
}
