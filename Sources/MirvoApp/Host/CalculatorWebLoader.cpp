#include "MirvoApp/Host/CalculatorWebLoader.h"

#include "MirvoApp/Base/LibraryLoader.h"

#include <type_traits>

namespace CalculatorWebLoader {

QString fileName() {
    return QStringLiteral("libmirvo-calculator-host.so");
}

QStringList candidates(const QString& executableDirectory) {
    return LibraryLoader::candidates(fileName(), executableDirectory);
}

void preload() {
    LibraryLoader::find(fileName(), mirvoMakeCalculatorWebName);
}

Opened open() {
    Opened opened;
    if (auto* make = LibraryLoader::entryPoint<std::remove_pointer_t<MirvoMakeCalculatorWeb>>(
            fileName(), mirvoMakeCalculatorWebName, &opened.error)) {
        opened.engine.reset(make());
    }
    return opened;
}

} // namespace CalculatorWebLoader
