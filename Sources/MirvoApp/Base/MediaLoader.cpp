#include "MirvoApp/Base/MediaLoader.h"

#include "MirvoApp/Base/LibraryLoader.h"
#include "MirvoApp/Base/MediaServices.h"

#include <QThreadPool>
#include <QtDebug>

#include <atomic>

namespace MediaLoader {

QString fileName() {
    return QStringLiteral("libmirvo-media.so");
}

void preload() {
    // One opening under way is enough, and none once the library is open; a later call after a failed
    // one tries again.
    static std::atomic<bool> opening = false;
    static std::atomic<bool> opened = false;
    if (opened || opening.exchange(true)) {
        return;
    }
    QThreadPool::globalInstance()->start([] {
        opened = LibraryLoader::find(fileName(), mirvoMediaServicesName).entry != nullptr;
        opening = false;
    });
}

MediaServices* services(QString* error) {
    QString reason;
    auto* entry = LibraryLoader::entryPoint<MirvoMediaServices>(fileName(), mirvoMediaServicesName, &reason);
    if (error) {
        *error = reason;
    }
    if (!entry) {
        qWarning().noquote() << QStringLiteral("mirvo-oskel: sound and speech are not available: ") + reason;
        return nullptr;
    }
    return entry();
}

} // namespace MediaLoader
