/*
 * Checks the reading of the two reply formats, the building of request addresses, and whole
 * translations over HTTPS against local servers. A service is built from a client and two hosts,
 * the first asked in the Google format and the second in the MyMemory one, so each test sets the
 * course of events by choosing what stands at either place. Request counts and recorded targets
 * then show who was asked and with what, which the result alone cannot tell.
 */
#include "NetworkSupport.h"

#include "MirvoCore/Exchange/TranslationService.h"

#include <gtest/gtest.h>

namespace {

using Reply = TestHttpsServer::Reply;
using Translated = TranslationResult::Translated;
using Failed = TranslationResult::Failed;

// The sentence comes in two segments: joining their first strings gives "Hola mundo", with the
// space taken from the second segment, and the third outer element is the detected language.
constexpr const char* kGoogleReply = R"([[["Hola",null,null],[" mundo",null,null]],null,"en"])";

// Expected values are built whole, so one comparison covers the text, the detected language and
// the provider.
TranslationResult translated(std::string text, std::optional<std::string> detected, std::string provider) {
    return {Translated{std::move(text), std::move(detected), std::move(provider)}};
}
TranslationResult failed(std::string message) {
    return {Failed{std::move(message)}};
}

} // namespace

TEST(TranslationParser, WebTranslationReplies) {
    EXPECT_EQ(TranslationParser::parseGoogle(kGoogleReply),
              translated("Hola mundo", "en", "Google Translate"));
    // An empty language string counts as no detection, just like the missing element in the next
    // case.
    EXPECT_EQ(TranslationParser::parseGoogle(R"([[["Hola",null]],null,""])"),
              translated("Hola", std::nullopt, "Google Translate"));
    // Entries that are not arrays beginning with a string are passed over: 5, [] and [null] add
    // nothing, which leaves "A" and "B".
    EXPECT_EQ(TranslationParser::parseGoogle(R"([[["A"],5,[],[null],["B"]]])"),
              translated("AB", std::nullopt, "Google Translate"));
    // A refusal is no value at all, not an empty translation: [[[""]]] has the right shape, yet
    // its text joins to nothing and is refused.
    for (const char* refused :
         {R"([null,null,"en"])", R"({"a":1})", R"([[[""]]])", R"([[]])", "[]", "not json", ""}) {
        EXPECT_EQ(TranslationParser::parseGoogle(refused), std::nullopt) << refused;
    }
}

TEST(TranslationParser, TranslationMemoryReplies) {
    EXPECT_EQ(TranslationParser::parseMyMemory(
                  R"({"responseStatus":200,"responseData":{"translatedText":"Hola"}})"),
              translated("Hola", std::nullopt, "MyMemory"));
    // The status must be the number 200. A 403 is refused even with usable text beside it, and so
    // is the string "200".
    for (const char* refused : {R"({"responseStatus":403,"responseData":{"translatedText":"Hola"}})",
                                R"({"responseStatus":200,"responseData":{"translatedText":""}})",
                                R"({"responseStatus":"200","responseData":{"translatedText":"x"}})",
                                R"({"responseStatus":200,"responseData":"x"})", R"([1])"}) {
        EXPECT_EQ(TranslationParser::parseMyMemory(refused), std::nullopt) << refused;
    }
}

TEST(TranslationService, Addresses) {
    // The arguments are text, source and target, in that order. The ampersand in the text has to
    // become %26, or it would end the q parameter early.
    EXPECT_EQ(TranslationService::googleAddress("a & b", "zh-CN", "auto"),
              "/translate_a/single?client=gtx&sl=zh-CN&tl=auto&dt=t&q=a%20%26%20b");
    // The bar between the two language codes is encoded as well, as %7C.
    EXPECT_EQ(TranslationService::myMemoryAddress("x=1?", "en", "es"), "/get?q=x%3D1%3F&langpair=en%7Ces");
    // 0xC3 opens a two-byte UTF-8 sequence that is never completed, so there is no address to
    // return.
    EXPECT_EQ(TranslationService::googleAddress("\xC3", "en", "es"), std::nullopt);
}

TEST(TranslationService, AnswersWithoutAskingAnyone) {
    TestHttpsServer server([](const TestRequest&) { return Reply{200, kGoogleReply}; });
    const TranslationService service(testClient(), {server.host(), server.host()});
    EXPECT_EQ(service.translate(" \n\t ", "en", "es"), failed("Nothing to translate."));
    EXPECT_EQ(service.translate("Hello", "en", "en"),
              failed("Both sides are English \u2014 pick a different language to translate into."));
    // The count is taken before the last call, which does reach the server; zero shows that both
    // answers above were made locally.
    EXPECT_EQ(server.requestCount(), 0u);
    // EN and en are different codes: they go to the service.
    EXPECT_EQ(service.translate("Hello", "EN", "en").text(), "Hola mundo");
}

