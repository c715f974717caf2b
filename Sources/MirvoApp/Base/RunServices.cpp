/*
 * Hands out the rate and translation services, making each on its first call and returning the
 * same object afterwards. Both share the one HTTP client settled in the constructor.
 */
#include "MirvoApp/Base/RunServices.h"

#include "MirvoApp/Base/LibraryHttpClient.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoCore/Store/Store.h"

#include <utility>

RunServices::RunServices(std::shared_ptr<Store> store, std::shared_ptr<Scheduler> scheduler,
                         Endpoints endpoints)
    : store_(std::move(store)), scheduler_(std::move(scheduler)), endpoints_(std::move(endpoints)) {
    if (!endpoints_.client) {
        endpoints_.client = std::make_shared<LibraryHttpClient>();
    }
}

RunServices::~RunServices() = default;

RateService& RunServices::rates() {
    if (!rates_) {
        // The clock function holds its own share of the scheduler; the store goes in by reference,
        // kept alive by store_.
        rates_ = std::make_unique<RateService>(
            *store_, endpoints_.client, [scheduler = scheduler_] { return scheduler->now(); },
            endpoints_.rates);
    }
    return *rates_;
}

const TranslationService& RunServices::translation() {
    if (!translation_) {
        translation_ = std::make_unique<TranslationService>(endpoints_.client, endpoints_.translation);
    }
    return *translation_;
}
