/*
 * Asks Qt for the standard folders on each call, keeping nothing between calls.
 */
#include "MirvoApp/Controls/StartFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace StartFolders {

QString pictures() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // writableLocation() can return an empty string or a folder that does not exist yet.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        return folder;
    }
    return home();
}

QString home() {
    return QDir::homePath();
}

} // namespace StartFolders
