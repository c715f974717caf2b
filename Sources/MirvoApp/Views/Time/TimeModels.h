#pragma once

// What the time page does, without a widget: which of its three tabs is shown (kept in the setting
// "tab.time"), and the three sections' inputs and answers: a shift's length with its break, standard
// day and pay; the span between two date-times; one moment shown in two time zones. "Now" and the
// system's own zone are handed in, so tests pin them; the calendar, zone and weekend rule are the
// application model's.

#include "MirvoCore/Dates/DateMath.h"
#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Dates/TimeMath.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AppModel;

/// The current moment (seconds since 1970).
using TimeClock = std::function<Instant()>;

enum class TimeTab { shift, between, zones };

/// "shift", "between", "zones".
std::string_view rawValue(TimeTab tab);
/// Exactly one of the three raw values; none for any other text.
std::optional<TimeTab> timeTabFromRaw(std::string_view raw);

/// The page's tab and its setting.
class TimeModel final : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view settingKey = "tab.time";

    explicit TimeModel(AppModel& model, QObject* parent = nullptr);

    TimeTab tab() const { return tab_; }
    /// Shows the tab and writes its raw value to the setting.
    void setTab(TimeTab tab);
    /// On every appearance: the tab the setting names ("shift" for anything else).
    void appear();

signals:
    void tabChanged();

private:
    AppModel& model_;
    TimeTab tab_ = TimeTab::shift;
};

/// The "Shift length" tab.
class ShiftLengthModel final : public QObject {
    Q_OBJECT

public:
    explicit ShiftLengthModel(QObject* parent = nullptr);

    const TimeOfDay& start() const { return start_; }
    const TimeOfDay& end() const { return end_; }
    long long breakMinutes() const { return breakMinutes_; }
    bool applyRate() const { return applyRate_; }
    const QString& rateText() const { return rateText_; }
    bool compareToStandardDay() const { return compareToStandardDay_; }
    const QString& standardHoursText() const { return standardHoursText_; }

    void setStart(const TimeOfDay& time);
    void setEnd(const TimeOfDay& time);
    /// Kept within 0 … 1440.
    void setBreakMinutes(long long minutes);
    void setApplyRate(bool on);
    void setRateText(const QString& text);
    void setCompareToStandardDay(bool on);
    void setStandardHoursText(const QString& text);
    /// The start takes the end and the end the start.
    void swap();

    /// None only when the figures are beyond what can be counted (a standard day of 10^20 hours).
    std::optional<TimeMath::ClockDuration> result() const;
    /// The break takes more than the whole shift: no length, overtime or pay can be worked out.
    bool breakLongerThanShift() const;
    /// No rows for a break longer than the shift, instead of a negative length and pay.
    std::vector<ResultRow> rows() const;
    /// What the result list says when there are no rows (English).
    QString emptyText() const;
    /// "09:00:00 → 17:30:00".
    QString title() const;

signals:
    void changed();

private:
    TimeOfDay start_{9, 0, 0};
    TimeOfDay end_{17, 30, 0};
    long long breakMinutes_ = 60;
    bool applyRate_ = false;
    QString rateText_ = QStringLiteral("50");
    bool compareToStandardDay_ = true;
    QString standardHoursText_ = QStringLiteral("8");
};

/// The "Between two date-times" tab.
class BetweenModel final : public QObject {
    Q_OBJECT

public:
    BetweenModel(AppModel& model, TimeClock now, QObject* parent = nullptr);

    AppModel& appModel() const { return model_; }
    Instant startDate() const { return startDate_; }
    const TimeOfDay& startTime() const { return startTime_; }
    Instant endDate() const { return endDate_; }
    const TimeOfDay& endTime() const { return endTime_; }

    void setStartDate(Instant date);
    void setStartTime(const TimeOfDay& time);
    void setEndDate(Instant date);
    void setEndTime(const TimeOfDay& time);
    /// Both dates and both times change places, in one step.
    void swap();
    /// The first appearance puts both dates at the start of today.
    void appear();

    /// The day of `date` in the application calendar at the time of day `time`: that day at noon when a
    /// clock change skips the time, `date` itself when nothing can be built.
    Instant combine(Instant date, const TimeOfDay& time) const;
    DateMath::InstantSpan result() const;
    std::vector<ResultRow> rows() const;
    /// "Span between two date-times".
    QString title() const;

signals:
    void changed();

private:
    AppModel& model_;
    TimeClock now_;
    Instant startDate_;
    TimeOfDay startTime_{8, 30, 0};
    Instant endDate_;
    TimeOfDay endTime_{17, 30, 0};
    bool didInitialise_ = false;
};

/// The "Time zones" tab.
class ZoneModel final : public QObject {
    Q_OBJECT

public:
    /// `systemZone` is the identifier of the system's own time zone.
    ZoneModel(AppModel& model, TimeClock now, std::string systemZone, QObject* parent = nullptr);

    AppModel& appModel() const { return model_; }
    Instant date() const { return date_; }
    const TimeOfDay& time() const { return time_; }
    const std::string& sourceZone() const { return sourceZone_; }
    const std::string& targetZone() const { return targetZone_; }

    void setDate(Instant date);
    void setTime(const TimeOfDay& time);
    void setSourceZone(const std::string& identifier);
    void setTargetZone(const std::string& identifier);
    /// The two zones change places.
    void swap();
    /// The first appearance: today, the zone of the settings as the source, and "UTC" as the target
    /// when the target would otherwise be the same zone.
    void appear();

    /// The fifteen common zones the system knows, in their order, with the system's own zone first
    /// when it is not among them.
    static QStringList commonZones(const std::string& systemZone);
    /// The same for this run's system zone, made once on first use.
    static const QStringList& commonZones();
    /// The pickers' choices for this model's system zone.
    QStringList zoneChoices() const;

    /// The day the date field shows at the wall-clock time in the source zone.
    Instant instant() const;
    TimeMath::ZoneConversion result() const;
    std::vector<ResultRow> rows() const;
    /// "Asia/Dubai → Europe/London".
    QString title() const;

signals:
    void changed();

private:
    AppModel& model_;
    TimeClock now_;
    std::string systemZone_;
    Instant date_;
    TimeOfDay time_{9, 0, 0};
    std::string sourceZone_;
    std::string targetZone_ = "Europe/London";
    bool didInitialise_ = false;
};
