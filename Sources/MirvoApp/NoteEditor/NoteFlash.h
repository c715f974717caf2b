#pragma once

// The notes page's flash message: one short line that says what a command did, gone after a while. A
// move to the Trash offers its Undo for as long as its message shows; any other message ends the offer.
// A command that could not do what was asked says so with `fail`, so its line never wears the tick of
// one that did.
// The message's end runs on the given scheduler and dies with the flash.

#include "MirvoApp/Base/Debounce.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Scheduler;

class NoteFlash final : public QObject {
    Q_OBJECT

public:
    static constexpr double duration = 1.4;
    static constexpr double trashDuration = 8.0;

    explicit NoteFlash(std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);

    /// English; shown through Loc::t.
    const std::optional<QString>& text() const { return text_; }
    /// The notes the message's Undo brings back from the Trash; empty when it offers none.
    const std::vector<std::int64_t>& trashed() const { return trashed_; }
    /// Whether the message showing tells of a command that did not happen.
    bool failed() const { return failed_; }

    void show(const QString& text, double seconds = duration);
    void fail(const QString& text);
    /// "Moved to Trash", with an Undo that brings `ids` back.
    void showTrashed(const QString& text, std::vector<std::int64_t> ids);

signals:
    void changed();

private:
    void start(const QString& text, double seconds);

    std::optional<QString> text_;
    std::vector<std::int64_t> trashed_;
    bool failed_ = false;
    Debounce reset_;
};
