/*
 * Keeps one pointer to the library's functions for the whole process. Asking with ready tries the
 * stored pointer and then an entry point already linked in; open does the same first and loads the
 * file only when that fails. Whichever succeeds stores the pointer for later calls.
 */
#include "MirvoApp/Views/QR/QRLoader.h"

#include "MirvoApp/Base/LibraryLoader.h"

#include <atomic>

namespace QRLoader {

namespace {

// Atomic, because open may store the pointer on a worker thread while the main thread reads it.
std::atomic<const QRFunctions*>& opened() {
    static std::atomic<const QRFunctions*> functions{nullptr};
    return functions;
}

} // namespace

QString fileName() {
    return QStringLiteral("libmirvo-qr.so");
}

const QRFunctions* ready() {
    if (const QRFunctions* functions = opened().load()) {
        return functions;
    }
    if (auto* entry = reinterpret_cast<MirvoQRFunctions>(LibraryLoader::linked(mirvoQRFunctionsName))) {
        opened().store(entry());
    }
    return opened().load();
}

const QRFunctions* open(QString* error) {
    if (const QRFunctions* functions = ready()) {
        return functions;
    }
    if (auto* entry = LibraryLoader::entryPoint<MirvoQRFunctions>(fileName(), mirvoQRFunctionsName, error)) {
        opened().store(entry());
    }
    return opened().load();
}

} // namespace QRLoader
