/*
 * Carries note text between Qt's QTextDocument and the RichTextFormat document that is stored.
 * Loading parses the stored RTF and inserts it paragraph by paragraph, falling back to the plain
 * text; capturing walks the blocks back into paragraphs and runs, and writes RTF only when the
 * content is styled. The functions that build Qt formats and those that read them are
 * counterparts, so a change to one usually needs the same change in the other. An attachment is
 * one object replacement character whose image name is the key to its bytes in `attachments_`, so
 * the bytes must be registered under that name before the character can be shown or captured.
 */
#include "MirvoApp/NoteEditor/NoteDocument.h"

#include "MirvoApp/Base/SafePicture.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NoteText {

QFont bodyFont() {
    return Theme::systemFont(15);
}

// Every font property is set explicitly, so text inserted with this format takes nothing from the
// format around it.
QTextCharFormat bodyFormat() {
    QTextCharFormat format;
    format.setFont(bodyFont(), QTextCharFormat::FontPropertiesAll);
    return format;
}

// The weight is clamped to 1 to 1000, the range Qt accepts.
QFont styledFont(int size, int weight, bool italic, bool mono) {
    QFont font = Theme::systemFont(size, QFont::Weight(std::clamp(weight, 1, 1000)));
    if (mono) {
        // The monospaced face of the same family; Arabic still falls back to Noto Sans Arabic.
        font.setFamilies({QStringLiteral("Noto Sans Mono"), QStringLiteral("Noto Sans Arabic")});
        // The hint does two jobs: it guides the fallback when the named family is absent, and
        // `isMonospaced` recognizes it when the text is read back.
        font.setStyleHint(QFont::Monospace);
    }
    font.setItalic(italic);
    return font;
}

// Neutral means nearly grey and either dark or light, as ordinary text is on a light or dark page.
// Black (0, 0, 0) and white are neutral; mid grey (128, 128, 128) has a largest channel of about
// 0.5 and counts as a chosen colour, as does pure red, whose channels are 1.0 apart. `runLook`
// leaves a neutral colour out and `charFormat` does not apply one, so such text follows the page's
// appearance.
bool isNeutral(const QColor& color) {
    if (!color.isValid()) {
        return true;
    }
    const QColor rgb = color.toRgb();
    const double red = rgb.redF();
    const double green = rgb.greenF();
    const double blue = rgb.blueF();
    const double largest = std::max({red, green, blue});
    const double smallest = std::min({red, green, blue});
    if (largest - smallest >= 0.06) {
        return false;
    }
    return largest < 0.25 || largest > 0.75;
}

// Only the width limits the size, and a small picture is never enlarged. A picture twice as wide
// as `widestPicture` is halved in both directions. A width of 1 or less skips the division, which
// also covers zero.
QSizeF fittedSize(double width, double height) {
    const double scale = width <= 1 ? 1.0 : std::min(1.0, widestPicture / width);
    return {width * scale, height * scale};
}

