#pragma once

// The services that live for the whole run, whichever page is on screen: the exchange-rate service
// (its tables and refreshes outlast the converter page) and the translation service. The application
// object makes one and owns it; pages reach it through their PageContext. Each service is made the
// first time a page asks for it, so a run that never converts or translates never sets up the network.

#include "MirvoCore/Exchange/RateService.h"
#include "MirvoCore/Exchange/TranslationService.h"

#include <memory>

class HttpClient;
class Scheduler;
class Store;

class RunServices {
public:
    /// Where the services go and how: the real providers, over libcurl's client opened from its library
    /// at the first request (Base/LibraryHttpClient), unless a test gives its own client.
    struct Endpoints {
        std::shared_ptr<HttpClient> client;
        RateProviders rates;
        TranslationHosts translation;
    };

    /// The store (shared with the application model) must outlive every refresh the rate service started.
    /// The rate service's tables are stamped and aged on `scheduler`'s clock.
    RunServices(std::shared_ptr<Store> store, std::shared_ptr<Scheduler> scheduler, Endpoints endpoints = {});
    ~RunServices();
    RunServices(const RunServices&) = delete;
    RunServices& operator=(const RunServices&) = delete;

    RateService& rates();
    const TranslationService& translation();

private:
    std::shared_ptr<Store> store_;
    std::shared_ptr<Scheduler> scheduler_;
    Endpoints endpoints_;
    std::unique_ptr<RateService> rates_;
    std::unique_ptr<TranslationService> translation_;
};
