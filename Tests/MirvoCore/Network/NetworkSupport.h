#pragma once

#include "TestHttpsServer.h"

#include "MirvoCore/Exchange/Http.h"

#include <memory>

// A client that trusts only the test authority; time-outs are capped so that waiting tests stay short.
inline std::shared_ptr<CurlHttpClient> testClient(double timeoutCap = 2.0) {
    CurlSettings settings;
    settings.caFile = TestCertificates::shared().trustedCa.string();
    settings.timeoutCapSeconds = timeoutCap;
    return std::make_shared<CurlHttpClient>(settings);
}

// A port on which nothing listens.
inline std::string closedHost() {
    return "localhost:1";
}