namespace {

using RichTextFormat::Color;

// The layout is red, green, blue, alpha from the highest byte down: opaque red becomes 0xFF0000FF.
// `unpacked` must use the same order.
Color packed(const QColor& color) {
    const QColor rgb = color.toRgb();
    return (Color(rgb.red()) << 24) | (Color(rgb.green()) << 16) | (Color(rgb.blue()) << 8) |
           Color(rgb.alpha());
}

QColor unpacked(Color color) {
    return QColor(int((color >> 24) & 0xFF), int((color >> 16) & 0xFF), int((color >> 8) & 0xFF),
                  int(color & 0xFF));
}

bool isMonospaced(const QTextCharFormat& format) {
    if (format.fontFixedPitch() || format.fontStyleHint() == QFont::Monospace ||
        format.fontStyleHint() == QFont::TypeWriter) {
        return true;
    }
    QStringList families = format.fontFamilies().toStringList();
    // The single-family property is looked at besides the list, because a format may carry its
    // family in either one.
    families.append(format.property(QTextFormat::FontFamily).toString());
    return std::any_of(families.begin(), families.end(), [](const QString& family) {
        return family.contains(QLatin1String("mono"), Qt::CaseInsensitive) ||
               family.contains(QLatin1String("courier"), Qt::CaseInsensitive);
    });
}

// The first property present wins: pixels, then points, then the HTML step. Without any of them
// the size is the body's 15.
int sizeOf(const QTextCharFormat& format) {
    double size = 15;
    if (format.hasProperty(QTextFormat::FontPixelSize)) {
        size = format.intProperty(QTextFormat::FontPixelSize);
    } else if (format.hasProperty(QTextFormat::FontPointSize)) {
        // Points are logical pixels here.
        size = format.fontPointSize();
    } else if (format.hasProperty(QTextFormat::FontSizeAdjustment)) {
        // HTML headings and <small>/<big> come as steps around the default size.
        static constexpr int sizes[] = {11, 13, 15, 16, 20, 26, 32};
        // Adding 2 turns steps from -2 to 4 into indexes 0 to 6: step 0 gives 15, step -1 gives 13
        // and step 3 gives 26. The clamp keeps a step outside that range within the array.
        size = sizes[std::clamp(format.intProperty(QTextFormat::FontSizeAdjustment) + 2, 0, 6)];
    }
    return std::clamp(int(std::lround(size)), 1, 999);
}

} // namespace

// Fills in the look alone; the text and the attachment are the caller's to set. Properties the
// format lacks get fixed values, such as weight 400, so that two runs that look alike also compare
// as equal.
RichTextFormat::Run runLook(const QTextCharFormat& format) {
    RichTextFormat::Run run;
    run.size = sizeOf(format);
    run.weight = format.hasProperty(QTextFormat::FontWeight) ? std::clamp(format.fontWeight(), 1, 1000) : 400;
    run.italic = format.fontItalic();
    run.mono = isMonospaced(format);
    // `fontUnderline` reports a single line only, so the style is asked as well; dotted, waved and
    // other underlines all become the one kind a run has.
    run.underline = format.fontUnderline() || (format.hasProperty(QTextFormat::TextUnderlineStyle) &&
                                               format.underlineStyle() != QTextCharFormat::NoUnderline);
    run.strike = format.fontStrikeOut();
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush &&
        !isNeutral(format.foreground().color())) {
        run.color = packed(format.foreground().color());
    }
    // A fully transparent background paints nothing and is not kept as a highlight.
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush &&
        format.background().color().alpha() > 0) {
        run.background = packed(format.background().color());
    }
    if (format.isAnchor() && !format.anchorHref().isEmpty()) {
        run.link = toStdString(format.anchorHref());
    }
    return run;
}

namespace {

// Decides whether two runs may be joined, so each field of the look has to be compared here: one
// left out would be lost when `append` joins them. A run with an attachment equals no other, which
// keeps each attachment in a run of its own.
bool sameLook(const RichTextFormat::Run& a, const RichTextFormat::Run& b) {
    return a.size == b.size && a.weight == b.weight && a.italic == b.italic && a.mono == b.mono &&
           a.underline == b.underline && a.strike == b.strike && a.color == b.color &&
           a.background == b.background && a.link == b.link && !a.attachment && !b.attachment;
}

// Joins neighbouring text of the same look, because Qt may split it into several fragments. Empty
// runs are dropped.
void append(RichTextFormat::Paragraph& paragraph, RichTextFormat::Run run) {
    if (run.text.empty()) {
        return;
    }
    if (!paragraph.runs.empty() && sameLook(paragraph.runs.back(), run)) {
        paragraph.runs.back().text += run.text;
        return;
    }
    paragraph.runs.push_back(std::move(run));
}

} // namespace

