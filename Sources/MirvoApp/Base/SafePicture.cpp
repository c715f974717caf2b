/*
 * Turns encoded bytes into a QImage, whether they come from memory, the clipboard or a file.
 * `read` picks the path from the format found in the content: raster bytes go to QImageReader
 * under an allocation limit, while plain SVG is first rewritten by `withoutOutsideReferences`, and
 * only the rewritten text reaches QSvgRenderer. `fromClipboard` and `readFile` cap the encoded
 * size before they hand bytes to `read`; a ready-made clipboard image skips decoding. Failure
 * comes back as a null image or empty bytes, and the functions share no changing state.
 */
#include "MirvoApp/Base/SafePicture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

/// Elements nested deeper than this make the picture unreadable rather than slow.
constexpr int deepestNesting = 256;

// The buffer carries no file name, so the content alone decides. Lower case lets callers compare
// with plain literals.
QByteArray formatOf(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.format().toLower();
}

// SVG is not in the list, which is what keeps one SVG from being embedded in another; an empty
// format fails as well.
bool isRasterFormat(const QByteArray& format) {
    static const QByteArray allowed[] = {"png", "jpeg", "jpg", "gif", "bmp", "webp"};
    return std::find(std::begin(allowed), std::end(allowed), format) != std::end(allowed);
}

/// A `url(...)` in a value that points at anything but a part of this picture.
bool pointsOutside(QStringView value) {
    // Each occurrence is checked, not just the first: `url(#a) url(b.png)` passes the first and
    // returns true at the second.
    for (qsizetype at = value.indexOf(u"url(", 0, Qt::CaseInsensitive); at >= 0;
         at = value.indexOf(u"url(", at + 4, Qt::CaseInsensitive)) {
        QStringView rest = value.mid(at + 4).trimmed();
        // One opening quote is dropped, so `url("#a")` is judged by its `#`. An empty `url()`
        // counts as pointing outside.
        if (rest.startsWith(u'"') || rest.startsWith(u'\'')) {
            rest = rest.mid(1);
        }
        if (!rest.startsWith(u'#')) {
            return true;
        }
    }
    return false;
}

/// An embedded picture a `<image>` may keep: a data: address of a raster picture.
bool isEmbeddedRaster(QStringView address) {
    if (!address.startsWith(u"data:", Qt::CaseInsensitive)) {
        return false;
    }
    const qsizetype comma = address.indexOf(u',');
    if (comma < 0) {
        return false;
    }
    // 5 is the length of `data:`. In `data:image/png;base64,iVBO` the comma is at 21, so 16
    // characters are taken: `image/png;base64`.
    const QStringView meta = address.mid(5, comma - 5);
    const QByteArray payload = address.mid(comma + 1).toLatin1();
    const QByteArray bytes = meta.endsWith(u";base64", Qt::CaseInsensitive)
                                 ? QByteArray::fromBase64(payload)
                                 : QByteArray::fromPercentEncoding(payload);
    // The decoded bytes decide, not the type the address declares: SVG text labelled `image/png`
    // is still turned down.
    return isRasterFormat(formatOf(bytes));
}

/// The part of a qualified name after its prefix.
QStringView localPart(QStringView qualified) {
    const qsizetype colon = qualified.lastIndexOf(u':');
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

// Going by the local part catches `href` and `xlink:href` alike, whatever prefix the picture
// binds.
bool isLink(const QXmlStreamAttribute& attribute) {
    const QStringView name = localPart(attribute.qualifiedName());
    return name.compare(u"href", Qt::CaseInsensitive) == 0 || name.compare(u"src", Qt::CaseInsensitive) == 0;
}

} // namespace

