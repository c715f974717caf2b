// The editing commands of a block's text view: lists continued on Return, boxes ticked by a click,
// links opened by a click, attachments opened, and the routes of pasting and copying.

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/SafePicture.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/LongText.h"
#include "MirvoCore/Notes/Checklist.h"
#include "MirvoCore/Notes/ListMarker.h"
#include "MirvoCore/Notes/NotePaste.h"
#include "MirvoCore/Notes/PastedHtml.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Text/Unicode.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

/// Our own clipboard flavour: the byte format of the copied range, so a copy between blocks keeps
/// every attribute and attachment.
const QString internalType = QStringLiteral("application/x-mirvo-richtext");
/// Pictures inside pasted HTML are taken up to this size (encoded); larger ones are left out.
constexpr qsizetype largestPastedPicture = 32 * 1024 * 1024;

std::u16string_view units(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

bool isPlainPaste(const QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return event->key() == Qt::Key_V &&
           modifiers == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
}

/// Ctrl+B, Ctrl+I and Ctrl+U (the platform's bold, italic and underline keys).
bool isLookKey(const QKeyEvent* event) {
    return event->matches(QKeySequence::Bold) || event->matches(QKeySequence::Italic) ||
           event->matches(QKeySequence::Underline);
}

/// A picture written into pasted HTML as a data: address; nothing for any other source (files, Qt
/// resources, network addresses) or for data that is not a readable picture.
std::optional<RichTextFormat::Attachment> pastedPicture(const QTextImageFormat& image) {
    const QString name = image.name();
    if (!name.startsWith(QLatin1String("data:"), Qt::CaseInsensitive) ||
        name.size() > largestPastedPicture * 2) {
        return std::nullopt;
    }
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    if (comma < 0) {
        return std::nullopt;
    }
    const QString meta = name.mid(5, comma - 5);
    const QString mime = meta.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (!mime.startsWith(QLatin1String("image/"))) {
        return std::nullopt;
    }
    const QByteArray payload = name.mid(comma + 1).toLatin1();
    const QByteArray bytes = meta.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)
                                 ? QByteArray::fromBase64(payload)
                                 : QByteArray::fromPercentEncoding(payload);
    if (bytes.isEmpty() || bytes.size() > largestPastedPicture) {
        return std::nullopt;
    }
    const QImage picture = SafePicture::read(bytes);
    if (picture.isNull()) {
        return std::nullopt;
    }
    RichTextFormat::Attachment attachment;
    attachment.mime = toStdString(mime);
    attachment.width = picture.width();
    attachment.height = picture.height();
    attachment.bytes = std::string(bytes.constData(), std::size_t(bytes.size()));
    if (SafePicture::isSvg(bytes)) {
        // Kept as the picture drawn now, so no later opening reads the SVG again.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG")) {
            return std::nullopt;
        }
        attachment.mime = "image/png";
        attachment.bytes = std::string(png.constData(), std::size_t(png.size()));
    }
    return attachment;
}

/// HTML made safe: read by a document that loads nothing, with only pictures carried in the HTML
/// itself kept.
RichTextFormat::Document htmlContent(const QString& html) {
    NoteDocument scratch;
    scratch.setHtml(html);
    return NoteText::contentOf(scratch, 0, -1, pastedPicture);
}

/// The picture a clipboard item offers, read the one safe way.
QImage clipboardPicture(const QMimeData& data) {
    return SafePicture::fromClipboard(data);
}

/// Whether a clipboard item offers a picture, in any image format or as a picture object.
bool offersPicture(const QMimeData& data) {
    if (data.hasImage()) {
        return true;
    }
    const QStringList formats = data.formats();
    return std::any_of(formats.begin(), formats.end(), [](const QString& format) {
        return format.startsWith(QLatin1String("image/"), Qt::CaseInsensitive);
    });
}

