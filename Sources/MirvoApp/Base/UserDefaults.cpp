/*
 * Reads and writes go to an INI file or, when something other than a regular file holds its name,
 * to a hash that lasts as long as the process. Each access asks `inFile()` afresh which store to
 * use, then opens a short-lived QSettings on the path. Launch arguments are consulted only by
 * `value()`, so writes and `stored()` bypass them.
 */
#include "MirvoApp/Base/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace UserDefaults {

namespace {

QSettings settingsFile() {
    // QSettings can't be copied or moved; returning the temporary directly constructs it in the
    // caller.
    return QSettings(filePath(), QSettings::IniFormat);
}

/// The preferences of a run whose file cannot be used.
QVariantHash& inMemory() {
    static QVariantHash values;
    return values;
}

bool isName(const QString& argument) {
    // The size test guards both indexes; "-5" is no name, since a digit isn't a letter.
    return argument.size() >= 2 && argument[0] == u'-' && argument[1].isLetter();
}

} // namespace

QHash<QString, QString> argumentDomain(const QStringList& arguments) {
    QHash<QString, QString> domain;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (isName(arguments[i])) {
            domain.insert(arguments[i].mid(1), arguments[i + 1]);
            // Steps over the value so it isn't read as a name: "-a -b c" gives a = "-b" and
            // ignores c.
            ++i;
        }
    }
    return domain;
}

QHash<QString, QString> launchArguments() {
    if (!QCoreApplication::instance()) {
        return {};
    }
    return argumentDomain(QCoreApplication::arguments());
}

QVariant value(const QString& key) {
    const auto arguments = launchArguments();
    if (auto found = arguments.constFind(key); found != arguments.constEnd()) {
        // Launch values are text, whatever type was stored under the key.
        return *found;
    }
    if (!inFile()) {
        return inMemory().value(key);
    }
    return settingsFile().value(key);
}

void setValue(const QString& key, const QVariant& value) {
    if (!inFile()) {
        inMemory().insert(key, value);
        return;
    }
    settingsFile().setValue(key, value);
}

void remove(const QString& key) {
    if (!inFile()) {
        inMemory().remove(key);
        return;
    }
    settingsFile().remove(key);
}

void sync() {
    if (inFile()) {
        settingsFile().sync();
    }
}

QVariantHash stored() {
    if (!inFile()) {
        return inMemory();
    }
    QVariantHash values;
    const QSettings settings = settingsFile();
    for (const QString& key : settings.allKeys()) {
        values.insert(key, settings.value(key));
    }
    return values;
}

bool inFile() {
    // stat, not lstat: a link to a regular file is an ordinary way to keep one's preferences elsewhere.
    const QByteArray path = QFile::encodeName(filePath());
    struct stat file {};
    // A failed stat counts as usable only for ENOENT; other errors, such as EACCES, select memory.
    if (::stat(path.constData(), &file) != 0 ? errno == ENOENT : S_ISREG(file.st_mode)) {
        return true;
    }
    static bool told = false;
    if (!told) {
        told = true;
        std::fprintf(stderr,
                     "mirvo-oskel: the preferences file %s is not a regular file and is left alone; the "
                     "preferences are kept for this run only.\n",
                     path.constData());
    }
    return false;
}

QString filePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Mirvo Oskel/mirvo-oskel.ini");
}

} // namespace UserDefaults
