#pragma once

// The one application model: the store, the selected module, the saved holidays and the settings every page
// computes under (weekend preset, time zone, 24-hour clock, automatic history saving), plus the history
// counter and the confirmation text. It gives the weekend rule and the calendar that every date calculation
// uses, and records results into history, at once (`record`) or after the result stopped changing for a
// moment (`autoRecord`). Views follow its signals; everything runs on the main thread.

#include "MirvoApp/Base/Debounce.h"
#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Dates/Holiday.h"
#include "MirvoCore/Dates/WeekendRule.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Store;
class UnsavedNotes;

class AppModel final : public QObject {
    Q_OBJECT

public:
    /// The store for this run: the file given as `-MirvoDatabase PATH`, else the default file (which itself
    /// falls back to memory when it cannot be used).
    static std::shared_ptr<Store> launchStore();
    /// The database file a `-MirvoDatabase` value names: none for a missing value or one of only spaces and
    /// tabs; a leading "~" is the home folder, and a relative path is taken from the current folder.
    static std::optional<std::filesystem::path> databaseArgument(const std::optional<QString>& value);

    /// Restores the settings and the holidays from `store`; writes nothing. Without a scheduler the model
    /// waits on Qt timers.
    explicit AppModel(std::shared_ptr<Store> store, std::shared_ptr<Scheduler> scheduler = nullptr,
                      QObject* parent = nullptr);
    ~AppModel() override;

    Store& store() const { return *store_; }
    const std::shared_ptr<Store>& sharedStore() const { return store_; }
    /// The scheduler the model waits on, for pages whose delayed work must follow the same clock.
    const std::shared_ptr<Scheduler>& scheduler() const { return scheduler_; }
    /// Notes whose latest change the store refused, kept and written again until it takes them.
    UnsavedNotes& unsavedNotes() const { return *unsavedNotes_; }

    Module selection() const { return selection_; }
    /// The saved holidays in day-key order. The settings page writes the store itself and then hands
    /// the new list here.
    const std::vector<Holiday>& holidays() const { return holidays_; }
    const std::string& weekendPresetID() const { return weekendPresetID_; }
    const std::string& timeZoneIdentifier() const { return timeZoneIdentifier_; }
    /// The stored time zone when it names no zone: the system zone is in force instead (and is the
    /// identifier above) until a zone is chosen, and the settings page says so. The stored text is left
    /// as it was until then.
    const std::optional<std::string>& unusableTimeZone() const { return unusableTimeZone_; }
    /// True once a write found the database file moved, removed or replaced under the running program:
    /// nothing more is written, and the window and the settings page say so.
    bool storeReplaced() const;
    /// True once the database file was found damaged under the running program (garbage over its
    /// start, say): nothing more is written, and the window and the settings page say so.
    bool storeDamaged() const;
    bool use24Hour() const { return use24Hour_; }
    bool autoSaveHistory() const { return autoSaveHistory_; }
    /// Raised by every history write made through the model; the history page reloads on a change.
    long long historyToken() const { return historyToken_; }
    /// "Saved to history" for 2 s after a manual save; "Could not save to history" when the store refused it.
    const std::optional<QString>& lastSaveMessage() const { return lastSaveMessage_; }
    bool lastSaveFailed() const { return lastSaveFailed_; }

    /// The rule of the preset named by `weekendPresetID`; Saturday and Sunday when none is.
    WeekendRule weekendRule() const;
    /// The application calendar (Gregorian, weeks from Monday, at least four days in the first week) in the
    /// zone named by `timeZoneIdentifier`, or in the system zone when that names none.
    Calendar calendar() const;

    // Each assignment writes its setting, also when the value is the one already held.
    void setSelection(Module module);
    void setHolidays(std::vector<Holiday> holidays);
    void setWeekendPresetID(const std::string& id);
    void setTimeZoneIdentifier(const std::string& identifier);
    void setUse24Hour(bool on);
    void setAutoSaveHistory(bool on);

    /// Saves the rows now and shows the confirmation; nothing for an empty list.
    void record(Module module, const QString& title, const std::vector<ResultRow>& rows);
    /// Saves the rows once they have stayed the same for 1.5 s, when automatic saving is on and they differ
    /// from what was last saved this way. `compared`, when given, is the text that stands for the rows in
    /// that comparison (their plain text without what moves on its own, such as an age). Every call
    /// drops the save waiting for the rows of the call before, as they are no longer on screen; no rows
    /// (the page shows no answer) only drop it.
    void autoRecord(Module module, const QString& title, const std::vector<ResultRow>& rows,
                    std::optional<std::string> compared = std::nullopt);

    /// What the window and the settings page say once the database file was found replaced.
    static constexpr const char* storeReplacedText =
        "The database file was moved, removed or replaced while Mirvo Oskel was running: changes are no "
        "longer saved. Restart Mirvo Oskel to go on with the file that is there now.";

    /// What the window and the settings page say once the database file was found damaged.
    static constexpr const char* storeDamagedText =
        "The database file was damaged while Mirvo Oskel was running: changes are no longer saved.";

    static constexpr double autoSaveDelay = 1.5;
    static constexpr double saveMessageDuration = 2.0;

signals:
    void selectionChanged();
    void holidaysChanged();
    void weekendPresetIDChanged();
    void timeZoneIdentifierChanged();
    void use24HourChanged();
    void historyTokenChanged();
    void lastSaveMessageChanged();
    /// The database file was found replaced (see storeReplaced); sent once, on the main thread.
    void storeReplacedFound();
    /// The database file was found damaged (see storeDamaged); sent once, on the main thread.
    void storeDamagedFound();
    /// After any of the signals above, for views that simply rebuild.
    void changed();

private:
    bool write(Module module, const QString& title, const std::vector<ResultRow>& rows);
    void setLastSaveMessage(std::optional<QString> message, bool failed);

    std::shared_ptr<Store> store_;
    std::shared_ptr<Scheduler> scheduler_;
    std::unique_ptr<UnsavedNotes> unsavedNotes_;
    Module selection_ = Module::calculator;
    std::vector<Holiday> holidays_;
    std::string weekendPresetID_;
    std::string timeZoneIdentifier_;
    std::optional<std::string> unusableTimeZone_;
    bool use24Hour_ = false;
    bool autoSaveHistory_ = true;
    long long historyToken_ = 0;
    std::optional<QString> lastSaveMessage_;
    bool lastSaveFailed_ = false;
    // Counts every write the model tries, so a confirmation clears only when nothing was saved since.
    long long writeAttempts_ = 0;
    Debounce autoSave_{scheduler_, this};
    std::string lastAutoSavedText_;
};
