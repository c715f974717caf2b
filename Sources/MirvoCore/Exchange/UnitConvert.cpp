/*
 * Keeps a fixed table of units as text, grouped by kind, and converts a value between two units of
 * one kind by way of that kind's base unit. The table is turned on first use into lists of UnitDef
 * with Decimal factors and, separately, into a map from unit id to Arabic name; later calls only
 * read these, so references and views into them stay valid while the program runs. Callers pick a
 * kind, take its units or look one up by id, and hand two of them to convert() with the same kind.
 * The display language is looked up at each call, so switching it needs no rebuilding.
 */
#include "MirvoCore/Exchange/UnitConvert.h"

#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Text/RawValues.h"

#include <map>

namespace {

// The numbers are text so that Decimal reads the digits exactly as written; a double would already
// have rounded a factor such as 0.3048. The pointers lead to string literals, which is why views
// of the id and the Arabic name can be handed out without copying.
struct UnitRow {
    const char* id;
    const char* name;
    const char* symbol;
    // Base units in one of this unit: the mile has 1609.344 because the base of length is the
    // metre.
    const char* factor;
    // Added to the value before the factor is applied, so it is measured in this unit and not in
    // the base: 459.67 is in Fahrenheit degrees.
    const char* offset;
    // Not copied into UnitDef; it is reached by id through UnitDef::arabic().
    const char* arabic;
};

// The order of the rows is the order in which units() lists them.
struct KindRows {
    UnitKind kind;
    std::vector<UnitRow> rows;
};

// Factors without a finite decimal form (5/9, 1/3.6, 180/pi ...) are the rounded literals, not
// computed values, so that every conversion is reproducible digit for digit.
const std::vector<KindRows>& table() {
    // The base of each kind is the row with factor 1 and offset 0, for example the metre, the
    // kilogram, the litre, the kelvin, the byte and the degree of angle. A new row must be
    // expressed in that base: volume counts in litres, so the cubic metre is 1000 and not 1. Ids
    // must differ across all kinds, not just within one, because the Arabic names are looked up by
    // id alone.
    static const std::vector<KindRows> rows = {
        // Length
        {UnitKind::length,
         {
             {"km", "Kilometre", "km", "1000", "0", "كيلومتر"},
             {"m", "Metre", "m", "1", "0", "متر"},
             {"cm", "Centimetre", "cm", "0.01", "0", "سنتيمتر"},
             {"mm", "Millimetre", "mm", "0.001", "0", "مليمتر"},
             {"um", "Micrometre", "µm", "0.000001", "0", "ميكرومتر"},
             {"nm", "Nanometre", "nm", "0.000000001", "0", "نانومتر"},
             {"mi", "Mile", "mi", "1609.344", "0", "ميل"},
             {"yd", "Yard", "yd", "0.9144", "0", "ياردة"},
             {"ft", "Foot", "ft", "0.3048", "0", "قدم"},
             {"in", "Inch", "in", "0.0254", "0", "بوصة"},
             {"nmi", "Nautical mile", "nmi", "1852", "0", "ميل بحري"},
         }},
        // Mass
        {UnitKind::mass,
         {
             {"t", "Tonne", "t", "1000", "0", "طن متري"},
             {"kg", "Kilogram", "kg", "1", "0", "كيلوغرام"},
             {"g", "Gram", "g", "0.001", "0", "غرام"},
             {"mg", "Milligram", "mg", "0.000001", "0", "مليغرام"},
             {"lb", "Pound", "lb", "0.45359237", "0", "رطل"},
             {"oz", "Ounce", "oz", "0.028349523125", "0", "أونصة"},
             {"st", "Stone", "st", "6.35029318", "0", "ستون"},
             {"ton_us", "Short ton (US)", "ton (US)", "907.18474", "0", "طن قصير (أمريكي)"},
             {"ton_uk", "Long ton (UK)", "ton (UK)", "1016.0469088", "0", "طن طويل (بريطاني)"},
             {"ct", "Carat", "ct", "0.0002", "0", "قيراط"},
         }},
        // Area
        {UnitKind::area,
         {
             {"sq_km", "Square kilometre", "km²", "1000000", "0", "كيلومتر مربع"},
             {"sq_m", "Square metre", "m²", "1", "0", "متر مربع"},
             {"sq_cm", "Square centimetre", "cm²", "0.0001", "0", "سنتيمتر مربع"},
             {"sq_mm", "Square millimetre", "mm²", "0.000001", "0", "مليمتر مربع"},
             {"ha", "Hectare", "ha", "10000", "0", "هكتار"},
             {"acre", "Acre", "ac", "4046.8564224", "0", "أكر"},
             {"dunam", "Dunam", "dunam", "1000", "0", "دونم"},
             {"sq_mi", "Square mile", "mi²", "2589988.110336", "0", "ميل مربع"},
             {"sq_yd", "Square yard", "yd²", "0.83612736", "0", "ياردة مربعة"},
             {"sq_ft", "Square foot", "ft²", "0.09290304", "0", "قدم مربعة"},
             {"sq_in", "Square inch", "in²", "0.00064516", "0", "بوصة مربعة"},
         }},
        // Volume
        {UnitKind::volume,
         {
             {"cu_m", "Cubic metre", "m³", "1000", "0", "متر مكعب"},
             {"l", "Litre", "L", "1", "0", "لتر"},
             {"ml", "Millilitre", "mL", "0.001", "0", "مليلتر"},
             {"cu_cm", "Cubic centimetre", "cm³", "0.001", "0", "سنتيمتر مكعب"},
             {"us_gal", "Gallon (US)", "gal", "3.785411784", "0", "غالون (أمريكي)"},
             {"us_qt", "Quart (US)", "qt", "0.946352946", "0", "كوارت (أمريكي)"},
             {"us_pt", "Pint (US)", "pt", "0.473176473", "0", "باينت (أمريكي)"},
             {"us_cup", "Cup (US)", "cup", "0.2365882365", "0", "كوب (أمريكي)"},
             {"us_floz", "Fluid ounce (US)", "fl oz", "0.0295735295625", "0", "أونصة سائلة (أمريكية)"},
             {"tbsp", "Tablespoon", "tbsp", "0.01478676478125", "0", "ملعقة كبيرة"},
             {"tsp", "Teaspoon", "tsp", "0.00492892159375", "0", "ملعقة صغيرة"},
             {"uk_gal", "Gallon (UK)", "gal", "4.54609", "0", "غالون (بريطاني)"},
             {"uk_pt", "Pint (UK)", "pt", "0.56826125", "0", "باينت (بريطاني)"},
             {"uk_floz", "Fluid ounce (UK)", "fl oz", "0.0284130625", "0", "أونصة سائلة (بريطانية)"},
             {"bbl", "Barrel (oil)", "bbl", "158.987294928", "0", "برميل (نفط)"},
             {"cu_ft", "Cubic foot", "ft³", "28.316846592", "0", "قدم مكعبة"},
             {"cu_in", "Cubic inch", "in³", "0.016387064", "0", "بوصة مكعبة"},
         }},
        // Temperature
        {UnitKind::temperature,
         {
             {"celsius", "Celsius", "°C", "1", "273.15", "درجة مئوية"},
             {"kelvin", "Kelvin", "K", "1", "0", "كلفن"},
             {"fahrenheit", "Fahrenheit", "°F", "0.5555555555555555555555555556", "459.67", "فهرنهايت"},
             {"rankine", "Rankine", "°R", "0.5555555555555555555555555556", "0", "رانكين"},
         }},
        // Speed
        {UnitKind::speed,
         {
             {"m_s", "Metre per second", "m/s", "1", "0", "متر في الثانية"},
             {"km_h", "Kilometre per hour", "km/h", "0.2777777777777777777777777778", "0",
              "كيلومتر في الساعة"},
             {"mph", "Mile per hour", "mph", "0.44704", "0", "ميل في الساعة"},
             {"kn", "Knot", "kn", "0.5144444444444444444444444444", "0", "عقدة"},
             {"ft_s", "Foot per second", "ft/s", "0.3048", "0", "قدم في الثانية"},
         }},
        // Data
        {UnitKind::data,
         {
             {"bit", "Bit", "bit", "0.125", "0", "بت"},
             {"B", "Byte", "B", "1", "0", "بايت"},
             {"kB", "Kilobyte", "kB", "1000", "0", "كيلوبايت"},
             {"MB", "Megabyte", "MB", "1000000", "0", "ميغابايت"},
             {"GB", "Gigabyte", "GB", "1000000000", "0", "غيغابايت"},
             {"TB", "Terabyte", "TB", "1000000000000", "0", "تيرابايت"},
             {"KiB", "Kibibyte", "KiB", "1024", "0", "كيبيبايت"},
             {"MiB", "Mebibyte", "MiB", "1048576", "0", "ميبيبايت"},
             {"GiB", "Gibibyte", "GiB", "1073741824", "0", "غيبيبايت"},
             {"TiB", "Tebibyte", "TiB", "1099511627776", "0", "تيبيبايت"},
         }},
        // Energy
        {UnitKind::energy,
         {
             {"j", "Joule", "J", "1", "0", "جول"},
             {"kj", "Kilojoule", "kJ", "1000", "0", "كيلوجول"},
             {"cal", "Calorie", "cal", "4.184", "0", "سعرة"},
             {"kcal", "Kilocalorie", "kcal", "4184", "0", "كيلو سعرة"},
             {"wh", "Watt-hour", "Wh", "3600", "0", "واط ساعة"},
             {"kwh", "Kilowatt-hour", "kWh", "3600000", "0", "كيلوواط ساعة"},
             {"btu", "British thermal unit", "BTU", "1055.05585262", "0", "وحدة حرارية بريطانية"},
             {"ftlb", "Foot-pound", "ft·lb", "1.3558179483314004", "0", "قدم-رطل"},
         }},
        // Pressure
        {UnitKind::pressure,
         {
             {"pa", "Pascal", "Pa", "1", "0", "باسكال"},
             {"kpa", "Kilopascal", "kPa", "1000", "0", "كيلوباسكال"},
             {"bar", "Bar", "bar", "100000", "0", "بار"},
             {"mbar", "Millibar", "mbar", "100", "0", "مليبار"},
             {"atm", "Atmosphere", "atm", "101325", "0", "ضغط جوي"},
             {"psi", "Pound per square inch", "psi", "6894.757293168361", "0", "رطل لكل بوصة مربعة"},
             {"mmhg", "Millimetre of mercury", "mmHg", "133.322387415", "0", "مليمتر زئبق"},
             {"inhg", "Inch of mercury", "inHg", "3386.388640341", "0", "بوصة زئبق"},
         }},
        // Angle
        {UnitKind::angle,
         {
             {"deg", "Degree", "°", "1", "0", "درجة"},
             {"rad", "Radian", "rad", "57.29577951308232087679815481", "0", "راديان"},
             {"grad", "Gradian", "grad", "0.9", "0", "غراد"},
             {"arcmin", "Arcminute", "′", "0.0166666666666666666666666667", "0", "دقيقة قوسية"},
             {"arcsec", "Arcsecond", "″", "0.0002777777777777777777777778", "0", "ثانية قوسية"},
             {"turn", "Turn", "turn", "360", "0", "دورة"},
         }},
    };
    return rows;
}

// Used only while units() builds its lists, so each factor and offset is parsed once. A unit whose
// factor came out as 0 would be refused by convert() as a target.
Decimal literal(const char* text) {
    // A literal that does not read as a number counts as 0.
    return Decimal::fromString(text).value_or(Decimal{});
}

} // namespace

