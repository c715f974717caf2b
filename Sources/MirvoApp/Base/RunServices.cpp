#include "MirvoApp/Base/RunServices.h"

#include "MirvoApp/Base/LibraryHttpClient.h"
#include "MirvoCore/Store/Store.h"

#include <utility>

RunServices::RunServices(std::shared_ptr<Store> store, Endpoints endpoints)
    : store_(std::move(store)), endpoints_(std::move(endpoints)) {
    if (!endpoints_.client) {
        endpoints_.client = std::make_shared<LibraryHttpClient>();
    }
}

RunServices::~RunServices() = default;

RateService& RunServices::rates() {
    if (!rates_) {
        rates_ = std::make_unique<RateService>(*store_, endpoints_.client, endpoints_.rates);
    }
    return *rates_;
}

const TranslationService& RunServices::translation() {
    if (!translation_) {
        translation_ = std::make_unique<TranslationService>(endpoints_.client, endpoints_.translation);
    }
    return *translation_;
}
