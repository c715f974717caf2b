#pragma once

// The one way the program reads a picture it takes from outside (a note's bytes, a paste, a picture file
// named on the clipboard or chosen by the user, a picture the calculator page hands over), without
// reaching outside those bytes. An SVG picture may name files, network addresses and other pictures,
// which the SVG reader would open (a FIFO among them would hang the program); here every such reference
// is left out before the picture is drawn, and an SVG picture inside another one is never drawn. Every
// other format is read as it is, within Qt's allocation limit. A file is read only when it is an
// ordinary file: a FIFO or a device is refused at once, never waited on.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

class QMimeData;

namespace SafePicture {

/// The largest side, in pixels, an SVG picture is drawn at.
inline constexpr int largestSide = 4096;

/// Whether the bytes are an SVG picture (plain or compressed).
bool isSvg(const QByteArray& bytes);
/// The picture the bytes hold; null when they hold none, for compressed SVG, and for an SVG picture that
/// cannot be read once its outside references are gone.
QImage read(const QByteArray& bytes);
/// An SVG picture's text without anything that points outside it: processing instructions, the
/// document type with its entities, scripts, foreign objects, links to anything but a part of the same
/// picture, `url(...)` of anything but a part of it, style sheets that import, and embedded pictures
/// other than PNG, JPEG, GIF, BMP and WebP. Empty when the text is not well-formed XML.
QByteArray withoutOutsideReferences(const QByteArray& svg);

/// The most memory, in megabytes, a picture may take once decoded.
inline constexpr int allocationLimitMegabytes = 256;
/// The largest picture, encoded, taken from the clipboard or a file.
inline constexpr qsizetype largestEncoded = 32 * 1024 * 1024;

/// The picture a clipboard item offers. Bytes in an image format are read as above, so an SVG picture
/// never reaches Qt's own reader (which a platform clipboard's image lookup would hand it to); only a
/// picture object the program itself put there is taken as it is. Null when it offers none.
QImage fromClipboard(const QMimeData& data);

/// What became of a file asked for.
enum class FileRefusal { none, unreadable, folder, pipe, device, notAFile, tooLarge };

/// The whole of the file at `path` when it is an ordinary file of at most `largest` bytes. It is opened
/// without waiting and looked at before anything is read, so a FIFO or a device is refused at once.
std::optional<QByteArray> fileBytes(const QString& path, qsizetype largest = largestEncoded,
                                    FileRefusal* refusal = nullptr);

/// The picture in the file at `path`, read as above; null when it holds none or is refused.
QImage readFile(const QString& path, FileRefusal* refusal = nullptr);

} // namespace SafePicture
