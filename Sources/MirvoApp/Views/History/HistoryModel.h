#pragma once

// What the history page shows and does, without a widget: the search text and module filter (its
// inputs, HistoryInputs), the entries read from the store for them, the opened details, the pending clear
// confirmation and the copy check mark. It keeps no data of its own beyond that: every action writes the
// store and reads the list again, and so does every change of the model's history counter, so a result saved
// on another page appears while the page is on screen.
//
// A search the store can only answer by reading every entry (one or two letters) runs on another
// thread, so a key never waits for it: the list found last stays until the new one comes, and a newer
// search stops an older one, whose list is never shown.

#include "MirvoApp/Base/EditInputs.h"
#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Controls/CopyMark.h"
#include "MirvoCore/Store/HistoryEntry.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class AppModel;
class Scheduler;

/// What the person set on the history page; every visit starts from these.
struct HistoryInputs {
    /// Matched in titles, results and details, any case.
    QString search;
    /// A module's raw value; empty for every module.
    QString moduleFilter;

    friend bool operator==(const HistoryInputs&, const HistoryInputs&) = default;
};

class HistoryModel final : public QObject {
    Q_OBJECT

public:
    static constexpr int limit = 500;

    /// Reads the list at once; `scheduler` times the copy check mark.
    HistoryModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);
    ~HistoryModel() override;

    AppModel& appModel() const { return model_; }
    const HistoryInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(HistoryInputs&)` and, when anything changed, reads the list
    /// again (typing a search reads it on every keystroke).
    template <class Change> void edit(Change&& change) {
        if (editInputs(inputs_, std::forward<Change>(change))) {
            reload();
        }
    }
    const std::vector<HistoryEntry>& entries() const { return entries_; }
    bool isExpanded(std::int64_t id) const { return expanded_.contains(id); }
    bool confirmingClear() const { return confirmingClear_; }
    /// A search runs on another thread: the list shown is that of the search before.
    bool searching() const { return searchStop_ != nullptr; }
    /// Counts the reads of the list, so a view can tell a new list from a change of its flags.
    std::uint64_t generation() const { return generation_; }
    /// The entry whose copy button shows the check mark.
    std::optional<std::int64_t> copiedEntry() const;

    /// Reads the list again.
    void reload();

    void togglePinned(std::int64_t id);
    void toggleExpanded(std::int64_t id);
    void deleteEntry(std::int64_t id);
    /// Puts the entry's stored detail (never its translation) on the clipboard and marks it copied.
    void copy(std::int64_t id);
    void requestClear();
    /// Deletes every unpinned entry of every module, whatever the search and the filter show.
    void confirmClear();
    void cancelClear();

    /// Whether "Clear unpinned" can be pressed: something is on show.
    bool canClear() const { return !entries_.empty(); }
    /// "3 shown · 40 saved in total", with a fresh count of the whole store.
    QString countLine() const;
    /// The heading and explanation of the empty state; they depend on whether a search was typed.
    QString emptyHeading() const;
    QString emptyExplanation() const;

    /// The entry's module; none when its raw value names no module.
    static std::optional<Module> moduleOf(const HistoryEntry& entry);
    static QString symbolOf(const HistoryEntry& entry);
    static QColor tintOf(const HistoryEntry& entry);
    /// "Thu, 05 Mar 2026 · 09:05" in the model's calendar.
    QString dateLine(const HistoryEntry& entry) const;
    /// The modules the filter offers: every module but history and settings, in menu order.
    static std::vector<Module> filterModules();

signals:
    /// The list, the flags or the check mark changed.
    void changed();

private:
    const HistoryEntry* find(std::int64_t id) const;
    void show(std::vector<HistoryEntry> entries);
    /// Stops the search running on another thread, if any; its list is never shown.
    void stopSearch();

    AppModel& model_;
    HistoryInputs inputs_;
    std::vector<HistoryEntry> entries_;
    std::set<std::int64_t> expanded_;
    bool confirmingClear_ = false;
    std::uint64_t generation_ = 0;
    CopyMark* copyMark_;
    /// Set to stop the search running on another thread; null when none runs.
    std::shared_ptr<std::atomic<bool>> searchStop_;
};
