#pragma once

// The "Time zones" tab of the time page, without a widget: one moment, a day and a wall-clock time in
// a source zone, shown in a target zone. The system's own zone is handed in, so tests pin it.

#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Dates/TimeMath.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class AppModel;
class Scheduler;

/// What the person set on the tab; the day starts at "now", then at the start of today and the source
/// at the settings' zone on the first appearance.
struct ZoneInputs {
    Instant date = 0;
    TimeOfDay time{9, 0, 0};
    std::string sourceZone;
    std::string targetZone = "Europe/London";
};

class ZoneModel final : public QObject {
    Q_OBJECT

public:
    /// `systemZone` is the identifier of the system's own time zone.
    ZoneModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, std::string systemZone,
              QObject* parent = nullptr);

    AppModel& appModel() const { return model_; }
    const ZoneInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(ZoneInputs&)` and tells the page.
    template <class Change> void edit(Change&& change) {
        std::forward<Change>(change)(inputs_);
        emit changed();
    }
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
    std::shared_ptr<Scheduler> scheduler_;
    std::string systemZone_;
    ZoneInputs inputs_;
    bool didInitialise_ = false;
};