namespace SafePicture {

bool isSvg(const QByteArray& bytes) {
    const QByteArray format = formatOf(bytes);
    return format == "svg" || format == "svgz";
}

// Copies the picture token by token from reader to writer; whatever a branch does not write is
// gone from the result. `depth` counts the open elements, so a branch that consumes an element
// through its end tag must lower it itself, as the EndElement case never sees that tag.
QByteArray withoutOutsideReferences(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    // Names are copied as written, prefixes and namespace declarations included; entities are never
    // fetched from outside, and none declared inside is kept.
    reader.setNamespaceProcessing(false);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        case QXmlStreamReader::StartElement: {
            // The root stands at depth 1, so 256 nested elements pass and the 257th gives up the
            // whole picture.
            if (++depth > deepestNesting) {
                return {};
            }
            // An owned copy, because `name` is a view into it and the style branch still writes it
            // after the reader has moved on.
            const QString qualified = reader.qualifiedName().toString();
            const QStringView name = localPart(qualified);
            if (name == u"script" || name == u"foreignObject") {
                reader.skipCurrentElement();
                --depth;
                break;
            }
            if (name == u"style") {
                const QString sheet = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
                // A sheet is kept or dropped whole. A kept one is written back as plain text,
                // without the attributes of its element.
                if (!sheet.contains(QStringLiteral("@import"), Qt::CaseInsensitive) &&
                    !pointsOutside(sheet)) {
                    writer.writeStartElement(qualified);
                    writer.writeCharacters(sheet);
                    writer.writeEndElement();
                }
                break;
            }
            const QXmlStreamAttributes attributes = reader.attributes();
            if (name == u"image") {
                // The first link decides whether the image stays; one with no link, or with a
                // `#part` link, is dropped with its content. The loop below judges further links
                // one by one, so an `xlink:href` to a file beside an embedded `href` loses only
                // itself.
                const auto link = std::find_if(attributes.begin(), attributes.end(), isLink);
                if (link == attributes.end() || !isEmbeddedRaster(link->value())) {
                    reader.skipCurrentElement();
                    --depth;
                    break;
                }
            }
            writer.writeStartElement(qualified);
            for (const QXmlStreamAttribute& attribute : attributes) {
                const QStringView value = attribute.value();
                // Only the attribute goes, not the element: `<use href="#a">` is copied whole,
                // `<use href="b.svg#a">` without its link.
                if (isLink(attribute) && !value.startsWith(u'#') &&
                    !(name == u"image" && isEmbeddedRaster(value))) {
                    continue;
                }
                // Applies to every attribute, so `fill="url(#g)"` stays and `fill="url(b.svg#g)"`
                // is left out.
                if (pointsOutside(value)) {
                    continue;
                }
                writer.writeAttribute(attribute.qualifiedName().toString(), value.toString());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            // CDATA sections arrive here too and are written as escaped text.
            writer.writeCharacters(reader.text().toString());
            break;
        default:
            // Comments, processing instructions, the document type and entity references stay out.
            break;
        }
    }
    // An error also ends the loop, with half a document in `out`; it is thrown away so that
    // callers see one sign of failure, empty bytes.
    if (reader.hasError()) {
        return {};
    }
    return out;
}

QImage read(const QByteArray& bytes) {
    const QByteArray format = formatOf(bytes);
    if (format == "svgz") {
        return {};
    }
    if (format != "svg") {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        // A small file may describe a picture of gigabytes; what cannot be allocated is not read.
        reader.setAllocationLimit(allocationLimitMegabytes);
        return reader.read();
    }
    const QByteArray safe = withoutOutsideReferences(bytes);
    if (safe.isEmpty()) {
        return {};
    }
    QSvgRenderer renderer(safe);
    if (!renderer.isValid()) {
        return {};
    }
    QSize size = renderer.defaultSize();
    if (size.isEmpty()) {
        size = QSize(512, 512);
    }
    // Scaling keeps the proportions: 8192 x 2048 becomes 4096 x 1024.
    if (size.width() > largestSide || size.height() > largestSide) {
        size.scale(largestSide, largestSide, Qt::KeepAspectRatio);
    }
    // Scaling can round a thin side down to nothing: 100000 x 10 becomes 4096 x 0, which is raised
    // to 4096 x 1.
    QImage picture(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show wherever the SVG paints nothing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    return picture;
}

QImage fromClipboard(const QMimeData& data) {
    const QStringList formats = data.formats();
    bool offersBytes = false;
    for (const QString& format : formats) {
        if (!format.startsWith(QLatin1String("image/"), Qt::CaseInsensitive)) {
            continue;
        }
        // Set before the bytes are looked at, so an empty, oversized or unreadable `image/` entry
        // still rules out the ready-made image below.
        offersBytes = true;
        const QByteArray bytes = data.data(format);
        if (bytes.isEmpty() || bytes.size() > largestEncoded) {
            continue;
        }
        if (QImage picture = read(bytes); !picture.isNull()) {
            return picture;
        }
    }
    if (!offersBytes && formats.contains(QStringLiteral("application/x-qt-image"))) {
        return qvariant_cast<QImage>(data.imageData());
    }
    return {};
}

std::optional<QByteArray> fileBytes(const QString& path, qsizetype largest, FileRefusal* refusal) {
    auto refuse = [refusal](FileRefusal why) -> std::optional<QByteArray> {
        if (refusal) {
            *refusal = why;
        }
        return std::nullopt;
    };
    if (refusal) {
        *refusal = FileRefusal::none;
    }
    // Without waiting: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return refuse(FileRefusal::unreadable);
    }
    // Asked of the open descriptor, not the path, so the file examined is the one read even if the
    // path is renamed meanwhile.
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return refuse(FileRefusal::unreadable);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return refuse(S_ISDIR(status.st_mode)                              ? FileRefusal::folder
                      : S_ISFIFO(status.st_mode)                           ? FileRefusal::pipe
                      : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? FileRefusal::device
                                                                           : FileRefusal::notAFile);
    }
    if (status.st_size > largest) {
        ::close(fd);
        return refuse(FileRefusal::tooLarge);
    }
    // No more than fits is read, even from a file that grew since its size was asked.
    QByteArray bytes;
    char chunk[65536];
    bool failed = false;
    // Runs until the limit is passed, not just reached, so a file of exactly `largest` bytes gets
    // one more read that finds its end, while a longer one overshoots by at most a chunk and is
    // refused below.
    while (bytes.size() <= largest) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        bytes.append(chunk, got);
    }
    ::close(fd);
    if (failed) {
        return refuse(FileRefusal::unreadable);
    }
    if (bytes.size() > largest) {
        return refuse(FileRefusal::tooLarge);
    }
    return bytes;
}

QImage readFile(const QString& path, FileRefusal* refusal) {
    const auto bytes = fileBytes(path, largestEncoded, refusal);
    // `refusal` tells the two null results apart: it stays `none` when the file was read but held
    // no picture.
    return bytes ? read(*bytes) : QImage();
}

} // namespace SafePicture
