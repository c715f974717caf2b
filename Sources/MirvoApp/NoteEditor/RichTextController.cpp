/*
 * Carries out the formatting commands of the notes page on the text view that last took the focus,
 * and keeps `active_`, the description of the formatting at its caret or selection. A command gets
 * the view through editableView, works out a range of characters or whole lines, changes the
 * document through a cursor of its own inside one edit block, and ends in finish, which calls
 * refresh. Toggles read their direction from `active_`, so refresh must have run since the caret
 * last moved. List markers and checklist boxes are real characters in the text; the other
 * formatting lives in Qt's character and block formats.
 */
#include "MirvoApp/NoteEditor/RichTextController.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/NoteDocument.h"
#include "MirvoCore/Text/RawValues.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using Run = RichTextFormat::Run;

// A view of the string's own UTF-16 data, not a copy: the QString must outlive it and stay
// unchanged. The callers keep `text` as a local for that reason.
std::u16string_view units(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

/// The selection when it holds at least one character, else the whole text.
std::pair<int, int> selectionRange(const BlockTextView& view) {
    const QTextCursor cursor = view.textCursor();
    if (cursor.selectionEnd() > cursor.selectionStart()) {
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }
    // Empty text gives {0, 0}, which the callers turn away with their `from >= to` test.
    return {0, int(view.string().size())};
}

/// The whole paragraphs the selection touches; the final line break is not part of the last one.
std::pair<int, int> lineRange(const BlockTextView& view) {
    const QTextCursor cursor = view.textCursor();
    const QTextDocument* document = view.document();
    const QTextBlock first = document->findBlock(cursor.selectionStart());
    // A selection ending just after a line break does not reach into the next line.
    const int lastCharacter = cursor.hasSelection() ? cursor.selectionEnd() - 1 : cursor.selectionEnd();
    const QTextBlock last = document->findBlock(std::max(cursor.selectionStart(), lastCharacter));
    // A block's length counts its line break, and Qt counts one for the last block too, although
    // the text has none there. For "ab\ncd" the first line gives 0 + 3 = 3, and the last gives 3 +
    // 3 - 1 = 5, the length of the text.
    const int end = last.position() + last.length() - (last.next().isValid() ? 0 : 1);
    return {first.position(), end};
}

/// The starts of the lines from the one holding `from` (at most the last character) on, while a line
/// starts before `to` (the range counting as at least one character) and before the end of the text.
std::vector<int> lineStarts(const QTextDocument& document, int length, int from, int to) {
    std::vector<int> starts;
    if (length == 0) {
        return starts;
    }
    // Makes an empty range cover one character, so that a caret still yields the line it stands
    // in.
    const int end = std::max(to, from + 1);
    for (QTextBlock block = document.findBlock(std::min(from, length - 1)); block.isValid();
         block = block.next()) {
        // The first line is taken unconditionally; the limits apply from the second on. The test
        // against `length` leaves out the empty line after a final break: "a\n" has length 2 and
        // blocks at 0 and 2, and only 0 is returned. emptyLastLine covers the other one.
        if (!starts.empty() && (block.position() >= end || block.position() >= length)) {
            break;
        }
        starts.push_back(block.position());
    }
    return starts;
}

/// The caret alone on the empty line after a final line break: the one line a list marker or a box goes
/// on there (the whole paragraphs of the selection would otherwise be none, or the line above).
std::optional<int> emptyLastLine(const BlockTextView& view, int length) {
    const QTextCursor cursor = view.textCursor();
    if (length == 0 || cursor.hasSelection() || cursor.position() != length) {
        return std::nullopt;
    }
    const QTextBlock block = view.document()->findBlock(length);
    // An empty block has length 1, its break alone. In "a\n" with the caret at 2, the block starts
    // at 2 with length 1, so 2 is returned; in "ab" with the caret at 2, the block starts at 0 and
    // there is no such line.
    if (!block.isValid() || block.position() != length || block.length() > 1) {
        return std::nullopt;
    }
    return length;
}

/// The attributes a line's new prefix carries: those of its first character, of the last character
/// for a line at the very end, or the typing attributes of an empty text.
QTextCharFormat lineAttributes(const BlockTextView& view, int lineStart, int length) {
    if (length == 0) {
        return view.currentCharFormat();
    }
    const QTextBlock block = view.document()->findBlock(lineStart);
    // An empty line has no character to ask, so the format of its block is used.
    if (block.length() <= 1) {
        return block.charFormat();
    }
    QTextCursor cursor(view.document());
    // A cursor's charFormat describes the character before its position, hence one past the line's
    // start to read the first character.
    cursor.setPosition(std::min(lineStart + 1, length));
    return cursor.charFormat();
}

/// Changes every character format of a range, each run separately, through one cursor.
void changeRuns(QTextCursor& cursor, int from, int to, const std::function<void(QTextCharFormat&)>& change) {
    struct Span {
        int from;
        int to;
        QTextCharFormat format;
    };
    // The runs are collected before the first change, because setting a format can split or join
    // fragments and so upset the iteration over them. The stored positions stay good, since
    // formatting leaves the text's length as it is.
    std::vector<Span> spans;
    const QTextDocument* document = cursor.document();
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Fragments are cut to the range: with a fragment from 0 to 10 and a range from 4 to
            // 6, just 4 to 6 is changed.
            const int start = std::max(fragment.position(), from);
            const int stop = std::min(fragment.position() + fragment.length(), to);
            if (start < stop) {
                spans.push_back({start, stop, fragment.charFormat()});
            }
        }
    }
    for (Span& span : spans) {
        // `change` gets the run's full format and edits it, and setCharFormat then replaces the
        // old one. What the callback does not touch therefore survives, even where neighbouring
        // runs differ.
        change(span.format);
        cursor.setPosition(span.from);
        cursor.setPosition(span.to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(span.format);
    }
}

