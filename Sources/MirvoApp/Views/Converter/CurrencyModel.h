#pragma once

// The currency tab without a widget: the typed amount and the two codes (CurrencyInputs; the codes
// remembered under "converter.from" and "converter.to", validated against the catalogue), the rows converted
// at the live model's table, the history title, the empty text, and the status the tab shows about its rates.
// Rates are always held against AED; any pair converts through it. The amount is not kept: a new tab starts
// from "100".

// Qt's headers first: moc cannot read the standard <compare> unless they come before it.
#include <QObject>
#include <QString>

#include "MirvoApp/Base/EditInputs.h"
#include "MirvoApp/Views/Converter/CurrencyRates.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Scheduler;
class Store;

/// What the person set on the tab; a new tab starts from these with the remembered codes.
struct CurrencyInputs {
    QString amountText = QStringLiteral("100");
    std::string from = "AED";
    std::string to = "USD";

    friend bool operator==(const CurrencyInputs&, const CurrencyInputs&) = default;
};

class CurrencyModel final : public QObject {
    Q_OBJECT

public:
    /// The base every table is fetched against.
    static constexpr const char* base = "AED";

    /// `scheduler` gives the time the rates' age is told against.
    CurrencyModel(Store& store, std::shared_ptr<CurrencyRates> rates, std::shared_ptr<Scheduler> scheduler,
                  QObject* parent = nullptr);

    CurrencyRates& rates() const { return *rates_; }
    const CurrencyInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(CurrencyInputs&)` and, when anything changed, tells the page.
    /// A code that changed is stored at once.
    template <class Change> void edit(Change&& change) {
        editInputsThen(inputs_, std::forward<Change>(change),
                       [this](const CurrencyInputs& before) { edited(before); });
    }
    /// Each currency takes the other's place (and both are stored).
    void swap();

    /// The tab came on screen: the first time, the remembered codes; every time, the rates attached
    /// (which does its work once).
    void appear(const RateSource& source);
    /// "Refresh rates": a refresh whose failure is shown.
    void refresh();

    /// The converted amount, one unit each way and the rates' source and age; empty when anything is
    /// missing.
    std::vector<ResultRow> rows() const;
    /// The rows' plain text without the age, which moves on by itself: an unchanged conversion is not
    /// saved again because its rates grew a minute older.
    std::string comparedText() const { return compared(rows()); }
    static std::string compared(std::vector<ResultRow> rows);
    /// The amount as typed and the two codes: "100 AED → USD".
    QString resultTitle() const;
    /// Why there are no rows, in English.
    QString emptyMessage() const;
    /// "Nothing saved yet." or "Rates against AED from …, fetched 3 hours ago.", in the interface's
    /// language.
    QString statusLine() const;
    /// The table in use is more than a day old.
    bool isStale() const;
    /// The failure to show, with a note that the saved rates stay in use when there are any, in the
    /// interface's language.
    std::optional<QString> failureText() const;
    /// A text of the rows or the empty text as the page shows it: in Arabic the fixed words translated,
    /// and codes and figures set apart where they stand inside Arabic words.
    QString display(const QString& text) const;

    /// The stored code under `key` upper-cased when the catalogue lists it, else `fallback`.
    static std::string remembered(const char* key, const std::string& fallback, Store& store);
    /// Every catalogue code that is not a popular one, in ascending order.
    static const std::vector<std::string>& rest();
    /// A picker entry: "AED — UAE Dirham".
    static std::string pickerEntry(const std::string& code);
    /// A code's name as the page shows it: in Arabic the locale data's name, else the translation
    /// table's for the English one.
    static QString shownName(const std::string& code);
    /// A picker entry as the page shows it: in Arabic "AED — درهم إماراتي", the code set apart.
    static QString shownPickerEntry(const std::string& code);
    /// A failure of the rate service as the page shows it: in Arabic its words translated, the
    /// provider's label, a code or a figure in it kept as sent.
    static QString shownFailure(const QString& failure);

signals:
    void changed();

private:
    void edited(const CurrencyInputs& before);

    Store& store_;
    std::shared_ptr<CurrencyRates> rates_;
    std::shared_ptr<Scheduler> scheduler_;
    CurrencyInputs inputs_;
    bool didRestore_ = false;
};