void setAlignment(QTextBlockFormat& format, RichTextFormat::Alignment alignment) {
    using RichTextFormat::Alignment;
    switch (alignment) {
    case Alignment::natural:
        // Without the property Qt aligns the block by its text direction; setting plain left
        // instead would make `hasProperty` true for a paragraph that has no alignment of its own.
        format.clearProperty(QTextFormat::BlockAlignment);
        break;
    case Alignment::left:
        // Qt swaps left and right in right-to-left text unless `AlignAbsolute` is set.
        // `paragraphLook` also relies on the flag to tell a chosen left from the natural side.
        format.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        break;
    case Alignment::right:
        format.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    case Alignment::center:
        format.setAlignment(Qt::AlignHCenter);
        break;
    case Alignment::justified:
        format.setAlignment(Qt::AlignJustify);
        break;
    }
}

// `path` is what gets opened, while `name` is what the attachment is called and helps decide its
// type. On a refusal the attachment stays as it was constructed, since it is filled in only after
// the last check.
ReadFile readFile(const QString& path, const QString& name) {
    ReadFile result;
    const QByteArray native = QFile::encodeName(path);
    // Without waiting: opening a pipe for reading would otherwise wait for a writer.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.refusal = Refusal::unreadable;
        return result;
    }
    struct stat status {};
    // The open descriptor is asked rather than the path, so the file that is checked is the one
    // that is read, even if the path is replaced meanwhile.
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        result.refusal = Refusal::unreadable;
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        result.refusal = S_ISDIR(status.st_mode)                              ? Refusal::folder
                         : S_ISFIFO(status.st_mode)                           ? Refusal::pipe
                         : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? Refusal::device
                                                                              : Refusal::notAFile;
        return result;
    }
    // A file already too large is refused before any of it is read.
    if (status.st_size > largestAttachment) {
        ::close(fd);
        result.refusal = Refusal::tooLarge;
        return result;
    }
    // Read no more than fits, even from a file that grew since its size was asked.
    QByteArray bytes;
    char chunk[65536];
    bool failed = false;
    // The loop goes on at exactly the limit, because one more read tells the file's end from
    // further bytes. The array can therefore pass the limit by up to one chunk, which the check
    // after the loop turns into a refusal.
    while (bytes.size() <= largestAttachment) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before it delivered anything, so it is simply tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0) {
            break;
        }
        bytes.append(chunk, got);
    }
    ::close(fd);
    // What was read before the error is discarded, so a truncated file is never attached.
    if (failed) {
        result.refusal = Refusal::unreadable;
        return result;
    }
    if (bytes.size() > largestAttachment) {
        result.refusal = Refusal::tooLarge;
        return result;
    }
    RichTextFormat::Attachment& attachment = result.attachment;
    attachment.bytes = std::string(bytes.constData(), std::size_t(bytes.size()));
    attachment.name = toStdString(name);
    // By the name the user sees, which says what the file is.
    attachment.mime = toStdString(QMimeDatabase().mimeTypeForFileNameAndData(name, bytes).name());
    // The picture is decoded here only for its dimensions. The original bytes are what is kept,
    // and a file that does not decode is still attached, without a size.
    const QImage picture = SafePicture::read(bytes);
    if (!picture.isNull()) {
        attachment.width = picture.width();
        attachment.height = picture.height();
    }
    return result;
}

// Drops the reason for a refusal. A refused file leaves both name and bytes unset, while an empty
// file has its name; a caller that must explain a refusal uses `readFile`.
RichTextFormat::Attachment readAttachment(const QString& path, const QString& name) {
    return readFile(path, name).attachment;
}

