#pragma once

// The menu bar of the main window: "File" with Quit and no command for a new window, "Edit" with the
// clipboard commands followed by "Paste and Match Style" (Ctrl+Alt+Shift+V), and "Go" with every
// module, the first ten on Ctrl+1 … Ctrl+9 and Ctrl+0. Edit commands act on the focused widget.

#include "MirvoApp/Base/Module.h"

#include <QKeySequence>
#include <QObject>

#include <functional>
#include <optional>

class AppModel;
class QMainWindow;

namespace Menus {

/// The Go menu's shortcut for `module`: Ctrl with "1234567890"[position] for the first ten modules
/// in menu order, none for the others.
std::optional<QKeySequence> shortcutKey(Module module);

/// Builds the menu bar of `window`; the Go items set `model`'s selection and Quit runs `quit` (the
/// application's own quit when none is given).
void install(QMainWindow& window, AppModel& model, std::function<void()> quit = {});

/// Asks the focused widget, or the nearest of its ancestors that can, to run the slot `method`
/// (one without arguments: "copy", "paste", "undo", ...). False when none could.
bool sendToFocus(const char* method);

/// Pastes the clipboard's text without its formatting into the focused widget: a widget (or an
/// ancestor) with its own pasteAsPlainText() slot runs that; a text field or text editor gets the
/// plain text. Does nothing, and shows nothing, when nothing focused can take it.
bool pasteAsPlainText();

} // namespace Menus
