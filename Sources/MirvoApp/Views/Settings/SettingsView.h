#pragma once

// The settings page: the interface language, the working week with its day chips, the time zone and
// the two flags, the holidays with their form and list, the database card and the About block. The
// controls write the application model; the page redraws what changes whenever the model or its own
// SettingsModel says so.

#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Settings/SettingsModel.h"

#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class DateInput;
struct PageContext;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class Scheduler;

class SettingsView final : public ModulePage {
    Q_OBJECT

public:
    explicit SettingsView(const PageContext& context, QWidget* parent = nullptr);

    SettingsModel& model() const { return *model_; }
    QPushButton* englishButton() const { return english_; }
    QPushButton* arabicButton() const { return arabic_; }
    /// One radio button per weekend preset, in the presets' order.
    QButtonGroup* weekendGroup() const { return presets_; }
    /// The seven day chips, Sunday first; each has the property "weekend".
    const std::vector<QLabel*>& dayChips() const { return chips_; }
    QComboBox* zonePicker() const { return zones_; }
    /// Says that the stored zone names none and the system's is used; hidden otherwise.
    QLabel* zoneNote() const { return zoneNote_; }
    QCheckBox* clockBox() const { return clock24_; }
    QCheckBox* autoSaveBox() const { return autoSave_; }
    DateInput* holidayDate() const { return date_; }
    QLineEdit* holidayName() const { return name_; }
    QPushButton* addButton() const { return add_; }
    /// The holiday rows ("holiday" objects with "name", "date", "badge" and "remove" children), or the
    /// "No holidays saved yet." line.
    QWidget* holidayList() const { return holidayList_; }
    /// The value label of a database row: "Location", "Entries saved", "Integrity check", "Schema version".
    QLabel* databaseValue(const QString& label) const;
    QWidget* memoryWarning() const { return warning_; }
    QPushButton* compactButton() const { return compact_; }
    /// Says which folder the file manager could not show; hidden otherwise.
    QLabel* revealFailure() const { return revealNote_; }

private:
    QWidget* languageCard();
    QWidget* weekCard();
    QWidget* zoneCard();
    QWidget* holidayCard();
    QWidget* databaseCard();
    QWidget* aboutCard();
    void refresh() override;
    void appear() override;
    void rebuildHolidays();

    SettingsModel* model_;
    std::shared_ptr<Scheduler> scheduler_;
    QColor tint_;
    QPushButton* english_ = nullptr;
    QPushButton* arabic_ = nullptr;
    QButtonGroup* presets_ = nullptr;
    std::vector<QLabel*> chips_;
    QComboBox* zones_ = nullptr;
    QLabel* zoneNote_ = nullptr;
    QCheckBox* clock24_ = nullptr;
    QCheckBox* autoSave_ = nullptr;
    DateInput* date_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* add_ = nullptr;
    QWidget* holidayList_ = nullptr;
    QVBoxLayout* holidayLayout_ = nullptr;
    std::vector<Holiday> shownHolidays_;
    std::string shownRule_;
    /// The zone names of the picker and the zone they were listed for: the system's zones are the same
    /// for the whole run, and the page is drawn again at every change of its model.
    QStringList zoneList_;
    QString zoneListFor_;
    /// The label and value of each database row, which line up their first baselines.
    std::vector<std::pair<QLabel*, QLabel*>> databaseLines_;
    QWidget* databaseRows_ = nullptr;
    QWidget* warning_ = nullptr;
    QLabel* warningText_ = nullptr;
    QLabel* reason_ = nullptr;
    QPushButton* compact_ = nullptr;
    QLabel* revealNote_ = nullptr;
};
