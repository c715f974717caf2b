/*
 * Checks language lookup by code and the labels built from a language's names. The sources are the
 * 24 real languages with the detection entry put first, and lookups by code and by name know that
 * entry as well. Labels read the process-wide CalendarKit::arabicNames when they are made, so the
 * same language is labelled differently once the switch is on.
 */
#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Exchange/Translate.h"

#include <gtest/gtest.h>

namespace {
// Turns the shared switch back off even when a failed assertion leaves the test early. It resets
// to false and not to the earlier value, so nesting two of them would switch the names off too
// soon.
struct NamesSwitch {
    explicit NamesSwitch(bool on) { CalendarKit::arabicNames = on; }
    ~NamesSwitch() { CalendarKit::arabicNames = false; }
};
} // namespace

TEST(Translate, ListsAndLookups) {
    EXPECT_EQ(Translate::languages().size(), 24u);
    const auto sources = Translate::sources();
    ASSERT_EQ(sources.size(), 25u);
    EXPECT_EQ(sources[0].code, "auto");
    int rightToLeft = 0;
    for (const auto& l : Translate::languages()) {
        EXPECT_NE(l.code, "auto");
        rightToLeft += l.rightToLeft;
    }
    EXPECT_EQ(rightToLeft, 4);
    for (const char* code : {"ar", "he", "fa", "ur"}) {
        EXPECT_TRUE(Translate::language(code)->rightToLeft) << code;
    }
    EXPECT_EQ(Translate::language("EN")->name, "English");
    EXPECT_EQ(Translate::language("zh-cn")->name, "Chinese");
    EXPECT_EQ(Translate::language("auto")->name, "Detect language");
    // EN and zh-cn are found despite their letter case, but the detection code must be written
    // exactly.
    EXPECT_EQ(Translate::language("AUTO"), std::nullopt);
    EXPECT_EQ(Translate::language("xx"), std::nullopt);

    EXPECT_EQ(Translate::name(std::nullopt), "unknown");
    EXPECT_EQ(Translate::name(""), "unknown");
    EXPECT_EQ(Translate::name("auto"), "Detect language");
    EXPECT_EQ(Translate::name("ja"), "Japanese");
    EXPECT_EQ(Translate::name("xx"), "xx");
}

TEST(Translate, LabelsInBothLanguages) {
    EXPECT_EQ(Translate::language("en")->label(), "English");
    EXPECT_EQ(Translate::language("it")->label(), "Italian — Italiano");
    EXPECT_EQ(Translate::language("tl")->label(), "Filipino");
    EXPECT_EQ(Translate::language("ar")->label(), "Arabic — العربية");
    EXPECT_EQ(Translate::detect().label(), "Detect language");

    NamesSwitch arabic(true);
    EXPECT_EQ(Translate::language("ar")->label(), "العربية"); // native name equals the Arabic one
    EXPECT_EQ(Translate::language("fr")->label(), "الفرنسية — Français");
    EXPECT_EQ(Translate::language("de")->label(), "الألمانية — Deutsch");
    // Detection has no locale name: the English rule applies.
    EXPECT_EQ(Translate::detect().label(), "Detect language");
}
