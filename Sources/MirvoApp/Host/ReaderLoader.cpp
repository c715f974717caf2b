/*
 * Tells whether picture reading is offered and passes pictures to the recognition library,
 * resolving each entry point by name through LibraryLoader at the time of the call.
 */
#include "MirvoApp/Host/ReaderLoader.h"

#include "MirvoApp/Base/LibraryLoader.h"
#include "MirvoApp/Host/PictureReader.h"

namespace ReaderLoader {

namespace {

// The same folder the library hands Tesseract (Host/Reader/Reader.cpp).
#ifdef MIRVO_TESSDATA
constexpr const char* configuredModels = MIRVO_TESSDATA;
#else
constexpr const char* configuredModels = nullptr;
#endif

} // namespace

QString fileName() {
    return QStringLiteral("libmirvo-reader.so");
}

bool offered() {
    // The initialiser runs once while other threads wait, so models added later go unnoticed until
    // the program restarts.
    static const bool offers = [] {
        const QString directory = ReaderModels::directory(configuredModels);
        if (!directory.isEmpty()) {
            return ReaderModels::offeredIn(directory);
        }
        auto* ask = LibraryLoader::entryPoint<MirvoReaderOffered>(fileName(), mirvoReaderOfferedName);
        // A missing entry point counts as not offered.
        return ask && ask();
    }();
    return offers;
}

QString read(const QImage& picture, QString* error) {
    auto* reader = LibraryLoader::entryPoint<PictureReader>(fileName(), mirvoReadPictureName, error);
    return reader ? reader(picture) : QString();
}

} // namespace ReaderLoader
