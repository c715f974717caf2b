#pragma once

// The HTTPS client over libcurl. It is a library of its own, libmirvo-http.so, so that libcurl and the
// libraries it pulls in (TLS, Kerberos, LDAP, SSH, HTTP/2, IDN …) are not loaded when the program
// starts: the program opens it at its first request (MirvoApp/Base/LibraryHttpClient) through the one
// entry point below; tests link it directly. The library holds nothing of MirvoCore but this client and
// the inline rules of Exchange/Http.h, which --no-undefined holds it to.

#include "MirvoCore/Exchange/Http.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>

struct CurlSettings {
    /// A certificate-authority file to trust instead of the system's (tests use their own).
    std::optional<std::string> caFile;
    /// Replies larger than this are refused as unusable.
    std::size_t maxReplyBytes = 8 * 1024 * 1024;
    /// Caps every request's time-out (tests shorten the services' fixed time-outs with it).
    std::optional<double> timeoutCapSeconds;
};

/// libcurl: HTTPS only (redirects too), peer and host verification always on.
class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(CurlSettings settings = {});
    ~CurlHttpClient() override;
    HttpResult get(const HttpRequest& request) override;
    /// Stops every running request (they end as `cancelled`) and every later one. Inline, so a program
    /// holding a client the library made can cancel it without linking the library.
    void cancel() { cancelled_ = true; }

private:
    CurlSettings settings_;
    std::atomic<bool> cancelled_{false};
};

/// The library's one entry point, `extern "C" HttpClient* mirvo_make_http_client(const CurlSettings&)`,
/// looked up by that name: a new `CurlHttpClient`, which the caller owns. Returned as the interface,
/// so the caller's calls and its delete stay virtual and need no symbol of the library.
extern "C" HttpClient* mirvo_make_http_client(const CurlSettings& settings);
using MirvoMakeHttpClient = decltype(&mirvo_make_http_client);
inline constexpr const char* mirvoMakeHttpClientName = "mirvo_make_http_client";
