#pragma once

// The live rates behind the converter's currency tab: the table it converts with, whether a refresh is
// running, and the text of the last failed refresh the user is to see. It decides when to fetch (when
// nothing is saved, when the saved table is more than a day old, when the user asks) and which failures
// to show; the rate service does the fetching and saving.
//
// A refresh runs on the service's worker; its outcome comes back to the main thread by a queued call.
// The model is held by shared pointer, and a running refresh holds it too, so a tab that goes while a
// refresh runs leaves the model alive until the outcome has been applied (to nothing on screen: the
// tab's connections went with it).
//
//     auto rates = CurrencyRates::make(model.scheduler());
//     rates->attach(RateSource::of(services.rates()), "AED");

// Qt's headers first: moc cannot read the standard <compare> unless they come before it.
#include <QObject>

#include "MirvoCore/Exchange/RateService.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

class Scheduler;

/// Where the model gets its tables: the run's rate service, or a test's stand-in.
struct RateSource {
    /// The table held for a base, without the network.
    std::function<std::optional<RateTable>(const std::string& base)> cached;
    /// A fresh table or the failure to show, fetched away from the main thread.
    std::function<std::shared_future<RateResult>(const std::string& base)> refresh;

    /// The service must live as long as the run (the run's services do).
    static RateSource of(RateService& service);
};

class CurrencyRates final : public QObject, public std::enable_shared_from_this<CurrencyRates> {
    Q_OBJECT

public:
    /// Tables older than this are refreshed quietly on attaching.
    static constexpr double maxAge = 86400;

    /// `scheduler` gives the current time the age of a table is measured against.
    static std::shared_ptr<CurrencyRates> make(std::shared_ptr<Scheduler> scheduler);
    ~CurrencyRates() override;

    const std::optional<RateTable>& table() const { return table_; }
    bool isRefreshing() const { return refreshing_; }
    const std::optional<std::string>& failure() const { return failure_; }

    /// The first call takes the source and shows its saved table for `base`: with none, a refresh whose
    /// failure is shown; with one more than a day old, a quiet refresh. Later calls do nothing.
    void attach(RateSource source, const std::string& base);
    /// Fetches a fresh table unless one is being fetched already (or nothing is attached). A failure is
    /// shown when `announcing`, or while there is no table to fall back on.
    void refresh(const std::string& base, bool announcing);

signals:
    void changed();

private:
    explicit CurrencyRates(std::shared_ptr<Scheduler> scheduler);
    void finish(RateResult result, bool announcing);

    std::shared_ptr<Scheduler> scheduler_;
    std::optional<RateSource> source_;
    std::optional<RateTable> table_;
    bool refreshing_ = false;
    std::optional<std::string> failure_;
};
