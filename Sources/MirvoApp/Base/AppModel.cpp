#include "MirvoApp/Base/AppModel.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UnsavedNotes.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoCore/Store/Store.h"

#include <QDir>
#include <QFile>

#include <utility>

namespace {

constexpr std::string_view moduleKey = "module";
constexpr std::string_view weekendKey = "weekend";
constexpr std::string_view timeZoneKey = "timezone";
constexpr std::string_view clockKey = "clock24";
constexpr std::string_view autoSaveKey = "autosave";

/// The first headline row as "label: value" (its note left out); else the first row's plain text.
std::string summaryOf(const std::vector<ResultRow>& rows) {
    for (const auto& row : rows) {
        if (row.weight == ResultRow::Weight::headline) {
            return row.label + ": " + row.value;
        }
    }
    return rows.front().plainText();
}

} // namespace

std::optional<std::filesystem::path> AppModel::databaseArgument(const std::optional<QString>& value) {
    if (!value) {
        return std::nullopt;
    }
    bool blank = true;
    for (QChar c : *value) {
        if (c != u' ' && c != u'\t') {
            blank = false;
            break;
        }
    }
    if (blank) {
        return std::nullopt;
    }
    QString path = *value;
    if (path == u"~" || path.startsWith(QStringLiteral("~/"))) {
        path.replace(0, 1, QDir::homePath());
    }
    path = QDir::current().absoluteFilePath(path);
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::shared_ptr<Store> AppModel::launchStore() {
    const auto arguments = UserDefaults::launchArguments();
    std::optional<QString> value;
    if (auto found = arguments.constFind(QStringLiteral("MirvoDatabase")); found != arguments.constEnd()) {
        value = *found;
    }
    return std::make_shared<Store>(databaseArgument(value));
}

AppModel::AppModel(std::shared_ptr<Store> store, std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), store_(std::move(store)),
      scheduler_(scheduler ? std::move(scheduler) : defaultScheduler()),
      unsavedNotes_(std::make_unique<UnsavedNotes>(*store_, scheduler_)) {
    if (auto raw = store_->setting(moduleKey)) {
        selection_ = Module::fromRaw(*raw).value_or(Module::calculator);
    }
    weekendPresetID_ = store_->setting(weekendKey).value_or("sat-sun");
    // A stored zone that names none would be shown as the zone in force while every date is counted
    // in the system's: the system zone is the one shown, and the settings page says why.
    const auto storedZone = store_->setting(timeZoneKey);
    if (storedZone && !TimeZone::named(*storedZone)) {
        unusableTimeZone_ = *storedZone;
    }
    timeZoneIdentifier_ = storedZone && !unusableTimeZone_ ? *storedZone : TimeZone::system().identifier();
    // A store may find its file replaced on any thread that writes (the rate refreshes write from
    // their own); the news reaches the views on the main thread.
    store_->onReplaced([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit storeReplacedFound();
                emit changed();
            },
            Qt::QueuedConnection);
    });
    store_->onDamaged([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit storeDamagedFound();
                emit changed();
            },
            Qt::QueuedConnection);
    });
    use24Hour_ = store_->setting(clockKey, false);
    autoSaveHistory_ = store_->setting(autoSaveKey, true);
    holidays_ = store_->holidays();
}

AppModel::~AppModel() {
    // The store may outlive the model (it is shared): nothing may call back into a model that is gone.
    store_->onReplaced(nullptr);
    store_->onDamaged(nullptr);
}

bool AppModel::storeReplaced() const {
    return store_->replaced();
}

bool AppModel::storeDamaged() const {
    return store_->damaged();
}

WeekendRule AppModel::weekendRule() const {
    for (const auto& preset : WeekendRule::presets()) {
        if (preset.id == weekendPresetID_) {
            return preset.rule;
        }
    }
    return WeekendRule::satSun();
}

Calendar AppModel::calendar() const {
    return CalendarKit::calendar(TimeZone::namedOrSystem(timeZoneIdentifier_));
}

void AppModel::setSelection(Module module) {
    selection_ = module;
    store_->setSetting(moduleKey, module.rawValue());
    emit selectionChanged();
    emit changed();
}

void AppModel::setHolidays(std::vector<Holiday> holidays) {
    holidays_ = std::move(holidays);
    emit holidaysChanged();
    emit changed();
}

void AppModel::setWeekendPresetID(const std::string& id) {
    weekendPresetID_ = id;
    store_->setSetting(weekendKey, id);
    emit weekendPresetIDChanged();
    emit changed();
}

void AppModel::setTimeZoneIdentifier(const std::string& identifier) {
    timeZoneIdentifier_ = identifier;
    unusableTimeZone_.reset();
    store_->setSetting(timeZoneKey, identifier);
    emit timeZoneIdentifierChanged();
    emit changed();
}

void AppModel::setUse24Hour(bool on) {
    use24Hour_ = on;
    store_->setSetting(clockKey, on);
    emit use24HourChanged();
    emit changed();
}

void AppModel::setAutoSaveHistory(bool on) {
    autoSaveHistory_ = on;
    store_->setSetting(autoSaveKey, on);
    emit changed();
}

bool AppModel::write(Module module, const QString& title, const std::vector<ResultRow>& rows) {
    ++writeAttempts_;
    HistoryEntry entry;
    entry.createdAt = scheduler_->now();
    entry.module = std::string(module.rawValue());
    entry.title = toStdString(title);
    entry.summary = summaryOf(rows);
    entry.detail = ResultRow::plainText(rows);
    entry.pinned = false;
    // A refused write must not look saved: no counter change, so the history page does not reload for
    // nothing, and the caller shows the failure.
    if (!store_->addHistory(entry)) {
        return false;
    }
    ++historyToken_;
    emit historyTokenChanged();
    emit changed();
    return true;
}

void AppModel::setLastSaveMessage(std::optional<QString> message, bool failed) {
    lastSaveMessage_ = std::move(message);
    lastSaveFailed_ = failed;
    emit lastSaveMessageChanged();
    emit changed();
}

void AppModel::record(Module module, const QString& title, const std::vector<ResultRow>& rows) {
    if (rows.empty()) {
        return;
    }
    const bool saved = write(module, title, rows);
    setLastSaveMessage(
        saved ? QStringLiteral("Saved to history") : QStringLiteral("Could not save to history"), !saved);
    const long long attempts = writeAttempts_;
    scheduler_->after(saveMessageDuration, this, [this, attempts] {
        if (writeAttempts_ == attempts) {
            setLastSaveMessage(std::nullopt, false);
        }
    });
}

void AppModel::autoRecord(Module module, const QString& title, const std::vector<ResultRow>& rows,
                          std::optional<std::string> compared) {
    // What the screen shows has changed: a save still waiting for an earlier answer would write one the
    // user no longer sees (an amount with a digit missing, retyped a moment later).
    autoSave_.cancel();
    if (!autoSaveHistory_ || rows.empty()) {
        return;
    }
    std::string text = compared ? std::move(*compared) : ResultRow::plainText(rows);
    if (text == lastAutoSavedText_) {
        return;
    }
    autoSave_.restart(autoSaveDelay, [this, module, title, rows, text = std::move(text)] {
        if (text == lastAutoSavedText_) {
            return;
        }
        // Remembered only once stored, so a refused write is tried again on the next call.
        if (write(module, title, rows)) {
            lastAutoSavedText_ = text;
        }
    });
}
