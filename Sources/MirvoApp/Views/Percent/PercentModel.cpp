#include "MirvoApp/Views/Percent/PercentModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Store/Store.h"

PercentModel::PercentModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {}

void PercentModel::setTab(PercentTab tab) {
    if (tab == tab_) {
        return;
    }
    tab_ = tab;
    sections_ = PercentSections{};
    // A failed write is not reported: the page then simply opens on compare next time.
    model_.store().setSetting(PercentTabs::settingKey, PercentTabs::rawValue(tab_));
    emit tabChanged();
    emit changed();
}

void PercentModel::appear() {
    const auto stored = model_.store().setting(PercentTabs::settingKey);
    setTab(PercentTabs::fromRaw(stored.value_or(std::string())).value_or(PercentTab::compare));
}

QString PercentModel::title() const {
    return toQString(sections_.title(tab_));
}

QString PercentModel::emptyMessage() const {
    return toQString(PercentSections::emptyMessage(tab_));
}