/// A picture on the clipboard as one attachment, kept as PNG.
std::optional<RichTextFormat::Document> pictureContent(const QMimeData& data) {
    const QImage picture = clipboardPicture(data);
    if (picture.isNull()) {
        return std::nullopt;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    RichTextFormat::Attachment attachment;
    attachment.mime = "image/png";
    attachment.width = picture.width();
    attachment.height = picture.height();
    attachment.bytes = std::string(png.constData(), std::size_t(png.size()));
    RichTextFormat::Run run;
    run.text = std::string(RichTextFormat::attachmentCharacter);
    run.attachment = 0;
    RichTextFormat::Document content;
    content.paragraphs.push_back({.runs = {run}});
    content.attachments.push_back(std::move(attachment));
    return content;
}

/// Why HTML is not read for its styling (English), or nothing when it is within the bounds.
QString htmlBeyondBounds(const QString& html) {
    if (std::size_t(html.size()) > PastedHtml::largestHtml) {
        return QStringLiteral("Pasted without its styling: the copied HTML is longer than %1 characters.")
            .arg(toQString(Num::string(Decimal(std::int64_t(PastedHtml::largestHtml)), 0, true)));
    }
    if (PastedHtml::nesting(units(html)) > PastedHtml::deepestNesting) {
        return QStringLiteral("Pasted without its styling: the copied HTML nests deeper than %1 levels.")
            .arg(PastedHtml::deepestNesting);
    }
    return {};
}

/// What a clipboard item offers as rich content: our own flavour, else HTML that brings some text or a
/// picture. HTML past the bounds brings its text alone, with the reason.
struct Offered {
    std::optional<RichTextFormat::Document> content;
    /// HTML past the bounds: why its styling was left out (English), and its text.
    QString leftOut;
    QString text;
};

Offered richContent(const QMimeData& data) {
    if (data.hasFormat(internalType)) {
        const QByteArray bytes = data.data(internalType);
        if (auto content =
                RichTextFormat::read(std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
            return {std::move(content), {}, {}};
        }
    }
    if (data.hasHtml()) {
        const QString html = data.html();
        if (QString reason = htmlBeyondBounds(html); !reason.isEmpty()) {
            QString text = data.hasText() ? data.text() : toQString(PastedHtml::text(units(html)));
            return {std::nullopt, std::move(reason), std::move(text)};
        }
        RichTextFormat::Document content = htmlContent(html);
        if (!RichTextFormat::plainText(content).empty()) {
            return {std::move(content), {}, {}};
        }
    }
    return {};
}

/// The decimal text after `digits` (ASCII, any length): one more, and 2 for a number below 1.
std::string nextNumber(std::string digits) {
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty()) {
        return "2";
    }
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return digits;
        }
        *it = '0';
    }
    return "1" + digits;
}

} // namespace

bool BlockTextView::event(QEvent* event) {
    // Our paste and look keys belong to the text while it has the focus, whatever the window binds
    // them to.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key == QKeySequence::Paste || isPlainPaste(key) || isLookKey(key) ||
            (onUndo && key == QKeySequence::Undo) || (onRedo && key == QKeySequence::Redo)) {
            event->accept();
            return true;
        }
    }
    return QTextEdit::event(event);
}

