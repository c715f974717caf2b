#include "MirvoApp/Views/Converter/ConverterModel.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Store/Store.h"

namespace {

constexpr const char* tabKey = "tab.converter";

} // namespace

ConverterModel::ConverterModel(Store& store, Mode mode, QObject* parent)
    : QObject(parent), store_(store), mode_(mode) {}

QString ConverterModel::rawValue(Mode mode) {
    return mode == Mode::currency ? QStringLiteral("currency") : QStringLiteral("units");
}

void ConverterModel::setMode(Mode mode) {
    if (mode == mode_) {
        return;
    }
    mode_ = mode;
    store_.setSetting(tabKey, toStdString(rawValue(mode_)));
    emit changed();
}

void ConverterModel::appear() {
    setMode(store_.setting(tabKey) == std::optional<std::string>("currency") ? Mode::currency : Mode::units);
}
