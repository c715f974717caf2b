/*
 * Checks how JSON sent by the web page becomes a message: what is accepted at all, how its fields
 * are read, and which names may serve as setting keys. A bad command rejects the whole message,
 * whereas a bad field leaves it valid and reads as empty or 0.
 */
#include "MirvoApp/Host/WebMessage.h"

#include <gtest/gtest.h>

namespace {

// An empty command is still a command, so null, not "", marks the texts that must be refused. The
// last but one lacks its closing brace.
TEST(WebMessage, OnlyObjectsWithATextCommandAreMessages) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"cmd":"ready"})", "ready"},
        {R"({"cmd":"","x":1})", ""},
        {R"({"cmd":"copy","text":"a"})", "copy"},
        {R"({"cmd":3})", nullptr},
        {R"({"cmd":null})", nullptr},
        {R"({})", nullptr},
        {R"(["cmd","ready"])", nullptr},
        {R"("ready")", nullptr},
        {R"(null)", nullptr},
        {R"({"cmd":"ready")", nullptr},
        {"", nullptr},
    };
    for (const auto& [json, command] : cases) {
        const auto message = WebMessage::read(QByteArray(json));
        ASSERT_EQ(message.has_value(), command != nullptr) << json;
        if (message) {
            EXPECT_EQ(message->command, QString::fromUtf8(command)) << json;
        }
    }
}

// An id has to be a whole number that fits: 7.0 reads as 7, while 7.5, "7", true and 1e300 give 0,
// the same as no id. 9007199254740992 is 2 to the 53rd, up to which a double holds whole numbers
// exactly.
TEST(WebMessage, FieldsOfAnotherTypeReadAsEmpty) {
    const std::pair<const char*, qint64> ids[] = {
        {R"({"cmd":"x","id":7})", 7},     {R"({"cmd":"x","id":7.0})", 7},
        {R"({"cmd":"x","id":-3})", -3},   {R"({"cmd":"x","id":7.5})", 0},
        {R"({"cmd":"x","id":"7"})", 0},   {R"({"cmd":"x"})", 0},
        {R"({"cmd":"x","id":1e300})", 0}, {R"({"cmd":"x","id":9007199254740992})", 9007199254740992},
        {R"({"cmd":"x","id":true})", 0},
    };
    for (const auto& [json, id] : ids) {
        EXPECT_EQ(WebMessage::read(QByteArray(json))->id(), id) << json;
    }
    const auto message = WebMessage::read(R"({"cmd":"x","text":5,"url":"https://a.b","images":["a",2]})");
    ASSERT_TRUE(message.has_value());
    // string() tells a missing text from an empty one; text() gives an empty string for both.
    EXPECT_FALSE(message->string(QStringLiteral("text")).has_value());
    EXPECT_EQ(message->text(QStringLiteral("text")), QString());
    EXPECT_EQ(message->text(QStringLiteral("url")), QStringLiteral("https://a.b"));
    // One element that is no text empties the whole list; "a" is not kept.
    EXPECT_TRUE(message->images().isEmpty());
    EXPECT_EQ(WebMessage::read(R"({"cmd":"x","images":["a","b"]})")->images().size(), 2);
    EXPECT_TRUE(WebMessage::read(R"({"cmd":"x","images":"a"})")->images().isEmpty());
}

TEST(WebMessage, SettingKeysAreShortPlainNames) {
    for (const QString& key :
         {QStringLiteral("places"), QStringLiteral("ui.Places_2-b"), QString(64, u'k')}) {
        EXPECT_TRUE(WebMessage::isSettingKey(key)) << key.toStdString();
    }
    // Both ends of the length are tried, 0 and 65 against the 64 accepted above, and a Cyrillic
    // word shows that being a letter is not enough.
    for (const QString& key :
         {QString(), QString(65, u'k'), QStringLiteral("a/b"), QStringLiteral("a b"), QStringLiteral("ключ"),
          QStringLiteral("a=b"), QStringLiteral("a\\b"), QStringLiteral("a\nb")}) {
        EXPECT_FALSE(WebMessage::isSettingKey(key)) << key.toStdString();
    }
}

} // namespace
