#pragma once

// The HTTPS client of the rate and translation services. The services ask through this interface so
// their logic runs the same against the providers and against a test server on the loopback address.
// There is deliberately no way to send plain HTTP or to turn certificate checks off.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct HttpRequest {
    std::string host;   // a bare host name or address, optionally ":port"
    std::string target; // the path and query, beginning with "/"
    std::vector<std::pair<std::string, std::string>> headers;
    double timeoutSeconds = 10;
};

struct HttpResponse {
    long status = 0;
    std::string body;
};

struct HttpError {
    enum class Kind {
        timedOut,          // no complete answer within the time-out
        cancelled,         // stopped by the client
        badServerResponse, // the server answered with something that is not a usable HTTP reply
        zeroByteResource,  // the server closed the connection without answering
        cannotConnect,     // unreachable, refused, name not found, certificate not trusted …
    };
    Kind kind = Kind::cannotConnect;
    std::string detail; // for logs; never shown as is

    friend bool operator==(const HttpError&, const HttpError&) = default;
};

using HttpResult = std::variant<HttpResponse, HttpError>;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    /// A GET request over HTTPS; blocks until the answer, an error or the time-out.
    virtual HttpResult get(const HttpRequest& request) = 0;
};

/// Whether a host setting is a bare host name or address with an optional port, and nothing that
/// could change the rest of an address (no scheme, path, user or query).
bool isBareHost(std::string_view host);

/// RFC 3986 percent-encoding of everything but letters, digits and "-._~". Absent for text that is not
/// valid UTF-8: such a piece is never sent as it stands.
std::optional<std::string> percentEncoded(std::string_view text);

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
    /// Stops every running request (they end as `cancelled`) and every later one.
    void cancel() { cancelled_ = true; }

private:
    CurlSettings settings_;
    std::atomic<bool> cancelled_{false};
};
