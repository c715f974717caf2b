#include "MirvoApp/Views/Converter/CurrencyRates.h"

#include "MirvoApp/Base/Scheduler.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <thread>
#include <utility>

namespace {

RateResult outcome(const std::shared_future<RateResult>& pending) {
    try {
        return pending.get();
    } catch (const std::future_error&) {
        // A source that went away without answering: the refresh ended, with nothing to show for it.
        return RateError{RateError::Kind::offline, "The rate refresh stopped before it finished."};
    }
}

} // namespace

RateSource RateSource::of(RateService& service) {
    return {[&service](const std::string& base) { return service.cached(base); },
            [&service](const std::string& base) { return service.refresh(base); }};
}

std::shared_ptr<CurrencyRates> CurrencyRates::make(std::shared_ptr<Scheduler> scheduler) {
    return std::shared_ptr<CurrencyRates>(new CurrencyRates(std::move(scheduler)));
}

CurrencyRates::CurrencyRates(std::shared_ptr<Scheduler> scheduler) : scheduler_(std::move(scheduler)) {}

CurrencyRates::~CurrencyRates() = default;

void CurrencyRates::attach(RateSource source, const std::string& base) {
    if (source_) {
        return;
    }
    source_ = std::move(source);
    table_ = source_->cached ? source_->cached(base) : std::nullopt;
    emit changed();
    if (!table_) {
        refresh(base, true);
    } else if (scheduler_->now() - table_->fetchedAt > maxAge) {
        refresh(base, false);
    }
}

void CurrencyRates::refresh(const std::string& base, bool announcing) {
    if (!source_ || !source_->refresh || refreshing_) {
        return;
    }
    refreshing_ = true;
    failure_.reset();
    emit changed();
    std::shared_future<RateResult> pending = source_->refresh(base);
    // The service's worker gives a future, not a call back: a thread of ours waits for it and hands
    // the outcome to the main thread. It holds the model, so the model outlives its tab if need be.
    std::thread([self = shared_from_this(), pending, announcing]() mutable {
        pending.wait();
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) {
            return; // the run is over
        }
        QMetaObject::invokeMethod(
            app,
            [self = std::move(self), pending, announcing] { self->finish(outcome(pending), announcing); },
            Qt::QueuedConnection);
    }).detach();
}

void CurrencyRates::finish(RateResult result, bool announcing) {
    if (auto* table = std::get_if<RateTable>(&result)) {
        table_ = std::move(*table);
    } else if (announcing || !table_) {
        failure_ = std::get<RateError>(result).message;
    }
    refreshing_ = false;
    emit changed();
}
