#pragma once

// The editor side of the notes page: the open note's change time and counts, the Trash banner over a
// trashed note (the format bar's place over a live one), a card with one editor per block, and the row
// that adds a paragraph or a table or pastes.
//
// Editors are kept by block id: a block that stays keeps its editor (with its working copy, its caret
// and its waiting publish) while other blocks come and go; a new block gets a new editor; the editor
// of a removed block publishes, then goes. Every change of the note refreshes each editor's place,
// value and actions. Another note gets new editors, the old ones publishing to the note they belong to.
// Before a step is recorded, before undo and redo, every editor publishes what it holds.
//
// The editors of a note left behind are only hidden at once, cut off from the note, the page and the
// format bar: deleting fifty editors takes as long as showing the next note, so they go on the next turn
// of the event loop, once the note shown instead has been drawn.
//
// A note of more text than `textAtOnce` gets editors for its first blocks up to that much text; a line
// under them says how many more are not shown yet, and its button shows the next as much. Blocks that
// come while the note is open get editors up to as much text again, the rest waiting the same way. So a
// note of megabytes opens, and a paste of megabytes lands, at once.
//
// The keyboard focus never follows an editor that goes (which would hand it to the next control in
// the window, a button a Space would then press): it goes to the text block nearest to the one that
// went in the same note, and to the column itself, where keys do nothing, when another note is shown.

#include "MirvoCore/Text/Uuid.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class BlockEditor;
class BlockTextView;
class Card;
class NoteAttaching;
class NotesController;
struct Note;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class RichTextController;
class ScheduledCall;
class TextBlockEditor;
class TrashBanner;
struct NoteBlock;

class NoteColumn final : public QWidget {
    Q_OBJECT

public:
    /// The text (UTF-16 units) of the blocks a note shows at once, and each "Show more" adds.
    static constexpr std::size_t textAtOnce = 200'000;

    NoteColumn(NotesController& notes, RichTextController& format, const QColor& tint,
               QWidget* parent = nullptr);
    ~NoteColumn() override;

    /// Shows the controller's open note: the header always, editors made, kept or dropped by block id.
    void follow();
    /// Every editor publishes what it still holds.
    void publishAll();
    /// Publishes, then lets no editor reach the controller again (the page is going away).
    void shutDown();

    /// Puts the format bar over the blocks of a live note (hidden over a trashed one).
    void setFormatBar(QWidget* bar);
    /// What opens and saves the attachments of the text blocks.
    void setAttaching(NoteAttaching* attaching);
    /// Puts the caret at the start of the open note's first text block (a note just made).
    void focusFirstTextBlock();
    /// Adds a block at the note's end and gives it the keys: the caret in a paragraph, a table's first
    /// cell; what the user types next belongs to it.
    void addBlock(NoteBlock block);

    QLabel* dateLabel() const { return date_; }
    QLabel* countLabel() const { return counts_; }
    /// Shown only over a trashed note.
    TrashBanner* banner() const { return banner_; }
    QPushButton* addParagraphButton() const { return addParagraph_; }
    QPushButton* addTableButton() const { return addTable_; }
    /// The paste menu: the button pastes, its arrow offers the other kinds.
    QToolButton* pasteButton() const { return paste_; }
    QMenu* pasteMenu() const { return pasteMenu_; }
    /// The line under the shown blocks while some are not shown yet, with its "Show more" button.
    QWidget* moreRow() const { return more_; }
    QPushButton* showMoreButton() const { return showMore_; }
    /// Gives the next blocks their editors.
    void showMore();
    /// The editors in note order.
    std::vector<BlockEditor*> editors() const;
    BlockEditor* editor(const Uuid& block) const;
    std::vector<TextBlockEditor*> textBlockEditors() const;
    /// The text views of the text blocks, in note order.
    std::vector<BlockTextView*> textEditors() const;

private:
    struct Entry {
        Uuid id;
        bool table = false;
        BlockEditor* editor = nullptr;
    };

    // The parts, made once by the constructor in the order Tab walks them.
    /// The card shown while no note is open.
    Card* makeNothingSelected();
    /// The open note's change time and counts.
    QWidget* makeHeader();
    /// Where `setFormatBar` puts the format bar.
    QWidget* makeBarSlot();
    /// The card of the block editors, with the line under them while some are not shown yet.
    Card* makeBlocksCard();
    /// Add paragraph, Add table and the paste button.
    QWidget* makeAddRow();
    /// The paste button of the add row and the menu of its arrow.
    void makePasteButton();

