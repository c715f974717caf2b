/*
 * Combines a compile-time macro, translated text and the live application object, keeping no state
 * of its own.
 */
#include "MirvoApp/Base/AppInfo.h"

#include "MirvoApp/Base/Loc.h"

#include <QCoreApplication>

#ifndef MIRVO_VERSION
// QStringLiteral needs a literal, so buildVersion() compiles even without a stamp.
#define MIRVO_VERSION ""
#endif

namespace AppInfo {

QString name() {
    return Loc::t("Mirvo Oskel");
}

QString buildVersion() {
    return QStringLiteral(MIRVO_VERSION);
}

QString version() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? Loc::t("development build") : version;
}

} // namespace AppInfo
