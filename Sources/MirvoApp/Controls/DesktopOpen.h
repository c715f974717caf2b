#pragma once

// Asks the desktop to open a file or a folder with the application it chooses for it (a PDF viewer,
// a music player, the file manager), as Qt's own URL handling does: inside a sandbox (Flatpak, Snap)
// through the desktop portal, elsewhere through xdg-open. xdg-open is run here as a program with the
// path as its one argument (never through a shell), so that its end is seen: xdg-open that finds no
// application, or one that fails, ends with a non-zero status, which Qt's own route never reports.
// Without xdg-open, Qt's route is taken, with whatever launcher it knows.

#include <QObject>
#include <QString>

#include <functional>

namespace DesktopOpen {

/// Opens the local file or folder at `path` (absolute). `failed` runs on the main thread when it could
/// not be opened, only while `context` lives; nothing is said when it opened.
void open(const QString& path, QObject* context, std::function<void()> failed);

} // namespace DesktopOpen
