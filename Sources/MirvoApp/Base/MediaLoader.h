#pragma once

// Opens the sound and speech library (Base/MediaServices.h). Where the library is looked for and how
// long it stays loaded: Base/LibraryLoader.h.

#include <QString>

class MediaServices;

namespace MediaLoader {

/// "libmirvo-media.so".
QString fileName();

/// Opens the library on a worker thread (once at a time), so that a use soon after finds it open:
/// opening it maps and relocates Qt Multimedia, Qt TextToSpeech and the sound system's libraries,
/// which the main thread should not wait for where a page or a running timer announces the use.
void preload();

/// The library's services, or null when the library cannot be opened; then `error` (when given) gets
/// every place tried with the loader's reason, which is also logged. From the main thread.
MediaServices* services(QString* error = nullptr);

} // namespace MediaLoader
