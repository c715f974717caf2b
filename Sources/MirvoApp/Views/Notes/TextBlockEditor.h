#pragma once

// The editor of one text block: the block's text view beside a narrow column of square buttons. The
// view edits a copy of the block of the editor's own; the copy reaches the note 0.35 s after the last
// change (typing that never pauses for that long: 1 s after its first change), or at once before anything
// else happens to the block (a conversion, a pasted table, inserted blocks, the page's undo and steps, the
// editor going away). 0.4 s after the last change the editor counts the tables in the text and offers to turn
// them into table blocks; a selection whose lines form a table can be turned into one on its own. A paste
// whose text is one whole table becomes a table block after this one. The remove button shows while the
// pointer is over the block.
//
// The value the page gives is taken over only while no edit of the editor's own waits to be
// published: the page's echo of a publish changes nothing, and a pending publish wins over a value that
// arrived in the meantime.

#include "MirvoApp/Base/Debounce.h"
#include "MirvoApp/Views/Notes/BlockEditor.h"
#include "MirvoCore/Notes/Note.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BlockTextView;
class QAbstractButton;
class RichTextController;
class Scheduler;

class TextBlockEditor final : public BlockEditor {
    Q_OBJECT

public:
    static constexpr double publishDelay = 0.35;
    /// Typing that never pauses is published this long after its first change anyway, so the page can
    /// save it (the page's own longest wait adds at most as much again).
    static constexpr double longestPublishDelay = 1.0;
    static constexpr double analysisDelay = 0.4;

    TextBlockEditor(std::shared_ptr<Scheduler> scheduler, const QColor& tint, QWidget* parent = nullptr);
    /// Publishes what is still waiting.
    ~TextBlockEditor() override;

    /// The block's content in the note (the binding's read): loaded the first time, afterwards taken
    /// over unless an edit of the editor's own is waiting.
    void setValue(const RichText& value);
    /// The working copy.
    const RichText& local() const { return local_; }
    void setController(RichTextController* controller);
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }
    /// The text view's least height, in points at the page's zoom.
    void setMinHeight(double points);
    double minHeight() const { return minHeight_; }
    /// At most this many pixels of that least height are given (none: all of it), so that a tall last
    /// paragraph leaves the buttons under it in the window.
    void setMinHeightRoom(std::optional<int> pixels);

    void publishPending() override;
    void cutOff() override;
    bool hasPendingPublish() const { return publish_.pending(); }

    BlockTextView* textView() const { return view_; }
    /// The side buttons; each is shown only while it applies, and made when first shown or asked for.
    QAbstractButton* tableButton() const { return sideButton(Side::table); }
    QAbstractButton* listButton() const { return sideButton(Side::list); }
    QAbstractButton* removeButton() const { return sideButton(Side::remove); }

    /// The binding's write: the page turns it into an update of the block.
    std::function<void(const RichText&)> onPublish;
    /// Removes the block; empty when the block may not be removed.
    std::function<void()> onDelete;
    /// The whole text, to be replaced by its prose and tables.
    std::function<void(const RichText&)> onSplitIntoSegments;
    /// The whole text and the selected range (UTF-16 units), to become text, table, text.
    std::function<void(const RichText&, int location, int length)> onConvertSelection;
    /// A pasted table, to go after this block.
    std::function<void(const GridTable&)> onPasteTable;
    /// Blocks from the paste menu, to go after this block.
    std::function<void(std::vector<NoteBlock>)> onInsertBlocks;
    /// A message for the page's flash (English): what a paste left out.
    std::function<void(const QString&)> onFlash;

    /// The page's remove action changed (given or not): the remove button follows.
    void refreshButtons();

    /// Once placed, the height the editor takes at its own width: the text is measured at the width it
    /// is shown at, never at the sum of its parts' hints.
    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Side { table, list, remove };

    QAbstractButton* sideButton(Side side) const;
    /// Shows or hides a side button, making it only to show it.
    void showSideButton(Side side, bool shown);
    void edited(const RichText& value);
    void schedulePublish();
    void scheduleAnalysis();
    void selectionChanged(int location, int length, const QString& text);
    bool pasteHook(const QString& text);

    std::shared_ptr<Scheduler> scheduler_;
    QColor tint_;
    BlockTextView* view_;
    /// The formatting the view is given, held weakly as the view holds it.
    QPointer<RichTextController> controller_;
    QWidget* side_;
    mutable std::array<QAbstractButton*, 3> sideButtons_{};
    RichText value_;
    RichText local_;
    bool loaded_ = false;
    bool editable_ = true;
    bool hovering_ = false;
    double minHeight_ = 34;
    std::optional<int> room_;
    int selectionLocation_ = 0;
    int selectionLength_ = 0;
    QString selectedText_;
    bool selectionIsTable_ = false;
    int tablesInside_ = 0;
    Debounce publish_{scheduler_, this};
    Debounce analysis_{scheduler_, this};
};
