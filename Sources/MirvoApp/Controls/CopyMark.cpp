/*
 * Holds one marked item at a time; each flash replaces it and restarts the countdown that clears
 * it.
 */
#include "MirvoApp/Controls/CopyMark.h"

CopyMark::CopyMark(std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), scheduler_(scheduler ? std::move(scheduler) : defaultScheduler()) {}

void CopyMark::flash(const QString& id) {
    current_ = id;
    emit changed();
    reset_.restart(duration, [this] {
        current_.reset();
        emit changed();
    });
}
