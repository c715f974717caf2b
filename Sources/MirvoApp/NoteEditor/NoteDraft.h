#pragma once

// The open note's working copy, its delayed save and its undo and redo, and what the block editors
// call: they change the open note through `updateBlock` (typing) and `recordStep` + `stamp` (structural
// changes, the block operations below), so they never write the store.
//
// The note has one history, whatever block the caret is in: the toolbar's Undo and Ctrl+Z in a text block
// or a table cell take back the same latest change. A structural change is a step holding the whole note
// as it was; each edit an editor publishes (typing up to a pause, a formatting command, a cell edit) is
// a step holding that one block as it was, so that a long note typed into costs a block per step.
//
// The store is written synchronously on the main thread. The delayed save runs on the given scheduler
// and dies with the draft; the destructor writes a pending change, so leaving the page loses nothing. A
// write the store refused stays with the run's keeper of unsaved notes, is tried again at the next save,
// and is reported once.

#include "MirvoApp/Base/Debounce.h"
#include "MirvoCore/Notes/Note.h"
#include "MirvoCore/Text/Uuid.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppModel;
class NoteFlash;
class Scheduler;

class NoteDraft final : public QObject {
    Q_OBJECT

public:
    static constexpr double saveDelay = 0.6;
    /// Changes that never pause for the save's delay are written this long after the first one
    /// waiting anyway: with the editors' own longest wait, at most 2 s of typing is ever out of the store.
    static constexpr double longestSaveDelay = 1.0;
    static constexpr std::size_t undoLimit = 60;

    /// One undo (or redo) step: the whole note as it was, or one block as it was and when.
    struct Step {
        std::optional<Note> note;
        std::optional<NoteBlock> block;
        Instant updatedAt = 0;
    };

    /// `scheduler` gives now and times the save; `flash` tells of failures, undo and the conversions.
    NoteDraft(AppModel& model, std::shared_ptr<Scheduler> scheduler, NoteFlash& flash,
              QObject* parent = nullptr);
    /// Writes a pending change.
    ~NoteDraft() override;

    /// The working copy of the open note, if a note is open.
    const std::optional<Note>& note() const { return draft_; }
    /// The open note is a live note (undo, redo, pin and Delete are offered).
    bool liveNoteOpen() const { return draft_ && !draft_->deletedAt; }
    const std::vector<Step>& past() const { return past_; }
    const std::vector<Step>& future() const { return future_; }
    /// A change of the open note is waiting for its save.
    bool hasPendingSave() const { return pendingWrite_; }

    /// Opens another note (or none): its working copy, with nothing pending; a text longer than a block
    /// may be (LongText) is cut in the working copy alone, and a flash says so. The history stays.
    void open(std::optional<Note> note);
    /// The working copy becomes the note as the store now holds it (made, pinned), with nothing pending.
    void replace(std::optional<Note> note);
    void clearHistory();

    // Saving and undo.
    void scheduleSave();
    void flushSave();
    void recordStep();
    /// The edits the editors publish after `recordStep` belong to its step (an attachment put into the
    /// text, several files at once) until this: what they still hold is published into it, and the
    /// next edit is a step of its own.
    void closeStep();
    void undo();
    void redo();

    /// Called before a step is recorded, before undo and redo and before another note opens: the editor
    /// column makes every block editor publish what it still holds, so the step and the undo see the
    /// note as the user does.
    void setPublishHook(std::function<void()> hook) { publishHook_ = std::move(hook); }
    void publishEditors();

    // What the block editors call.
    /// A block editor publishes a block of a note; an edit of a note no longer open goes straight to
    /// the store.
    void updateBlock(const Uuid& blockID, std::int64_t noteID, const NoteBlock& block);
    /// Makes `note` the working copy, changed now, and restarts the save.
    void stamp(Note note);

    // Block operations of the editor column (NoteDraftBlocks.cpp). Each changes the open note through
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

signals:
    /// Another note was opened, or the working copy was replaced as a whole (undo, redo, pin).
    void openNoteChanged();
    /// The working copy changed through an editor (`stamp`).
    void draftEdited();
    void historyChanged();
    /// A note's change went to the store, or to the keeper of the writes it refused: the list shows it.
    void written(const Note& note);

private:
    /// Writes a note through the run's keeper of refused writes; false when the store refused it.
    bool write(const Note& note);
    void reportSaveFailure(bool failed);
    /// Undo and redo: the working copy takes back the last step of `from`, and what it replaces goes
    /// onto `to`.
    void travel(std::vector<Step>& from, std::vector<Step>& to, const QString& message);
    /// A new step: the oldest beyond the limit goes, and nothing is left to redo.
    void push(Step step);

    AppModel& model_;
    std::shared_ptr<Scheduler> scheduler_;
    NoteFlash& flash_;
    std::optional<Note> draft_;
    std::vector<Step> past_;
    std::vector<Step> future_;
    /// The last step is still open: the edits published since `recordStep` belong to it.
    bool stepCoversDraft_ = false;
    /// `stamp` is called for an editor's edit.
    bool stamping_ = false;
    Debounce save_{scheduler_, this};
    bool pendingWrite_ = false;
    bool saveFailing_ = false;
    std::function<void()> publishHook_;
    bool publishing_ = false;
};
