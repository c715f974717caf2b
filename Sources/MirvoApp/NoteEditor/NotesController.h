#pragma once

// Everything the notes page knows and does, without a widget: the listed notes (live ones, or the
// Trash), the open note and its working copy, the multi-selection with its anchor, the search text, the
// delayed save, the whole-note undo and redo, the flash message with its Undo, and the note and Trash
// commands. The page's widgets only bind to it; the block editors change the open note through
// `updateBlock` (typing) and `recordStep` + `stamp` (structural changes), so they never write the store.
//
// The store is written synchronously on the main thread. Delayed work (the save, the flash's end) runs on
// the given scheduler and dies with the controller; the destructor writes a pending change, so leaving
// the page loses nothing.
//
// What the store really did decides every message: a note that did not move, come back or go for good is
// neither counted nor offered for Undo, and a write the store refused stays pending, is tried again at
// the next save, and is reported once.

#include "MirvoApp/Base/Debounce.h"
#include "MirvoCore/Dates/Calendar.h"
#include "MirvoCore/Notes/Note.h"
#include "MirvoCore/Text/Uuid.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class AppModel;
class Scheduler;

class NotesController final : public QObject {
    Q_OBJECT

public:
    static constexpr int listLimit = 1000;
    static constexpr double saveDelay = 0.6;
    /// Changes that never pause for the save's delay are written this long after the first one
    /// waiting anyway: with the editors' own longest wait, at most 2 s of typing is ever out of the store.
    static constexpr double longestSaveDelay = 1.0;
    static constexpr double flashDuration = 1.4;
    static constexpr double trashFlashDuration = 8.0;
    static constexpr std::size_t undoLimit = 60;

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

    enum class CopyFormat { rich, markdown, plain };

    /// `scheduler` gives now and times the save and the flash.
    NotesController(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);
    /// Writes a pending change.
    ~NotesController() override;

    AppModel& appModel() const { return model_; }
    /// The clock of the page's delayed work; the block editors time their publishing on it too.
    const std::shared_ptr<Scheduler>& scheduler() const { return scheduler_; }

    // State.
    const std::vector<Note>& notes() const { return notes_; }
    std::optional<std::int64_t> selectedID() const { return selectedID_; }
    const std::set<std::int64_t>& selectedIDs() const { return selectedIDs_; }
    std::optional<std::int64_t> anchorID() const { return anchorID_; }
    const QString& search() const { return search_; }
    const std::optional<Note>& draft() const { return draft_; }
    bool showingTrash() const { return showingTrash_; }
    std::int64_t trashCount() const { return trashCount_; }
    const std::vector<std::int64_t>& lastTrashed() const { return lastTrashed_; }
    const std::optional<Purge>& purge() const { return purge_; }
    /// English; shown through Loc::t.
    const std::optional<QString>& flash() const { return flash_; }
    const std::vector<Note>& past() const { return past_; }
    const std::vector<Note>& future() const { return future_; }
    /// A change of the open note is waiting for its save.
    bool hasPendingSave() const { return pendingWrite_; }

    // Derived.
    /// The list's headings: "Pinned" first, then the date groups in order of their first note; in the
    /// Trash one group, "Recently deleted".
    std::vector<Group> groupedNotes() const;
    /// The ids in the order of the rows on screen.
    std::vector<std::int64_t> visibleOrder() const;
    /// The notes the commands act on, in visible order: the selected set, else the open note.
    std::vector<Note> selection() const;
    /// The open note is a live note (undo, redo, pin and Delete are offered).
    bool liveNoteOpen() const { return draft_ && !draft_->deletedAt; }
    /// A row is drawn highlighted.
    bool isHighlighted(std::int64_t id) const;
    /// Several notes count as selected for the row's context menu.
    bool isInMultipleSelection(std::int64_t id) const;
    /// The listed note with that id.
    const Note* listed(std::int64_t id) const;
    QString emptyTitle() const;
    QString emptyDetail() const;

    /// The note's title as the list shows it: the user's text untouched, only the placeholder translated.
    static QString shownTitle(const Note& note);
    /// The same for the line under the title: the table summary and "No additional text" are translated.
    static QString shownPreview(const Note& note);

    // The list and the selection.
    void load(bool keepSelection);
    void setSearch(const QString& text);
    /// Plain click.
    void select(std::int64_t id);
    void open(std::int64_t id);
    /// Ctrl-click.
    void extendSelectionToggling(std::int64_t id);
    /// Shift-click.
    void extendSelectionThrough(std::int64_t id);

