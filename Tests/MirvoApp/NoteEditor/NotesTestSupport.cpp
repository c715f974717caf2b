/*
 * Sets up a block text view and its formatting controller in a small window, and turns a test's
 * steps into cursor moves and key events on that view. A test loads a value, places the caret or
 * selection that the controller then works on, and reads the result from the document or from the
 * collected edits. The free functions build runs, values and PNG bytes to load.
 */
#include "NotesTestSupport.h"

#include "MirvoApp/Base/StringAdapter.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QTextCursor>
#include <QVBoxLayout>

namespace NotesTest {

// The window is the view's parent and deletes it, so the plain pointer needs no cleanup.
Editor::Editor() : view(new BlockTextView(&window)) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(view);
    window.resize(420, 300);
    view->setFormatting(&controller);
    controller.setTextView(view);
    QObject::connect(view, &BlockTextView::edited, [this](const RichText& value) { edits.push_back(value); });
}

void Editor::load(const QString& plain) {
    load(RichText(toStdString(plain)));
}

void Editor::load(const RichText& value) {
    view->setValue(value);
}

void Editor::select(int from, int to) {
    QTextCursor cursor(view->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
}

void Editor::caret(int at) {
    select(at, at);
}

QTextCharFormat Editor::formatAt(int at) const {
    QTextCursor cursor(view->document());
    // Qt gives the format of the character before the cursor, so the cursor goes one past the
    // wanted one.
    cursor.setPosition(at + 1);
    return cursor.charFormat();
}

void Editor::key(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    // sendEvent delivers at once, so the key's effect is there when this returns.
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(view, &release);
}

RichTextFormat::Document Editor::content() const {
    return view->noteDocument()->content();
}

RichTextFormat::Run run(std::string text) {
    RichTextFormat::Run result;
    result.text = std::move(text);
    return result;
}

RichText value(const RichTextFormat::Document& document) {
    return RichText(RichTextFormat::plainText(document), RichTextFormat::write(document));
}

std::string png(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace NotesTest
