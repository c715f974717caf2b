#pragma once

// The HTTPS client of the program's services: libcurl's client (MirvoCore/Exchange/Curl/), made from
// libmirvo-http.so when the first request is sent, so that libcurl and the libraries it pulls in are
// not loaded at start-up. Requests run on worker threads (a rate refresh on its own thread, a
// translation on the thread pool), so opening the library never holds the window, and a request sent
// while the window is being made waits for its first picture (Base/FirstPicture). When the library
// cannot be found, every request fails as unreachable, with the loader's reasons as its detail, and the
// pages say what they say when the network cannot be reached; the search is made again at the next
// request.

#include "MirvoCore/Exchange/Curl/CurlHttpClient.h"

#include <QString>

#include <memory>
#include <mutex>

class LibraryHttpClient final : public HttpClient {
public:
    /// "libmirvo-http.so".
    static QString fileName();

    explicit LibraryHttpClient(CurlSettings settings = {});
    ~LibraryHttpClient() override;

    HttpResult get(const HttpRequest& request) override;
    /// Stops every running request (they end as `cancelled`) and every later one.
    void cancel();

private:
    CurlSettings settings_;
    std::mutex mutex_;
    bool cancelled_ = false;
    /// The library's client, once made; `curl_` is the same object, for `cancel`.
    std::unique_ptr<HttpClient> client_;
    CurlHttpClient* curl_ = nullptr;
};