// Reads the paragraph's alignment, direction and indent, but no runs. What the block does not set
// explicitly keeps the paragraph's default.
RichTextFormat::Paragraph paragraphLook(const QTextBlock& block, const QTextDocument& document) {
    using RichTextFormat::Alignment;
    RichTextFormat::Paragraph paragraph;
    const QTextBlockFormat format = block.blockFormat();
    if (format.hasProperty(QTextFormat::BlockAlignment)) {
        const Qt::Alignment alignment = format.alignment();
        if (alignment & Qt::AlignJustify) {
            paragraph.alignment = Alignment::justified;
        } else if (alignment & Qt::AlignHCenter) {
            paragraph.alignment = Alignment::center;
        } else if (alignment & Qt::AlignRight) {
            // Plain `AlignLeft` without `AlignAbsolute` matches no branch here: to Qt it means the
            // leading side, so it stays the default rather than a fixed left.
            paragraph.alignment = Alignment::right;
        } else if ((alignment & Qt::AlignLeft) && (alignment & Qt::AlignAbsolute)) {
            paragraph.alignment = Alignment::left;
        }
    }
    if (format.hasProperty(QTextFormat::LayoutDirection)) {
        if (format.layoutDirection() == Qt::LeftToRight) {
            paragraph.direction = RichTextFormat::Direction::leftToRight;
        } else if (format.layoutDirection() == Qt::RightToLeft) {
            paragraph.direction = RichTextFormat::Direction::rightToLeft;
        }
    }
    // The indent on the leading side: levels of the document's indent width plus that side's margin.
    const double margin =
        block.textDirection() == Qt::RightToLeft ? format.rightMargin() : format.leftMargin();
    // With an indent width of 20, for example, two levels and a margin of 5 give 45. A negative
    // margin can bring the sum below zero, which the clamp makes 0.
    const double points = format.indent() * document.indentWidth() + margin;
    paragraph.indent = std::clamp(int(std::lround(points)), 0, 999);
    return paragraph;
}

namespace {

/// The literal marker a platform list item gets: "1. " for an ordered list, "• " otherwise.
QString listMarker(const QTextBlock& block) {
    QTextList* list = block.textList();
    switch (list->format().style()) {
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        return QString::number(list->itemNumber(block) + 1) + QStringLiteral(". ");
    default:
        return QStringLiteral("• ");
    }
}

} // namespace

// The counterpart of `runLook` for text. A run's attachment is not handled here;
// `NoteDocument::insert` lays this look over the image format.
QTextCharFormat charFormat(const RichTextFormat::Run& run) {
    QTextCharFormat format;
    format.setFont(styledFont(run.size, run.weight, run.italic, run.mono),
                   QTextCharFormat::FontPropertiesAll);
    if (run.underline) {
        format.setFontUnderline(true);
    }
    if (run.strike) {
        format.setFontStrikeOut(true);
    }
    if (run.color && !isNeutral(unpacked(*run.color))) {
        format.setForeground(unpacked(*run.color));
    }
    if (run.background) {
        format.setBackground(unpacked(*run.background));
    }
    if (!run.link.empty()) {
        // Both the anchor flag and the address are set, because `runLook` takes a link only when
        // it finds both.
        format.setAnchor(true);
        format.setAnchorHref(toQString(run.link));
    }
    return format;
}

