/*
 * Converts pictures both ways between Qt images and data URLs. Towards the page,
 * clipboardMessage() tries text, then a picture, then picture files, and encodes through
 * pngDataUrl(). From the page, decodeAll() passes each entry to decodeDataUrl(), which checks size
 * and Base64 before SafePicture sees the bytes.
 */
#include "MirvoApp/Host/WebPictures.h"

#include "MirvoApp/Base/SafePicture.h"

#include <QBuffer>
#include <QMimeData>
#include <QUrl>

namespace WebPictures {

namespace {

std::optional<QImage> readImage(const QByteArray& bytes) {
    QImage picture = SafePicture::read(bytes);
    // A null image is how a failed read shows; it becomes none here so that callers test just one
    // thing.
    if (picture.isNull()) {
        return std::nullopt;
    }
    return picture;
}

/// The local files the clipboard names, in clipboard order; each is read only as a picture.
QStringList localFiles(const QMimeData* content) {
    QStringList files;
    if (!content->hasUrls()) {
        return files;
    }
    for (const QUrl& url : content->urls()) {
        if (url.isLocalFile()) {
            files.append(url.toLocalFile());
        }
    }
    return files;
}

} // namespace

std::optional<QString> plainText(const QMimeData* content) {
    if (!content || !content->hasFormat(QStringLiteral("text/plain"))) {
        return std::nullopt;
    }
    return content->text();
}

std::optional<QString> pngDataUrl(const QImage& picture) {
    if (picture.isNull()) {
        return std::nullopt;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG") || png.isEmpty()) {
        return std::nullopt;
    }
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

std::optional<QImage> decodeDataUrl(const QString& dataUrl) {
    // The length is tested before any copy or decoding, and counts the whole URL, prefix included.
    if (dataUrl.size() > maxDataUrlLength) {
        return std::nullopt;
    }
    const qsizetype comma = dataUrl.indexOf(u',');
    if (comma < 0) {
        return std::nullopt;
    }
    // The part before the comma plays no role: "data:image/png;base64,AAAA" leaves "AAAA", and
    // SafePicture judges the decoded bytes.
    const QString text = dataUrl.mid(comma + 1);
    // Base64 is ASCII; anything else would be mangled by the Latin-1 conversion below.
    for (QChar c : text) {
        if (c.unicode() > 0x7f) {
            return std::nullopt;
        }
    }
    // With the abort option an invalid character fails the decoding; by default Qt would skip it
    // and return altered bytes.
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    return readImage(decoded.decoded);
}

QList<QImage> decodeAll(const QJsonArray& images) {
    QList<QImage> pictures;
    // The limit counts entries, not successes: of 25 entries the first 20 are tried, and if 3 of
    // those fail, 17 pictures come back.
    const qsizetype count = std::min<qsizetype>(images.size(), maxPictures);
    for (qsizetype i = 0; i < count; ++i) {
        if (!images[i].isString()) {
            continue;
        }
        if (auto picture = decodeDataUrl(images[i].toString())) {
            pictures.append(*picture);
        }
    }
    return pictures;
}

QJsonObject clipboardMessage(const QMimeData* content) {
    if (!content) {
        return {{QStringLiteral("empty"), true}};
    }
    // Trimming serves only the test. Text of nothing but white space falls through, so a picture
    // offered beside it still gets its turn.
    if (const auto text = plainText(content); text && !text->trimmed().isEmpty()) {
        return {{QStringLiteral("text"), *text}};
    }
    if (const QImage picture = SafePicture::fromClipboard(*content); !picture.isNull()) {
        // If encoding fails, the files are tried next.
        if (auto url = pngDataUrl(picture)) {
            return {{QStringLiteral("image"), *url}};
        }
    }
    QJsonArray urls;
    for (const QString& file : localFiles(content)) {
        // A file that cannot be read or encoded is left out, and the rest keep their order.
        if (const QImage picture = SafePicture::readFile(file); !picture.isNull()) {
            if (auto url = pngDataUrl(picture)) {
                urls.append(*url);
            }
        }
    }
    if (!urls.isEmpty()) {
        return {{QStringLiteral("pictures"), urls}};
    }
    return {{QStringLiteral("empty"), true}};
}

} // namespace WebPictures
