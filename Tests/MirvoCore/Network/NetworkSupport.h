#pragma once

#include "TestHttpsServer.h"

#include "MirvoCore/Exchange/Curl/CurlHttpClient.h"

#include <memory>

// Trusting only the test authority; time-outs are capped so that waiting tests stay short.
inline CurlSettings testSettings(double timeoutCap = 2.0) {
    CurlSettings settings;
    settings.caFile = TestCertificates::shared().trustedCa.string();
    settings.timeoutCapSeconds = timeoutCap;
    return settings;
}

inline std::shared_ptr<CurlHttpClient> testClient(double timeoutCap = 2.0) {
    return std::make_shared<CurlHttpClient>(testSettings(timeoutCap));
}

// A port on which nothing listens.
inline std::string closedHost() {
    return "localhost:1";
}
