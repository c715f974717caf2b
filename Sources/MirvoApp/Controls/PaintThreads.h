#pragma once

// Where the window is painted: on the GUI thread alone.
//
// Qt 6.4's raster engine cuts every fill of 96 spans or more (a day tile's rounded rectangle, a card's
// border, a page's background: nearly every shape of a page) into pieces of 64 spans, hands them to
// Qt's global thread pool and waits until they are done; image conversions and smooth scaling do the
// same. The pieces are small, so handing them over and waking the threads costs far more than painting
// them: a calendar month step paints for some 5 ms and spends three times as long passing pieces to
// other threads and waiting for them, longer still when the machine is busy. Later Qt versions keep
// such fills on the painting thread. Before splitting, the engine asks the pool whether the painting
// thread is one of the pool's own; the answer here is yes for the GUI thread, so it paints every piece
// itself, with the same functions on the same spans: the pixels are the same. Every other thread and
// every other pool get Qt's own answer.
//
// The program's start-up (InterfaceStart::apply) and the benchmarks turn it on.

#include <cstdint>

namespace PaintThreads {

/// On (the default once called) or off, for the whole run; safe to call from any thread.
void keepOnGuiThread(bool on = true);
bool keptOnGuiThread();

/// How many times Qt asked for the GUI thread and was told to keep the work, for tests: it shows that
/// Qt's painting really reads the answer given here.
std::uint64_t keptCount();

} // namespace PaintThreads
