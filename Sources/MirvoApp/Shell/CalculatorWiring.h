#pragma once

// The program's wiring of the calculator page: the ways into it from outside the page (the window
// entry, which runs each time a main window's content is shown; the start-up step, which writes the
// launch trace lines and grabs the hot key; the commands another launch hands over,
// `--show-calculator` and `--add-up TEXT`) and the automation switches tied to this launch's window.

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AppModel;
class HotKey;
class MirvoMainApp;
class CalculatorHost;
class QWidget;

namespace CalculatorWiring {

/// Ties the host to the application before its window is first shown: the window entry on every
/// showing of the main window's content, the calculator commands of every command line, and, once
/// launching has finished, the launch trace lines and the hot key (kept by the host).
void install(MirvoMainApp& app, CalculatorHost& host);

/// Each time a main window's content is shown: writes "window up", makes `show-calculator` select the
/// calculator in `model` and bring forward the first visible main window (or call `openWindow` when
/// there is none), and, with `makeWeb`, creates the page's web view so that the page loads in the
/// background.
void windowShown(CalculatorHost& host, AppModel* model, std::function<void()> openWindow,
                 bool makeWeb = true);

/// The first visible main window that is not minimised, in the order the windows were made; none
/// when there is no such window.
QWidget* frontWindow();

/// Once launching has finished: the trace lines "launched, windows: N" and, 1.5 s later, "window
/// frames: [...]", and the hot key, which calls show-calculator and hands the page the clipboard.
/// The hot key lives as long as the returned object.
std::unique_ptr<HotKey> launched(CalculatorHost& host);

/// "[\"{{x, y}, {w, h}}\", ...]" for the frames of the visible top-level windows.
QString windowFrames();

/// The automation launch switches, tied to this launch's window and page; nothing without them. With
/// "-MirvoOskelTest PATH" the window opens on the calculator and, when the page first says "ready", the
/// page computes the file's text, the answer and a picture are written beside the file and the program
/// quits; a file that cannot be read quits at once with a failure status instead of waiting for the
/// page. With "-MirvoOskelShot VALUE" the page named (or the month grid alone) is photographed once the
/// main window has come on screen, and the program quits. Call before the window is first shown.
void automate(MirvoMainApp& app, CalculatorHost& host);

/// Acts on the calculator commands of a command line without the program's name (the program's own,
/// or one handed over by a later launch): "--show-calculator" brings the calculator forward and hands it the
/// clipboard, as the hot key does; "--add-up TEXT" brings it forward and hands it TEXT, unless TEXT is empty.
/// Whether the command line held either command.
bool handleCommandLine(CalculatorHost& host, const QStringList& arguments);

} // namespace CalculatorWiring
