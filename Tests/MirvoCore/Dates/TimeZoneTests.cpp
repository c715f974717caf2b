#include "DateTestSupport.h"

#include "MirvoCore/Dates/TimeZone.h"

#include <unicode/basictz.h>
#include <unicode/rbtz.h>
#include <unicode/tztrans.h>

#include <algorithm>
#include <ctime>
#include <time.h>

namespace {

int glibcOffset(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

} // namespace

TEST(Zones, RulesComeFromTheSystemDatabase) {
    // Mexico City kept no daylight saving time after October 2022; ICU's built-in data still has it.
    const TimeZone mexico = zoneNamed("America/Mexico_City");
    const Instant july2024 = utcInstant(2024, 7, 1, 12);
    EXPECT_EQ(mexico.offsetSeconds(july2024), -6 * 3600);
    EXPECT_EQ(CalendarKit::clock(july2024, CalendarKit::calendar(mexico), false), "06:00");
    // The zone is the one built from the system database, not ICU's own.
    EXPECT_EQ(mexico.icuZone().getDynamicClassID(), icu::RuleBasedTimeZone::getStaticClassID());
}

TEST(Zones, OffsetsAtKnownMoments) {
    struct Case {
        const char* zone;
        Instant at;
        int offset;
    } cases[] = {
        {"UTC", utcInstant(2024, 7, 1), 0},
        {"Asia/Kolkata", utcInstant(2024, 1, 15), 19800},
        {"Asia/Kathmandu", utcInstant(2024, 1, 15), 20700},
        {"America/New_York", utcInstant(2024, 1, 15), -18000},
        {"America/New_York", utcInstant(2024, 7, 15), -14400},
        // Local mean time before standard time came in: offsets with seconds.
        {"America/New_York", utcInstant(1850, 1, 1), -17762},
        // The first moment of daylight saving time in 2024 (02:00 local standard time) and the one before.
        {"America/New_York", utcInstant(2024, 3, 10, 7), -14400},
        {"America/New_York", utcInstant(2024, 3, 10, 7) - 1, -18000},
        {"Europe/London", utcInstant(2024, 3, 31, 1), 3600},
        {"Europe/London", utcInstant(2024, 3, 31, 1) - 1, 0},
        {"Pacific/Chatham", utcInstant(2024, 1, 15), 13 * 3600 + 45 * 60},
        // Beyond the years the database spells out, its yearly rules go on.
        {"America/New_York", utcInstant(2050, 7, 1), -14400},
        {"America/New_York", utcInstant(2050, 12, 1), -18000},
        {"Australia/Sydney", utcInstant(2080, 1, 1), 11 * 3600},
        {"Australia/Sydney", utcInstant(2080, 7, 1), 10 * 3600},
        // … while a zone that stopped changing its clocks stays put.
        {"America/Mexico_City", utcInstant(2050, 7, 1), -21600},
        {"Asia/Tokyo", utcInstant(2200, 7, 1), 32400},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zoneNamed(c.zone).offsetSeconds(c.at), c.offset) << c.zone << " at " << c.at;
    }
}

// The C library reads the same database files by itself, including the yearly rule that carries a
// zone past its last spelled-out year: every zone must agree with it at each of our transitions and
// at monthly samples between 1850 and 2087. (Palestine's rules are spelled out until 2086 and follow
// no steady pattern before that, so its zones keep standard time from 2087.)
TEST(Zones, EveryZoneAgreesWithTheCLibrary) {
    const std::vector<std::string> identifiers = TimeZone::knownIdentifiers();
    ASSERT_GT(identifiers.size(), 300u);
    const Instant from = utcInstant(1850, 1, 1);
    const Instant to = utcInstant(2087, 1, 1);
    for (const std::string& id : identifiers) {
        const auto zone = TimeZone::named(id);
        ASSERT_TRUE(zone) << id;
        EXPECT_EQ(zone->identifier(), id);
        const std::string variable = ":" + id;
        ScopedTz tz(variable.c_str());
        tzset();
        const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(&zone->icuZone());
        ASSERT_NE(basic, nullptr) << id;
        int mismatches = 0;
        icu::TimeZoneTransition transition;
        UDate base = from * 1000;
        while (mismatches < 3 && basic->getNextTransition(base, false, transition) &&
               transition.getTime() < to * 1000) {
            base = transition.getTime();
            const auto t = static_cast<std::time_t>(base / 1000);
            if (zone->offsetSeconds(static_cast<Instant>(t)) != glibcOffset(t) ||
                zone->offsetSeconds(static_cast<Instant>(t - 1)) != glibcOffset(t - 1)) {
                ++mismatches;
                ADD_FAILURE() << id << " differs around " << t;
            }
        }
        for (Instant t = from; t < to && mismatches < 3; t += 30.4 * 86400) {
            if (zone->offsetSeconds(t) != glibcOffset(static_cast<std::time_t>(t))) {
                ++mismatches;
                ADD_FAILURE() << id << " differs at " << t;
            }
        }
    }
    tzset();
}

