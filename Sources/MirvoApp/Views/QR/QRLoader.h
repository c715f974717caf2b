#pragma once

// Opens the QR pictures' library, libmirvo-qr.so (MirvoCore/QR/QRLibrary.h), so that Cairo, libqrencode
// and what they pull in load when the QR page first draws a code rather than at start-up. Where the
// library is looked for and how long it stays loaded: Base/LibraryLoader.h.

#include "MirvoCore/QR/QRLibrary.h"

#include <QString>

namespace QRLoader {

/// "libmirvo-qr.so".
QString fileName();

/// The library's functions when it is open in this process (or linked into it), else null. Opens
/// nothing, so it never waits: the main thread asks this before it draws.
const QRFunctions* ready();

/// The library's functions, opening the library when it is not open yet; null, with the places tried
/// and the loader's reasons in `error`, when it cannot be found. From any thread; opening maps Cairo and
/// what it pulls in, so the page does it off the main thread.
const QRFunctions* open(QString* error = nullptr);

} // namespace QRLoader