void BlockTextView::keyPressEvent(QKeyEvent* event) {
    if (onUndo && event == QKeySequence::Undo) {
        // Copied first: the note's undo may rebuild this block.
        const auto undo = onUndo;
        undo();
        event->accept();
        return;
    }
    if (onRedo && event == QKeySequence::Redo) {
        const auto redo = onRedo;
        redo();
        event->accept();
        return;
    }
    if (event == QKeySequence::Paste) {
        pasteFromClipboard();
        event->accept();
        return;
    }
    if (isPlainPaste(event)) {
        pasteAsPlainText();
        event->accept();
        return;
    }
    // The format bar's key, and the same changes as its buttons on this block.
    if (BlockFormatting* formatting = this->formatting(); formatting && formatting->formatKey(this, *event)) {
        event->accept();
        return;
    }
    if (isLookKey(event)) {
        event->accept(); // without a formatting they change nothing
        return;
    }
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Tab writes a tab; Ctrl+Tab goes on to the next control and Shift+Tab (with Ctrl or not) back, so
    // the keys are never kept in the text.
    if (event->key() == Qt::Key_Backtab ||
        (event->key() == Qt::Key_Tab && (modifiers & Qt::ControlModifier))) {
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        event->accept();
        return;
    }
    const bool enter =
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
    if (enter && onOpenAttachment) {
        // Enter on a selected attachment opens it, as in a file manager, rather than replacing it.
        if (const RichTextFormat::Attachment* attachment = selectedAttachment()) {
            const RichTextFormat::Attachment opened = *attachment;
            onOpenAttachment(opened);
            event->accept();
            return;
        }
    }
    if (enter && continueList()) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

const RichTextFormat::Attachment* BlockTextView::attachmentAt(QPoint point) const {
    const QPointF inDocument =
        QPointF(point) + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int hit = document_->documentLayout()->hitTest(inDocument, Qt::FuzzyHit);
    if (hit < 0) {
        return nullptr;
    }
    // The point lies on one half of the attachment or the other: the character after or before it.
    for (const int position : {hit, hit - 1}) {
        if (position < 0 || document_->characterAt(position) != QChar::ObjectReplacementCharacter) {
            continue;
        }
        QTextCursor character(document_);
        character.setPosition(position);
        character.setPosition(position + 1, QTextCursor::KeepAnchor);
        const RichTextFormat::Attachment* attachment = document_->attachment(character.charFormat());
        const QTextBlock block = document_->findBlock(position);
        const QTextLayout* layout = block.layout();
        const int inBlock = position - block.position();
        const QTextLine line = layout ? layout->lineForTextPosition(inBlock) : QTextLine();
        if (!attachment || !line.isValid()) {
            continue;
        }
        const double left = line.cursorToX(inBlock);
        const double right = line.cursorToX(inBlock + 1);
        QRectF drawn(std::min(left, right), line.y(), std::abs(right - left), line.height());
        drawn.translate(layout->position());
        if (drawn.contains(inDocument)) {
            return attachment;
        }
    }
    return nullptr;
}

const RichTextFormat::Attachment* BlockTextView::selectedAttachment() const {
    const QTextCursor cursor = textCursor();
    if (cursor.selectionEnd() - cursor.selectionStart() != 1 ||
        document_->characterAt(cursor.selectionStart()) != QChar::ObjectReplacementCharacter) {
        return nullptr;
    }
    QTextCursor character(document_);
    character.setPosition(cursor.selectionStart());
    character.setPosition(cursor.selectionEnd(), QTextCursor::KeepAnchor);
    return document_->attachment(character.charFormat());
}

void BlockTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onOpenAttachment) {
        if (const RichTextFormat::Attachment* attachment = attachmentAt(event->position().toPoint())) {
            const RichTextFormat::Attachment opened = *attachment;
            onOpenAttachment(opened);
            event->accept();
            return;
        }
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

bool BlockTextView::continueList() {
    QTextCursor cursor = textCursor();
    const QString text = string();
    if (cursor.hasSelection() || text.isEmpty() || cursor.position() > text.size()) {
        return false;
    }
    // The caret's own line: after a final line break that is the empty last line, which has no marker,
    // so a list once ended stays ended.
    const QTextBlock block = document_->findBlock(cursor.position());
    const int lineStart = block.position();
    const auto markerLength = int(ListMarker::prefixLength(units(text), lineStart));
    if (markerLength == 0) {
        return false;
    }
    if (isReadOnly()) {
        return true;
    }
    const int lineLength = block.length() - 1;
    if (lineLength - markerLength <= 0) {
        // An empty item ends the list: the marker goes and no line break comes.
        QTextCursor marker(document_);
        marker.setPosition(lineStart);
        marker.setPosition(lineStart + markerLength, QTextCursor::KeepAnchor);
        marker.removeSelectedText();
        return true;
    }
    QTextCursor first(document_);
    first.setPosition(lineStart + 1);
    const QTextCharFormat attributes = first.charFormat();
    cursor.beginEditBlock();
    cursor.insertBlock(block.blockFormat(), attributes);
    cursor.insertText(nextMarker(lineStart, text), attributes);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

QString BlockTextView::nextMarker(int lineStart, const QString& text) const {
    const std::u16string_view view = units(text);
    if (Checklist::prefixLength(view, lineStart) >= 1) {
        return QString(QChar(Checklist::unchecked)) + QLatin1Char(' ');
    }
    const auto marker = ListMarker::marker(view, lineStart);
    if (!marker) {
        return {};
    }
    if (marker->kind != ListMarker::Kind::number) {
        return toQString(ListMarker::text(marker->kind, 1, ListMarker::Digits::arabic));
    }
    // The number is read and counted on as a digit string, so any length of digits works.
    std::string digits;
    bool eastern = false;
    for (const QChar c : text.mid(lineStart, marker->length)) {
        if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669) {
            eastern = true;
        }
        if (c.isDigit()) {
            digits += char('0' + c.digitValue());
        }
    }
    QString next = toQString(nextNumber(digits));
    if (eastern) {
        for (QChar& c : next) {
            c = QChar(char16_t(0x0660 + c.digitValue()));
        }
    }
    return next + QStringLiteral(". ");
}

void BlockTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && toggleBox(event->position().toPoint())) {
        event->accept();
        return;
    }
    pressPoint_ = event->position().toPoint();
    pressedLink_ = event->button() == Qt::LeftButton ? anchorAt(pressPoint_) : QString();
    QTextEdit::mousePressEvent(event);
}

