/*
 * Switches and restores the tab on show, and hands that tab's title and empty message to Qt.
 */
#include "MirvoApp/Views/Percent/PercentModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/RememberedTab.h"
#include "MirvoApp/Base/StringAdapter.h"

namespace {

constexpr RememberedTab<PercentTab> rememberedTab{PercentTabs::settingKey, PercentTab::compare,
                                                  PercentTabs::rawValue, PercentTabs::fromRaw};

} // namespace

PercentModel::PercentModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {}

void PercentModel::setTab(PercentTab tab) {
    if (tab == tab_) {
        return;
    }
    // Tab, fresh inputs and stored value are in place before the signals, so a slot calling rows()
    // already gets the new tab.
    tab_ = tab;
    inputs_ = PercentInputs{};
    rememberedTab.write(model_.store(), tab_);
    emit tabChanged();
    emit changed();
}

void PercentModel::keepInRange(PercentInputs& inputs) {
    inputs.tip.setPeople(inputs.tip.people);
}

// Through setTab, so returning to the tab already on show keeps its typed inputs.
void PercentModel::appear() {
    setTab(rememberedTab.read(model_.store()));
}

QString PercentModel::title() const {
    return toQString(inputs_.title(tab_));
}

QString PercentModel::emptyMessage() const {
    return toQString(PercentInputs::emptyMessage(tab_));
}
