#pragma once

// The end of a timer, heard and seen: a short chime played once (the system's beep where no sound
// device answers), and a request for the user's attention on `window` (the taskbar entry flashes until
// the window is activated; nothing visible while it is already active).

class QWidget;

namespace Bell {

void ring(QWidget* window);

/// Opens the sound library on a worker thread ahead of a run-out (a timer is running), so the chime
/// does not wait for it.
void prepare();

} // namespace Bell
