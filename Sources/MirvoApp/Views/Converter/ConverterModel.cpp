/*
 * Holds the tab on screen and turns it into its stored name and back through one table, so both
 * directions agree. After construction mode_ changes only in setMode(), which appear() also uses
 * for the stored tab.
 */
#include "MirvoApp/Views/Converter/ConverterModel.h"

#include "MirvoApp/Base/RememberedTab.h"
#include "MirvoCore/Text/RawValues.h"

namespace {

constexpr auto modeNames = rawValues<ConverterModel::Mode>(
    {{ConverterModel::Mode::units, "units"}, {ConverterModel::Mode::currency, "currency"}});

std::string_view modeRaw(ConverterModel::Mode mode) {
    return modeNames.raw(mode);
}

constexpr RememberedTab<ConverterModel::Mode> rememberedTab{"tab.converter", ConverterModel::Mode::units,
                                                            modeRaw, ConverterModel::modeFromRaw};

} // namespace

ConverterModel::ConverterModel(Store& store, Mode mode, QObject* parent)
    : QObject(parent), store_(store), mode_(mode) {}

QString ConverterModel::rawValue(Mode mode) {
    return QString::fromLatin1(modeRaw(mode));
}

std::optional<ConverterModel::Mode> ConverterModel::modeFromRaw(std::string_view raw) {
    return modeNames.find(raw);
}

void ConverterModel::setMode(Mode mode) {
    // Choosing the current tab again neither writes the setting nor emits changed().
    if (mode == mode_) {
        return;
    }
    mode_ = mode;
    // Stored before the signal, so a listener already finds the new tab in the store.
    rememberedTab.write(store_, mode_);
    emit changed();
}

void ConverterModel::appear() {
    setMode(rememberedTab.read(store_));
}
