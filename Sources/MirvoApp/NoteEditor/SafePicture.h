#pragma once

// Pictures read from bytes a note holds or a paste brings, without reaching outside those bytes. An
// SVG picture may name files, network addresses and other pictures, which the SVG reader would open
// (a FIFO among them would hang the program); here every such reference is left out before the
// picture is drawn, and an SVG picture inside another one is never drawn. Every other format is read
// as it is.

#include <QByteArray>
#include <QImage>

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

} // namespace SafePicture
