/*
 * Checks the unit tables and the decimal conversions built on them. A value goes through the base
 * unit of its kind: it is multiplied by the source factor and divided by the target factor, with
 * offsets taking part only for temperature. Units are looked up by id within a kind, and a lookup
 * or conversion that cannot be done gives an empty optional. Display names follow the process-wide
 * CalendarKit::arabicNames, symbols do not.
 */
#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Exchange/UnitConvert.h"

#include <gtest/gtest.h>

#include <set>

namespace {

Decimal dec(const char* text) {
    return *Decimal::fromString(text);
}

UnitDef unitOf(const char* id, UnitKind kind) {
    auto u = UnitConvert::unit(id, kind);
    // ASSERT_TRUE cannot be used in a function that returns a value. A missing unit is recorded as
    // a failure here and the test goes on with a default UnitDef.
    EXPECT_TRUE(u) << id;
    return u.value_or(UnitDef{});
}

std::string convert(const char* value, const char* from, const char* to, UnitKind kind) {
    auto r = UnitConvert::convert(dec(value), unitOf(from, kind), unitOf(to, kind), kind);
    return r ? r->toString() : "none";
}

struct NamesSwitch {
    explicit NamesSwitch(bool on) { CalendarKit::arabicNames = on; }
    ~NamesSwitch() { CalendarKit::arabicNames = false; }
};

} // namespace

TEST(UnitKind, KindsAndTheirUnits) {
    struct Case {
        const char* raw;
        const char* title;
        const char* base;
        std::size_t count;
    } cases[] = {
        {"length", "Length", "m", 11},
        {"mass", "Mass", "kg", 10},
        {"area", "Area", "sq_m", 11},
        {"volume", "Volume", "l", 17},
        {"temperature", "Temperature", "kelvin", 4},
        {"speed", "Speed", "m_s", 5},
        {"data", "Data", "B", 10},
        {"energy", "Energy", "j", 8},
        {"pressure", "Pressure", "pa", 8},
        {"angle", "Angle", "deg", 6},
    };
    // Kept outside the loop so that an id is checked to be unique across the kinds as well as
    // within one.
    std::set<std::string> ids;
    std::size_t i = 0;
    for (const auto& c : cases) {
        const auto kind = UnitKinds::fromRaw(c.raw);
        ASSERT_TRUE(kind) << c.raw;
        EXPECT_EQ(*kind, UnitKinds::allCases[i++]);
        EXPECT_EQ(UnitKinds::title(*kind), c.title);
        const auto& units = UnitConvert::units(*kind);
        EXPECT_EQ(units.size(), c.count) << c.raw;
        const UnitDef base = unitOf(c.base, *kind);
        EXPECT_EQ(base.factor, Decimal(1));
        EXPECT_TRUE(base.offset.isZero());
        for (const auto& u : units) {
            EXPECT_TRUE(ids.insert(u.id).second) << "duplicate id " << u.id;
            EXPECT_TRUE(UnitDef::arabic(u.id)) << u.id;
            EXPECT_FALSE(u.factor.isZero()) << u.id;
            if (*kind != UnitKind::temperature) {
                EXPECT_TRUE(u.offset.isZero()) << u.id;
            }
        }
    }
    EXPECT_EQ(ids.size(), 90u);
    EXPECT_EQ(UnitKinds::fromRaw("Length"), std::nullopt);
    EXPECT_EQ(UnitConvert::unit("ft", UnitKind::speed), std::nullopt);
}

