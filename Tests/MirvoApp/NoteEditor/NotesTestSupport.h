#pragma once

// A block text view with the page's formatting controller, as the notes page sets them up, and the
// few steps the tests of the notes editor take on it.

#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/RichTextController.h"
#include "MirvoApp/NoteEditor/RichTextFormat.h"

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace NotesTest {

struct Editor {
    QWidget window;
    RichTextController controller;
    BlockTextView* view;
    /// Every value the view reported as edited.
    std::vector<RichText> edits;

    Editor();
    /// Loads plain text or a value, as the page does when it shows a block.
    void load(const QString& plain);
    void load(const RichText& value);
    void select(int from, int to);
    void caret(int at);
    QString text() const { return view->string(); }
    /// The character format of the character at a position.
    QTextCharFormat formatAt(int at) const;
    /// Presses a key on the view (with its text for printable keys).
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {});
    /// The document the view would store now.
    RichTextFormat::Document content() const;
};

RichTextFormat::Run run(std::string text);
/// A value whose bytes hold the document.
RichText value(const RichTextFormat::Document& document);
/// A picture's bytes as PNG.
std::string png(int width, int height);

} // namespace NotesTest
