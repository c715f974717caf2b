/*
 * Keeps the page's unsaved holiday inputs and turns its actions into calls on the store and the
 * application model. A holiday edit goes to the store first; the stored list is then read back and
 * handed to AppModel, which the page draws from. The page learns of new state through changed(),
 * emitted here or passed on from AppModel.
 */
#include "MirvoApp/Views/Settings/SettingsModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/DesktopOpen.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Store/Store.h"
#include "MirvoCore/Text/Unicode.h"

#include <QFileInfo>

#include <algorithm>

SettingsModel::SettingsModel(AppModel& model, Instant now, QObject* parent)
    : QObject(parent), model_(model), inputs_{now, {}} {
    // Passed on, so that a page following only this object also refreshes when the application's
    // own settings change.
    connect(&model_, &AppModel::changed, this, &SettingsModel::changed);
}

void SettingsModel::appear() {
    if (!didInitialise_) {
        didInitialise_ = true;
        // Later appearances skip this, so returning to the page leaves the chosen day alone.
        inputs_.holidayDate = CalendarKit::startOfDay(inputs_.holidayDate, model_.calendar());
    }
    checkIntegrity();
}

namespace {

/// Spaces and tabs off both ends; line breaks and spaces inside stay.
std::string trimmedName(const QString& name) {
    return std::string(Unicode::trimBlanks(toStdString(name)));
}

} // namespace

bool SettingsModel::canAdd() const {
    return !trimmedName(inputs_.holidayName).empty();
}

void SettingsModel::addHoliday() {
    const std::string name = trimmedName(inputs_.holidayName);
    if (name.empty()) {
        return;
    }
    const bool stored =
        model_.store().addHoliday(Holiday(CalendarKit::dayKey(inputs_.holidayDate, model_.calendar()), name));
    // Read back even when the store refused the holiday, so the model gets what is stored and not
    // what was typed.
    model_.setHolidays(model_.store().holidays());
    if (stored) {
        inputs_.holidayName.clear();
    }
    emit changed();
}

void SettingsModel::removeHoliday(const std::string& dayKey) {
    model_.store().deleteHoliday(dayKey);
    model_.setHolidays(model_.store().holidays());
}

QString SettingsModel::dateLine(const Holiday& holiday) const {
    const Calendar calendar = model_.calendar();
    const auto date = CalendarKit::date(holiday.key, calendar);
    // A key that gives no date is shown as it stands, so the row still has a line to tell it by.
    return toQString(date ? CalendarKit::longDate(*date, calendar) : holiday.key);
}

bool SettingsModel::fallsOnWeekend(const Holiday& holiday) const {
    const Calendar calendar = model_.calendar();
    const auto date = CalendarKit::date(holiday.key, calendar);
    return date && model_.weekendRule().isWeekend(CalendarKit::weekday(*date, calendar));
}

QStringList SettingsModel::zoneChoices(std::vector<std::string> known, const std::string& current) {
    std::sort(known.begin(), known.end());
    // With known {B, A} and current C the result is C, A, B; with current A it is A, B. The
    // current zone can therefore be found in the list either way.
    if (std::find(known.begin(), known.end(), current) == known.end()) {
        known.insert(known.begin(), current);
    }
    return toQStringList(known);
}

QStringList SettingsModel::zoneChoices() const {
    return zoneChoices(TimeZone::knownIdentifiers(), model_.timeZoneIdentifier());
}

QString SettingsModel::databasePath() const {
    return QString::fromStdString(model_.store().url().string());
}

QString SettingsModel::entriesSaved() const {
    return toQString(Num::integer(model_.store().historyCount()));
}

QString SettingsModel::schemaVersion() const {
    return QString::number(Store::schemaVersion);
}

bool SettingsModel::persistent() const {
    return model_.store().isPersistent();
}

QString SettingsModel::memoryReason() const {
    if (model_.store().newerSchemaVersion()) {
        return Loc::t("The database was made by a newer version of Mirvo Oskel and is left untouched.");
    }
    return {};
}

void SettingsModel::compact() {
    model_.store().compact();
    checkIntegrity();
}

void SettingsModel::checkIntegrity() {
    const std::string result = model_.store().integrityCheck();
    // An empty answer from the store is shown as "unknown", the same word as before the first
    // check.
    integrity_ = result.empty() ? QStringLiteral("unknown") : toQString(result);
    emit changed();
}

void SettingsModel::reveal() {
    // The file manager is asked through the desktop's own opener, never a shell command: it opens the
    // folder that holds the file (also when the store fell back to memory and the file is missing).
    const QString folder = QFileInfo(databasePath()).absolutePath();
    if (!revealFailure_.isEmpty()) {
        revealFailure_.clear();
        emit changed();
    }
    // The folder is captured by value, so the failure handler does not depend on this call's local
    // variable.
    DesktopOpen::open(folder, this, [this, folder] {
        revealFailure_ = folder;
        emit changed();
    });
}

void SettingsModel::chooseLanguage(bool arabic) {
    if (arabic == Loc::arabic() || !languageSwitch) {
        return;
    }
    languageSwitch(arabic);
}