TEST(TranslationService, WebTranslationOverHttps) {
    TestHttpsServer web([](const TestRequest&) { return Reply{200, kGoogleReply}; });
    const TranslationService service(testClient(), {web.host(), closedHost()});
    // Outer white space is trimmed before sending, so the target below starts at "Hello" and ends
    // at "more", with only the inner spaces encoded.
    EXPECT_EQ(service.translate("  Hello world & more\n", "en", "es"),
              translated("Hola mundo", "en", "Google Translate"));
    // An ASSERT, because the next line indexes the list and must not run when it is empty.
    ASSERT_EQ(web.requestCount(), 1u);
    const TestRequest request = web.requests()[0];
    EXPECT_EQ(request.target, "/translate_a/single?client=gtx&sl=en&tl=es&dt=t&q=Hello%20world%20%26%20more");
    const std::vector<std::string> h = request.headerLines;
    EXPECT_NE(std::find(h.begin(), h.end(), "User-Agent: Mirvo/1.0"), h.end());
    EXPECT_NE(std::find(h.begin(), h.end(), "Accept: application/json"), h.end());
}

TEST(TranslationService, FallsBackToTheTranslationMemoryOnlyForANamedSource) {
    // Valid JSON with status 200 but no translation in it: an unreadable reply leads to the second
    // service just as a failed request would.
    TestHttpsServer web([](const TestRequest&) { return Reply{200, R"([null])"}; });
    TestHttpsServer memory([](const TestRequest&) {
        return Reply{200, R"({"responseStatus":200,"responseData":{"translatedText":"مرحبا"}})"};
    });
    const TranslationService service(testClient(), {web.host(), memory.host()});
    EXPECT_EQ(service.translate("Hello", "en", "ar"), translated("مرحبا", std::nullopt, "MyMemory"));
    ASSERT_EQ(memory.requestCount(), 1u);
    EXPECT_EQ(memory.requests()[0].target, "/get?q=Hello&langpair=en%7Car");

    // Detection cannot go to the translation memory: one request, then the message asking for a source.
    const TranslationService unreachable(testClient(), {closedHost(), memory.host()});
    EXPECT_EQ(
        unreachable.translate("Hello", "auto", "ar"),
        failed("No translator answered. Check the connection, or choose the language you are translating "
               "from and try again."));
    // Still the one request from the first service object; the attempt with "auto" added none.
    EXPECT_EQ(memory.requestCount(), 1u);
}

TEST(TranslationService, BothServicesRefusing) {
    TestHttpsServer web([](const TestRequest&) { return Reply{500, "oops"}; });
    TestHttpsServer memory([](const TestRequest&) {
        return Reply{200, R"({"responseStatus":403,"responseData":{"translatedText":"x"}})"};
    });
    // The reply has the shape of a translation, but 0xFF can never occur in UTF-8, so the whole
    // body is refused.
    TestHttpsServer notUtf8([](const TestRequest&) { return Reply{200, "[[[\"\xFF\"]]]"}; });
    const TranslationService service(testClient(), {web.host(), memory.host()});
    EXPECT_EQ(service.translate("Hello", "en", "fr"),
              failed("No translator answered. Check the connection and try again."));
    const TranslationService garbled(testClient(), {notUtf8.host(), notUtf8.host()});
    EXPECT_EQ(garbled.translate("Hello", "en", "fr"),
              failed("No translator answered. Check the connection and try again."));

    // An untrusted certificate is a failure, never a translation.
    TestHttpsServer impostor([](const TestRequest&) { return Reply{200, kGoogleReply}; }, true);
    // The impostor holds both places, so falling back meets the same certificate and its readable
    // reply is never used.
    const TranslationService fooled(testClient(), {impostor.host(), impostor.host()});
    EXPECT_EQ(fooled.translate("Hello", "en", "fr"),
              failed("No translator answered. Check the connection and try again."));
}

TEST(TranslationService, TextThatCannotBeEncodedIsNeverSent) {
    TestHttpsServer server([](const TestRequest&) { return Reply{200, kGoogleReply}; });
    const TranslationService service(testClient(), {server.host(), server.host()});
    EXPECT_EQ(service.translate("bad \xC3 byte", "en", "fr"),
              failed("No translator answered. Check the connection and try again."));
    // The message is the same as when both services refuse, so only this count shows that nothing
    // was sent.
    EXPECT_EQ(server.requestCount(), 0u);
}
