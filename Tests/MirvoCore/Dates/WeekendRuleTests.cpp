/*
 * Checks weekend rules, which are sets of weekday numbers from 1 for Sunday to 7 for Saturday, and
 * holidays, which pair a day key with a name. Rules and holidays both store what they are given
 * without a range or format check, so the tests pin where odd input is ignored or refused later:
 * in summaries, weekend lookups and the change from key to date. Equality, hashing and the JSON
 * forms are tested together for both, since they must agree on what counts as the same value.
 */
#include "DateTestSupport.h"

#include "MirvoCore/Dates/Holiday.h"
#include "MirvoCore/Dates/WeekendRule.h"

#include <unordered_set>

TEST(WeekendRule, PresetsInTheirOrder) {
    const auto& presets = WeekendRule::presets();
    // The loop below indexes two lists of six by the preset's position, so a different count must
    // stop the test here.
    ASSERT_EQ(presets.size(), 6u);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"sat-sun", "Saturday & Sunday"}, {"fri-sat", "Friday & Saturday (Gulf)"},
        {"fri-sun", "Friday & Sunday"},   {"fri", "Friday only"},
        {"sun", "Sunday only"},           {"none", "No weekend (7-day week)"},
    };
    // Same order as the expected names, so each preset is tied to its id, its name and the
    // matching accessor at once.
    const std::vector<const WeekendRule*> rules{&WeekendRule::satSun(),  &WeekendRule::friSat(),
                                                &WeekendRule::friSun(),  &WeekendRule::friOnly(),
                                                &WeekendRule::sunOnly(), &WeekendRule::none()};
    for (std::size_t i = 0; i < presets.size(); ++i) {
        EXPECT_EQ(presets[i].id, expected[i].first);
        EXPECT_EQ(presets[i].name, expected[i].second);
        EXPECT_EQ(presets[i].rule, *rules[i]);
    }
    EXPECT_EQ(WeekendRule::satSun().days, (std::set<int>{1, 7}));
    EXPECT_EQ(WeekendRule::friSun().days, (std::set<int>{1, 6}));
    EXPECT_TRUE(WeekendRule::none().days.empty());
    // The same objects on every use.
    EXPECT_EQ(&WeekendRule::presets(), &presets);
    // Addresses are compared, not values: callers may hold a reference to a shared rule because
    // later calls return that same object.
    EXPECT_EQ(&WeekendRule::friSat(), &WeekendRule::friSat());
}

// Names are joined by ascending weekday number, so Sunday comes before Friday whatever order the
// rule was written in. A rule whose numbers name no weekday reads the same as an empty one.
TEST(WeekendRule, Summaries) {
    struct Case {
        WeekendRule rule;
        const char* english;
        const char* arabic;
    } cases[] = {
        {WeekendRule::satSun(), "Sun + Sat", "أحد وسبت"},
        {WeekendRule::friSat(), "Fri + Sat", "جمعة وسبت"},
        // Weekday order, not the Monday-first week.
        {WeekendRule::friSun(), "Sun + Fri", "أحد وجمعة"},
        {WeekendRule::friOnly(), "Fri", "جمعة"},
        {WeekendRule::sunOnly(), "Sun", "أحد"},
        {WeekendRule::none(), "No weekend", "بلا عطلة"},
        {WeekendRule({1, 2, 3, 4, 5, 6, 7}), "Sun + Mon + Tue + Wed + Thu + Fri + Sat",
         "أحد واثنين وثلاثاء وأربعاء وخميس وجمعة وسبت"},
        // Numbers that name no weekday are left out.
        {WeekendRule({0, 3, 9}), "Tue", "ثلاثاء"},
        {WeekendRule({-1, 8}), "No weekend", "بلا عطلة"},
    };
    for (const auto& c : cases) {
        {
            // The inner block ends the English setting before the Arabic one starts, so the two
            // never overlap.
            const ScopedNames english(false);
            EXPECT_EQ(c.rule.summary(), c.english);
        }
        const ScopedNames arabic(true);
        EXPECT_EQ(c.rule.summary(), c.arabic);
    }
}

// Friday is weekday 6, and each preset must answer for it according to its own set.
TEST(WeekendRule, IsWeekend) {
    const std::pair<const WeekendRule*, bool> friday[] = {
        {&WeekendRule::friSat(), true},  {&WeekendRule::friSun(), true},   {&WeekendRule::friOnly(), true},
        {&WeekendRule::satSun(), false}, {&WeekendRule::sunOnly(), false}, {&WeekendRule::none(), false},
    };
    for (const auto& [rule, expected] : friday) {
        EXPECT_EQ(rule->isWeekend(6), expected) << rule->summary();
    }
    // 0 and 8 are in the set and still must not count, so membership alone is not enough; the
    // number also has to be from 1 to 7.
    const WeekendRule odd({0, 8, 7});
    EXPECT_FALSE(odd.isWeekend(0));
    EXPECT_FALSE(odd.isWeekend(8));
    EXPECT_TRUE(odd.isWeekend(7));
    // Cut to 32 bits this value would become 7 and match, so the range has to be checked on the
    // full 64-bit number.
    EXPECT_FALSE(odd.isWeekend(7 + (std::int64_t{1} << 32)));
}

