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

std::vector<NoteList::Group> NoteList::groupedNotes() const {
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
    const Calendar calendar = model_.calendar();
    const auto today = calendar.fields(scheduler_->now());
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

std::vector<Note> NoteList::selection() const {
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

bool NoteList::isHighlighted(std::int64_t id) const {
    return selectedIDs_.contains(id) || selectedID_ == id;
}

bool NoteList::isInMultipleSelection(std::int64_t id) const {
    return selectedIDs_.size() >= 2 && selectedIDs_.contains(id);
}

const Note* NoteList::listed(std::int64_t id) const {
    const auto found =
        std::find_if(notes_.begin(), notes_.end(), [id](const Note& note) { return note.id == id; });
    return found == notes_.end() ? nullptr : &*found;
}

QString NoteList::emptyTitle() const {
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

QString NoteList::shownTitle(const Note& note) {
    if (!hasTitleText(note)) {
        return Loc::t(note.title());
    }
    return toQString(note.title());
}

QString NoteList::shownPreview(const Note& note) {
    const std::string preview = note.preview();
    if (previewIsFixed(note) && (preview == noAdditionalText || preview.starts_with("Table \u00B7 "))) {
        return Loc::t(toQString(preview));
    }
    return toQString(preview);
}

// --- The list and the selection ------------------------------------------------------------------------

void NoteList::reload() {
    reread();
    emit listChanged();
}

void NoteList::reread() {
    Store& store = model_.store();
    const std::string search = toStdString(search_);
    notes_ = showingTrash_ ? store.trashedNotes(search, limit) : store.notes(search, limit);
    trashCount_ = store.trashCount();
    patchList();
}

void NoteList::patchList() {
    const UnsavedNotes& unsaved = model_.unsavedNotes();
    const bool pendingDraft = draft_.hasPendingSave() && draft_.note();
    if (unsaved.isEmpty() && !pendingDraft) {
        return;
    }
    for (Note& note : notes_) {
        std::optional<Note> newer;
        if (pendingDraft && draft_.note()->id == note.id) {
            newer = *draft_.note();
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

void NoteList::load(bool keepSelection) {
    draft_.flushSave();
    reread();
    if (keepSelection && selectedID_ && listed(*selectedID_)) {
        emit listChanged();
        return;
    }
    const std::optional<std::int64_t> before = selectedID_;
    if (notes_.empty()) {
        selectedID_.reset();
        draft_.open(std::nullopt);
    } else {
        selectedID_ = notes_.front().id;
        draft_.open(notes_.front());
    }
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
    load(true);
}

void NoteList::open(std::int64_t id) {
    if (selectedID_ == id) {
        return;
    }
    const Note* found = listed(id);
    if (!found) {
        return;
    }
    const Note note = *found; // flushSave may replace the listed copy it points at
    // What the editors still hold belongs to the note being left, written with it.
    draft_.publishEditors();
    draft_.flushSave();
    selectedID_ = note.id;
    draft_.open(note);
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
    emit listChanged();
}

void NoteList::extendSelectionToggling(std::int64_t id) {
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

void NoteList::extendSelectionThrough(std::int64_t id) {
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

void NoteList::clearMultipleSelection() {
    selectedIDs_.clear();
    anchorID_.reset();
}

void NoteList::clearSelection() {
    clearMultipleSelection();
    selectedID_.reset();
}

void NoteList::replaceListed(const Note& note) {
    const auto found =
        std::find_if(notes_.begin(), notes_.end(), [&](const Note& n) { return n.id == note.id; });
    if (found != notes_.end()) {
        *found = note;
    }
}

void NoteList::openMade(const Note& made) {
    const Note* shown = listed(made.id);
    selectedID_ = made.id;
    clearMultipleSelection();
    draft_.replace(shown ? *shown : made);
    draft_.clearHistory();
    emit listChanged();
}
