#pragma once

// Where the program's file dialogs open. A dialog given no folder opens in the process's working
// folder, which for a program started from a menu or a desktop file is wherever that happened to be.

#include <QString>

namespace StartFolders {

/// The user's pictures folder (the desktop's own setting, else ~/Pictures) when it exists, else the
/// home folder: where pictures are saved and looked for.
QString pictures();
/// The home folder: where any other file is looked for.
QString home();

} // namespace StartFolders