    // Saving, undo and the flash.
    void scheduleSave();
    void flushSave();
    void recordStep();
    void undo();
    void redo();
    /// Writes a changed note at once (pinning) and rereads the live list.
    void apply(const Note& note);
    void showFlash(const QString& text, double seconds, bool undoable);

    /// Called before a step is recorded, before undo and redo: the editor column makes every block
    /// editor publish what it still holds, so the step and the undo see the note as the user does.
    void setPublishHook(std::function<void()> hook) { publishHook_ = std::move(hook); }

    // What the block editors call.
    /// A block editor publishes a block of a note; an edit of a note no longer open goes straight to
    /// the store.
    void updateBlock(const Uuid& blockID, std::int64_t noteID, const NoteBlock& block);
    /// Makes `note` the working copy, changed now, and restarts the save.
    void stamp(Note note);

    // Block operations of the editor column (NotesControllerBlocks.cpp). Each changes the open note through
    // `stamp`; the structural ones record a step first, and the conversions report how they went.
    /// An empty text block.
    static NoteBlock newParagraph();
    /// "Column 1" and "Column 2" over two empty rows.
    static NoteBlock newTable();
    /// The index of the open note's last text block.
    std::optional<std::size_t> lastTextIndex() const;
    void appendBlock(NoteBlock block);
    /// Pasting at the end: an empty last paragraph gives way to the blocks. Here and in `insertBlocks`, a
    /// text longer than a block may be (LongText) becomes several blocks.
    void appendBlocks(std::vector<NoteBlock> blocks);
    void insertBlocks(std::vector<NoteBlock> blocks, std::size_t after);
    /// "Pasted in 3 paragraphs: a paragraph holds at most 20,000 characters." (English).
    static QString longPasteMessage(std::size_t blocks);
    /// A note left without blocks gets an empty paragraph.
    void removeBlock(std::size_t index);
    /// Replaces a text block by its prose and its tables, the prose keeping its formatting and
    /// attachments; a table line holding an attachment leaves the block as it is, with a message.
    void splitIntoSegments(std::size_t index, const RichText& text);
    /// Replaces a text block by the text before the range, the table the range holds and the text
    /// after it (UTF-16 units), the same way.
    void convertSelection(std::size_t index, const RichText& text, int location, int length);
    /// Replaces a table block by its tab-separated text.
    void convertToText(std::size_t index);

    // Note commands.
    void newNote();
    void duplicate(std::int64_t id);
    void togglePin(std::int64_t id);
    void setPinned(bool pinned);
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
    /// The listed notes, their groups, the selection, the search, the mode or the Trash count.
    void listChanged();
    /// Another note was opened, or the working copy was replaced as a whole (undo, redo, pin).
    void openNoteChanged();
    /// The working copy changed through an editor (`stamp`).
    void draftEdited();
    void historyChanged();
    void flashChanged();
    void purgeChanged();

private:
    Instant now() const;
    Calendar calendar() const;
    void reloadList();
    void clearSelection();
    void clearHistory();
    void replaceListed(const Note& note);
    /// Puts notes whose change is not in the store yet over their listed copies.
    void patchList();
    /// Writes a note through the run's keeper of refused writes; false when the store refused it.
    bool write(const Note& note);
    void reportSaveFailure(bool failed);
    void publishEditors();
    /// Cuts the working copy's text blocks that are longer than a block may be; the blocks added.
    std::size_t boundDraft();
    /// Says that the open note's long text is shown in several blocks, when it is.
    void showLongTextFlash(std::size_t added);

    AppModel& model_;
    std::shared_ptr<Scheduler> scheduler_;
    std::vector<Note> notes_;
    std::optional<std::int64_t> selectedID_;
    std::set<std::int64_t> selectedIDs_;
    std::optional<std::int64_t> anchorID_;
    QString search_;
    std::optional<Note> draft_;
    bool showingTrash_ = false;
    std::int64_t trashCount_ = 0;
    std::vector<std::int64_t> lastTrashed_;
    std::optional<Purge> purge_;
    std::optional<QString> flash_;
    std::vector<Note> past_;
    std::vector<Note> future_;
    Debounce save_{scheduler_, this};
    Debounce flashReset_{scheduler_, this};
    bool pendingWrite_ = false;
    bool saveFailing_ = false;
    std::function<void()> publishHook_;
    bool publishing_ = false;
};
