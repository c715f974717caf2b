#pragma once

// The program's own preferences (interface language, window frame before a relaunch, the calculator
// page's "pendra." keys, ...) in an INI file under the user's config folder, with the launch
// arguments of the run laid over them: `mirvo-oskel -Name value` makes `value("Name")` answer
// "value" for that run without touching the file. Settings that belong to the user's data live in
// the database instead.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace UserDefaults {

/// The "-Name value" pairs of a command line. The first entry (the program) is skipped; an entry
/// that starts with one dash and a letter is a name and the entry after it its value, whatever it
/// looks like; anything else, including the "--switch" commands, is not part of the domain. A later
/// pair wins over an earlier one of the same name.
QHash<QString, QString> argumentDomain(const QStringList& arguments);

/// The argument domain of this run (empty before the application object exists).
QHash<QString, QString> launchArguments();

/// The launch argument of that name, else the stored value, else an invalid QVariant.
QVariant value(const QString& key);
void setValue(const QString& key, const QVariant& value);
void remove(const QString& key);
/// Writes pending changes to disk now, for a process that is about to start another one.
void sync();

/// Every stored entry, without the launch arguments.
QVariantHash stored();

/// "<config folder>/Mirvo Oskel/mirvo-oskel.ini".
QString filePath();

/// Whether the preferences are kept in the file: it is a regular file or not there yet. Anything else
/// at its name (a FIFO, which would block the program at its first read, a device, a folder) is never
/// opened: the preferences then live in memory for the run, and stderr says so once.
bool inFile();

} // namespace UserDefaults
