#include "MirvoApp/NoteEditor/BlockTextView.h"

#include "MirvoApp/Base/StringAdapter.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

/// The width a view measures at before it has one of its own.
constexpr int fallbackWidth = 320;

} // namespace

BlockTextView::BlockTextView(QWidget* parent) : QTextEdit(parent), document_(new NoteDocument(this)) {
    setDocument(document_);
    // No width until the view gets one (its first resize, at the latest when it is shown): loading lays
    // nothing out, and the first layout is done at the width the column gives the view.
    document_->setPageSize(QSizeF(0, 0));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setAcceptRichText(true);
    setUndoRedoEnabled(true);
    setTabChangesFocus(false);
    setFont(NoteText::bodyFont());
    document_->prepare();
    setCurrentCharFormat(NoteText::bodyFormat());
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    connect(document_, &QTextDocument::contentsChanged, this, &BlockTextView::contentChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, &BlockTextView::selectionChanged);
    connect(this, &QTextEdit::selectionChanged, this, &BlockTextView::selectionChanged);
    applyDirection();
}

BlockTextView::~BlockTextView() {
    // The block's history ends with its view; the controller keeps no focus on a view that is gone.
    loading_ = true;
    // Nothing of the text edit's own teardown may reach this half-destroyed view.
    disconnect(document_, nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
    document_->clearUndoRedoStacks();
    if (BlockFormatting* formatting = this->formatting()) {
        formatting->viewLeft(this);
    }
    onPaste = nullptr;
    onInsertBlocks = nullptr;
    onUndo = nullptr;
    onRedo = nullptr;
    onSelectionChange = nullptr;
    onNotice = nullptr;
    onOpenAttachment = nullptr;
    onSaveAttachment = nullptr;
    delete measuring_;
}

void BlockTextView::setValue(const RichText& value) {
    if (value == value_) {
        return;
    }
    const int caret = textCursor().position();
    loading_ = true;
    document_->load(value);
    // Each paragraph keeps the glyphs it was shaped into when it is laid out: Qt otherwise throws them
    // away and shapes a line again each time it is drawn or a cursor is placed on it (copying the text
    // to measure it at another width places cursors on every paragraph). An edit shapes its paragraph
    // anew, as before.
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        block.layout()->setCacheEnabled(true);
    }
    value_ = value;
    QTextCursor cursor(document_);
    cursor.movePosition(QTextCursor::End);
    cursor.setPosition(std::min(caret, cursor.position()));
    setTextCursor(cursor);
    loading_ = false;
    applyDirection();
    updateGeometry();
}

void BlockTextView::setFormatting(BlockFormatting* formatting) {
    formatting_ = formatting;
    formattingObject_ = formatting ? formatting->formattingObject() : nullptr;
}

BlockFormatting* BlockTextView::formatting() const {
    return formattingObject_ ? formatting_ : nullptr;
}

void BlockTextView::setEditable(bool editable) {
    if (isReadOnly() == editable) {
        setReadOnly(!editable);
    }
}

void BlockTextView::setMinHeight(int height) {
    if (minHeight_ != height) {
        minHeight_ = height;
        updateGeometry();
    }
}

int BlockTextView::contentHeight(int width) const {
    const int usable = std::max(1, width - 2 * frameWidth());
    if (measuredRevision_ != document_->revision()) {
        delete measuring_;
        measuring_ = nullptr;
        heights_.clear();
        measuredRevision_ = document_->revision();
    }
    // A layout asks again and again at the few widths it tries: each is laid out once per revision of the
    // text, which for a long block is most of the cost of showing it.
    if (const auto found = heights_.find(usable); found != heights_.end()) {
        return found->second;
    }
    double height = 0;
    if (document_->textWidth() <= 0 && !testAttribute(Qt::WA_Resized)) {
        // Never laid out and not placed yet: the first width the layout asks is the one it places the view
        // at, so the text itself is laid out there, once (the resize to that width then keeps it). The
        // text edit is not told: it would fit the text to its viewport, which has no width yet.
        const QSignalBlocker quiet(document_->documentLayout());
        document_->setTextWidth(usable);
    }
    if (std::abs(document_->textWidth() - usable) < 0.5) {
        height = document_->documentLayout()->documentSize().height();
    } else {
        // Another width is measured on a copy, so that asking never disturbs the visible layout.
        if (!measuring_) {
            measuring_ = document_->clone(const_cast<BlockTextView*>(this));
        }
        measuring_->setTextWidth(usable);
        height = measuring_->documentLayout()->documentSize().height();
    }
    const int result = int(std::ceil(height)) + 2 * frameWidth();
    if (heights_.size() >= 8) {
        heights_.clear();
    }
    heights_.emplace(usable, result);
    return result;
}

