#pragma once

// The notes page's list and selection: the listed notes (live ones, or the Trash), their headings, the
// search text, the multi-selection with its anchor and the open note's id. The list holds what its rows
// show of each note (NoteSummary), not the notes: a note is read whole when it is opened or a command
// needs it. Opening a listed note hands it to the draft, whose pending change is written first; what the
// draft writes is shown in the list at once, and a change the store has not taken yet is shown over the
// stored copy.

#include "MirvoCore/Notes/Note.h"
#include "MirvoCore/Notes/NoteSummary.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class AppModel;
class NoteDraft;
class Scheduler;

class NoteList final : public QObject {
    Q_OBJECT

public:
    static constexpr int limit = 1000;

    /// A heading of the list and the notes under it (indexes into `notes()`).
    struct Group {
        /// English for the fixed titles ("Pinned", "Today", ...); a month title is already in the
        /// interface language and must not be translated again.
        QString title;
        bool translatable = true;
        std::vector<std::size_t> members;

        /// The title as the list shows it.
        QString shownTitle() const;
    };

    /// `scheduler` gives today, from which the notes are grouped.
    NoteList(AppModel& model, std::shared_ptr<Scheduler> scheduler, NoteDraft& draft,
             QObject* parent = nullptr);

    // State.
    const std::vector<NoteSummary>& notes() const { return notes_; }
    std::optional<std::int64_t> selectedID() const { return selectedID_; }
    const std::set<std::int64_t>& selectedIDs() const { return selectedIDs_; }
    std::optional<std::int64_t> anchorID() const { return anchorID_; }
    const QString& search() const { return search_; }
    bool showingTrash() const { return showingTrash_; }
    std::int64_t trashCount() const { return trashCount_; }

    // Derived.
    /// The list's headings: "Pinned" first, then the date groups in order of their first note; in the
    /// Trash one group, "Recently deleted".
    std::vector<Group> groupedNotes() const;
    /// The ids in the order of the rows on screen.
    std::vector<std::int64_t> visibleOrder() const;
    /// The notes the commands act on, in visible order: the selected set, else the open note.
    std::vector<NoteSummary> selection() const;
    /// A note as a command acts on it, read from the store, with what the store has not taken yet (the
    /// open note's pending change, a refused write) over it; absent when the store has no such note.
    std::optional<Note> whole(std::int64_t id) const;
    /// A row is drawn highlighted.
    bool isHighlighted(std::int64_t id) const;
    /// Several notes count as selected for the row's context menu.
    bool isInMultipleSelection(std::int64_t id) const;
    /// The listed note with that id.
    const NoteSummary* listed(std::int64_t id) const;
    QString emptyTitle() const;
    QString emptyDetail() const;

    /// The note's title as the list shows it: the user's text untouched, only the placeholder translated.
    static QString shownTitle(const NoteSummary& note);
    /// The same for the line under the title: the table summary and "No additional text" are translated.
    static QString shownPreview(const NoteSummary& note);

    // Loading, searching and selecting.
    /// Rereads the list; the open note stays open when `keepSelection` and it is still listed, else the
    /// first listed note opens.
    void load(bool keepSelection);
    void setSearch(const QString& text);
    /// Plain click.
    void select(std::int64_t id);
    void open(std::int64_t id);
    /// Ctrl-click.
    void extendSelectionToggling(std::int64_t id);
    /// Shift-click.
    void extendSelectionThrough(std::int64_t id);

    // What the note and Trash commands change before they reread or load the list.
    /// Rereads the listed notes and the Trash count, keeping the selection.
    void reload();
    void setShowingTrash(bool showing) { showingTrash_ = showing; }
    void clearSearch() { search_.clear(); }
    /// Forgets the multi-selection and its anchor; the open note stays.
    void clearMultipleSelection();
    /// Forgets the multi-selection, its anchor and the open note's id.
    void clearSelection();
    /// Opens a note the store just made, as the list shows it when it does.
    void openMade(const Note& made);

signals:
    /// The listed notes, their groups, the selection, the search, the mode or the Trash count.
    void listChanged();

private:
    /// Reads the listed notes and the Trash count.
    void reread();
    void replaceListed(const Note& note);
    /// Puts notes whose change is not in the store yet over their listed copies.
    void patchList();
    /// The change the store has not taken yet of a note, if any.
    std::optional<Note> unwritten(std::int64_t id) const;

    AppModel& model_;
    std::shared_ptr<Scheduler> scheduler_;
    NoteDraft& draft_;
    std::vector<NoteSummary> notes_;
    std::optional<std::int64_t> selectedID_;
    std::set<std::int64_t> selectedIDs_;
    std::optional<std::int64_t> anchorID_;
    QString search_;
    bool showingTrash_ = false;
    std::int64_t trashCount_ = 0;
};
