// libcurl's side of the HTTPS client, built as libmirvo-http.so (see CurlHttpClient.h).

#include "MirvoCore/Exchange/Curl/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace {

// libcurl's global set-up has to come before its other calls. Clients built at the same time on
// several threads wait here until the one set-up has finished.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What a single get() shares with its two callbacks. It lives on the stack of get(), which works
// because the transfer runs to its end inside that call; `cancelled` points at the client's own
// flag.
struct Transfer {
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancelled = nullptr;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Tested before appending, so the body never grows past the limit. With a limit of 100 and 90
    // bytes held, a chunk of 10 is kept and a chunk of 11 ends the transfer.
    if (transfer->body.size() + bytes > transfer->limit) {
        transfer->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// libcurl calls this repeatedly during a transfer, also while no data arrives. A non-zero answer
// aborts with CURLE_ABORTED_BY_CALLBACK, which kindOf reports as cancelled.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<Transfer*>(user);
    return transfer->cancelled->load() ? 1 : 0;
}

HttpError::Kind kindOf(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Kind::timedOut;
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpError::Kind::cancelled;
    case CURLE_GOT_NOTHING:
        return HttpError::Kind::zeroByteResource;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_PARTIAL_FILE:
        return HttpError::Kind::badServerResponse;
    // Failures to resolve, connect or agree on TLS end up here, as does any code not listed above.
    default:
        return HttpError::Kind::cannotConnect;
    }
}

} // namespace

CurlHttpClient::CurlHttpClient(CurlSettings settings) : settings_(std::move(settings)) {
    initialiseCurlOnce();
}

CurlHttpClient::~CurlHttpClient() = default;

// Blocks the calling thread until the transfer ends. The target must start with a slash because it
// is joined straight to the host: ":8443/x" would otherwise be read as a port. An HTTP error
// status such as 404 is still an HttpResponse, so callers must look at the status.
HttpResult CurlHttpClient::get(const HttpRequest& request) {
    if (!isBareHost(request.host) || request.target.empty() || request.target.front() != '/') {
        return HttpError{HttpError::Kind::cannotConnect, "not an address"};
    }
    // The flag is not reset, so a client once cancelled refuses later requests before creating a
    // handle.
    if (cancelled_) {
        return HttpError{HttpError::Kind::cancelled, "cancelled"};
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        return HttpError{HttpError::Kind::cannotConnect, "curl_easy_init failed"};
    }
    const std::string url = "https://" + request.host + request.target;
    double timeout = request.timeoutSeconds;
    if (settings_.timeoutCapSeconds) {
        timeout = std::min(timeout, *settings_.timeoutCapSeconds);
    }
    // libcurl reads a time-out of 0 as "no limit", so zero and negative values are raised to 1 ms;
    // 2.5 seconds become 2500.
    const long timeoutMs = static_cast<long>(std::max(timeout, 0.001) * 1000);

    Transfer transfer;
    transfer.limit = settings_.maxReplyBytes;
    transfer.cancelled = &cancelled_;

    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        // The list keeps its own copy of the text, so the temporary string may go.
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    // libcurl adds its own Accept and User-Agent otherwise; only the caller's headers go out.
    headers = curl_slist_append(headers, "Expect:");

    // Starts out empty so that the error branch can tell whether libcurl wrote a message. It must
    // outlive the transfer.
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // A sixth redirect fails the request as a bad server response.
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (settings_.caFile) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, settings_.caFile->c_str());
    }
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Keeps libcurl from using signals for time-outs, which would affect the whole process and its
    // other threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, nullptr);
    // No compression is requested or undone, so the size limit counts the body bytes as they were
    // sent.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // The progress callback runs only with this switched off; without it cancel() could not stop a
    // running transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Lets libcurl refuse a reply whose announced length is too large; writeBody counts the bytes
    // that really arrive.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxReplyBytes));

    const CURLcode code = curl_easy_perform(curl);
    // The status belongs to the handle and must be read before the clean-up. The header list is
    // not copied by libcurl, so it is freed only after the transfer.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (code != CURLE_OK) {
        HttpError error{kindOf(code), errorText[0] ? errorText : curl_easy_strerror(code)};
        if (transfer.tooLarge) {
            error.kind = HttpError::Kind::badServerResponse;
        }
        return error;
    }
    return HttpResponse{status, std::move(transfer.body)};
}

// The header declares this extern "C", and that linkage carries over to this definition. Without
// it the symbol would get a C++ name and the lookup by plain name would fail.
HttpClient* mirvo_make_http_client(const CurlSettings& settings) {
    return new CurlHttpClient(settings);
}
