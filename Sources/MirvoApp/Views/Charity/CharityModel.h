#pragma once

// What the charity page does, without a widget: what the user owns, the debts, the rate and the
// optional threshold, kept as typed; the value of the gold; the threshold of 85 grams of gold; the
// result rows. Nothing is kept: a new page starts from the defaults. The rows reach history through
// the page's result list.

#include <QObject>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The core's number headers stay out of the headers moc reads: before any Qt header, Qt 6.4's moc
// cannot parse the <concepts> they bring in.
class Decimal;
struct ResultRow;

/// What the person typed on the charity page, as typed; every visit starts from these. A field that
/// holds no number counts as 0, except the threshold, where it means no threshold.
struct CharityInputs {
    QString cashText = QStringLiteral("5000");
    QString savingsText = QStringLiteral("30000");
    QString goldGramsText;
    QString goldPriceText;
    /// Investments and money owed to the user.
    QString otherText;
    QString debtsText = QStringLiteral("0");
    QString rateText = QStringLiteral("2.5");
    QString thresholdText;

    friend bool operator==(const CharityInputs&, const CharityInputs&) = default;
};

class CharityModel final : public QObject {
    Q_OBJECT

public:
    explicit CharityModel(QObject* parent = nullptr);

    const CharityInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(CharityInputs&)` and tells the page.
    template <class Change> void edit(Change&& change) {
        std::forward<Change>(change)(inputs_);
        emit changed();
    }

    /// Grams × price per gram, each 0 when not a number.
    Decimal goldValue() const;
    /// "Gold worth 1,234.50" (English) while the gold is worth more than zero.
    std::optional<QString> goldLine() const;

    /// Whether the 85-gram button shows: the price of a gram is a number above zero.
    bool offersGoldThreshold() const;
    /// Sets the threshold to the value of 85 grams at the typed price (at most 2 places, no grouping).
    /// Nothing changes without a price above zero or when the product is beyond the number range.
    void useGoldThreshold();

    /// The answer for the typed fields; empty when nothing is owned and nothing owed.
    std::vector<ResultRow> rows() const;

signals:
    void changed();

private:
    CharityInputs inputs_;
};
