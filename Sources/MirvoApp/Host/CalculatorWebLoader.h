#pragma once

// Opens the calculator host's library (Host/CalculatorWeb.h) and makes its half of the host. Where the
// library is looked for and how long it stays loaded: Base/LibraryLoader.h.

#include "MirvoApp/Host/CalculatorWeb.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace CalculatorWebLoader {

/// "libmirvo-calculator-host.so".
QString fileName();

/// Where the library is looked for, in order, for an executable in `executableDirectory`.
QStringList candidates(const QString& executableDirectory);

struct Opened {
    std::unique_ptr<CalculatorWeb> engine;
    /// Why there is no engine: every place tried, with the loader's reason.
    QString error;
};

/// Opens the library, for `open` to find it opened; from any thread. Opening it maps and relocates
/// the web engine and what it pulls in, which takes long enough on a busy machine that the main thread
/// should not wait for it.
void preload();

/// The library's half of a new host, or why there is none. On the main thread.
Opened open();

} // namespace CalculatorWebLoader
