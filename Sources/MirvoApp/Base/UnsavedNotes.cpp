/*
 * Holds notes whose write the store refused, by id, and tries them again until they are taken.
 * `write` stores a note or keeps it and schedules `retry`, which goes through all kept notes and
 * schedules itself again while any is left. Both record each refusal through `refused`, and
 * `failurePersists` judges from that record. The recovery writers put the kept text into a file
 * but leave the notes kept.
 */
#include "MirvoApp/Base/UnsavedNotes.h"

#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UserFile.h"
#include "MirvoCore/Store/Store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

/// The note as text: each block's plain text (a table's tab-separated), with a blank line between.
std::string textOf(const Note& note) {
    std::string text;
    for (const NoteBlock& block : note.blocks) {
        // Tests the text so far, not the block's position: empty blocks at the start add no blank
        // lines.
        if (!text.empty()) {
            text += "\n\n";
        }
        text += block.plainText();
    }
    return text;
}

} // namespace

UnsavedNotes::UnsavedNotes(Store& store, std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), store_(store), scheduler_(std::move(scheduler)), retry_(scheduler_, this) {}

UnsavedNotes::~UnsavedNotes() = default;

bool UnsavedNotes::write(const Note& note) {
    if (store_.updateNote(note)) {
        // An older kept version must go, or the next retry would write it over this newer one.
        forget(note.id);
        return true;
    }
    refused();
    notes_.insert_or_assign(note.id, note);
    scheduleRetry();
    emit changed();
    return false;
}

bool UnsavedNotes::retry() {
    if (notes_.empty()) {
        return true;
    }
    // One refusal does not stop the pass; the remaining notes still get their try.
    for (auto it = notes_.begin(); it != notes_.end();) {
        if (store_.updateNote(it->second)) {
            it = notes_.erase(it);
        } else {
            refused();
            ++it;
        }
    }
    if (notes_.empty()) {
        // `retry` may also be called directly, with a scheduled try still waiting.
        retry_.cancel();
        failedRetries_ = 0;
        emit changed();
        return true;
    }
    // Counts passes, not notes: three notes refused in one pass add 1.
    ++failedRetries_;
    scheduleRetry();
    // The quiet time may have run out with this try.
    emit changed();
    return false;
}

// Reads the store's latest failure, so it is called straight after the refused `updateNote`,
// before another write.
void UnsavedNotes::refused() {
    reason_ = toQString(store_.lastError().value_or(std::string()));
    refusedBusy_ = store_.lastFailureWasBusy();
}

bool UnsavedNotes::failurePersists() const {
    if (notes_.empty()) {
        return false;
    }
    // With `quietRetries` at 5, a locked file stays quiet through the first refusal and four
    // failed retries; the fifth makes this true. Any other refusal counts at once.
    return !refusedBusy_ || failedRetries_ >= quietRetries;
}

void UnsavedNotes::forget(std::int64_t id) {
    // Signals only when the last kept note goes; an id that is not kept changes nothing.
    if (notes_.erase(id) > 0 && notes_.empty()) {
        retry_.cancel();
        failedRetries_ = 0;
        emit changed();
    }
}

const Note* UnsavedNotes::find(std::int64_t id) const {
    const auto found = notes_.find(id);
    return found == notes_.end() ? nullptr : &found->second;
}

void UnsavedNotes::scheduleRetry() {
    retry_.restart(retryInterval, [this] { retry(); });
}

void UnsavedNotes::setHandOver(QObject* owner, std::function<void()> handOver) {
    handOverOwner_ = owner;
    handOver_ = std::move(handOver);
}

void UnsavedNotes::handOver() {
    // The owner pointer turns null when the page is destroyed, so a callback into a dead page is
    // not run.
    if (handOverOwner_ && handOver_) {
        handOver_();
    }
}

std::string UnsavedNotes::recoveryText(const QString& databaseName, const std::vector<Note>& others) const {
    std::string text = "Mirvo Oskel could not save these notes in its database \"" +
                       toStdString(databaseName) + "\". Their text as last edited follows.\n";
    auto add = [&text](const Note& note) {
        text += "\n\n=== " + note.title() + " ===\n\n" + textOf(note) + "\n";
    };
    for (const auto& [id, note] : notes_) {
        add(note);
    }
    for (const Note& note : others) {
        // A note in both places appears once, in its kept version, which holds the edit the store
        // refused.
        if (!notes_.contains(note.id)) {
            add(note);
        }
    }
    return text;
}

UnsavedNotes::Recovery UnsavedNotes::writeRecoveryTo(const QString& path, const QString& databaseName,
                                                     const std::vector<Note>& others) const {
    Recovery result;
    const std::string text = recoveryText(databaseName, others);
    int error = 0;
    if (!UserFile::write(path, QByteArray(text.data(), qsizetype(text.size())), UserFile::Links::follow,
                         &error)) {
        result.error = UserFile::reason(error);
        return result;
    }
    result.path = path;
    return result;
}

UnsavedNotes::Recovery UnsavedNotes::writeRecovery(const QString& folder, const QString& databaseName) const {
    Recovery result;
    const std::string text = recoveryText(databaseName, {});
    const QString stamp = localNow(*scheduler_).toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    const QString path =
        QDir(folder).filePath(QStringLiteral("Mirvo Oskel recovered notes %1.txt").arg(stamp));
    // A new file of the user's alone, never through a link someone left there.
    if (int error = 0; !UserFile::writeNew(path, text.data(), text.size(), &error)) {
        // An error number of 0 would give the text for no error, so EIO stands in.
        result.error = QString::fromLocal8Bit(std::strerror(error != 0 ? error : EIO));
        return result;
    }
    result.path = path;
    return result;
}
