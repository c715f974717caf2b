#include "MirvoApp/Base/LibraryHttpClient.h"

#include "MirvoApp/Base/FirstPicture.h"
#include "MirvoApp/Base/LibraryLoader.h"

#include <utility>

QString LibraryHttpClient::fileName() {
    return QStringLiteral("libmirvo-http.so");
}

namespace {

// The library makes nothing but its own client. Its type information lives in the library, which this
// program opens only on first use and never links, so the sanitizers' check of a downcast against the
// object's dynamic type (which needs that information at link time) is left out of this one cast.
__attribute__((no_sanitize("vptr"))) CurlHttpClient* libraryClient(HttpClient* client) {
    return static_cast<CurlHttpClient*>(client);
}

} // namespace

LibraryHttpClient::LibraryHttpClient(CurlSettings settings) : settings_(std::move(settings)) {}

LibraryHttpClient::~LibraryHttpClient() = default;

HttpResult LibraryHttpClient::get(const HttpRequest& request) {
    HttpClient* client = nullptr;
    {
        // Held while the library is opened, so that requests sent together open it once.
        const std::lock_guard lock(mutex_);
        if (cancelled_) {
            return HttpError{HttpError::Kind::cancelled, "cancelled"};
        }
        if (!client_) {
            // A page restored at start-up may fetch at once: its window's picture comes first.
            FirstPicture::wait();
            QString error;
            auto* make =
                LibraryLoader::entryPoint<MirvoMakeHttpClient>(fileName(), mirvoMakeHttpClientName, &error);
            if (!make) {
                return HttpError{HttpError::Kind::cannotConnect, error.toStdString()};
            }
            client_.reset(make(settings_));
            curl_ = libraryClient(client_.get());
        }
        client = client_.get();
    }
    // A cancel from here on reaches the library's client, which stops the request or refuses it.
    return client->get(request);
}

void LibraryHttpClient::cancel() {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
    if (curl_) {
        curl_->cancel();
    }
}
