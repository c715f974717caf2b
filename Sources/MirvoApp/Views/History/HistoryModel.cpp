/*
 * Keeps the history page's list in step with the store and its inputs. Pinning, deleting, clearing
 * and edits of the inputs all end in reload(), which reads the store directly or, when the search
 * needs a scan, on a pool thread. Both ways finish in show(), which swaps the list, raises the
 * generation and emits changed(). Opening a details row or asking for confirmation emits changed()
 * alone, so the generation stays the same. The shared stop flag ties a running scan to the model
 * that started it.
 */
#include "MirvoApp/Views/History/HistoryModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Store/Store.h"

#include <QColor>
#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

HistoryModel::HistoryModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), model_(model), copyMark_(new CopyMark(std::move(scheduler), this)) {
    connect(&model_, &AppModel::historyTokenChanged, this, &HistoryModel::reload);
    // Date lines follow a new time zone at once.
    connect(&model_, &AppModel::timeZoneIdentifierChanged, this, &HistoryModel::changed);
    connect(copyMark_, &CopyMark::changed, this, &HistoryModel::changed);
    reload();
}

// The mark holds the id as decimal text, written by copy(): entry 42 is flashed as "42" and read
// back here as 42.
std::optional<std::int64_t> HistoryModel::copiedEntry() const {
    if (!copyMark_->current()) {
        return std::nullopt;
    }
    return copyMark_->current()->toLongLong();
}

HistoryModel::~HistoryModel() {
    stopSearch();
}

void HistoryModel::reload() {
    // Comes first even when the new read is direct; otherwise an older scan could finish later and
    // replace the newer list.
    stopSearch();
    std::string module = toStdString(inputs_.moduleFilter);
    std::string search = toStdString(inputs_.search);
    Store& store = model_.store();
    if (!store.historySearchScans(search)) {
        show(store.history(module.empty() ? std::nullopt : std::optional<std::string_view>(module), search,
                           limit));
        return;
    }
    auto stop = std::make_shared<std::atomic<bool>>(false);
    // The pointer also identifies the search: each scan gets its own flag, so the callback can
    // tell by comparing pointers whether its scan is still the current one.
    searchStop_ = stop;
    // The task owns its strings, the flag and a share of the store, so it needs nothing from the
    // model while scanning. The guarded pointer is only dereferenced in the queued callback, on
    // the application object's thread.
    QThreadPool::globalInstance()->start([self = QPointer<HistoryModel>(this), shared = model_.sharedStore(),
                                          stop, module = std::move(module), search = std::move(search)] {
        auto found = shared->historyUnlessStopped(
            module.empty() ? std::nullopt : std::optional<std::string_view>(module), search, limit, *stop);
        if (!found) {
            return;
        }
        // The application object outlives the pool's work; the model may not.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, stop, found = std::move(*found)]() mutable {
                // A later reload stopped this search (or the model went): its list is out of date.
                if (!self || self->searchStop_ != stop) {
                    return;
                }
                // Reset before show(), so that searching() is already false for whoever handles
                // changed().
                self->searchStop_.reset();
                self->show(std::move(found));
            },
            Qt::QueuedConnection);
    });
}

void HistoryModel::stopSearch() {
    if (searchStop_) {
        // The worker holds its own share of the flag, so dropping ours here leaves it readable
        // there.
        searchStop_->store(true);
        searchStop_.reset();
    }
}

void HistoryModel::show(std::vector<HistoryEntry> entries) {
    entries_ = std::move(entries);
    ++generation_;
    emit changed();
}

// The pointer leads into entries_ and is valid only until show() replaces the list; use it before
// calling reload().
const HistoryEntry* HistoryModel::find(std::int64_t id) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [id](const HistoryEntry& entry) { return entry.id == id; });
    return it == entries_.end() ? nullptr : &*it;
}

void HistoryModel::togglePinned(std::int64_t id) {
    // The new state is the opposite of the one last read into the list. An id that isn't listed
    // writes nothing, but the list is still read again.
    if (const HistoryEntry* entry = find(id)) {
        model_.store().setPinned(id, !entry->pinned);
    }
    reload();
}

void HistoryModel::toggleExpanded(std::int64_t id) {
    // Kept across reloads, so an entry that returns after a filter change is still open.
    if (!expanded_.erase(id)) {
        // erase() returned 0, so the entry was closed and is now opened.
        expanded_.insert(id);
    }
    emit changed();
}

void HistoryModel::deleteEntry(std::int64_t id) {
    model_.store().deleteHistory(id);
    reload();
}

void HistoryModel::copy(std::int64_t id) {
    const HistoryEntry* entry = find(id);
    if (!entry) {
        return;
    }
    Clipboard::copyText(toQString(entry->detail));
    copyMark_->flash(QString::number(id));
}

void HistoryModel::requestClear() {
    confirmingClear_ = true;
    emit changed();
}

void HistoryModel::confirmClear() {
    // Lowered before reload(), so handlers of the changed() it leads to find the question closed.
    confirmingClear_ = false;
    model_.store().clearHistory(true);
    reload();
}

void HistoryModel::cancelClear() {
    confirmingClear_ = false;
    emit changed();
}

QString HistoryModel::countLine() const {
    return Loc::t(QStringLiteral("%1 shown · %2 saved in total")
                      .arg(entries_.size())
                      .arg(model_.store().historyCount()));
}

QString HistoryModel::emptyHeading() const {
    return inputs_.search.isEmpty() ? Loc::t("Nothing saved yet") : Loc::t("No matches");
}

QString HistoryModel::emptyExplanation() const {
    return inputs_.search.isEmpty()
               ? Loc::t("Calculations are saved automatically. You can turn that off in Settings.")
               : Loc::t("Try a shorter search, or clear the module filter.");
}

std::optional<Module> HistoryModel::moduleOf(const HistoryEntry& entry) {
    return Module::fromRaw(entry.module);
}

QString HistoryModel::symbolOf(const HistoryEntry& entry) {
    const auto module = moduleOf(entry);
    return module ? toQString(module->icon()) : QStringLiteral("number");
}

// An entry whose module is unknown takes the history module's tint, as symbolOf() falls back to a
// general symbol.
QColor HistoryModel::tintOf(const HistoryEntry& entry) {
    return moduleOf(entry).value_or(Module::history).tint().color();
}

QString HistoryModel::dateLine(const HistoryEntry& entry) const {
    // One calendar serves both halves, so day and clock time agree on the time zone.
    const Calendar calendar = model_.calendar();
    return toQString(CalendarKit::fullDate(entry.createdAt, calendar)) + QStringLiteral(" · ") +
           toQString(CalendarKit::clock(entry.createdAt, calendar, false));
}

std::vector<Module> HistoryModel::filterModules() {
    std::vector<Module> modules;
    for (const Module module : Module::allCases()) {
        if (module != Module::history && module != Module::settings) {
            modules.push_back(module);
        }
    }
    return modules;
}
