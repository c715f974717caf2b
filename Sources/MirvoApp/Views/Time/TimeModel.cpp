#include "MirvoApp/Views/Time/TimeModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoCore/Store/Store.h"
#include "MirvoCore/Text/RawValues.h"

namespace {

constexpr auto tabNames =
    rawValues<TimeTab>({{TimeTab::shift, "shift"}, {TimeTab::between, "between"}, {TimeTab::zones, "zones"}});

} // namespace

std::string_view rawValue(TimeTab tab) {
    return tabNames.raw(tab);
}

std::optional<TimeTab> timeTabFromRaw(std::string_view raw) {
    return tabNames.find(raw);
}

TimeModel::TimeModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {}

void TimeModel::setTab(TimeTab tab) {
    tab_ = tab;
    // A failed write is not reported: the tab shown is still the one chosen.
    model_.store().setSetting(settingKey, rawValue(tab));
    emit tabChanged();
}

void TimeModel::appear() {
    const auto stored = model_.store().setting(settingKey);
    const TimeTab tab = stored ? timeTabFromRaw(*stored).value_or(TimeTab::shift) : TimeTab::shift;
    if (tab != tab_) {
        setTab(tab);
    }
}
