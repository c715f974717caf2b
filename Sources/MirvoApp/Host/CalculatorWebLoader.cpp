#include "MirvoApp/Host/CalculatorWebLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

#include <dlfcn.h>

namespace CalculatorWebLoader {

namespace {

MirvoMakeCalculatorWeb search(QString& error) {
    // Linked into this process already: no file to open.
    if (void* linked = dlsym(RTLD_DEFAULT, mirvoMakeCalculatorWebName)) {
        return reinterpret_cast<MirvoMakeCalculatorWeb>(linked);
    }
    QStringList reasons;
    for (const QString& path : candidates(QCoreApplication::applicationDirPath())) {
        if (!QFileInfo::exists(path)) {
            reasons.append(path + QStringLiteral(": not found"));
            continue;
        }
        // Never unloaded: the web engine's threads and a reading in progress run its code to the end.
        auto* library = new QLibrary(path);
        if (auto make =
                reinterpret_cast<MirvoMakeCalculatorWeb>(library->resolve(mirvoMakeCalculatorWebName))) {
            return make;
        }
        reasons.append(library->errorString());
        delete library;
    }
    error = reasons.join(QStringLiteral("; "));
    return nullptr;
}

// Found once, from whichever thread asks first.
MirvoMakeCalculatorWeb entryPoint(QString& error) {
    static QMutex mutex;
    static MirvoMakeCalculatorWeb found = nullptr;
    const QMutexLocker lock(&mutex);
    if (!found) {
        found = search(error);
    }
    return found;
}

} // namespace

QString fileName() {
    return QStringLiteral("libmirvo-calculator-host.so");
}

QStringList candidates(const QString& executableDirectory) {
    const QDir here(executableDirectory);
    QStringList paths{here.filePath(fileName())};
#ifdef MIRVO_HOST_LIBRARY_DIR
    // The installed program: the library directory named relative to the executable's, so the pair can
    // be moved to another prefix together.
    paths.append(QDir::cleanPath(here.filePath(QStringLiteral(MIRVO_HOST_LIBRARY_DIR) + u'/' + fileName())));
#endif
    return paths;
}

void preload() {
    QString ignored;
    entryPoint(ignored);
}

Opened open() {
    Opened opened;
    if (const MirvoMakeCalculatorWeb make = entryPoint(opened.error)) {
        opened.engine.reset(make());
    }
    return opened;
}

} // namespace CalculatorWebLoader