/// Changes the paragraph format of every line of a range.
void changeParagraphs(QTextCursor& cursor, int from, int to,
                      const std::function<void(QTextBlockFormat&)>& change) {
    const QTextDocument* document = cursor.document();
    // Changing while walking is possible here because a new block format neither adds nor removes
    // blocks. The second condition admits a line that starts at `from` when the range is empty.
    for (QTextBlock block = document->findBlock(from);
         block.isValid() && (block.position() < to || block.position() == from); block = block.next()) {
        // Starts from the line's present format, so the callback decides what is lost and the
        // other paragraph properties stay.
        QTextBlockFormat format = block.blockFormat();
        change(format);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

/// Replaces a format's font by another, leaving its other attributes (underline, colours, link).
void setFont(QTextCharFormat& format, const QFont& font) {
    // These are cleared first because FontPropertiesSpecifiedOnly writes just the properties set
    // on the new font. Without this, an old italic or family that the new font does not mention
    // would remain.
    for (const auto property :
         {QTextFormat::FontPointSize, QTextFormat::FontPixelSize, QTextFormat::FontSizeAdjustment,
          QTextFormat::FontFixedPitch, QTextFormat::FontStyleHint, QTextFormat::FontFamily,
          QTextFormat::FontFamilies, QTextFormat::FontWeight, QTextFormat::FontItalic}) {
        format.clearProperty(property);
    }
    format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
}

} // namespace

const std::array<RichTextController::Highlight, 5>& RichTextController::highlights() {
    // The system colours of the light appearance.
    static const std::array<Highlight, 5> palette = {{
        {"Yellow", QColor(255, 204, 0)},
        {"Green", QColor(52, 199, 89)},
        {"Blue", QColor(0, 122, 255)},
        {"Pink", QColor(255, 45, 85)},
        {"Purple", QColor(175, 82, 222)},
    }};
    return palette;
}

namespace {

using Controller = RichTextController;
// One table serves rawValue and styleFromRaw, so the names written and the names understood cannot
// drift apart.
constexpr auto styleNames = rawValues<Controller::Style>({{Controller::Style::title, "title"},
                                                          {Controller::Style::heading, "heading"},
                                                          {Controller::Style::subheading, "subheading"},
                                                          {Controller::Style::body, "body"},
                                                          {Controller::Style::monostyled, "monostyled"}});
constexpr auto listKindNames =
    rawValues<Controller::ListKind>({{Controller::ListKind::bulleted, "bulleted"},
                                     {Controller::ListKind::dashed, "dashed"},
                                     {Controller::ListKind::numbered, "numbered"}});

} // namespace

std::string_view RichTextController::rawValue(Style style) {
    return styleNames.raw(style);
}

std::optional<RichTextController::Style> RichTextController::styleFromRaw(std::string_view raw) {
    return styleNames.find(raw);
}

std::string_view RichTextController::rawValue(ListKind kind) {
    return listKindNames.raw(kind);
}

// refresh uses this mapping in reverse, trying the list kinds until one gives the marker found.
// Two kinds must therefore not share a marker, or the later one would never be shown as active.
ListMarker::Kind RichTextController::markerKind(ListKind kind) {
    switch (kind) {
    case ListKind::bulleted:
        return ListMarker::Kind::bullet;
    case ListKind::dashed:
        return ListMarker::Kind::dash;
    case ListKind::numbered:
        return ListMarker::Kind::number;
    }
    return ListMarker::Kind::bullet;
}

// The sizes are tied to the limits in styleMatching, which finds the style again from the text
// alone. A size changed here has to stay within its own band there.
QFont RichTextController::font(Style style) {
    switch (style) {
    case Style::title:
        return NoteText::styledFont(26, QFont::Bold, false, false);
    case Style::heading:
        return NoteText::styledFont(20, QFont::DemiBold, false, false);
    case Style::subheading:
        return NoteText::styledFont(16, QFont::DemiBold, false, false);
    case Style::body:
        return NoteText::styledFont(15, QFont::Normal, false, false);
    case Style::monostyled:
        return NoteText::styledFont(14, QFont::Normal, false, true);
    }
    return NoteText::bodyFont();
}

// The inverse of font(): 26 is at least 24 and gives title, 20 gives heading, 16 subheading, and
// 15 falls through to body. The monospaced test comes first because that style is known by its
// face, whatever the size. The limits must be tried from the largest down.
RichTextController::Style RichTextController::styleMatching(int size, bool mono) {
    if (mono) {
        return Style::monostyled;
    }
    if (size >= 24) {
        return Style::title;
    }
    if (size >= 19) {
        return Style::heading;
    }
    if (size >= 16) {
        return Style::subheading;
    }
    return Style::body;
}

RichTextController::RichTextController(QObject* parent) : QObject(parent) {
    // Without a stored value `digits_` keeps its default; a stored text that names no known digits
    // falls back to arabic.
    const QVariant stored = UserDefaults::value(QStringLiteral("mirvo.listDigits"));
    if (stored.isValid()) {
        digits_ =
            ListMarker::digitsFromRaw(toStdString(stored.toString())).value_or(ListMarker::Digits::arabic);
    }
}

BlockTextView* RichTextController::textView() const {
    return textView_;
}

void RichTextController::setTextView(BlockTextView* view) {
    textView_ = view;
}

void RichTextController::viewFocused(BlockTextView* view) {
    // The view is set before the focus signal, so that a slot finds the new view already in place.
    setTextView(view);
    setHasFocus(true);
    refresh();
}

void RichTextController::viewLeft(BlockTextView* view) {
    // When focus goes from one block to another, the new one may report before the old one leaves;
    // the late report must not switch the focus off again. `textView_` is kept here, so commands
    // still have a target after the focus has left.
    if (textView() == view) {
        setHasFocus(false);
    }
}

// True means the key was used here. The view is made current first, so that the command acts on
// the block that received the key rather than on an earlier one.
bool RichTextController::formatKey(BlockTextView* view, const QKeyEvent& event) {
    if (QKeySequence(event.keyCombination()) == barKey()) {
        askForBar(view);
        return true;
    }
    if (event.matches(QKeySequence::Bold) || event.matches(QKeySequence::Italic) ||
        event.matches(QKeySequence::Underline)) {
        setTextView(view);
        if (event.matches(QKeySequence::Bold)) {
            toggleTrait(Trait::bold);
        } else if (event.matches(QKeySequence::Italic)) {
            toggleTrait(Trait::italic);
        } else {
            toggleUnderline();
        }
        return true;
    }
    return false;
}

void RichTextController::setHasFocus(bool focus) {
    // Moving between blocks leaves the flag at true, and no signal is sent for that.
    if (hasFocus_ != focus) {
        hasFocus_ = focus;
        emit hasFocusChanged(focus);
    }
}

// The common gate of the commands: null without a view or for a read-only one. `aboutToChange` is
// emitted while the text is still as it was. A command can still find an empty range and return
// after it, so a listener cannot count on a `changed` to follow.
BlockTextView* RichTextController::editableView(bool announced) {
    BlockTextView* view = textView_;
    // A read-only view refuses every change.
    if (!view || !view->isEditable()) {
        return nullptr;
    }
    if (announced) {
        emit aboutToChange(view);
    }
    return view;
}

// Ends a command that got as far as editing. The geometry is updated because new fonts or lines
// can alter the height the view needs, and refresh brings `active_` up to date so that the next
// toggle goes the other way. With `step` false, `changed` is not emitted.
void RichTextController::finish(BlockTextView* view, bool step) {
    view->updateGeometry();
    refresh();
    if (step) {
        emit changed(view);
    }
}

void RichTextController::toggleTrait(Trait trait) {
    BlockTextView* view = editableView();
    if (!view) {
        return;
    }
    const auto [from, to] = selectionRange(*view);
    // Only empty text gets here with an empty range, since a caret without a selection stands for
    // the whole text.
    if (from >= to) {
        return;
    }
    // Decided once, from the caret, for every run.
    const bool on = trait == Trait::bold ? active_.bold : active_.italic;
    // A cursor of its own leaves the user's caret and selection where they are, and the edit block
    // makes all the runs a single undo step.
    QTextCursor cursor(view->document());
    cursor.beginEditBlock();
    changeRuns(cursor, from, to, [&](QTextCharFormat& format) {
        if (trait == Trait::bold) {
            // Since refresh counts DemiBold as bold, toggling heading text switches it to Normal
            // at first and to Bold the next time.
            format.setFontWeight(on ? QFont::Normal : QFont::Bold);
        } else {
            format.setFontItalic(!on);
        }
    });
    cursor.endEditBlock();
    finish(view);
}

void RichTextController::toggleUnderline() {
    BlockTextView* view = editableView();
    if (!view) {
        return;
    }
    const auto [from, to] = selectionRange(*view);
    if (from >= to) {
        return;
    }
    // Read before the edit as one answer for all runs, so mixed text ends up uniform instead of
    // having each run flipped.
    const bool on = active_.underline;
    QTextCursor cursor(view->document());
    cursor.beginEditBlock();
    changeRuns(cursor, from, to, [&](QTextCharFormat& format) {
        format.clearProperty(QTextFormat::FontUnderline);
        format.setUnderlineStyle(on ? QTextCharFormat::NoUnderline : QTextCharFormat::SingleUnderline);
    });
    cursor.endEditBlock();
    finish(view);
}

void RichTextController::toggleStrikethrough() {
    BlockTextView* view = editableView();
    if (!view) {
        return;
    }
    const auto [from, to] = selectionRange(*view);
    if (from >= to) {
        return;
    }
    // If the selection's first character is struck through and the rest is not, this is true and
    // the whole range loses the line; a second call then strikes all of it.
    const bool on = active_.strikethrough;
    QTextCursor cursor(view->document());
    cursor.beginEditBlock();
    changeRuns(cursor, from, to, [&](QTextCharFormat& format) { format.setFontStrikeOut(!on); });
    cursor.endEditBlock();
    finish(view);
}

// Sets rather than toggles: a colour replaces whatever background the runs had, and no value
// removes it.
void RichTextController::highlight(std::optional<QColor> color) {
    BlockTextView* view = editableView();
    if (!view) {
        return;
    }
    const auto [from, to] = selectionRange(*view);
    if (from >= to) {
        return;
    }
    QTextCursor cursor(view->document());
    cursor.beginEditBlock();
    changeRuns(cursor, from, to, [&](QTextCharFormat& format) {
        if (color) {
            format.setBackground(*color);
        } else {
            format.clearBackground();
        }
    });
    cursor.endEditBlock();
    finish(view);
}

void RichTextController::apply(Style style) {
    BlockTextView* view = editableView();
    if (!view) {
        return;
    }
    // A style belongs to whole lines, so a selection within a line still restyles all of it.
    const auto [from, to] = lineRange(*view);
    // Empty text gives an empty range, and so does a caret on the empty line after a final break;
    // neither has characters to restyle.
    if (from >= to) {
        return;
    }
    QTextCursor cursor(view->document());
    cursor.beginEditBlock();
    changeRuns(cursor, from, to, [&](QTextCharFormat& format) {
        // Italic survives every style but the monospaced one; bold and the rest of the old font do not.
        QFont font = RichTextController::font(style);
        if (style != Style::monostyled && format.fontItalic()) {
            font.setItalic(true);
        }
        setFont(format, font);
    });
    cursor.endEditBlock();
    finish(view);
}

void RichTextController::toggleList(ListKind kind) {
    BlockTextView* view = editableView();
    if (!view) {
        return;
    }
    // A snapshot taken before the edit. The starts, markers and prefix lengths below all refer to
    // it, although the document changes during the loop.
    const QString text = view->string();
    const auto [from, to] = lineRange(*view);
    const std::optional<int> emptyLast = emptyLastLine(*view, int(text.size()));
    // The empty last line is handled alone, because lineStarts would return the line above it for
    // that caret.
    const std::vector<int> starts =
        emptyLast ? std::vector<int>{*emptyLast} : lineStarts(*view->document(), int(text.size()), from, to);
    if (starts.empty() || (from >= to && !emptyLast)) {
        return;
    }
    const ListMarker::Kind wanted = markerKind(kind);
    // The markers are removed only if all the lines already have the wanted kind. With one
    // bulleted line and one plain one, bulleted gives both a bullet; with both bulleted, it takes
    // both away.
    const bool everyLine = std::all_of(starts.begin(), starts.end(), [&](int start) {
        const auto marker = ListMarker::marker(units(text), start);
        return marker && marker->kind == wanted;
    });
    QTextCursor cursor(view->document());
    cursor.beginEditBlock();
    // Runs from the last line to the first, so that an insertion never shifts a start still to be
    // handled. `i` keeps the line's place from the top: of three lines, the third is changed first
    // and still gets number 3.
    for (std::size_t i = starts.size(); i-- > 0;) {
        const int start = starts[i];
        // Read before the old prefix is removed, while the line's first character can still tell
        // the format.
        const QTextCharFormat attributes = lineAttributes(*view, start, int(text.size()));
        // An existing marker goes in either case, so changing from bullets to numbers replaces the
        // marker instead of putting a second one before it. On a line without a prefix the
        // selection is empty and nothing is removed.
        cursor.setPosition(start);
        cursor.setPosition(start + int(ListMarker::prefixLength(units(text), start)),
                           QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        if (!everyLine) {
            cursor.insertText(toQString(ListMarker::text(wanted, std::int64_t(i) + 1, digits_)), attributes);
        }
    }
    cursor.endEditBlock();
    finish(view);
}

void RichTextController::toggleChecklist() {
    BlockTextView* view = editableView();
    if (!view) {
        return;
    }
    const QString text = view->string();
    const auto [from, to] = lineRange(*view);
    const std::optional<int> emptyLast = emptyLastLine(*view, int(text.size()));
    if (text.isEmpty() || (from >= to && !emptyLast)) {
        return;
    }
    // Checklist takes a start and a length, unlike the start and end that lineStarts above takes,
    // hence `to - from`.
    const std::vector<std::ptrdiff_t> starts = emptyLast
                                                   ? std::vector<std::ptrdiff_t>{*emptyLast}
                                                   : Checklist::lineStarts(units(text), {from, to - from});
    const bool everyLine = std::all_of(starts.begin(), starts.end(), [&](std::ptrdiff_t start) {
        return Checklist::prefixLength(units(text), start) >= 1;
    });
    QTextCursor cursor(view->document());
    cursor.beginEditBlock();
    // Backwards, as in toggleList, since the starts come from the text before the edit.
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        const int start = int(*it);
        // The length of the line's existing box prefix, 0 for none. On a mixed selection the lines
        // that have a box are left as they are, so their ticks survive, and the others get an
        // empty box.
        const auto box = int(Checklist::prefixLength(units(text), start));
        if (everyLine) {
            cursor.setPosition(start);
            cursor.setPosition(start + box, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else if (box == 0) {
            cursor.setPosition(start);
            cursor.insertText(QString(QChar(unchecked)) + QLatin1Char(' '),
                              lineAttributes(*view, start, int(text.size())));
        }
    }
    cursor.endEditBlock();
    finish(view);
}

void RichTextController::toggleQuote() {
    BlockTextView* view = editableView();
    if (!view) {
        return;
    }
    const auto [from, to] = lineRange(*view);
    if (from >= to) {
        return;
    }
    const bool quoted = active_.quoted;
    QTextCursor cursor(view->document());
    cursor.beginEditBlock();
    changeParagraphs(cursor, from, to, [&](QTextBlockFormat& format) {
        // Explicit margins and a first-line indent are dropped, so that the block's indent level
        // alone decides how far the line is set in. They are dropped when unquoting too; otherwise
        // a left margin would keep the line set in after the indent is 0.
        format.clearProperty(QTextFormat::BlockLeftMargin);
        format.clearProperty(QTextFormat::BlockRightMargin);
        format.clearProperty(QTextFormat::TextIndent);
        format.setIndent(quoted ? 0 : 1);
    });
    cursor.endEditBlock();
    finish(view);
}

void RichTextController::setDirection(Direction direction) {
    BlockTextView* view = editableView();
    if (!view) {
        return;
    }
    const auto [from, to] = lineRange(*view);
    if (from >= to) {
        return;
    }
    QTextCursor cursor(view->document());
    cursor.beginEditBlock();
    changeParagraphs(cursor, from, to, [&](QTextBlockFormat& format) {
        switch (direction) {
        case Direction::natural:
            // Without the property Qt takes the direction from the paragraph's own text.
            format.clearProperty(QTextFormat::LayoutDirection);
            break;
        case Direction::leftToRight:
            format.setLayoutDirection(Qt::LeftToRight);
            break;
        case Direction::rightToLeft:
            format.setLayoutDirection(Qt::RightToLeft);
            break;
        }
        // Left, right and natural alignment follow the new direction; centred and justified stay.
        const Qt::Alignment alignment = format.alignment();
        // With the alignment property gone, the line takes the side its direction starts from; an
        // explicit left would hold a right-to-left line on the left.
        if (!(alignment & (Qt::AlignHCenter | Qt::AlignJustify))) {
            format.clearProperty(QTextFormat::BlockAlignment);
        }
    });
    cursor.endEditBlock();
    finish(view);
}

void RichTextController::setAlignment(Alignment alignment) {
    BlockTextView* view = editableView();
    if (!view) {
        return;
    }
    // Alignment is a property of paragraphs, so the whole lines touched by the selection change,
    // not just its characters.
    const auto [from, to] = lineRange(*view);
    if (from >= to) {
        return;
    }
    QTextCursor cursor(view->document());
    cursor.beginEditBlock();
    changeParagraphs(cursor, from, to,
                     [&](QTextBlockFormat& format) { NoteText::setAlignment(format, alignment); });
    cursor.endEditBlock();
    finish(view);
}

void RichTextController::clearFormatting() {
    BlockTextView* view = editableView();
    if (!view) {
        return;
    }
    // Character formats are reset for exactly this range, but paragraph formats for the full lines
    // it touches: clearing one selected word also removes its line's quote, direction and
    // alignment. Both happen in one edit block and are undone together.
    const auto [from, to] = selectionRange(*view);
    if (from >= to) {
        return;
    }
    QTextCursor cursor(view->document());
    cursor.beginEditBlock();
    changeRuns(cursor, from, to, [&](QTextCharFormat& format) {
        if (format.isImageFormat()) {
            // An attachment keeps its picture; only its character attributes become the body's.
            QTextImageFormat image = format.toImageFormat();
            // Built from the body format first, with the picture's name and size put back after.
            // Assigning the body format directly would turn the attachment into a character
            // without its picture.
            QTextImageFormat plain;
            plain.merge(NoteText::bodyFormat());
            plain.setName(image.name());
            plain.setWidth(image.width());
            plain.setHeight(image.height());
            format = plain;
        } else {
            format = NoteText::bodyFormat();
        }
    });
    changeParagraphs(cursor, from, to, [](QTextBlockFormat& format) { format = QTextBlockFormat(); });
    cursor.endEditBlock();
    finish(view);
}

// The file's name without its folders is what the attachment is called.
void RichTextController::attach(const QString& path) {
    attach(NoteText::readAttachment(path, QFileInfo(path).fileName()));
}

void RichTextController::attach(const RichTextFormat::Attachment& attachment) {
    // Asks for the view without `aboutToChange`, and finish below is told not to emit `changed`.
    // The two go together, so an attachment sends neither signal.
    BlockTextView* view = editableView(false);
    if (!view) {
        return;
    }
    // Starts from the view's own caret, unlike the formatting commands, because the insertion
    // happens there. textCursor returns a copy, so the view follows only once setTextCursor hands
    // it back.
    QTextCursor cursor = view->textCursor();
    view->noteDocument()->insertAttachment(cursor, attachment);
    view->setTextCursor(cursor);
    finish(view, false);
}

QKeySequence RichTextController::barKey() {
    return QKeySequence(Qt::ALT | Qt::Key_F10);
}

void RichTextController::askForBar(BlockTextView* view) {
    setTextView(view);
    // Brings `active_` up to date before the signal, so that the bar opens with the state of this
    // view and not of the one before.
    refresh();
    emit barWanted();
}

void RichTextController::refresh() {
    BlockTextView* view = textView_;
    if (!view) {
        return;
    }
    const QString text = view->string();
    const QTextCursor cursor = view->textCursor();
    const int start = cursor.selectionStart();
    const int length = cursor.selectionEnd() - start;
    // A selection shows its first character. A caret shows what typing there gets: the character
    // before it, the first of its line at a line's start, and its own paragraph, so that at the end
    // of a line above a heading the bar shows the line's style and Ctrl+B acts on that.
    const int index = length >= 1 ? start : cursor.position();

    Active next;
    QTextCharFormat attributes = view->currentCharFormat();
    // For a selection the format is read from the text, one position past its start, because
    // charFormat looks at the character before the cursor. A selection from 4 to 9 has index 4,
    // and position 5 gives character 4. A bare caret keeps the typing format taken above.
    if (!text.isEmpty() && length >= 1) {
        QTextCursor at(view->document());
        at.setPosition(std::min(index + 1, int(text.size())));
        attributes = at.charFormat();
    }
    const Run look = NoteText::runLook(attributes);
    next.bold = look.weight >= QFont::DemiBold;
    next.italic = look.italic;
    next.underline = look.underline;
    next.strikethrough = look.strike;
    next.highlighted = look.background.has_value();
    // The style is not stored anywhere; it is worked out from size and face, so text of another
    // origin with a matching size shows the same style.
    next.style = styleMatching(look.size, look.mono);

    const QTextBlock block = view->document()->findBlock(index);
    const RichTextFormat::Paragraph paragraph = NoteText::paragraphLook(block, *view->document());
    next.quoted = paragraph.indent >= 22;
    next.direction = paragraph.direction;
    next.alignment = paragraph.alignment;

    const int lineStart = block.position();
    // A selection is judged by the lines it covers, a caret by the box at the start of its own
    // line.
    next.checklist = length >= 1 ? Checklist::isLine(units(text), {start, length})
                                 : Checklist::prefixLength(units(text), lineStart) > 0;
    // A checklist line is not examined for a list marker, so the two are never shown as active
    // together.
    if (!text.isEmpty() && !next.checklist) {
        if (const auto marker = ListMarker::marker(units(text), lineStart)) {
            for (const ListKind kind : allListKinds) {
                if (markerKind(kind) == marker->kind) {
                    next.list = kind;
                    break;
                }
            }
        }
    }
    // Compared as a whole, so moving the caret through evenly formatted text sends no signal.
    if (next != active_) {
        active_ = next;
        emit activeChanged();
    }
}
