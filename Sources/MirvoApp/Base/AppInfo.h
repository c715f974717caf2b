#pragma once

// The application's version text, shown beside the logo in the sidebar header and on the settings
// page. The build stamps the project version into the program; main() hands it to the application
// object, which plays the part of the bundle's version entry.

#include <QString>

namespace AppInfo {

/// The application's name as the interface shows it: "Mirvo Oskel", or its one Arabic form. Every
/// place that shows the name takes it from here, so the sidebar and the About card agree.
QString name();

/// The version the build system stamped into this program ("1.0.0"); empty when it gave none.
QString buildVersion();

/// The application object's version when it has one, else "development build" (in the interface's
/// language). Read anew each time.
QString version();

} // namespace AppInfo
