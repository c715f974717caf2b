/*
 * Turns a kind, two unit ids and a typed quantity into result rows, a title and reference entries,
 * worked out anew from the inputs on each call. A change comes in through edit(), which passes the
 * previous inputs to edited(); a new kind is stored and gets its default pair before changed() is
 * emitted. appear() does the same once for the remembered kind. The pair table and the temperature
 * ladder are static and shared by all instances.
 */
#include "MirvoApp/Views/Converter/UnitsModel.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Views/Converter/ConverterParts.h"
#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Store/Store.h"
#include "MirvoCore/Text/Unicode.h"

#include <map>
#include <optional>

namespace {

constexpr const char* kindKey = "converter.kind";
// display() looks for exactly this text; one that differs by a character is not translated.
constexpr const char* typeAValue = "Type a value to convert it.";

// Zero counts as neutral. A result of -40 is marked down, one of 0 or 32 is not.
ResultRow::Tone toneOf(const Decimal& value) {
    return value < Decimal(0) ? ResultRow::Tone::down : ResultRow::Tone::neutral;
}

} // namespace

// The store is kept by reference and must outlive the model.
UnitsModel::UnitsModel(Store& store, QObject* parent) : QObject(parent), store_(store) {}

// Compares with the inputs as they were before the edit. With a new kind, adopt() replaces both
// ids, including any set in the same edit, but leaves the quantity: 5 typed under length becomes 5
// kg to lb under mass. The signal comes last, so listeners do not see the new kind with the old
// units.
void UnitsModel::edited(const UnitsInputs& before) {
    if (inputs_.kind != before.kind) {
        store_.setSetting(kindKey, UnitKinds::rawValue(inputs_.kind));
        adopt();
    }
    emit changed();
}

// The kind stays the same, so edited() does not call adopt() and the exchanged pair survives. With
// equal ids nothing changes and no signal is sent.
void UnitsModel::swap() {
    edit([](UnitsInputs& inputs) { std::swap(inputs.fromID, inputs.toID); });
}

void UnitsModel::appear() {
    // Later appearances must not run the restore again, as adopt() would overwrite the units
    // chosen since.
    if (didRestore_) {
        return;
    }
    didRestore_ = true;
    const std::optional<std::string> stored = store_.setting(kindKey);
    // A missing setting and a stored text that names no known kind both end up as length.
    const UnitKind kind = stored ? UnitKinds::fromRaw(*stored).value_or(UnitKind::length) : UnitKind::length;
    // A kind other than the one on screen is written back, as a choice of kind is.
    if (kind != inputs_.kind) {
        inputs_.kind = kind;
        store_.setSetting(kindKey, UnitKinds::rawValue(kind));
    }
    // Needed even when the kind is still length: the initial km to mi gives way to the first pair
    // in the table, mi to km.
    adopt();
    emit changed();
}

// Changes the ids without a signal; the callers emit it. A kind with neither pairs nor units gets
// empty ids.
void UnitsModel::adopt() {
    const UnitKind kind = inputs_.kind;
    if (const auto& list = pairs(kind); !list.empty()) {
        inputs_.fromID = list.front().first;
        inputs_.toID = list.front().second;
        return;
    }
    const auto& units = UnitConvert::units(kind);
    inputs_.fromID = !units.empty() ? units[0].id : std::string();
    inputs_.toID = units.size() > 1 ? units[1].id : std::string();
}

