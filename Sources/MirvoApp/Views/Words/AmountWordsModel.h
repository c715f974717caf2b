#pragma once

// What the amount-in-words page does, without a widget: the typed amount, the chosen catalogue entry
// and the cheque-style flag, the two word texts they give, the line shown instead when there are none,
// the picker's sections and the sample content of a demo run. Nothing is kept: a new page starts from
// the defaults and nothing is written to the store or to history.

#include <QObject>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

// The core's number headers stay out of the headers moc reads: before any Qt header, Qt 6.4's moc
// cannot parse the <concepts> they bring in.
namespace AmountWords {
struct Money;
}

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

    const QString& amountText() const { return amountText_; }
    /// Index into AmountWords::currencies().
    std::size_t moneyIndex() const { return moneyIndex_; }
    const AmountWords::Money& money() const;
    bool cheque() const { return cheque_; }

    void setAmountText(const QString& text);
    /// An index outside the catalogue changes nothing.
    void setMoney(std::size_t index);
    /// Remembered whatever the entry: choosing a currency again brings cheque style back.
    void setCheque(bool on);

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
    QString amountText_ = QStringLiteral("1250.50");
    std::size_t moneyIndex_ = 0;
    bool cheque_ = false;
};
