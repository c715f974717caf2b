#pragma once

// Gives the main window back the frame it had before a language relaunch. The old process stores
// the frame under "relaunch.frame" in the user defaults; the first window of the new process takes
// it, once, if it is large enough and still lies on a screen. On Wayland the compositor places
// windows itself, so only the size comes back there.

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;
class QWindow;

namespace WindowPlacer {

/// The user-defaults key of the saved frame.
inline const QString frameKey = QStringLiteral("relaunch.frame");

/// A frame as text: "{{x, y}, {width, height}}".
QString frameText(const QRect& frame);
/// The frame of a text written by frameText. Like the platform's reader it takes the first four
/// numbers in order, a missing one counting as 0; an unreadable text gives an empty rectangle.
QRect frameFromText(const QString& text);

/// Whether a saved frame may be applied: wider than 300, higher than 200, and overlapping the
/// usable area of at least one of `screens`.
bool acceptable(const QRect& frame, const QList<QRect>& screens);
/// The usable area (without panels and docks) of every screen attached now.
QList<QRect> availableScreens();

/// Whether a window's frame is worth keeping across a relaunch: shown, with a title bar, and wider
/// than 600.
bool qualifies(const QWindow& window);
/// The frame of the application's first window, in its own window order, that qualifies.
std::optional<QRect> frameToRemember();

/// Takes the saved frame out of the user defaults (whether or not it is then used) and, when it is
/// acceptable, gives it to `window`; checks again on the next turn of the event loop and after
/// 0.25 s, since a window manager may move a window while it maps it. Returns whether a frame was
/// applied. Call before the window is first shown.
bool restore(QWidget& window);

} // namespace WindowPlacer