// An unknown unit, an unreadable quantity or a failed main conversion gives no rows at all. A
// failure in one of the single-unit rows drops just that row.
std::vector<ResultRow> UnitsModel::rows() const {
    const auto from = UnitConvert::unit(inputs_.fromID, inputs_.kind);
    const auto to = UnitConvert::unit(inputs_.toID, inputs_.kind);
    if (!from || !to) {
        return {};
    }
    const auto value = Num::parse(toStdString(inputs_.amountText));
    if (!value) {
        return {};
    }
    const UnitKind kind = inputs_.kind;
    const auto result = UnitConvert::convert(*value, *from, *to, kind);
    if (!result) {
        return {};
    }
    const auto [quantity, target] = headlineParts(*value, *from, *to);
    std::vector<ResultRow> rows;
    rows.emplace_back(toStdString(Converter::headline(quantity, target, false)),
                      Converter::figure(*result) + " " + to->symbol, std::nullopt,
                      ResultRow::Weight::headline, toneOf(*result));
    if (const auto one = UnitConvert::convert(Decimal(1), *from, *to, kind)) {
        // The tone follows each row's own figure. For 70 °F to °C the headline is about 21.1 and
        // neutral, while 1 °F is about -17.2 °C and marked down.
        rows.emplace_back("1 " + from->symbol + " =", Converter::figure(*one) + " " + to->symbol,
                          std::nullopt, ResultRow::Weight::primary, toneOf(*one));
    }
    // With the same unit on both sides, the reverse row would repeat the one above it.
    if (inputs_.fromID != inputs_.toID) {
        if (const auto back = UnitConvert::convert(Decimal(1), *to, *from, kind)) {
            rows.emplace_back("1 " + to->symbol + " =", Converter::figure(*back) + " " + from->symbol,
                              std::nullopt, ResultRow::Weight::primary, toneOf(*back));
        }
    }
    return rows;
}

// Shared by rows() and display(), which recognises the headline by building it again; the two must
// get identical parts.
std::pair<QString, QString> UnitsModel::headlineParts(const Decimal& value, const UnitDef& from,
                                                      const UnitDef& to) {
    return {toQString(Num::string(value, 6, true) + " " + from.symbol),
            toQString(CalendarKit::arabicNames ? to.displayName() : Unicode::lowercased(to.name))};
}

// Takes the quantity as typed, without parsing it, so there is a title even when rows() is empty.
// An unknown unit leaves its symbol blank.
QString UnitsModel::resultTitle() const {
    const auto from = UnitConvert::unit(inputs_.fromID, inputs_.kind);
    const auto to = UnitConvert::unit(inputs_.toID, inputs_.kind);
    return inputs_.amountText + QLatin1Char(' ') + toQString(from ? from->symbol : std::string()) +
           QStringLiteral(" \u2192 ") + toQString(to ? to->symbol : std::string());
}

// A single "1 = x" entry is of little use for temperature, whose scales have different zero
// points, so that kind gets a ladder of readings.
std::vector<std::string> UnitsModel::referenceEntries() const {
    const UnitKind kind = inputs_.kind;
    if (kind == UnitKind::temperature) {
        return temperatureLadder();
    }
    std::vector<std::string> entries;
    for (const auto& [a, b] : pairs(kind)) {
        const auto from = UnitConvert::unit(a, kind);
        const auto to = UnitConvert::unit(b, kind);
        if (!from || !to) {
            continue;
        }
        if (const auto one = UnitConvert::convert(Decimal(1), *from, *to, kind)) {
            entries.push_back("1 " + from->displayName() + " = " + Converter::figure(*one) + " " +
                              to->symbol);
        }
    }
    return entries;
}

// The order matters: adopt() takes the first pair as the default, and the reference entries follow
// the list. Ids must be known to UnitConvert under the same kind. referenceEntries() skips an
// unknown one, but adopt() puts it in the inputs unchecked, and rows() then stays empty.
const std::vector<UnitsModel::Pair>& UnitsModel::pairs(UnitKind kind) {
    static const std::map<UnitKind, std::vector<Pair>> table{
        {UnitKind::length, {{"mi", "km"}, {"ft", "m"}, {"in", "cm"}, {"nmi", "km"}, {"yd", "m"}}},
        {UnitKind::mass, {{"kg", "lb"}, {"oz", "g"}, {"st", "kg"}, {"t", "kg"}, {"ct", "g"}}},
        {UnitKind::area, {{"acre", "sq_m"}, {"ha", "sq_m"}, {"dunam", "sq_m"}, {"sq_m", "sq_ft"}}},
        {UnitKind::volume,
         {{"us_gal", "l"}, {"uk_gal", "l"}, {"bbl", "l"}, {"cu_ft", "l"}, {"us_cup", "ml"}}},
        {UnitKind::temperature, {{"celsius", "fahrenheit"}}},
        {UnitKind::speed, {{"km_h", "mph"}, {"mph", "km_h"}, {"kn", "km_h"}, {"m_s", "km_h"}}},
        {UnitKind::data, {{"GB", "MB"}, {"GiB", "GB"}, {"MiB", "MB"}, {"TB", "GB"}}},
        {UnitKind::energy, {{"kcal", "kj"}, {"btu", "kj"}, {"kwh", "kj"}, {"ftlb", "j"}}},
        {UnitKind::pressure, {{"bar", "psi"}, {"atm", "kpa"}, {"psi", "kpa"}, {"mmhg", "kpa"}}},
        {UnitKind::angle, {{"rad", "deg"}, {"turn", "deg"}, {"grad", "deg"}, {"deg", "arcmin"}}},
    };
    // Static, so the reference returned for a kind without pairs stays valid.
    static const std::vector<Pair> none;
    const auto found = table.find(kind);
    return found != table.end() ? found->second : none;
}

