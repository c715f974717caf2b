/*
 * Checks that random identifiers are distinct and survive a round trip through text, and that
 * parsing accepts the hyphenated form alone.
 */
#include "MirvoCore/Text/Uuid.h"

#include <gtest/gtest.h>

#include <regex>
#include <unordered_set>

TEST(Uuid, RandomIdentifiersAreVersion4AndDistinct) {
    // The 4 marks the version, and 8, 9, A or B the variant. Lower-case digits do not match, so
    // string() must write upper case.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::unordered_set<Uuid> seen;
    for (int i = 0; i < 200; ++i) {
        const Uuid uuid = Uuid::random();
        EXPECT_TRUE(std::regex_match(uuid.string(), form)) << uuid.string();
        EXPECT_EQ(Uuid::parse(uuid.string()), uuid);
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Uuid, ParsesEitherCaseAndRefusesOtherForms) {
    const std::optional<Uuid> upper = Uuid::parse("6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8");
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->bytes[0], 0x6F);
    EXPECT_EQ(upper->bytes[15], 0xE8);
    EXPECT_EQ(Uuid::parse("6f1c2a3b-4d5e-4f60-8172-93a4b5c6d7e8"), upper);
    EXPECT_EQ(upper->string(), "6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8");
    // Three of these have the right length of 36, with a G, a misplaced hyphen or a leading space,
    // so length alone cannot decide.
    for (const char* bad : {"", "6F1C2A3B4D5E4F60817293A4B5C6D7E8", "{6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8}",
                            "6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E", "6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7EG",
                            "6F1C2A3B-4D5E4-F60-8172-93A4B5C6D7E8", " 6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E"}) {
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
    }
}