TEST(UnitConvert, ExactConversions) {
    EXPECT_EQ(convert("1", "mi", "km", UnitKind::length), "1.609344");
    // 1 KiB is 1024 B and 1 kB is 1000 B, and 1024 / 1000 gives 1.024.
    EXPECT_EQ(convert("1", "KiB", "kB", UnitKind::data), "1.024");
    EXPECT_EQ(convert("1", "B", "bit", UnitKind::data), "8");
    EXPECT_EQ(convert("0", "kelvin", "celsius", UnitKind::temperature), "-273.15");
    EXPECT_EQ(convert("25", "celsius", "kelvin", UnitKind::temperature), "298.15");
    EXPECT_EQ(convert("1", "ml", "cu_cm", UnitKind::volume), "1");
    EXPECT_EQ(convert("1", "acre", "sq_m", UnitKind::area), "4046.8564224");
    EXPECT_EQ(convert("1", "turn", "deg", UnitKind::angle), "360");
    // 5/9 is a 28-digit literal: Celsius to Fahrenheit misses 212 and 32 only far below any display.
    for (auto [c, f] : {std::pair{"100", "212"}, std::pair{"0", "32"}}) {
        const auto got =
            UnitConvert::convert(dec(c), unitOf("celsius", UnitKind::temperature),
                                 unitOf("fahrenheit", UnitKind::temperature), UnitKind::temperature);
        ASSERT_TRUE(got);
        // Expects the result to be slightly off. If the factors ever become exact, this line fails
        // while the tolerance below still holds.
        EXPECT_NE(*got, dec(f));
        EXPECT_LT((*got - dec(f)).abs(), dec("1e-24"));
    }
    // The kind only chooses the rule: outside temperature the offsets play no part.
    const UnitDef celsius = unitOf("celsius", UnitKind::temperature);
    EXPECT_EQ(UnitConvert::convert(dec("10"), celsius, celsius, UnitKind::length)->toString(), "10");
}

TEST(UnitConvert, ZeroFactorAndOverflowGiveNothing) {
    const UnitDef zero{"z", "Zero", "z", Decimal{}, Decimal{}};
    const UnitDef metre = unitOf("m", UnitKind::length);
    EXPECT_EQ(UnitConvert::convert(dec("1"), metre, zero, UnitKind::length), std::nullopt);
    // The target's factor is the divisor, so zero must give nothing under the temperature rule as
    // well as the plain one.
    EXPECT_EQ(UnitConvert::convert(dec("1"), metre, zero, UnitKind::temperature), std::nullopt);
    // 9e160 itself parses, but 9e160 TB is 9e172 bytes or 7.2e173 bits, which Decimal cannot hold;
    // the answer is nothing and not a clipped number.
    EXPECT_EQ(UnitConvert::convert(dec("9e160"), unitOf("TB", UnitKind::data), unitOf("bit", UnitKind::data),
                                   UnitKind::data),
              std::nullopt);
}

TEST(UnitDef, NamesFollowTheLanguageSwitchButSymbolsDoNot) {
    const UnitDef ton = unitOf("ton_us", UnitKind::mass);
    EXPECT_EQ(ton.displayName(), "Short ton (US)");
    {
        NamesSwitch arabic(true);
        // The same object gave its English name above: displayName() reads the switch at the call,
        // not when the unit is made.
        EXPECT_EQ(ton.displayName(), "طن قصير (أمريكي)");
        EXPECT_EQ(ton.symbol, "ton (US)");
        EXPECT_EQ(unitOf("us_gal", UnitKind::volume).displayName(), "غالون (أمريكي)");
    }
    // The shared symbols of the two gallons and pints; the two fluid ounces.
    EXPECT_EQ(unitOf("us_gal", UnitKind::volume).symbol, unitOf("uk_gal", UnitKind::volume).symbol);
    // An equal symbol does not mean the same unit, so code that has to tell units apart needs the
    // id.
    EXPECT_NE(unitOf("us_gal", UnitKind::volume), unitOf("uk_gal", UnitKind::volume));
    EXPECT_EQ(unitOf("uk_pt", UnitKind::volume).symbol, "pt");
    EXPECT_EQ(unitOf("us_floz", UnitKind::volume).symbol, "fl oz");
    EXPECT_EQ(unitOf("uk_floz", UnitKind::volume).symbol, "fl oz");
}
