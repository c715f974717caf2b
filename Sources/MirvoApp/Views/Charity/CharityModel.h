#pragma once

// What the charity page does, without a widget: what the user owns, the debts, the rate and the
// optional threshold, kept as typed; the value of the gold; the threshold of 85 grams of gold; the
// result rows. Nothing is kept: a new page starts from the defaults. The rows reach history through
// the page's result list.

#include <QObject>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

// The core's number headers stay out of the headers moc reads: before any Qt header, Qt 6.4's moc
// cannot parse the <concepts> they bring in.
class Decimal;
struct ResultRow;

class CharityModel final : public QObject {
    Q_OBJECT

public:
    enum class Field : std::size_t { cash, savings, goldGrams, goldPrice, other, debts, rate, threshold };
    static constexpr std::size_t fieldCount = 8;

    explicit CharityModel(QObject* parent = nullptr);

    const QString& text(Field field) const { return texts_[std::size_t(field)]; }
    void setText(Field field, const QString& text);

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
    std::array<QString, fieldCount> texts_;
};
