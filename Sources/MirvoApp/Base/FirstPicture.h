#pragma once

// The window's first picture, for work on other threads that must not compete with it: opening a
// library maps and relocates files and holds the dynamic loader's lock, which the main thread needs for
// every plugin it loads on the way to that picture. A page restored at start-up (the converter's rates,
// the QR code) asks for such work while its window is still being made; the work waits here, on its own
// thread, until the picture is on screen.

namespace FirstPicture {

/// A window is being made whose first picture later work should wait for (the main window's
/// constructor says so).
void expect();

/// The picture expected is on screen, or will never come (the window went first).
void shown();

/// Returns once the expected first picture is on screen, at once when none is expected, and after a
/// few seconds in any case (a window that is never exposed). On a worker thread only.
void wait();

} // namespace FirstPicture