// Takes the content between two document positions, `to` excluded; a negative `to` means through
// the end. Paragraphs partly inside the range are cut to it but keep their paragraph look.
// `lookup` supplies the attachment behind an image and may be empty, in which case images are left
// out.
RichTextFormat::Document contentOf(const QTextDocument& document, int from, int to,
                                   const AttachmentLookup& lookup) {
    RichTextFormat::Document content;
    const int end = to < 0 ? INT_MAX : to;
    QHash<QString, std::uint32_t> indexes;
    for (QTextBlock block = document.findBlock(std::max(0, from)); block.isValid() && block.position() <= end;
         block = block.next()) {
        RichTextFormat::Paragraph paragraph = paragraphLook(block, document);
        std::optional<RichTextFormat::Run> firstLook;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Cuts the fragment to the range. A fragment at 10 of length 5 with the range 12 to 14
            // gives start 12 and stop 14, so two characters from offset 2 are taken.
            const int start = std::max(fragment.position(), from);
            const int stop = std::min(fragment.position() + fragment.length(), end);
            if (start >= stop) {
                continue;
            }
            const QString text = fragment.text().mid(start - fragment.position(), stop - start);
            const QTextCharFormat format = fragment.charFormat();
            RichTextFormat::Run look = runLook(format);
            // Kept for the list marker, which takes the look of the item's first fragment within
            // the range.
            if (!firstLook) {
                firstLook = look;
            }
            if (!format.isImageFormat()) {
                look.text = toStdString(text);
                append(paragraph, std::move(look));
                continue;
            }
            const QTextImageFormat image = format.toImageFormat();
            // Neighbouring images with equal formats share one fragment, so each character is
            // handled by itself and gets its own run.
            for (const QChar c : text) {
                RichTextFormat::Run run = look;
                run.text = toStdString(QString(c));
                if (c == QChar::ObjectReplacementCharacter) {
                    // The same image met again reuses its index, so its bytes are stored once
                    // however often it appears.
                    const auto known = indexes.constFind(image.name());
                    if (known != indexes.constEnd()) {
                        run.attachment = *known;
                    } else if (auto attachment = lookup ? lookup(image) : std::nullopt) {
                        // The index is the list's size before the attachment is added, so it has
                        // to be taken before the `push_back`.
                        run.attachment = std::uint32_t(content.attachments.size());
                        indexes.insert(image.name(), *run.attachment);
                        content.attachments.push_back(std::move(*attachment));
                    } else {
                        // An image nobody knows is dropped instead of leaving a bare placeholder
                        // character in the text.
                        continue;
                    }
                }
                append(paragraph, std::move(run));
            }
        }
        // An item gets its marker only when the range includes its start; text taken from the
        // middle of an item is just text.
        if (block.textList() && block.position() >= from) {
            RichTextFormat::Run marker = firstLook.value_or(RichTextFormat::Run{});
            marker.attachment.reset();
            marker.text = toStdString(listMarker(block));
            // A marker that looks like the first run goes in front of that run's text. Otherwise,
            // as before an attachment or in an empty item, it becomes a run of its own.
            if (!paragraph.runs.empty() && sameLook(paragraph.runs.front(), marker)) {
                paragraph.runs.front().text.insert(0, marker.text);
            } else {
                paragraph.runs.insert(paragraph.runs.begin(), std::move(marker));
            }
        }
        content.paragraphs.push_back(std::move(paragraph));
        // A block's length includes its separator, so this stops when the range ends inside the
        // block. In "ab", "cd" the first block has length 3: the range 0 to 2 gives one paragraph,
        // while 0 to 3 includes the line break and adds an empty second one.
        if (block.position() + block.length() > end) {
            break;
        }
    }
    // A range that starts past the document's end finds no block; the result still has one
    // paragraph.
    if (content.paragraphs.empty()) {
        content.paragraphs.emplace_back();
    }
    return content;
}

} // namespace NoteText

namespace {

// The first part of each attachment's image name; the number after it tells attachments apart
// within one document.
const QString attachmentScheme = QStringLiteral("mirvo-attachment");

QTextBlockFormat blockFormat(const RichTextFormat::Paragraph& paragraph) {
    QTextBlockFormat format;
    NoteText::setAlignment(format, paragraph.alignment);
    if (paragraph.direction == RichTextFormat::Direction::leftToRight) {
        format.setLayoutDirection(Qt::LeftToRight);
    } else if (paragraph.direction == RichTextFormat::Direction::rightToLeft) {
        format.setLayoutDirection(Qt::RightToLeft);
    }
    if (paragraph.indent > 0) {
        // Indents become whole levels: any indent above zero gets at least one, and twice
        // `quoteIndent` gets two. `paragraphLook` multiplies by the same width, so what it reads
        // back is the rounded indent.
        format.setIndent(std::max(1, int(std::lround(paragraph.indent / NoteText::quoteIndent))));
    }
    return format;
}

/// A file that is not a picture shows as a small chip: a paper clip and the file's name.
QImage fileChip(const QString& name) {
    QFont font = Theme::systemFont(13);
    const QFontMetricsF metrics(font);
    // Shortening in the middle keeps both the start of a long name and its extension readable.
    const QString shown = metrics.elidedText(name, Qt::ElideMiddle, 220);
    // 34 pixels hold the paper clip, followed by the name and 10 pixels of space: a name 100 wide
    // makes a chip 144 wide. Without a name only the clip's part remains.
    const int width = int(std::ceil(34 + (shown.isEmpty() ? 0 : metrics.horizontalAdvance(shown) + 10)));
    QImage chip(width, 28, QImage::Format_ARGB32_Premultiplied);
    chip.fill(Qt::transparent);
    QPainter painter(&chip);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // The half-pixel offset centres the one-pixel outline on whole pixels, which keeps it sharp.
    outline.addRoundedRect(QRectF(0.5, 0.5, width - 1, 27), 7, 7);
    painter.fillPath(outline, QColor(128, 128, 128, 40));
    painter.setPen(QColor(128, 128, 128, 110));
    painter.drawPath(outline);
    // A mid grey reads on both appearances.
    const QColor ink(110, 110, 110);
    Symbols::paint(painter, QRectF(9, 6, 16, 16), QStringLiteral("paperclip"), ink);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(32, 0, width - 36, 28), Qt::AlignVCenter | Qt::AlignLeft, shown);
    return chip;
}

} // namespace