const std::vector<std::string>& UnitsModel::temperatureLadder() {
    // Built on the first call and kept for the rest of the run, even if it came out empty. The
    // readings -40, 0, 20, 37 and 100 convert to -40, 32, 68, 98.6 and 212.
    static const std::vector<std::string> ladder = [] {
        std::vector<std::string> entries;
        const auto c = UnitConvert::unit("celsius", UnitKind::temperature);
        const auto f = UnitConvert::unit("fahrenheit", UnitKind::temperature);
        if (!c || !f) {
            return entries;
        }
        for (int reading : {-40, 0, 20, 37, 100}) {
            if (const auto r = UnitConvert::convert(Decimal(reading), *c, *f, UnitKind::temperature)) {
                entries.push_back(Num::string(Decimal(reading), 6, true) +
                                  " \u00B0C = " + Converter::figure(*r) + " \u00B0F");
            }
        }
        return entries;
    }();
    return ladder;
}

QString UnitsModel::icon(UnitKind kind) {
    switch (kind) {
    case UnitKind::length:
        return QStringLiteral("ruler.fill");
    case UnitKind::mass:
        return QStringLiteral("scalemass.fill");
    case UnitKind::area:
        return QStringLiteral("square.dashed");
    case UnitKind::volume:
        return QStringLiteral("cube.fill");
    case UnitKind::temperature:
        return QStringLiteral("thermometer.medium");
    case UnitKind::speed:
        return QStringLiteral("speedometer");
    case UnitKind::data:
        return QStringLiteral("externaldrive.fill");
    case UnitKind::energy:
        return QStringLiteral("bolt.fill");
    case UnitKind::pressure:
        return QStringLiteral("barometer");
    case UnitKind::angle:
        return QStringLiteral("angle");
    }
    // Reached only by a value outside the listed kinds. Having no default case lets the compiler
    // warn when a new kind lacks an icon.
    return {};
}

QString UnitsModel::display(const QString& text) const {
    if (text == QLatin1String(typeAValue)) {
        return Loc::t(text);
    }
    // The first row's label, shown with its quantity set apart.
    const auto from = UnitConvert::unit(inputs_.fromID, inputs_.kind);
    const auto to = UnitConvert::unit(inputs_.toID, inputs_.kind);
    const auto value = Num::parse(toStdString(inputs_.amountText));
    if (from && to && value) {
        const auto [quantity, target] = headlineParts(*value, *from, *to);
        // A label carries no mark of being the headline, so it is compared with the one the
        // current inputs give. A text from earlier inputs does not match and comes back unchanged.
        if (text == Converter::headline(quantity, target, false)) {
            return Converter::headline(quantity, target, true);
        }
    }
    return text;
}

QString UnitsModel::shownPickerEntry(const UnitDef& unit) {
    const std::string name = unit.displayName();
    // The empty check must come first, as back() on an empty string is undefined. A name that
    // brings its own closing bracket gets no second pair.
    if (!name.empty() && name.back() == ')') {
        return toQString(name);
    }
    return toQString(name) + QStringLiteral(" (") + Converter::isolated(toQString(unit.symbol)) +
           QLatin1Char(')');
}

// Follows the same rule as shownPickerEntry() but leaves the symbol without direction marks; a
// change to one belongs in the other.
std::string UnitsModel::pickerEntry(const UnitDef& unit) {
    const std::string name = unit.displayName();
    if (!name.empty() && name.back() == ')') {
        return name;
    }
    return name + " (" + unit.symbol + ")";
}
