/*
 * Keeps one moment as a day, a wall-clock time and a source zone, and works out how it reads in a
 * target zone. Changes go through edit(), which emits changed(); results are not cached, so rows()
 * and title() work from the current inputs at the time of the call. Identifiers stay plain strings
 * until a calculation resolves them to zones.
 */
#include "MirvoApp/Views/Time/ZoneModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Views/Time/DayAtTime.h"
#include "MirvoCore/Dates/CalendarKit.h"

#include <array>
#include <string_view>

ZoneModel::ZoneModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, std::string systemZone,
                     QObject* parent)
    : QObject(parent), model_(model), scheduler_(std::move(scheduler)), systemZone_(std::move(systemZone)) {
    // Read from the member, because the constructor's parameter has already been moved from.
    inputs_.date = scheduler_->now();
    inputs_.sourceZone = systemZone_;
    connect(&model_, &AppModel::changed, this, &ZoneModel::changed);
}

// The day and time stay put, so the moment itself changes: 09:00 in Dubai shown in London becomes
// 09:00 in London shown in Dubai.
void ZoneModel::swap() {
    edit([](ZoneInputs& inputs) { std::swap(inputs.sourceZone, inputs.targetZone); });
}

// The flag is set before edit() emits changed(), and later calls return early, so showing the tab
// again keeps what the person chose. With settings on "Europe/London", the default target equals
// the new source and becomes "UTC".
void ZoneModel::appear() {
    if (didInitialise_) {
        return;
    }
    didInitialise_ = true;
    const Instant today = CalendarKit::startOfDay(scheduler_->now(), model_.calendar());
    const std::string settingsZone = model_.timeZoneIdentifier();
    edit([&](ZoneInputs& inputs) {
        inputs.date = today;
        inputs.sourceZone = settingsZone;
        if (inputs.targetZone == inputs.sourceZone) {
            inputs.targetZone = "UTC";
        }
    });
}

QStringList ZoneModel::commonZones(const std::string& systemZone) {
    static constexpr std::array<std::string_view, 15> table{
        "Asia/Dubai",      "Europe/London",       "Europe/Paris", "Europe/Berlin",    "America/New_York",
        "America/Chicago", "America/Los_Angeles", "Asia/Riyadh",  "Asia/Karachi",     "Asia/Kolkata",
        "Asia/Singapore",  "Asia/Hong_Kong",      "Asia/Tokyo",   "Australia/Sydney", "UTC"};
    QStringList zones;
    for (const std::string_view identifier : table) {
        // An identifier the system cannot resolve is left out of the choices.
        if (TimeZone::named(identifier)) {
            zones.append(toQString(identifier));
        }
    }
    if (!zones.contains(toQString(systemZone))) {
        zones.prepend(toQString(systemZone));
    }
    return zones;
}

const QStringList& ZoneModel::commonZones() {
    static const QStringList zones = commonZones(TimeZone::system().identifier());
    return zones;
}

// The shared list fits only this run's real system zone; a different zone handed in gets a list
// built for it.
QStringList ZoneModel::zoneChoices() const {
    return systemZone_ == TimeZone::system().identifier() ? commonZones() : commonZones(systemZone_);
}

namespace {

/// The zone an identifier names, or the system's own zone when it names none.
TimeZone zoneOrSystem(const std::string& identifier, const std::string& systemZone) {
    if (auto zone = TimeZone::named(identifier)) {
        return *zone;
    }
    return TimeZone::namedOrSystem(systemZone);
}

} // namespace

// The day is read in the app's calendar, as the date field shows it, while the time belongs to the
// source zone.
Instant ZoneModel::instant() const {
    const Calendar source = CalendarKit::calendar(zoneOrSystem(inputs_.sourceZone, systemZone_));
    return dayAtTime(inputs_.date, inputs_.time, model_.calendar(), source);
}

TimeMath::ZoneConversion ZoneModel::result() const {
    return TimeMath::convert(instant(), zoneOrSystem(inputs_.sourceZone, systemZone_),
                             zoneOrSystem(inputs_.targetZone, systemZone_));
}

std::vector<ResultRow> ZoneModel::rows() const {
    return result().rows();
}

QString ZoneModel::title() const {
    return toQString(inputs_.sourceZone + " \u2192 " + inputs_.targetZone);
}
