#include "MirvoApp/Base/LibraryHttpClient.h"

#include "MirvoApp/Base/FirstPicture.h"
#include "MirvoApp/Base/LibraryLoader.h"

#include <utility>

QString LibraryHttpClient::fileName() {
    return QStringLiteral("libmirvo-http.so");
}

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
            // The library makes nothing but its own client.
            curl_ = static_cast<CurlHttpClient*>(client_.get());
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
