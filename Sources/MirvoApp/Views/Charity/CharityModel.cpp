/*
 * Turns the text fields of the charity form into numbers each time a result is asked for, and
 * keeps no computed values. Nearly every field counts as 0 when it can't be read, so a half-filled
 * form still gives rows; the threshold is the exception.
 */
#include "MirvoApp/Views/Charity/CharityModel.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Numbers/Money.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Numbers/ResultRow.h"

namespace {

std::optional<Decimal> parsed(const QString& text) {
    return Num::parse(toStdString(text));
}

/// A field that counts as 0 when it holds no number.
Decimal amount(const QString& text) {
    return parsed(text).value_or(Decimal(0));
}

} // namespace

CharityModel::CharityModel(QObject* parent) : QObject(parent) {}

// Grams times price; if either field holds no number the product is 0, and goldLine() then gives
// no text.
Decimal CharityModel::goldValue() const {
    return amount(inputs_.goldGramsText) * amount(inputs_.goldPriceText);
}

std::optional<QString> CharityModel::goldLine() const {
    const Decimal value = goldValue();
    if (!(value > Decimal(0))) {
        return std::nullopt;
    }
    return QStringLiteral("Gold worth ") + toQString(Num::money(value, 2, true));
}

bool CharityModel::offersGoldThreshold() const {
    const auto price = parsed(inputs_.goldPriceText);
    return price && *price > Decimal(0);
}

void CharityModel::useGoldThreshold() {
    // This check also guarantees that the price parses, which the dereference below relies on.
    if (!offersGoldThreshold()) {
        return;
    }
    // A price of 60 gives 60 * 85 = 5100, written into the threshold field as if typed.
    const Decimal threshold = *parsed(inputs_.goldPriceText) * Decimal(85);
    // A product beyond the number range has no text to put in the field.
    if (!threshold.isValid()) {
        return;
    }
    const QString text = toQString(Num::string(threshold, 2, false));
    edit([&text](CharityInputs& inputs) { inputs.thresholdText = text; });
}

std::vector<ResultRow> CharityModel::rows() const {
    const std::vector<Decimal> assets{amount(inputs_.cashText), amount(inputs_.savingsText), goldValue(),
                                      amount(inputs_.otherText)};
    // The threshold goes on as an optional, so an unreadable field stays distinct from an entered
    // 0.
    return Charity::rows(assets, amount(inputs_.debtsText), amount(inputs_.rateText),
                         parsed(inputs_.thresholdText));
}
