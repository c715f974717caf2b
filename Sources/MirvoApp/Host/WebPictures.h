#pragma once

// Pictures crossing between the calculator page and the system: the clipboard's content turned into
// the message the page is handed, and the page's data URLs turned back into pictures for reading.

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class QMimeData;

namespace WebPictures {

/// What the page may hand over for reading at once, and how large each picture may be: a page must
/// not be able to make the program decode without limit.
constexpr qsizetype maxPictures = 20;
constexpr qsizetype maxDataUrlLength = 40 * 1024 * 1024;

/// The clipboard's plain text ("text/plain"), or none when it offers none. Unlike QMimeData::text(),
/// a list of file addresses does not count as text.
std::optional<QString> plainText(const QMimeData* content);

/// "data:image/png;base64," and the Base64 of the picture as PNG; none when it cannot be encoded.
std::optional<QString> pngDataUrl(const QImage& picture);

/// One data URL turned into a picture: the text after the first ",", strictly Base64, read by
/// SafePicture (so an SVG picture the page hands over opens nothing it names). None for anything else.
std::optional<QImage> decodeDataUrl(const QString& dataUrl);

/// The pictures of an "ocr" request's "images", in order, skipping what cannot be decoded and
/// whatever lies beyond `maxPictures`.
QList<QImage> decodeAll(const QJsonArray& images);

/// The message that hands the clipboard's content to the page, first case that applies: its text
/// when that is more than white space ({"text": the untrimmed text}); its picture ({"image": PNG data
/// URL}); its picture files ({"pictures": [PNG data URLs]} in clipboard order; each file read by SafePicture,
/// a FIFO or device refused without waiting); else {"empty": true},
/// also when picture files were found but none could be read, so a request always gets an answer.
QJsonObject clipboardMessage(const QMimeData* content);

} // namespace WebPictures
