#pragma once

// Shortens the wait for the window's first picture by doing on another thread what start-up needs
// later and no widget needs now.

#include <memory>

/// Start-up work that needs no widget, done on a thread of its own while the main thread connects to
/// the display and builds the window, so that the window's first picture waits for less.
///
/// Made at the very start of `main`, before the application object: the thread reads the font
/// configuration and finds the system's time zone at once. `applicationMade()`, called once the
/// application object exists and has its layout direction, lets it go on to fill the application's
/// font database and the fallback lists of the interface's fonts, and to draw the sidebar's tiles.
/// Whatever the main thread needs before the thread has it, it makes itself or waits for, as it would
/// without this (the font database and the zones are shared under their own locks).
class StartupWarmUp {
public:
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

    void applicationMade();
    /// Waits for the thread; called before the application object goes, on every way out of `main`.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};
