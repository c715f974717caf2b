#pragma once

// What the settings page does, without a widget: the new holiday's date and name, adding and removing
// holidays through the store, the time-zone choices, each holiday's date line and weekend badge, and
// the database figures. The weekend preset, the zone and the two flags are the application model's own
// settings; the page reads and writes them there.

#include "MirvoCore/Dates/Holiday.h"
#include "MirvoCore/Dates/Instant.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class AppModel;

/// The holiday the person is about to add; the day starts at the moment the page is made, then at the
/// start of that day on the first appearance.
struct SettingsInputs {
    Instant holidayDate = 0;
    QString holidayName;

    friend bool operator==(const SettingsInputs&, const SettingsInputs&) = default;
};

class SettingsModel final : public QObject {
    Q_OBJECT

public:
    /// `now` is the moment the page is built; the first appearance turns it into the start of its day.
    SettingsModel(AppModel& model, Instant now, QObject* parent = nullptr);

    AppModel& appModel() const { return model_; }
    const SettingsInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(SettingsInputs&)` and tells the page.
    template <class Change> void edit(Change&& change) {
        std::forward<Change>(change)(inputs_);
        emit changed();
    }

    /// On every appearance: the first sets the date to the start of today, each one checks the file.
    void appear();

    /// Whether "Add" can be pressed: the name holds more than spaces and tabs.
    bool canAdd() const;
    /// Stores the holiday of the chosen day under the trimmed name (replacing that day's name) and hands
    /// the stored list to the model; the name field is emptied only when the store took it.
    void addHoliday();
    void removeHoliday(const std::string& dayKey);

    /// The long date of the holiday's day, or its key when the key names no day.
    QString dateLine(const Holiday& holiday) const;
    /// Whether the holiday's day is a weekend day of the model's rule (never for a key that names no day).
    bool fallsOnWeekend(const Holiday& holiday) const;

    /// Every known zone sorted by identifier, with `current` in front when the list lacks it.
    static QStringList zoneChoices(std::vector<std::string> known, const std::string& current);
    QStringList zoneChoices() const;

    // The database card. The integrity result is read on appearance and after compacting only: the
    // check reads the whole file.
    QString databasePath() const;
    QString entriesSaved() const;
    const QString& integrity() const { return integrity_; }
    QString schemaVersion() const;
    bool persistent() const;
    /// Why the store runs in memory, when that is something the user can act on; empty otherwise.
    QString memoryReason() const;
    void compact();
    void checkIntegrity();
    /// Shows the database's folder in the file manager. When that fails, `revealFailure` names the
    /// folder until the next try.
    void reveal();
    /// The folder the file manager could not show, or empty.
    const QString& revealFailure() const { return revealFailure_; }

    /// Switches the interface language; the button of the language in use does nothing.
    void chooseLanguage(bool arabic);
    /// The switch that relaunches the program (the page context's); none leaves the language as it is.
    std::function<void(bool arabic)> languageSwitch;

signals:
    void changed();

private:
    AppModel& model_;
    SettingsInputs inputs_;
    bool didInitialise_ = false;
    QString integrity_ = QStringLiteral("unknown");
    QString revealFailure_;
};
