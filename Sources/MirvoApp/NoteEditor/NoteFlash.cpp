/*
 * Each message goes through start, which emits changed when the text appears and again once the
 * timer has cleared text, Undo ids and failure mark together. The callers set ids and mark first,
 * so a listener finds them matching the new text.
 */
#include "MirvoApp/NoteEditor/NoteFlash.h"

#include <utility>

NoteFlash::NoteFlash(std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), reset_(std::move(scheduler), this) {}

void NoteFlash::show(const QString& text, double seconds) {
    trashed_.clear();
    failed_ = false;
    start(text, seconds);
}

void NoteFlash::fail(const QString& text) {
    trashed_.clear();
    failed_ = true;
    start(text, duration);
}

void NoteFlash::showTrashed(const QString& text, std::vector<std::int64_t> ids) {
    trashed_ = std::move(ids);
    failed_ = false;
    start(text, trashDuration);
}

void NoteFlash::start(const QString& text, double seconds) {
    text_ = text;
    reset_.restart(seconds, [this] {
        text_.reset();
        trashed_.clear();
        failed_ = false;
        emit changed();
    });
    emit changed();
}
