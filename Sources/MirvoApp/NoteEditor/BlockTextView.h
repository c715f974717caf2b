#pragma once

// BlockTextView: the text view of one text block of a note (the SelectableTextEditor with its
// PastingTextView). It loads the block's RichText, captures it back after every edit (bytes only when
// the text carries formatting), keeps its writing direction in step with the text, reports the height
// its content needs, tells the page's formatting controller when it has the focus, and keeps its own
// undo history: loading never enters it, and a reload from outside clears it.
//
// Its editing commands (BlockTextViewEditing.cpp): Return continues a list or a checklist and ends it on
// an empty item, a click on a box ticks it without moving the caret, pastes go to the block editor's
// hook first, "Paste and Match Style" (Ctrl+Alt+Shift+V) inserts plain text as one undo step, rich
// pastes take HTML and pictures from the clipboard's own data only, and Ctrl+B, Ctrl+I and Ctrl+U
// toggle bold, italic and underline as the format bar's buttons do. An attachment opens on a double
// click, or on Enter while it alone is selected; its context menu offers Open and Save As….

#include "MirvoApp/NoteEditor/NoteDocument.h"
#include "MirvoCore/Notes/Note.h"

#include <QPointer>
#include <QTextEdit>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class BlockTextView;
class QKeyEvent;

/// What formats the text of the block view that has the focus (the notes' RichTextController): told when
/// a view takes or loses the focus and when what its caret stands in may have changed, and offered the
/// formatting keys first. The view knows the formatting only through this, so the controller that works
/// on views is not a part of them.
class BlockFormatting {
public:
    /// The object whose life the formatting shares: a view forgets a formatting that is gone.
    virtual QObject* formattingObject() = 0;
    /// `view` took the focus.
    virtual void viewFocused(BlockTextView* view) = 0;
    /// `view` lost the focus, or is going.
    virtual void viewLeft(BlockTextView* view) = 0;
    /// The text or the caret of the focused view moved.
    virtual void refresh() = 0;
    /// A key pressed in `view`; true when the formatting took it (the format bar's key, bold, italic,
    /// underline).
    virtual bool formatKey(BlockTextView* view, const QKeyEvent& event) = 0;

protected:
    ~BlockFormatting() = default;
};

class BlockTextView : public QTextEdit {
    Q_OBJECT

public:
    explicit BlockTextView(QWidget* parent = nullptr);
    ~BlockTextView() override;

    NoteDocument* noteDocument() const { return document_; }
    /// The text as the block keeps it (paragraphs joined by line feeds).
    QString string() const { return document_->string(); }

    /// Shows a value. One equal to what the view last loaded or captured (plain text and bytes) changes
    /// nothing; any other is loaded, the caret kept where it was (at most the end), and the block's
    /// undo history starts afresh. Loading is never an edit: `edited` is not emitted.
    void setValue(const RichText& value);
    /// What the view last loaded or captured.
    const RichText& value() const { return value_; }
    /// The current content, captured now.
    RichText captured() const { return document_->captured(); }

    /// The page's formatting, held weakly; none to have none.
    void setFormatting(BlockFormatting* formatting);
    /// None once it is gone.
    BlockFormatting* formatting() const;

    void setEditable(bool editable);
    bool isEditable() const { return !isReadOnly(); }
    /// The least height the view asks for.
    void setMinHeight(int height);
    int minHeight() const { return minHeight_; }
    /// The height the content needs at a width (insets included), in whole points.
    int contentHeight(int width) const;

    /// Offered the clipboard's plain text before an ordinary paste; true means it took the paste.
    std::function<bool(const QString&)> onPaste;
    /// Lets the page's paste menu put blocks after this block; a paste longer than a block may be goes
    /// there too.
    std::function<void(std::vector<NoteBlock>)> onInsertBlocks;
    /// Told what a paste left out (English): the styling of HTML too deep or too long to read; or that
    /// the clipboard did not answer.
    std::function<void(const QString&)> onNotice;
    /// When set, Ctrl+Z and Ctrl+Shift+Z (Ctrl+Y), and the context menu's Undo and Redo, take back the
    /// note's latest change through the page, whatever block it was in, instead of this block's own.
    std::function<void()> onUndo;
    std::function<void()> onRedo;
    /// Told the selected range (UTF-16 units) and the selected text on every selection change.
    std::function<void(int location, int length, const QString& text)> onSelectionChange;
    /// Asked to open an attachment with the desktop's application, and to save it elsewhere; without
    /// them an attachment offers neither.
    std::function<void(const RichTextFormat::Attachment&)> onOpenAttachment;
    std::function<void(const RichTextFormat::Attachment&)> onSaveAttachment;

    /// The attachment drawn at a point of the viewport, or null.
    const RichTextFormat::Attachment* attachmentAt(QPoint point) const;
    /// The attachment that alone makes up the selection, or null.
    const RichTextFormat::Attachment* selectedAttachment() const;

    // Editing commands.

    /// The ordinary paste: the hook first, then the rich paste of the clipboard.
    void pasteFromClipboard();
    /// "Paste and Match Style": the clipboard's plain text through insertPlainText.
    void pasteAsPlainText();
    /// Inserts text (line endings unified) in the typing attributes in place of the selection, as one
    /// undo step; `onOwnLines` puts it on lines of its own. Nothing in a read-only view.
    void insertPlainText(const QString& text, bool onOwnLines);
    /// The clipboard as a RichText: rich content with bytes when it carries formatting, else plain
    /// text; nothing when the clipboard holds no text. HTML too deep or too long to be read for its
    /// styling gives its text, and `leftOut` says what was left out (English).
    static std::optional<RichText> pasteboardRichText(QString* leftOut = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    /// After every edit by the user or the formatting controller, with the captured value.
    void edited(const RichText& value);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    /// Whether the clipboard's owner answers; when it does not, the paste is told so and reads nothing.
    bool clipboardAnswers();
    /// Asks the layout again when the text no longer fits the height it was given.
    void followContentHeight();
    void contentChanged();
    void selectionChanged();
    /// The base direction from the letters of the text; never an undo step.
    void applyDirection();
    /// Return: continues or ends a list; false lets the ordinary line break happen.
    bool continueList();
    /// The marker of the item after the line starting at `lineStart`.
    QString nextMarker(int lineStart, const QString& text) const;
    /// Ticks or unticks the box under a point of the viewport; false when there is none.
    bool toggleBox(QPoint point);
    /// Whether pasted text is longer than a block may be, so that it goes to `onInsertBlocks` instead of
    /// into this block (never when nothing takes blocks).
    bool takesAsBlocks(const std::string& plain) const;
    /// Pasted text without styling, at the caret or as blocks of its own.
    void insertPastedText(const QString& pasted);
    /// Inserts rich content at the caret as one edit (already made safe).
    void insertContent(const RichTextFormat::Document& content);

    NoteDocument* document_;
    RichText value_;
    BlockFormatting* formatting_ = nullptr;
    QPointer<QObject> formattingObject_;
    int minHeight_ = 0;
    bool loading_ = false;
    /// A click on a link opens it on release when no drag or selection happened in between.
    QPoint pressPoint_;
    QString pressedLink_;
    mutable QTextDocument* measuring_ = nullptr;
    mutable int measuredRevision_ = -1;
    /// Content heights by usable width, for the revision measured.
    mutable std::map<int, int> heights_;
};
