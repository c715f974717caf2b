#include "MirvoApp/Base/UserDefaults.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

namespace UserDefaults {

namespace {

QSettings settingsFile() {
    return QSettings(filePath(), QSettings::IniFormat);
}

bool isName(const QString& argument) {
    return argument.size() >= 2 && argument[0] == u'-' && argument[1].isLetter();
}

} // namespace

QHash<QString, QString> argumentDomain(const QStringList& arguments) {
    QHash<QString, QString> domain;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (isName(arguments[i])) {
            domain.insert(arguments[i].mid(1), arguments[i + 1]);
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
        return *found;
    }
    return settingsFile().value(key);
}

void setValue(const QString& key, const QVariant& value) {
    settingsFile().setValue(key, value);
}

void remove(const QString& key) {
    settingsFile().remove(key);
}

void sync() {
    settingsFile().sync();
}

QString filePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Mirvo Oskel/mirvo-oskel.ini");
}

} // namespace UserDefaults
