#pragma once

// What the amount-in-words page does, without a widget: the typed amount, the chosen catalogue entry
// and the cheque-style flag (AmountWordsInputs), the two word texts they give, the line shown instead when
// there are none, the picker's sections and the sample content of a demo run. Nothing is kept: a new page
// starts from the defaults and nothing is written to the store or to history.

#include <QObject>
#include <QString>

#include "MirvoApp/Base/EditInputs.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

// The core's number headers stay out of the headers moc reads: before any Qt header, Qt 6.4's moc
// cannot parse the <concepts> they bring in.
namespace AmountWords {
struct Money;
}

/// What the person set on the page; every page starts from these.
struct AmountWordsInputs {
    QString amountText = QStringLiteral("1250.50");
    /// Index into AmountWords::currencies(); an index outside the catalogue is not taken.
    std::size_t moneyIndex = 0;
    /// Remembered whatever the entry: choosing a currency again brings cheque style back.
    bool cheque = false;

    friend bool operator==(const AmountWordsInputs&, const AmountWordsInputs&) = default;
};

class AmountWordsModel final : public QObject {
    Q_OBJECT

public:
    /// Both texts exist together or not at all.
    struct Words {
        QString english;
        QString arabic;
    };

    /// One section of the picker: its heading (English, empty for the entries shown without one) and
    /// the catalogue indexes of its entries in catalogue order.
    struct Section {
        QString heading;
        std::vector<std::size_t> entries;
    };

    explicit AmountWordsModel(QObject* parent = nullptr);

    const AmountWordsInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(AmountWordsInputs&)` and, when anything changed, tells the
    /// page; an entry outside the catalogue leaves the one chosen.
    template <class Change> void edit(Change&& change) {
        if (editInputs(inputs_, std::forward<Change>(change),
                       [this](AmountWordsInputs& edited) { keepInCatalogue(edited); })) {
            emit changed();
        }
    }

    /// The chosen catalogue entry.
    const AmountWords::Money& money() const;

    /// Whether the cheque-style switch shows: only a currency is written in cheque style.
    bool offersCheque() const;
    /// The amount in both languages; none for text without a number and for an amount out of range.
    std::optional<Words> words() const;
    /// The English line of the Result card when there are no words: no number, or one out of range.
    QString message() const;

    /// The sample of a demo run: "1250.750" in the first entry coded "KWD" (the entry stays as it is
    /// when the catalogue has none); cheque style is left alone.
    void showDemo();

    /// The catalogue grouped for the picker: one section per group name in the groups' order, the
    /// unnamed group first; groups without entries are left out.
    static std::vector<Section> sections();

signals:
    void changed();

private:
    void keepInCatalogue(AmountWordsInputs& edited) const;

    AmountWordsInputs inputs_;
};