NoteDocument::NoteDocument(QObject* parent) : QTextDocument(parent) {
    prepare();
}

// Runs at construction and again in `load`, because `clear` replaces the root frame and its
// margins go with it.
void NoteDocument::prepare() {
    setDefaultFont(NoteText::bodyFont());
    // The indent width has to be `quoteIndent`, by which `blockFormat` divides, or indents would
    // change with each load and capture.
    setIndentWidth(NoteText::quoteIndent);
    setDocumentMargin(0);
    QTextFrameFormat frame = rootFrame()->frameFormat();
    frame.setLeftMargin(6);
    frame.setRightMargin(6);
    frame.setTopMargin(8);
    frame.setBottomMargin(8);
    rootFrame()->setFrameFormat(frame);
}

// Blocks are joined by one line feed, just as Qt counts one position between them, so an offset in
// this string is also a document position. An attachment appears as its replacement character, so
// a note holding nothing else is not empty.
QString NoteDocument::string() const {
    QString text;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        if (block != begin()) {
            text += QLatin1Char('\n');
        }
        text += block.text();
    }
    return text;
}

void NoteDocument::load(const RichText& value) {
    const bool undo = isUndoRedoEnabled();
    // Loading must not become an undo step, or undo would bring back what was shown before.
    // Turning undo off also discards the earlier steps; the former setting returns at the end.
    setUndoRedoEnabled(false);
    clear();
    // The bytes go together with the images that named them. The name counter is not reset here,
    // so names from the former content are not given out again.
    attachments_.clear();
    prepare();
    QTextCursor cursor(this);
    std::optional<RichTextFormat::Document> content;
    if (value.rtf) {
        content = RichTextFormat::read(*value.rtf);
    }
    if (content) {
        insert(cursor, *content, true);
    } else {
        // The block's own format is set as well, so an empty note also starts typing in the body
        // font.
        cursor.setBlockCharFormat(NoteText::bodyFormat());
        cursor.insertText(toQString(value.plain), NoteText::bodyFormat());
    }
    setUndoRedoEnabled(undo);
    setModified(false);
}

// Gives the plain text alone for an empty or unstyled note, and adds RTF only when the styling
// would otherwise be lost. The plain text is included either way.
RichText NoteDocument::captured() const {
    const QString text = string();
    if (text.isEmpty()) {
        return RichText(std::string());
    }
    const RichTextFormat::Document content = this->content();
    if (!RichTextFormat::isStyled(content)) {
        return RichText(toStdString(text));
    }
    return RichText(toStdString(text), RichTextFormat::write(content));
}

// Each attachment is copied into the result, so the content stays usable after this document
// changes or is loaded anew.
RichTextFormat::Document NoteDocument::content(int from, int to) const {
    return NoteText::contentOf(*this, from, to, [this](const QTextImageFormat& image) {
        const RichTextFormat::Attachment* found = attachment(image);
        return found ? std::optional(*found) : std::nullopt;
    });
}