// The days are kept in a set, which removes order and repeats: {7, 1, 7} and {1, 7} hold the same
// content. Equal rules must also hash alike, or the unordered set below would keep both.
TEST(WeekendRule, EqualityAndHashIgnoreOrder) {
    EXPECT_EQ(WeekendRule({1, 7}), WeekendRule::satSun());
    EXPECT_EQ(WeekendRule({7, 1, 7}), WeekendRule::satSun());
    EXPECT_FALSE(WeekendRule({6, 7}) == WeekendRule::satSun());
    EXPECT_EQ(WeekendRule({1, 7}).hash(), WeekendRule({7, 1}).hash());
    std::unordered_set<WeekendRule> set{WeekendRule({1, 7}), WeekendRule::satSun(), WeekendRule::none()};
    EXPECT_EQ(set.size(), 2u);
    // This is a copy, so adding a day leaves the shared Friday rule as it was.
    WeekendRule changed = WeekendRule::friOnly();
    changed.days.insert(7);
    EXPECT_EQ(changed, WeekendRule::friSat());

    const auto& presets = WeekendRule::presets();
    WeekendRule::Preset renamed = presets[0];
    renamed.name = "Weekend";
    // A preset is compared with its name included, so a renamed one differs even though its rule
    // is the same.
    EXPECT_FALSE(renamed == presets[0]);
    EXPECT_EQ(presets[0], WeekendRule::Preset(presets[0]));
    std::unordered_set<WeekendRule::Preset> presetSet(presets.begin(), presets.end());
    EXPECT_EQ(presetSet.size(), 6u);
}

// Days are written in ascending order from the set, so equal rules give identical text.
TEST(WeekendRule, JsonForm) {
    EXPECT_EQ(WeekendRule::satSun().toJson(), R"({"days":[1,7]})");
    EXPECT_EQ(WeekendRule::none().toJson(), R"({"days":[]})");
    // Unknown keys are ignored, but "days" must match in case and hold only integers that fit 32
    // bits. Numbers such as 0 and 9 are kept in the rule, even though no weekday lookup will match
    // them.
    struct Case {
        const char* json;
        std::optional<WeekendRule> rule;
    } cases[] = {
        {R"({"days":[7,1]})", WeekendRule::satSun()},
        {R"({"days":[6,6,6]})", WeekendRule::friOnly()},
        {R"({"days":[], "other": 1})", WeekendRule::none()},
        // No range check: the form only has to be an array of integers.
        {R"({"days":[0,9]})", WeekendRule({0, 9})},
        {R"({"days":[1.5]})", std::nullopt},
        {R"({"days":["1"]})", std::nullopt},
        {R"({"days":1})", std::nullopt},
        {R"({"days":[99999999999]})", std::nullopt},
        {R"({"Days":[1]})", std::nullopt},
        {R"([1,7])", std::nullopt},
        {R"({"days":[1,7])", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeekendRule::fromJson(c.json), c.rule) << c.json;
    }
}

// The id is the key and the name joined by a bar, so two holidays on one day stay distinct as long
// as their names differ.
TEST(Holiday, IdentityAndEquality) {
    const Holiday arafat("2026-05-26", "Arafat");
    const Holiday arafatDay("2026-05-26", "Arafat Day");
    EXPECT_EQ(arafat.id(), "2026-05-26|Arafat");
    EXPECT_EQ(Holiday("2026-03-20", "Eid").id(), "2026-03-20|Eid");
    EXPECT_FALSE(arafat == arafatDay);
    EXPECT_NE(arafat.id(), arafatDay.id());
    EXPECT_EQ(arafat, Holiday("2026-05-26", "Arafat"));
    std::unordered_set<Holiday> set{arafat, arafatDay, Holiday("2026-05-26", "Arafat")};
    EXPECT_EQ(set.size(), 2u);
    // Kept exactly as given.
    EXPECT_EQ(Holiday(" 2026-05-26", " Arafat ").name, " Arafat ");
}

TEST(Holiday, DayOfAnInstantDependsOnTheCalendar) {
    // 21:00 in New York on 19 March is already 20 March in Dubai.
    const Instant evening = utcInstant(2026, 3, 20, 1);
    // The calendar is used once, to turn the instant into a day key. 01:00 UTC is 21:00 the
    // evening before in New York and 05:00 in Dubai, hence two keys for one moment.
    const Holiday west(evening, "Eid ", calendarIn("America/New_York"));
    const Holiday east(evening, "Eid ", calendarIn("Asia/Dubai"));
    EXPECT_EQ(west.key, "2026-03-19");
    EXPECT_EQ(east.key, "2026-03-20");
    EXPECT_EQ(east.name, "Eid ");
}

TEST(Holiday, DateOfTheKey) {
    const Calendar dubai = calendarIn("Asia/Dubai");
    // A key without leading zeros is still read, and the result is the start of that day in the
    // calendar's zone: midnight in Dubai is 20:00 UTC on the day before. A trailing space or a
    // non-date gives no date.
    EXPECT_EQ(Holiday("2026-3-5", "x").date(dubai), utcInstant(2026, 3, 4, 20));
    EXPECT_EQ(Holiday("2026-03-05 ", "x").date(dubai), std::nullopt);
    EXPECT_EQ(Holiday("Eid", "x").date(dubai), std::nullopt);
}

TEST(Holiday, JsonForm) {
    // The quotes need escaping in JSON and the Arabic letters must survive, so the round trip
    // covers both.
    const Holiday eid("2026-03-20", "عيد \"الفطر\"");
    const auto back = Holiday::fromJson(eid.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, eid);
    EXPECT_EQ(Holiday("2026-03-20", "Eid").toJson(), R"({"key":"2026-03-20","name":"Eid"})");
    // Both keys must be present and hold strings; null and numbers are refused, not converted.
    for (const char* bad : {R"({"key":"2026-03-20"})", R"({"name":"Eid"})", R"({"key":1,"name":"Eid"})",
                            R"({"key":"2026-03-20","name":null})", "[]", "{"}) {
        EXPECT_FALSE(Holiday::fromJson(bad)) << bad;
    }
}
