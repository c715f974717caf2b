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
#include <string>
#include <vector>

class Scheduler;
class Store;

class UnsavedNotes final : public QObject {
    Q_OBJECT

public:
    static constexpr double retryInterval = 1.0;
    static constexpr int quietRetries = 5;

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
    /// Whether the refusal is worth telling the user now: a file that another program holds locked is
    /// tried again quietly `quietRetries` times first (one a second), as such a lock is usually let go
    /// soon.
    bool failurePersists() const;
    /// Whether the latest refusal was the file being locked by another program.
    bool refusedAsBusy() const { return refusedBusy_; }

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
    /// Writes the text of the kept notes and of `others` (notes of the database that only this run
    /// holds, such as a database in memory) into the file `path` the user chose, whole or not at all.
    Recovery writeRecoveryTo(const QString& path, const QString& databaseName,
                             const std::vector<Note>& others = {}) const;

signals:
    /// A note was kept, or every kept note has been written.
    void changed();

private:
    void scheduleRetry();
    /// Takes down why the store refused a write, and since when it has.
    void refused();
    std::string recoveryText(const QString& databaseName, const std::vector<Note>& others) const;

    Store& store_;
    std::shared_ptr<Scheduler> scheduler_;
    std::map<std::int64_t, Note> notes_;
    QString reason_;
    /// The tries again that failed since the store first refused a write still kept.
    int failedRetries_ = 0;
    bool refusedBusy_ = false;
    Debounce retry_;
    QPointer<QObject> handOverOwner_;
    std::function<void()> handOver_;
};
