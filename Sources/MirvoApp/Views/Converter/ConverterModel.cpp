#include "MirvoApp/Views/Converter/ConverterModel.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Store/Store.h"
#include "MirvoCore/Text/RawValues.h"

namespace {

constexpr const char* tabKey = "tab.converter";

} // namespace

ConverterModel::ConverterModel(Store& store, Mode mode, QObject* parent)
    : QObject(parent), store_(store), mode_(mode) {}

namespace {

constexpr auto modeNames = rawValues<ConverterModel::Mode>(
    {{ConverterModel::Mode::units, "units"}, {ConverterModel::Mode::currency, "currency"}});

} // namespace

QString ConverterModel::rawValue(Mode mode) {
    return QString::fromLatin1(modeNames.raw(mode));
}

std::optional<ConverterModel::Mode> ConverterModel::modeFromRaw(std::string_view raw) {
    return modeNames.find(raw);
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
    setMode(modeFromRaw(store_.setting(tabKey).value_or(std::string())).value_or(Mode::units));
}
