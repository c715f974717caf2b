#include "MirvoApp/NoteEditor/NoteExport.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/SafePicture.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/NoteEditor/NoteDocument.h"
#include "MirvoCore/Dates/DataTable.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cmath>
#include <string_view>

namespace NoteExport {

namespace {

/// Types every browser and word processor shows as they are.
bool shownAsIs(const std::string& mime) {
    return mime == "image/png" || mime == "image/jpeg" || mime == "image/gif";
}

/// The picture as a data: address, or nothing for bytes that hold no picture (the note shows those as a
/// file too).
std::string dataAddress(const RichTextFormat::Attachment& attachment, int& width, int& height) {
    const QByteArray bytes =
        QByteArray::fromRawData(attachment.bytes.data(), qsizetype(attachment.bytes.size()));
    if (bytes.isEmpty()) {
        return {};
    }
    const QImage picture = SafePicture::read(bytes);
    if (picture.isNull()) {
        return {};
    }
    width = picture.width();
    height = picture.height();
    if (shownAsIs(attachment.mime)) {
        return "data:" + attachment.mime + ";base64," + bytes.toBase64().toStdString();
    }
    // Any other picture (an SVG picture among them, drawn without what it names) goes as PNG.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        return {};
    }
    return "data:image/png;base64," + png.toBase64().toStdString();
}

} // namespace

QString label(const RichTextFormat::Attachment& attachment) {
    const QString name = toQString(attachment.name);
    return u'[' + (name.isEmpty() ? Loc::t("Picture") : name) + u']';
}

Note::Attached attached(const RichTextFormat::Attachment& attachment) {
    Note::Attached result;
    result.plain = toStdString(label(attachment));
    int width = 0;
    int height = 0;
    const std::string address = dataAddress(attachment, width, height);
    if (address.empty()) {
        result.html = DataTable::escapeHtml(result.plain);
        return result;
    }
    // At the size the note shows it: a large photo does not flood the page it is pasted into.
    const QSizeF shown = NoteText::fittedSize(width, height);
    result.html = "<img src=\"" + address + "\" width=\"" + std::to_string(std::lround(shown.width())) +
                  "\" height=\"" + std::to_string(std::lround(shown.height())) + "\" alt=\"" +
                  DataTable::escapeHtml(attachment.name) + "\">";
    return result;
}

Note::AttachmentsOf attachments() {
    return [](const RichText& rich) {
        std::vector<Note::Attached> list;
        const std::optional<RichTextFormat::Document> document =
            rich.rtf ? RichTextFormat::read(*rich.rtf) : std::nullopt;
        if (!document) {
            return list;
        }
        // One entry for every attachment character of the text, in order; a character that is text of
        // its own (typed or pasted, not an attachment) gets an empty one and is left out.
        std::vector<std::optional<Note::Attached>> made(document->attachments.size());
        for (const RichTextFormat::Paragraph& paragraph : document->paragraphs) {
            for (const RichTextFormat::Run& run : paragraph.runs) {
                const std::string_view character = RichTextFormat::attachmentCharacter;
                for (std::size_t at = run.text.find(character); at != std::string::npos;
                     at = run.text.find(character, at + character.size())) {
                    if (!run.attachment || *run.attachment >= made.size()) {
                        list.emplace_back();
                        continue;
                    }
                    std::optional<Note::Attached>& entry = made[*run.attachment];
                    if (!entry) {
                        entry = attached(document->attachments[*run.attachment]);
                    }
                    list.push_back(*entry);
                }
            }
        }
        return list;
    };
}

} // namespace NoteExport
