#include "MirvoApp/Base/LibraryLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

#include <dlfcn.h>

namespace LibraryLoader {

namespace {

Found search(const QString& fileName, const char* entryName) {
    // Linked into this process already: no file to open.
    if (void* entry = linked(entryName)) {
        return {entry, {}};
    }
    QStringList reasons;
    for (const QString& path : candidates(fileName, QCoreApplication::applicationDirPath())) {
        if (!QFileInfo::exists(path)) {
            reasons.append(path + QStringLiteral(": not found"));
            continue;
        }
        // Never unloaded (see the header).
        auto* library = new QLibrary(path);
        if (QFunctionPointer entry = library->resolve(entryName)) {
            return {reinterpret_cast<void*>(entry), {}};
        }
        reasons.append(library->errorString());
        delete library;
    }
    return {nullptr, reasons.join(QStringLiteral("; "))};
}

} // namespace

void* linked(const char* entryName) {
    return dlsym(RTLD_DEFAULT, entryName);
}

QStringList candidates(const QString& fileName, const QString& executableDirectory) {
    const QDir here(executableDirectory);
    QStringList paths{here.filePath(fileName)};
#ifdef MIRVO_LIBRARY_DIR
    // The installed program: the library directory named relative to the executable's, so the pair can
    // be moved to another prefix together.
    paths.append(QDir::cleanPath(here.filePath(QStringLiteral(MIRVO_LIBRARY_DIR) + u'/' + fileName)));
#endif
    return paths;
}

Found find(const QString& fileName, const char* entryName) {
    // Each entry point is searched for once at a time, from whichever thread asks first; one found is
    // kept, so later calls cost a lookup.
    static QMutex mutex;
    static QHash<QString, void*> found;
    const QMutexLocker lock(&mutex);
    const QString key = fileName + u'\n' + QLatin1String(entryName);
    if (void* entry = found.value(key)) {
        return {entry, {}};
    }
    Found result = search(fileName, entryName);
    if (result.entry) {
        found.insert(key, result.entry);
    }
    return result;
}

} // namespace LibraryLoader
