#pragma once

// The document of one text block: a QTextDocument that knows the block's attachments and turns its
// content into a RichText and back. The block text view (BlockTextView.h) edits it; the formatting
// controller (RichTextController.h) changes its attributes.
//
// The body attributes are the system font of 15 points and the label colour. The label colour is no
// stored colour at all: text without a foreground follows the palette, so it stays readable in the
// light and the dark appearance. Lists and checkboxes are literal text (ListMarker, Checklist); a
// quote is one level of indent, 22 points on the paragraph's leading side.
//
// Resources: the document answers only for the attachments registered with it. It never loads a file,
// a Qt resource or a network address, whatever a pasted HTML fragment names.

#include "MirvoApp/NoteEditor/RichTextFormat.h"
#include "MirvoCore/Notes/Note.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextImageFormat>

#include <functional>
#include <optional>

class QTextCursor;
class QTextBlock;

namespace NoteText {

/// Points per level of indent; a quote is one level.
inline constexpr double quoteIndent = 22;
/// Pictures are shown at most this many points wide, never enlarged.
inline constexpr double widestPicture = 420;

/// The largest file a note takes in: larger ones are refused, so a note can always be saved.
inline constexpr qint64 largestAttachment = 25 * 1024 * 1024;

/// The system font of 15 points.
QFont bodyFont();
/// The body font and no foreground: the label colour of the appearance.
QTextCharFormat bodyFormat();
/// The system font (or the monospaced one) at a size and weight.
QFont styledFont(int size, int weight, bool italic, bool mono);

/// Black, white and greys near them: colours that would vanish on one of the two appearances, so a
/// loaded text shows them in the label colour instead. A colour whose red, green and blue differ by
/// 0.06 or more is never neutral; a grey between 0.25 and 0.75 brightness is not neutral either.
bool isNeutral(const QColor& color);

/// The size a picture of `width` × `height` pixels is shown at: at most 420 points wide, never
/// enlarged; a width of 1 or less is kept as it is.
QSizeF fittedSize(double width, double height);

/// A character format as the byte format's run describes it (text colour kept only when not neutral).
QTextCharFormat charFormat(const RichTextFormat::Run& run);
/// What a character format shows in the byte format's terms (the run's text left empty): the size in
/// points (pixel or point size, HTML size steps), weight, italic, monospaced (a fixed-pitch or "Mono"
/// face), underline, strikethrough, a text colour that is not neutral, a background, a link.
RichTextFormat::Run runLook(const QTextCharFormat& format);
/// Gives a paragraph format the alignment the byte format names: left and right stay put whatever the
/// direction (absolute), natural leaves the alignment out so the paragraph follows its direction.
void setAlignment(QTextBlockFormat& format, RichTextFormat::Alignment alignment);
/// A paragraph's alignment, direction and indent on its leading side, in points (its runs left empty).
RichTextFormat::Paragraph paragraphLook(const QTextBlock& block, const QTextDocument& document);

/// Why a file was not taken into a note.
enum class Refusal { none, folder, pipe, device, notAFile, tooLarge, unreadable };

/// An attachment read from a file, or why it was not.
struct ReadFile {
    RichTextFormat::Attachment attachment;
    Refusal refusal = Refusal::none;
};

/// The file at `path` as an attachment shown under `name`: its bytes, its MIME type and, for a
/// picture, its size in pixels. Only an ordinary file is read, opened without waiting (a pipe never
/// holds the program up) and checked once open, so what is read is what was checked; a folder, a pipe,
/// a device, a file larger than `largestAttachment` or one that cannot be read gives an empty
/// attachment and the reason.
ReadFile readFile(const QString& path, const QString& name);
/// The same, the attachment alone.
RichTextFormat::Attachment readAttachment(const QString& path, const QString& name);

} // namespace NoteText

class NoteDocument : public QTextDocument {
    Q_OBJECT

public:
    explicit NoteDocument(QObject* parent = nullptr);

    /// The text as the block keeps it: paragraphs joined by line feeds. Its UTF-16 positions are the
    /// document's cursor positions.
    QString string() const;

    /// Replaces everything with the value: its bytes when they read, else its plain text in the body
    /// attributes. Neutral text colours become the label colour. Leaves no undo history.
    void load(const RichText& value);
    /// The content as a RichText: the string, and the bytes only when some run carries formatting.
    RichText captured() const;

    /// The content between two positions (the whole text by default) in the byte format's terms.
    RichTextFormat::Document content(int from = 0, int to = -1) const;
    /// Inserts a document's content at the cursor in place of its selection, as one edit. The first
    /// paragraph joins the cursor's paragraph and keeps its paragraph attributes unless
    /// `firstParagraphFormat` is set.
    void insert(QTextCursor& cursor, const RichTextFormat::Document& content,
                bool firstParagraphFormat = false);

    /// Registers an attachment and returns the format of the character that shows it.
    QTextImageFormat attachmentFormat(const RichTextFormat::Attachment& attachment);
    /// Puts the attachment and a line break (in the body attributes) in place of the cursor's selection,
    /// as one edit; the cursor ends after them.
    void insertAttachment(QTextCursor& cursor, const RichTextFormat::Attachment& attachment);
    /// The attachment a character format shows; null for anything else.
    const RichTextFormat::Attachment* attachment(const QTextFormat& format) const;

    /// Sets the paragraph margins and defaults every load relies on (also after clear()).
    void prepare();

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHash<QString, RichTextFormat::Attachment> attachments_;
    int nextAttachment_ = 0;
};

namespace NoteText {

/// How a converter finds the attachment an image character stands for; an image it cannot find is
/// left out, character and all.
using AttachmentLookup = std::function<std::optional<RichTextFormat::Attachment>(const QTextImageFormat&)>;

/// Any document's content in the byte format's terms: fonts reduced to size, weight, italic and
/// monospaced, platform lists written as literal markers ("• ", "1. "), tables flattened into their
/// paragraphs, indents and margins on the leading side counted in points.
RichTextFormat::Document contentOf(const QTextDocument& document, int from, int to,
                                   const AttachmentLookup& lookup);

} // namespace NoteText