namespace UnitKinds {

namespace {

// One table serves both directions, so rawValue() and fromRaw() cannot drift apart. A new kind
// needs an entry here and also in allCases, in title() and in the unit table.
constexpr auto kindNames = rawValues<UnitKind>({{UnitKind::length, "length"},
                                                {UnitKind::mass, "mass"},
                                                {UnitKind::area, "area"},
                                                {UnitKind::volume, "volume"},
                                                {UnitKind::temperature, "temperature"},
                                                {UnitKind::speed, "speed"},
                                                {UnitKind::data, "data"},
                                                {UnitKind::energy, "energy"},
                                                {UnitKind::pressure, "pressure"},
                                                {UnitKind::angle, "angle"}});

} // namespace

std::string_view rawValue(UnitKind kind) {
    return kindNames.raw(kind);
}

// The result is absent when the name belongs to no kind, so text read from outside has to be
// checked before use.
std::optional<UnitKind> fromRaw(std::string_view raw) {
    return kindNames.find(raw);
}

// The titles are English whatever language displayName() uses. The switch has no default, which
// lets a compiler with switch warnings on point out a kind that was added without a title.
std::string_view title(UnitKind kind) {
    switch (kind) {
    case UnitKind::length:
        return "Length";
    case UnitKind::mass:
        return "Mass";
    case UnitKind::area:
        return "Area";
    case UnitKind::volume:
        return "Volume";
    case UnitKind::temperature:
        return "Temperature";
    case UnitKind::speed:
        return "Speed";
    case UnitKind::data:
        return "Data";
    case UnitKind::energy:
        return "Energy";
    case UnitKind::pressure:
        return "Pressure";
    case UnitKind::angle:
        return "Angle";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer;
    // without it the function would run off its end, which is undefined behaviour.
    return {};
}

} // namespace UnitKinds

// Ids are matched exactly, case included: "kB" is found and "KB" is not. The returned view points
// at a literal, so it outlives the id that was passed in.
std::optional<std::string_view> UnitDef::arabic(std::string_view id) {
    // A static local is initialised once, even when several threads arrive together, and is not
    // changed afterwards.
    static const std::map<std::string_view, std::string_view> names = [] {
        std::map<std::string_view, std::string_view> m;
        for (const auto& kind : table()) {
            for (const auto& row : kind.rows) {
                // emplace() keeps the entry already there, so if two kinds shared an id the
                // earlier row's name would serve both.
                m.emplace(row.id, row.arabic);
            }
        }
        return m;
    }();
    if (auto it = names.find(id); it != names.end()) {
        return it->second;
    }
    return std::nullopt;
}

std::string UnitDef::displayName() const {
    // The setting is read at every call, so a unit obtained earlier shows the new language as soon
    // as the setting changes.
    if (CalendarKit::arabicNames.load()) {
        if (auto arabicName = arabic(id)) {
            return std::string(*arabicName);
        }
    }
    // Also the result for a unit whose id has no row in the table, even while Arabic names are on.
    return name;
}

namespace UnitConvert {

// The reference stays valid for the rest of the run, so callers may keep it or pointers to its
// elements.
const std::vector<UnitDef>& units(UnitKind kind) {
    static const std::map<UnitKind, std::vector<UnitDef>> all = [] {
        std::map<UnitKind, std::vector<UnitDef>> m;
        for (const auto& k : table()) {
            // Indexing creates the empty list the first time a kind appears; a second block for
            // the same kind would be appended to it.
            auto& list = m[k.kind];
            for (const auto& row : k.rows) {
                list.push_back(
                    UnitDef{row.id, row.name, row.symbol, literal(row.factor), literal(row.offset)});
            }
        }
        return m;
    }();
    // at() throws std::out_of_range for a kind without a block in the table, so a new enumerator
    // needs its rows before it is used here.
    return all.at(kind);
}

// The value is first brought to the base unit and then to the target: 5 km is 5000 m, and 5000 /
// 1609.344 is about 3.107 miles. Both units must belong to the given kind. This is not checked,
// and mixing kinds would yield a meaningless number instead of an absent result.
std::optional<Decimal> convert(const Decimal& value, const UnitDef& from, const UnitDef& to, UnitKind kind) {
    // Tested before any arithmetic because both branches below divide by this factor.
    if (to.factor.isZero()) {
        return std::nullopt;
    }
    Decimal result;
    // Only temperature scales have shifted zero points, so the offsets of other kinds are not
    // consulted.
    if (kind == UnitKind::temperature) {
        // The offset goes in before scaling: 212 °F becomes (212 + 459.67) * 0.5555..., about
        // 373.15 K.
        const Decimal base = (value + from.offset) * from.factor;
        // The exact reverse order, scale first and then take the offset off: 373.15 K to Celsius
        // is 373.15 / 1 - 273.15 = 100.
        result = base / to.factor - to.offset;
    } else {
        // Multiplying first leaves the inexact step, the division, to the end: 3 ft in inches is
        // 0.9144 / 0.0254 = 36, while dividing 3 by 0.0254 first would already have to round.
        result = value * from.factor / to.factor;
    }
    // One test after all the steps covers both branches, so callers receive either a usable number
    // or nothing.
    if (!result.isValid()) {
        return std::nullopt;
    }
    return result;
}

// Only the given kind is searched, so "kg" under length finds nothing. Case matters, and the
// result is a copy that the caller owns.
std::optional<UnitDef> unit(std::string_view id, UnitKind kind) {
    for (const UnitDef& u : units(kind)) {
        if (u.id == id) {
            return u;
        }
    }
    return std::nullopt;
}

} // namespace UnitConvert
