/*
 * Pins down the fixed table of modules: raw values, menu order, texts, icons, tints and sections.
 * Most checks walk Module::allCases(), so a new module is covered by the general rules at once,
 * while the literal lists have to be extended by hand.
 */
#include "MirvoApp/Base/Module.h"

#include "MirvoCore/Text/Unicode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(Module, EveryRawValueGivesBackItsCaseAndNothingElseDoes) {
    for (Module module : Module::allCases()) {
        const auto found = Module::fromRaw(module.rawValue());
        ASSERT_TRUE(found) << module.rawValue();
        EXPECT_EQ(*found, module);
    }
    // Near misses: matching is exact, so other capitals, surrounding spaces, the empty string and
    // an unknown word all have to be refused.
    for (const char* raw :
         {"Calculator", "CALCULATOR", "Settings", "", " calculator", "calculator ", "tape"}) {
        EXPECT_FALSE(Module::fromRaw(raw)) << raw;
    }
}

// Compares the whole sequence, so a module added, renamed or moved fails here until the list is
// changed with it.
TEST(Module, AllCasesInMenuOrder) {
    const std::vector<std::string> expected{"calculator", "percent",   "loan",      "gratuity",  "words",
                                            "bestbuy",    "charity",   "converter", "translate", "calendar",
                                            "notes",      "duration",  "shift",     "facts",     "countdown",
                                            "time",       "stopwatch", "qr",        "history",   "settings"};
    std::vector<std::string> raw;
    for (Module module : Module::allCases()) {
        raw.emplace_back(module.rawValue());
    }
    EXPECT_EQ(raw, expected);
}

TEST(Module, TextsIconsAndTintsOfTheTable) {
    const Module facts = Module::facts;
    EXPECT_EQ(facts.tint().red, 0.0);
    EXPECT_EQ(facts.tint(), (Module::Tint{0.00, 0.60, 0.66}));
    EXPECT_EQ(Module(Module::calculator).tint(), (Module::Tint{0.95, 0.60, 0.09}));
    EXPECT_EQ(Module(Module::settings).icon(), "gearshape.fill");
    EXPECT_EQ(Module(Module::converter).icon(), "arrow.left.arrow.right.circle.fill");
    EXPECT_EQ(Module(Module::shift).title(), "Add & Subtract");
    // The escaped bytes are the UTF-8 form of an em dash. It makes this subtitle the one exception
    // to the ASCII check in the loop below.
    EXPECT_EQ(Module(Module::calendar).subtitle(),
              "Day, week, month and year views \xE2\x80\x94 every one copies as a table");
    for (Module module : Module::allCases()) {
        EXPECT_TRUE(Unicode::isAscii(module.title())) << module.rawValue();
        if (module != Module::calendar) {
            EXPECT_TRUE(Unicode::isAscii(module.subtitle())) << module.rawValue();
        }
        EXPECT_FALSE(module.icon().empty());
        const auto tint = module.tint();
        // The bounds are inclusive, as a component of exactly 0.0 is in use.
        for (double component : {tint.red, tint.green, tint.blue}) {
            EXPECT_GE(component, 0.0);
            EXPECT_LE(component, 1.0);
        }
    }
}

// Keeps the order of allCases(), which the expected lists below rely on. A name that no module
// uses gives an empty list.
std::vector<std::string> titlesInSection(std::string_view section) {
    std::vector<std::string> titles;
    for (Module module : Module::allCases()) {
        if (module.group() == section) {
            titles.emplace_back(module.title());
        }
    }
    return titles;
}

TEST(Module, EveryModuleSitsInOneOfTheNineSections) {
    // The range is built from two calls, so sections() has to hand out the same container each
    // time. The set drops repeated names, so nine means nine different ones.
    std::set<std::string_view> sections(Module::sections().begin(), Module::sections().end());
    EXPECT_EQ(sections.size(), 9u);
    std::size_t listed = 0;
    for (auto section : Module::sections()) {
        listed += titlesInSection(section).size();
    }
    // A module whose group is missing from sections() is counted nowhere and leaves this sum short
    // of the total.
    EXPECT_EQ(listed, Module::count);
    EXPECT_EQ(titlesInSection("Money"),
              (std::vector<std::string>{"Loans", "Gratuity", "Amount in words", "Best buy", "Charity"}));
    EXPECT_EQ(
        titlesInSection("Dates"),
        (std::vector<std::string>{"Calendar", "Days Between", "Add & Subtract", "Day Facts", "Countdowns"}));
    EXPECT_EQ(titlesInSection("Library"), (std::vector<std::string>{"History", "Settings"}));
    EXPECT_EQ(Module::sections().front(), "Calculator");
    EXPECT_EQ(Module::sections().back(), "Library");
}

} // namespace
