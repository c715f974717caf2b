#pragma once

// Text recognition for the calculator page: Tesseract, Leptonica and what they pull in (the picture
// format libraries, libarchive, OpenMP). It is built as a library of its own, libmirvo-reader.so, that
// the program opens on the first reading, on the thread the reading runs on (Host/ReaderLoader), so
// none of it is mapped into the process before somebody asks for a picture to be read. The program sees
// this interface alone.
//
// Header only, and the library includes nothing else of the program: the library is linked with no
// undefined symbol, so it can be opened into any process that holds Qt.

#include <QByteArray>
#include <QFileInfo>
#include <QString>

class QImage;

/// The text of a picture (lines joined by "\n"); "" when nothing was read. Slow: never on the main
/// thread; calls may run side by side. A plain function, so a reading can outlive whoever asked for it.
using PictureReader = QString (*)(const QImage& picture);

/// The library's entry points, looked up by these names:
/// `extern "C" QString mirvo_read_picture(const QImage&)`, a `PictureReader`, and
/// `extern "C" bool mirvo_reader_offered()`, whether the models Tesseract loads from where it was built
/// to look include Arabic; asked only when the models' folder is not known (ReaderModels::directory),
/// since answering loads the models.
inline constexpr const char* mirvoReadPictureName = "mirvo_read_picture";
using MirvoReaderOffered = bool (*)();
inline constexpr const char* mirvoReaderOfferedName = "mirvo_reader_offered";

namespace ReaderModels {

/// Where Tesseract looks for its models, as it decides itself: the folder named by TESSDATA_PREFIX, else
/// `configured`, the one its package installs them in as found when the program was configured (may be
/// null). Empty when neither is known: Tesseract then looks where it was built to look, and only loading
/// the models can tell.
inline QString directory(const char* configured) {
    const QByteArray named = qgetenv("TESSDATA_PREFIX");
    if (!named.isEmpty()) {
        return QString::fromLocal8Bit(named);
    }
    return configured ? QString::fromUtf8(configured) : QString();
}

/// Whether `directory` holds Tesseract's Arabic model: a readable, non-empty "ara.traineddata".
inline bool offeredIn(const QString& directory) {
    const QFileInfo model(directory + QStringLiteral("/ara.traineddata"));
    return model.isFile() && model.isReadable() && model.size() > 0;
}

} // namespace ReaderModels