TEST(Zones, UnknownIdentifiersNameNoZoneAndGiveTheSystemZone) {
    ScopedTz tz("Asia/Tokyo");
    for (const char* id : {"Mars/Olympus_Mons", "", "Etc/Unknown", "localtime", "america/new_york", " UTC"}) {
        EXPECT_FALSE(TimeZone::named(id)) << id;
        const TimeZone fallback = TimeZone::namedOrSystem(id);
        EXPECT_EQ(fallback.identifier(), "Asia/Tokyo") << id;
        EXPECT_EQ(fallback.offsetSeconds(utcInstant(2024, 7, 1)), 9 * 3600);
    }
    // A calendar made in the fallback zone counts its days there.
    const Calendar calendar = CalendarKit::calendar(TimeZone::namedOrSystem("Mars/Olympus_Mons"));
    EXPECT_EQ(CalendarKit::dayKey(utcInstant(2024, 7, 1, 20), calendar), "2024-07-02");
}

TEST(Zones, IcuServesOnlyWhatTheDatabaseLacks) {
    // Custom offsets are ICU's; the database has no such name.
    const auto custom = TimeZone::named("GMT+05:30");
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->identifier(), "GMT+05:30");
    EXPECT_EQ(custom->offsetSeconds(utcInstant(2024, 1, 1)), 19800);
    // "Etc/GMT+3" is in the database, with its inverted POSIX sign.
    EXPECT_EQ(zoneNamed("Etc/GMT+3").offsetSeconds(utcInstant(2024, 1, 1)), -3 * 3600);
}

TEST(Zones, TheSystemZoneFollowsTz) {
    std::string unsetZone;
    {
        ScopedTz tz(nullptr);
        unsetZone = TimeZone::system().identifier();
        EXPECT_TRUE(TimeZone::named(unsetZone)) << unsetZone;
    }
    struct Case {
        const char* tz;
        std::string zone;
    } cases[] = {
        {"Europe/Paris", "Europe/Paris"},
        {":America/Sao_Paulo", "America/Sao_Paulo"},
        {"/usr/share/zoneinfo/Asia/Kolkata", "Asia/Kolkata"},
        {"", "UTC"},
        // Not a zone: the system's configured zone, as without TZ.
        {"Nowhere/Special", unsetZone},
    };
    for (const auto& c : cases) {
        ScopedTz tz(c.tz);
        EXPECT_EQ(TimeZone::system().identifier(), c.zone) << c.tz;
    }
}

TEST(Zones, KnownIdentifiersComeFromTheDatabase) {
    const std::vector<std::string> ids = TimeZone::knownIdentifiers();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    for (const char* id : {"Europe/London", "UTC", "America/Mexico_City", "Asia/Kathmandu"}) {
        EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), id)) << id;
    }
    EXPECT_FALSE(std::binary_search(ids.begin(), ids.end(), "localtime"));
    EXPECT_EQ(std::count_if(ids.begin(), ids.end(),
                            [](const std::string& id) { return id.rfind("posix/", 0) == 0; }),
              0);
}

TEST(Zones, EqualityIsTheIdentifier) {
    EXPECT_EQ(zoneNamed("Europe/Berlin"), zoneNamed("Europe/Berlin"));
    EXPECT_FALSE(zoneNamed("Europe/Berlin") == zoneNamed("Europe/Paris"));
    EXPECT_EQ(TimeZone::utc().identifier(), "UTC");
    EXPECT_EQ(zoneNamed("UTC").offsetSeconds(std::numeric_limits<double>::quiet_NaN()), 0);
}