int BlockTextView::heightForWidth(int width) const {
    if (width <= 0) {
        return minHeight_;
    }
    return std::max(contentHeight(width), minHeight_);
}

QSize BlockTextView::sizeHint() const {
    if (!testAttribute(Qt::WA_Resized)) {
        // Not placed yet: the width a widget has before then is none the view will be shown at, and
        // laying the text out at it would be thrown away. The layout placing it asks its height for its
        // real width.
        return {fallbackWidth, minHeight_};
    }
    const int width = this->width() > 1 ? this->width() : fallbackWidth;
    return {width, heightForWidth(width)};
}

QSize BlockTextView::minimumSizeHint() const {
    return {0, minHeight_};
}

void BlockTextView::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        // The text's own letters decide its direction, not the interface's.
        applyDirection();
    }
}

void BlockTextView::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    if (BlockFormatting* formatting = this->formatting()) {
        formatting->viewFocused(this);
    }
}

void BlockTextView::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    if (BlockFormatting* formatting = this->formatting()) {
        formatting->viewLeft(this);
    }
}

void BlockTextView::resizeEvent(QResizeEvent* event) {
    if (event->oldSize().width() != event->size().width() &&
        std::abs(document_->textWidth() - viewport()->width()) < 0.5) {
        // The text is laid out at this width already (measured there before the view was placed): Qt
        // would lay it all out again, which for the text it holds is the whole cost of showing it. Told
        // the width stayed, it only sets its scroll range.
        QResizeEvent kept(event->size(), QSize(event->size().width(), event->oldSize().height()));
        QTextEdit::resizeEvent(&kept);
    } else {
        QTextEdit::resizeEvent(event);
    }
    if (event->oldSize().width() != event->size().width()) {
        // The size hint is the height at the view's own width.
        updateGeometry();
        return;
    }
    followContentHeight();
}

void BlockTextView::followContentHeight() {
    // The column is laid out again only when this block's height changes: a keystroke that wraps no
    // line, or a width the layout already measured, leaves the other blocks where they are.
    if (height() != heightForWidth(width())) {
        updateGeometry();
    }
}

void BlockTextView::contentChanged() {
    if (loading_) {
        return;
    }
    applyDirection();
    value_ = document_->captured();
    followContentHeight();
    emit edited(value_);
    if (BlockFormatting* formatting = this->formatting()) {
        formatting->refresh();
    }
}

void BlockTextView::selectionChanged() {
    if (loading_) {
        return;
    }
    if (onSelectionChange) {
        const QTextCursor cursor = textCursor();
        const int start = cursor.selectionStart();
        const int length = cursor.selectionEnd() - start;
        onSelectionChange(start, length, length > 0 ? string().mid(start, length) : QString());
    }
    if (BlockFormatting* formatting = this->formatting()) {
        formatting->refresh();
    }
}

void BlockTextView::applyDirection() {
    const Qt::LayoutDirection direction = textDirectionOf(toStdString(string())) == TextDirection::rightToLeft
                                              ? Qt::RightToLeft
                                              : Qt::LeftToRight;
    QTextOption option = document_->defaultTextOption();
    if (option.textDirection() == direction) {
        return;
    }
    // An option of the document, not of its text: it never enters the undo history.
    const bool wasLoading = loading_;
    loading_ = true;
    option.setTextDirection(direction);
    document_->setDefaultTextOption(option);
    loading_ = wasLoading;
}