void BlockTextView::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    const QString link = std::exchange(pressedLink_, QString());
    if (event->button() != Qt::LeftButton || link.isEmpty() || textCursor().hasSelection() ||
        (event->position().toPoint() - pressPoint_).manhattanLength() >= QApplication::startDragDistance() ||
        anchorAt(event->position().toPoint()) != link) {
        return;
    }
    // Only web and mail addresses open; a link to a file or a program never does.
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                          scheme == QLatin1String("mailto"))) {
        QDesktopServices::openUrl(url);
    }
}

bool BlockTextView::toggleBox(QPoint point) {
    const QString text = string();
    if (text.isEmpty()) {
        return false;
    }
    const QPointF inDocument =
        QPointF(point) + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int position = document_->documentLayout()->hitTest(inDocument, Qt::FuzzyHit);
    if (position < 0 || position >= text.size()) {
        return false;
    }
    const QTextBlock block = document_->findBlock(position);
    const int lineStart = block.position();
    if (Checklist::prefixLength(units(text), lineStart) < 1) {
        return false;
    }
    const QTextLayout* layout = block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(0) : QTextLine();
    if (!line.isValid()) {
        return false;
    }
    const double left = line.cursorToX(0);
    const double right = line.cursorToX(1);
    QRectF box(std::min(left, right), line.y(), std::abs(right - left), line.height());
    box.translate(layout->position());
    if (!box.adjusted(-2, -2, 2, 2).contains(inDocument) || isReadOnly()) {
        return false;
    }
    // The caret stays where it was: the box is replaced through a cursor of its own.
    const QTextCursor caret = textCursor();
    const int anchor = caret.anchor();
    const int at = caret.position();
    QTextCursor box1(document_);
    box1.setPosition(lineStart);
    box1.setPosition(lineStart + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat attributes = box1.charFormat();
    box1.beginEditBlock();
    box1.insertText(QString(QChar(Checklist::flipped(units(text), lineStart))), attributes);
    box1.endEditBlock();
    QTextCursor restored(document_);
    restored.setPosition(anchor);
    restored.setPosition(at, QTextCursor::KeepAnchor);
    setTextCursor(restored);
    return true;
}

void BlockTextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    // The menu's Paste takes the same road as Ctrl+V, so the block editor sees tables first.
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &BlockTextView::pasteFromClipboard);
        }
        // Undo and Redo take the same road as their keys.
        const bool undo = action->objectName() == QLatin1String("edit-undo");
        const bool redo = action->objectName() == QLatin1String("edit-redo");
        if ((undo && onUndo) || (redo && onRedo)) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            action->setEnabled(!isReadOnly());
            connect(action, &QAction::triggered, this, [this, undo] {
                if (const auto travel = undo ? onUndo : onRedo) {
                    travel();
                }
            });
        }
    }
    // The attachment under the pointer, or from the keyboard the one selected, goes first in the menu.
    const RichTextFormat::Attachment* attachment =
        event->reason() == QContextMenuEvent::Keyboard ? selectedAttachment() : attachmentAt(event->pos());
    if (attachment && (onOpenAttachment || onSaveAttachment)) {
        const RichTextFormat::Attachment chosen = *attachment;
        QAction* first = menu->actions().value(0);
        QAction* open = new QAction(Loc::t("Open"), menu);
        open->setObjectName(QStringLiteral("attachment-open"));
        open->setEnabled(bool(onOpenAttachment));
        connect(open, &QAction::triggered, this, [this, chosen] {
            if (onOpenAttachment) {
                onOpenAttachment(chosen);
            }
        });
        QAction* save = new QAction(Loc::t("Save As\u2026"), menu);
        save->setObjectName(QStringLiteral("attachment-save"));
        save->setEnabled(bool(onSaveAttachment));
        connect(save, &QAction::triggered, this, [this, chosen] {
            if (onSaveAttachment) {
                onSaveAttachment(chosen);
            }
        });
        menu->insertAction(first, open);
        menu->insertAction(first, save);
        menu->insertSeparator(first);
    }
    menu->setObjectName(QStringLiteral("blockContextMenu"));
    menu->exec(event->globalPos());
    delete menu;
}

bool BlockTextView::clipboardAnswers() {
    if (Clipboard::answers()) {
        return true;
    }
    if (onNotice) {
        onNotice(QString::fromLatin1(Clipboard::silentText));
    }
    return false;
}

void BlockTextView::pasteFromClipboard() {
    if (isReadOnly() || !clipboardAnswers()) {
        return;
    }
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    if (clip && clip->hasText() && onPaste && onPaste(clip->text())) {
        return;
    }
    paste();
}

void BlockTextView::pasteAsPlainText() {
    if (!clipboardAnswers()) {
        return;
    }
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    if (clip && clip->hasText()) {
        insertPlainText(clip->text(), false);
    }
}

