#pragma once

// Opens the text-recognition library (Host/PictureReader.h) when a picture is first read, and tells
// whether recognition is offered without opening it. Where the library is looked for and how long it
// stays loaded: Base/LibraryLoader.h.

#include <QString>
#include <QStringList>

class QImage;

namespace ReaderLoader {

/// "libmirvo-reader.so".
QString fileName();

/// Whether pictures can be read here: Tesseract's Arabic model lies where the reader looks. Told from
/// the model files alone when their folder is known; otherwise the library is opened and loads the
/// models to tell. Worked out once, from any thread.
bool offered();

/// The picture's text through the library, which the first call opens on its own thread: slow, never on
/// the main thread; calls may run side by side. "" when nothing was read, and when the library cannot
/// be opened; then `error` (when given) says why: every place tried, with the loader's reason.
QString read(const QImage& picture, QString* error = nullptr);

} // namespace ReaderLoader
