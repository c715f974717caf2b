/*
 * Checks a compile-time table that pairs enum cases with strings and is searched in both
 * directions.
 */
#include "MirvoCore/Text/RawValues.h"

#include <gtest/gtest.h>

namespace {

enum class Shade { light, dark, unnamed };

constexpr auto shadeNames = rawValues<Shade>({{Shade::light, "light"}, {Shade::dark, "Dark mode"}});

TEST(RawValues, BothDirectionsReadTheOneTable) {
    // Both lookups must work in constant expressions, or the test does not compile.
    static_assert(shadeNames.raw(Shade::dark) == "Dark mode");
    static_assert(shadeNames.find("light") == Shade::light);
    for (const RawName<Shade>& name : shadeNames.names) {
        EXPECT_EQ(shadeNames.find(shadeNames.raw(name.value)), name.value) << name.raw;
    }
}

TEST(RawValues, OnlyANameOfTheTableFindsACase) {
    // Matching is exact: neither another letter case nor a trailing space is forgiven.
    for (const char* raw : {"", "Light", "dark", "Dark mode ", "light\n", "unnamed"}) {
        EXPECT_EQ(shadeNames.find(raw), std::nullopt) << '"' << raw << '"';
    }
    EXPECT_EQ(shadeNames.raw(Shade::unnamed), "");
}

} // namespace
