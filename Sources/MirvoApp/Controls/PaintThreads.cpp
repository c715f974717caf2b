#include "MirvoApp/Controls/PaintThreads.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<bool> kept{false};
std::atomic<std::uint64_t> asked{0};

using Contains = bool (*)(const QThreadPool*, const QThread*);

/// Qt's own QThreadPool::contains, the definition after this one in the search order.
Contains qtContains() {
    static const auto found =
        reinterpret_cast<Contains>(dlsym(RTLD_NEXT, "_ZNK11QThreadPool8containsEPK7QThread"));
    return found;
}

} // namespace

namespace PaintThreads {

void keepOnGuiThread(bool on) {
    kept.store(on, std::memory_order_relaxed);
}

bool keptOnGuiThread() {
    return kept.load(std::memory_order_relaxed);
}

std::uint64_t keptCount() {
    return asked.load(std::memory_order_relaxed);
}

} // namespace PaintThreads

// The question Qt's raster engine, image conversions and smooth scaling ask before they cut their work
// into pieces for the global pool. This definition, in the program, comes before Qt's own in the
// dynamic linker's search order, so Qt's libraries call it; it answers yes only for the GUI thread asking
// about the global pool, and passes every other question on to Qt's definition. Nothing in the program
// asks it otherwise.
bool QThreadPool::contains(const QThread* thread) const {
    if (kept.load(std::memory_order_relaxed)) {
        const QCoreApplication* app = QCoreApplication::instance();
        if (app && thread == app->thread() && this == QThreadPool::globalInstance()) {
            asked.fetch_add(1, std::memory_order_relaxed);
            return true;
        }
    }
    const Contains qt = qtContains();
    return qt && qt(this, thread);
}
