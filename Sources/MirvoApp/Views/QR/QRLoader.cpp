#include "MirvoApp/Views/QR/QRLoader.h"

#include "MirvoApp/Base/LibraryLoader.h"

#include <atomic>
#include <type_traits>

namespace QRLoader {

namespace {

using Entry = std::remove_pointer_t<MirvoQRFunctions>;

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
    if (auto* entry = reinterpret_cast<Entry*>(LibraryLoader::linked(mirvoQRFunctionsName))) {
        opened().store(entry());
    }
    return opened().load();
}

const QRFunctions* open(QString* error) {
    if (const QRFunctions* functions = ready()) {
        return functions;
    }
    if (auto* entry = LibraryLoader::entryPoint<Entry>(fileName(), mirvoQRFunctionsName, error)) {
        opened().store(entry());
    }
    return opened().load();
}

} // namespace QRLoader
