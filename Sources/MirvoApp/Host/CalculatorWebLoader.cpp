/*
 * The same file name and entry point name go to the shared loader from both calls, early or late;
 * when no entry point is found, the engine stays null and the error text is handed back.
 */
#include "MirvoApp/Host/CalculatorWebLoader.h"

#include "MirvoApp/Base/LibraryLoader.h"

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
    if (auto* make = LibraryLoader::entryPoint<MirvoMakeCalculatorWeb>(fileName(), mirvoMakeCalculatorWebName,
                                                                       &opened.error)) {
        opened.engine.reset(make());
    }
    return opened;
}

} // namespace CalculatorWebLoader
