#include "MirvoApp/Controls/CopyMark.h"

CopyMark::CopyMark(std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), scheduler_(scheduler ? std::move(scheduler) : defaultScheduler()) {}

void CopyMark::flash(const QString& id) {
    current_ = id;
    emit changed();
    if (reset_) {
        reset_->cancel();
    }
    reset_ = scheduler_->after(duration, this, [this, id] {
        if (current_ == id) {
            current_.reset();
            emit changed();
        }
    });
}
