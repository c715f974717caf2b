#pragma once

// The HTTPS client of the rate and translation services. The services ask through this interface so
// their logic runs the same against the providers and against a test server on the loopback address.
// The client itself, over libcurl, is a library of its own (Exchange/Curl/CurlHttpClient.h), so that
// libcurl and what it pulls in are loaded only when something is fetched. There is deliberately no way
// to send plain HTTP or to turn certificate checks off.

#include <algorithm>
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
/// could change the rest of an address (no scheme, path, user or query). Inline, so that the client's
/// library (Exchange/Curl/) checks every address by the same rule without linking the rest of MirvoCore.
inline bool isBareHost(std::string_view host) {
    if (host.empty()) {
        return false;
    }
    std::string_view name = host;
    if (const auto colon = host.rfind(':'); colon != std::string_view::npos) {
        const std::string_view port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        name = host.substr(0, colon);
    }
    if (name.empty() || name.front() == '.' || name.front() == '-') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '-';
    });
}

/// RFC 3986 percent-encoding of everything but letters, digits and "-._~". Absent for text that is not
/// valid UTF-8: such a piece is never sent as it stands.
std::optional<std::string> percentEncoded(std::string_view text);