// Replaces the selection as one undo step. With `firstParagraphFormat` false, the first paragraph
// flows into the caret's block and leaves that block's format alone, while later paragraphs bring
// their own. `load` passes true because its one block is new and empty.
void NoteDocument::insert(QTextCursor& cursor, const RichTextFormat::Document& content,
                          bool firstParagraphFormat) {
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // An attachment used by several runs is registered once per call and shares one image name, by
    // which `contentOf` later recognizes it as the same.
    QHash<std::uint32_t, QTextImageFormat> shown;
    for (std::size_t i = 0; i < content.paragraphs.size(); ++i) {
        const RichTextFormat::Paragraph& paragraph = content.paragraphs[i];
        const QTextCharFormat first =
            paragraph.runs.empty() ? NoteText::bodyFormat() : NoteText::charFormat(paragraph.runs.front());
        if (i > 0) {
            cursor.insertBlock(blockFormat(paragraph), first);
        } else if (firstParagraphFormat) {
            cursor.setBlockFormat(blockFormat(paragraph));
            cursor.setBlockCharFormat(first);
        }
        for (const RichTextFormat::Run& run : paragraph.runs) {
            // An index outside the attachment list is not followed; that run goes in as ordinary
            // text.
            if (!run.attachment || *run.attachment >= content.attachments.size()) {
                cursor.insertText(toQString(run.text), NoteText::charFormat(run));
                continue;
            }
            auto format = shown.constFind(*run.attachment);
            if (format == shown.constEnd()) {
                QTextImageFormat image = attachmentFormat(content.attachments[*run.attachment]);
                // The run's look replaces the body font set in `attachmentFormat`. The image's
                // name and size stay, since `charFormat` does not set them.
                image.merge(NoteText::charFormat(run));
                format = shown.insert(*run.attachment, image);
            }
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), *format);
        }
    }
    cursor.endEditBlock();
}

// Each call registers the attachment under a new name, even when the same one is passed again.
// Nothing here removes the entry when its character is deleted, so undoing the deletion finds the
// bytes again.
QTextImageFormat NoteDocument::attachmentFormat(const RichTextFormat::Attachment& attachment) {
    const QString name = attachmentScheme + QLatin1Char(':') + QString::number(++nextAttachment_);
    attachments_.insert(name, attachment);
    QImage picture;
    QSizeF size;
    if (!attachment.bytes.empty()) {
        // The array only borrows the attachment's bytes without copying them, so it must not
        // outlive this call.
        picture = SafePicture::read(
            QByteArray::fromRawData(attachment.bytes.data(), qsizetype(attachment.bytes.size())));
    }
    // Empty bytes and data that does not decode both end up as a chip with the file's name.
    if (!picture.isNull()) {
        size = NoteText::fittedSize(picture.width(), picture.height());
    } else {
        picture = fileChip(toQString(attachment.name));
        size = picture.size();
    }
    // The picture has to be added under the exact name the format carries, since `loadResource`
    // supplies nothing for a missing one. It is kept at full size; only the format holds the
    // fitted size.
    addResource(QTextDocument::ImageResource, QUrl(name), picture);
    QTextImageFormat format;
    format.setFont(NoteText::bodyFont(), QTextCharFormat::FontPropertiesAll);
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    return format;
}

void NoteDocument::insertAttachment(QTextCursor& cursor, const RichTextFormat::Attachment& attachment) {
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), attachmentFormat(attachment));
    // Typing goes on in a new paragraph below, with the same alignment and indent. The body format
    // keeps the image's format from passing to the text typed there.
    cursor.insertBlock(cursor.blockFormat(), NoteText::bodyFormat());
    cursor.endEditBlock();
}

// The pointer leads into `attachments_` and holds only until that changes, so a caller copies what
// it needs before inserting or loading. It is null for text and for an image this document did not
// register.
const RichTextFormat::Attachment* NoteDocument::attachment(const QTextFormat& format) const {
    if (!format.isImageFormat()) {
        return nullptr;
    }
    const auto found = attachments_.constFind(format.toImageFormat().name());
    return found == attachments_.constEnd() ? nullptr : &*found;
}

QVariant NoteDocument::loadResource(int, const QUrl&) {
    // Registered attachments are answered from the document's own resources before this is asked;
    // nothing else is ever fetched (no files, no Qt resources, no network).
    return {};
}
