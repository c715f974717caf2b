/*
 * Runs the curl client against test HTTPS servers and checks what it sends, what it returns and
 * how it fails. A get answers with a variant holding either the response, with its HTTP status, or
 * an error with a kind. Clients from testClient() trust just the test authority and cap each
 * request's own time limit, so the failure cases finish quickly.
 */
#include "NetworkSupport.h"

#include <gtest/gtest.h>

TEST(HttpClient, AnswersOverVerifiedHttps) {
    TestHttpsServer server([](const TestRequest&) { return TestHttpsServer::Reply{200, R"({"ok":true})"}; });
    const HttpResult result =
        testClient()->get({server.host(), "/v6/latest/AED", {{"Accept", "application/json"}}, 5});
    const auto* response = std::get_if<HttpResponse>(&result);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, R"({"ok":true})");
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/v6/latest/AED");
    const std::vector<std::string> headers = server.requests()[0].headerLines;
    EXPECT_NE(std::find(headers.begin(), headers.end(), "Accept: application/json"), headers.end());
    for (const auto& line : headers) {
        EXPECT_EQ(line.rfind("User-Agent", 0), std::string::npos) << "no header of our own: " << line;
    }
}

TEST(HttpClient, FailuresByKind) {
    using Kind = HttpError::Kind;
    // std::get throws when the request succeeded, so a wrong success also fails the test.
    auto kindOf = [](const HttpResult& r) { return std::get<HttpError>(r).kind; };

    TestHttpsServer stranger(
        [](const TestRequest&) {
            return TestHttpsServer::Reply{200, "{}"};
        },
        /*presentStrangerCertificate=*/true);
    const HttpResult untrusted = testClient()->get({stranger.host(), "/", {}, 5});
    ASSERT_TRUE(std::holds_alternative<HttpError>(untrusted)) << "an untrusted certificate must never pass";
    EXPECT_EQ(kindOf(untrusted), Kind::cannotConnect);
    // The certificate is refused during the handshake, before any request has been sent.
    EXPECT_EQ(stranger.requestCount(), 0u);

    EXPECT_EQ(kindOf(testClient()->get({closedHost(), "/", {}, 5})), Kind::cannotConnect);

    TestHttpsServer slow([](const TestRequest&) { return TestHttpsServer::Reply{200, "{}", 3000}; });
    // The cap of 0.3 s wins over the 12 s asked for, well before the reply that is held back for
    // 3000 ms.
    EXPECT_EQ(kindOf(testClient(0.3)->get({slow.host(), "/", {}, 12})), Kind::timedOut);

    TestHttpsServer silent([](const TestRequest&) {
        TestHttpsServer::Reply reply;
        reply.closeWithoutAnswer = true;
        return reply;
    });
    EXPECT_EQ(kindOf(testClient()->get({silent.host(), "/", {}, 5})), Kind::zeroByteResource);

    TestHttpsServer huge([](const TestRequest&) {
        return TestHttpsServer::Reply{200, std::string(100000, 'x')};
    });
    CurlSettings small;
    small.caFile = TestCertificates::shared().trustedCa.string();
    small.maxReplyBytes = 1000;
    // 100000 bytes against a limit of 1000: an oversized reply is an error, not a shortened body.
    EXPECT_EQ(kindOf(CurlHttpClient(small).get({huge.host(), "/", {}, 5})), Kind::badServerResponse);

    CurlHttpClient cancelled(small);
    // Cancelling before the request starts must still count; without it this server's long body
    // would give badServerResponse.
    cancelled.cancel();
    EXPECT_EQ(kindOf(cancelled.get({huge.host(), "/", {}, 5})), Kind::cancelled);
}

TEST(HttpClient, HostSettingsAreBareHosts) {
    for (const char* good : {"open.er-api.com", "localhost:8443", "127.0.0.1:1", "a-b.c"}) {
        EXPECT_TRUE(isBareHost(good)) << good;
    }
    for (const char* bad : {"", "https://x.com", "x.com/evil", "user@x.com", "x.com:", "x.com:abc",
                            "x.com?q=1", "x.com#f", ":80", "x .com", "-x.com"}) {
        EXPECT_FALSE(isBareHost(bad)) << bad;
        EXPECT_TRUE(std::holds_alternative<HttpError>(testClient()->get({bad, "/", {}, 1}))) << bad;
    }
}

TEST(HttpClient, PercentEncoding) {
    EXPECT_EQ(percentEncoded("a b&c=d?e"), "a%20b%26c%3Dd%3Fe");
    EXPECT_EQ(percentEncoded("zh-CN_.~"), "zh-CN_.~");
    // Encoding works on UTF-8 bytes, so the five letters become ten escapes.
    EXPECT_EQ(percentEncoded("مرحبا"), "%D9%85%D8%B1%D8%AD%D8%A8%D8%A7");
    // The byte FF cannot occur in UTF-8, so there is no encoding to give.
    EXPECT_EQ(percentEncoded("a\xFF"), std::nullopt);
}