void BlockTextView::insertPlainText(const QString& text, bool onOwnLines) {
    if (isReadOnly()) {
        return;
    }
    std::string plain = NotePaste::plain(toStdString(text));
    if (takesAsBlocks(plain)) {
        onInsertBlocks({NoteBlock::text(std::move(plain))});
        return;
    }
    QString inserted = toQString(plain);
    if (inserted.isEmpty()) {
        return;
    }
    QTextCursor cursor = textCursor();
    const QString current = string();
    if (onOwnLines) {
        const int before = cursor.selectionStart() - 1;
        const int after = cursor.selectionEnd();
        if (before >= 0 && !isLineBreak(current.at(before))) {
            inserted.prepend(QLatin1Char('\n'));
        }
        if (after < current.size() && !isLineBreak(current.at(after))) {
            inserted.append(QLatin1Char('\n'));
        }
    }
    const QTextCharFormat typing = currentCharFormat();
    // One edit block: one undo step of its own, never merged with the typing around it.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText(inserted, typing);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    if (BlockFormatting* formatting = this->formatting()) {
        formatting->refresh();
    }
}

std::optional<RichText> BlockTextView::pasteboardRichText(QString* leftOut) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) {
        return std::nullopt;
    }
    const Offered offered = richContent(*data);
    if (const auto& content = offered.content) {
        std::string plain = RichTextFormat::plainText(*content);
        if (!RichTextFormat::isStyled(*content)) {
            return RichText(std::move(plain));
        }
        return RichText(std::move(plain), RichTextFormat::write(*content));
    }
    if (!offered.leftOut.isEmpty()) {
        if (leftOut) {
            *leftOut = offered.leftOut;
        }
        return offered.text.isEmpty() ? std::nullopt : std::optional(RichText(toStdString(offered.text)));
    }
    if (data->hasText()) {
        return RichText(toStdString(data->text()));
    }
    return std::nullopt;
}

bool BlockTextView::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasFormat(internalType) || offersPicture(*source) ||
           QTextEdit::canInsertFromMimeData(source);
}

void BlockTextView::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source) {
        return;
    }
    const Offered offered = richContent(*source);
    if (!offered.leftOut.isEmpty()) {
        insertPastedText(offered.text);
        if (onNotice) {
            onNotice(offered.leftOut);
        }
        return;
    }
    std::optional<RichTextFormat::Document> content = offered.content;
    if (!content && offersPicture(*source)) {
        content = pictureContent(*source);
    }
    if (content) {
        std::string plain = RichTextFormat::plainText(*content);
        if (!takesAsBlocks(plain)) {
            insertContent(*content);
        } else if (RichTextFormat::isStyled(*content)) {
            onInsertBlocks({NoteBlock::text(RichText(std::move(plain), RichTextFormat::write(*content)))});
        } else {
            onInsertBlocks({NoteBlock::text(std::move(plain))});
        }
        return;
    }
    if (source->hasText()) {
        insertPastedText(source->text());
    }
}

void BlockTextView::insertPastedText(const QString& pasted) {
    const std::string plain = NotePaste::plain(toStdString(pasted));
    if (plain.empty()) {
        return;
    }
    if (takesAsBlocks(plain)) {
        onInsertBlocks({NoteBlock::text(plain)});
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText(toQString(plain), currentCharFormat());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

QMimeData* BlockTextView::createMimeDataFromSelection() const {
    // Qt's own item reports a fixed list of flavours, so its flavours are copied into a plain item
    // that can carry ours too.
    const std::unique_ptr<QMimeData> own(QTextEdit::createMimeDataFromSelection());
    auto* clip = new QMimeData;
    for (const QString& format : own->formats()) {
        clip->setData(format, own->data(format));
    }
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        const std::string bytes =
            RichTextFormat::write(document_->content(cursor.selectionStart(), cursor.selectionEnd()));
        clip->setData(internalType, QByteArray(bytes.data(), qsizetype(bytes.size())));
        clip->setText(string().mid(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()));
    }
    return clip;
}

bool BlockTextView::takesAsBlocks(const std::string& plain) const {
    // Longer than a block may be: the text goes after this block as blocks of its own, which the page
    // cuts to size, instead of into this one.
    return onInsertBlocks && Unicode::utf16Length(plain) > LongText::largestBlock;
}

void BlockTextView::insertContent(const RichTextFormat::Document& content) {
    QTextCursor cursor = textCursor();
    document_->insert(cursor, content);
    setTextCursor(cursor);
    ensureCursorVisible();
}
