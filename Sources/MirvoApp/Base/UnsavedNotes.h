#pragma once

// Notes whose latest change the store refused (a full disk, a database that cannot be written), kept for
// the whole run so that nothing typed is lost when the notes page goes away. Every kept note is written
// again each second until the store takes it, so a change reaches the database as soon as there is room
// again rather than at the next edit; a newer change of the same note replaces the kept one.
//
// Quitting asks here first: the open notes page hands over what it still holds, and when notes are
// still kept the program says so, offers to stay open, and can write their text into a recovery file
// beside the database.

#include "MirvoApp/Base/Debounce.h"
#include "MirvoCore/Notes/Note.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class Scheduler;
class Store;

class UnsavedNotes final : public QObject {
    Q_OBJECT

public:
    static constexpr double retryInterval = 1.0;

    UnsavedNotes(Store& store, std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);
    ~UnsavedNotes() override;

    /// Writes the note. When the store refuses, the note is kept (in place of an older kept version)
    /// and false comes back.
    bool write(const Note& note);
    /// Writes every kept note again now; true when none is left.
    bool retry();
    /// The note needs no writing any more (written another way, or deleted for good).
    void forget(std::int64_t id);

    bool isEmpty() const { return notes_.empty(); }
    const std::map<std::int64_t, Note>& notes() const { return notes_; }
    const Note* find(std::int64_t id) const;
    /// Why the store refused the last write, as it said it.
    const QString& reason() const { return reason_; }

    /// What the open notes page does to write everything it still holds; `owner` going away takes it
    /// back. The page made last wins.
    void setHandOver(QObject* owner, std::function<void()> handOver);
    /// Runs the page's hand-over, when there is a page.
    void handOver();

    struct Recovery {
        /// The file written, when it was.
        std::optional<QString> path;
        /// Why it was not.
        QString error;
    };
    /// Writes the kept notes' text into a new file of `folder`, readable by the user alone and named
    /// after the scheduler's now, and makes sure it reached the disk; a file that could not be written
    /// whole is removed again.
    Recovery writeRecovery(const QString& folder, const QString& databaseName) const;

signals:
    /// A note was kept, or every kept note has been written.
    void changed();

private:
    void scheduleRetry();

    Store& store_;
    std::shared_ptr<Scheduler> scheduler_;
    std::map<std::int64_t, Note> notes_;
    QString reason_;
    Debounce retry_;
    QPointer<QObject> handOverOwner_;
    std::function<void()> handOver_;
};
