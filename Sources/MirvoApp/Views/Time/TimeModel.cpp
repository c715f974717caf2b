/*
 * Keeps the time page's tab in step with its stored setting; the one name table serves both
 * writing and reading.
 */
#include "MirvoApp/Views/Time/TimeModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/RememberedTab.h"
#include "MirvoCore/Text/RawValues.h"

namespace {

constexpr auto tabNames =
    rawValues<TimeTab>({{TimeTab::shift, "shift"}, {TimeTab::between, "between"}, {TimeTab::zones, "zones"}});

constexpr RememberedTab<TimeTab> rememberedTab{TimeModel::settingKey, TimeTab::shift, rawValue,
                                               timeTabFromRaw};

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
    rememberedTab.write(model_.store(), tab);
    emit tabChanged();
}

void TimeModel::appear() {
    // When the stored tab is already shown, nothing is written and no signal is sent, so TimeView
    // calls showTab() itself after the first appear().
    if (const TimeTab tab = rememberedTab.read(model_.store()); tab != tab_) {
        setTab(tab);
    }
}