    /// The editors of the blocks that stay, in note order, and each one's index in the note.
    struct Matched {
        std::vector<Entry> entries;
        std::vector<std::size_t> shownIndexes;
    };

    /// Brings the editors in line with the open note: kept, made, dropped, refreshed and placed.
    void reconcile();
    /// Another note (or none, `next` -1) is shown: the editors of the one shown so far are retired.
    void leaveShownNote(std::int64_t next);
    /// Each shown block's editor: its own kept (taken out of `entries_`), a new one made for a block
    /// that came while the note is open, up to `textAtOnce` of new text; the blocks beyond wait in
    /// `hidden_`.
    Matched matchEditors(const Note& note);
    /// Drops the editors `matchEditors` left in `entries_` (their blocks went); the index of the one
    /// that held the focus.
    std::optional<std::size_t> dropUnmatched();
    /// Hands each editor its block, whether it may be edited or removed, and its least height.
    void refreshEditors(const Note& note, const std::vector<std::size_t>& shownIndexes);
    /// The editors in the blocks' column and in the Tab order as the note orders them.
    void placeInNoteOrder();
    /// Marks as not shown the blocks of a note just opened that lie past `textAtOnce` of text.
    void hideBeyondBudget();
    /// Puts the "more" line after the last shown block before the first one not shown, or hides it.
    void placeMoreRow(const Note& note);
    void refreshHeader();
    BlockEditor* makeEditor(const Uuid& id, bool table, std::int64_t noteID);
    BlockEditor* makeBareEditor(const Uuid& id, bool table, std::int64_t noteID);
    void drop(BlockEditor* editor);
    /// An editor of a note no longer shown: publishes, is hidden and cut off, and goes after the frame.
    void retire(BlockEditor* editor);
    /// Deletes the editors retired since the last time.
    void deleteRetired();
    /// Takes the keyboard focus out of an editor about to go; true when it held it.
    static bool releaseFocus(BlockEditor* editor);
    /// The caret into the text block nearest to `index` (before it first), or to the column.
    void refocusNear(std::size_t index);
    /// The editor publishes nowhere any more.
    static void forget(BlockEditor* editor);
    /// The block's index in the open note, found when an editor acts.
    std::optional<std::size_t> indexOf(const Uuid& id) const;
    /// Once the page is laid out: the tall last paragraph gives up as much of its least height as keeps
    /// the add row in the window (a short note at the window's first size), and takes it back when the
    /// window grows.
    void fitTallBlockLater();
    void fitTallBlock();
    /// The least height the editor at `entry` may ask for and leave the add row in the window, when
    /// the column has been laid out.
    std::optional<int> tallRoom(std::size_t entry) const;
    /// False when the column has not been laid out yet.
    bool fitTall(TextBlockEditor* tall, std::size_t entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    NotesController& notes_;
    RichTextController& format_;
    QColor tint_;
    Card* nothing_;
    QWidget* note_;
    QLabel* date_;
    QLabel* counts_;
    TrashBanner* banner_;
    QWidget* barSlot_;
    QWidget* bar_ = nullptr;
    QPointer<NoteAttaching> attaching_;
    Card* blocksCard_;
    QVBoxLayout* blocks_;
    QWidget* addRow_;
    QPushButton* addParagraph_;
    QPushButton* addTable_;
    QToolButton* paste_;
    QMenu* pasteMenu_;
    std::vector<Entry> entries_;
    /// Editors of notes left behind, hidden, waiting to be deleted.
    std::vector<QPointer<BlockEditor>> retired_;
    std::shared_ptr<ScheduledCall> deleting_;
    /// Blocks of the open note without an editor yet, in note order.
    std::vector<Uuid> hidden_;
    QWidget* more_;
    QLabel* moreLabel_;
    QPushButton* showMore_;
    std::int64_t shownNote_ = -1;
    bool following_ = false;
    bool followAgain_ = false;
    bool shutDown_ = false;
    bool fitPosted_ = false;
    QPointer<QWidget> viewport_;
};
