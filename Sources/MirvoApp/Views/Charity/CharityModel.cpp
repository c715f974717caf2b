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

CharityModel::CharityModel(QObject* parent)
    : QObject(parent), texts_{
                           QStringLiteral("5000"), QStringLiteral("30000"), QString(), QString(), QString(),
                           QStringLiteral("0"),    QStringLiteral("2.5"),   QString()} {}

void CharityModel::setText(Field field, const QString& text) {
    QString& stored = texts_[std::size_t(field)];
    if (stored == text) {
        return;
    }
    stored = text;
    emit changed();
}

Decimal CharityModel::goldValue() const {
    return amount(text(Field::goldGrams)) * amount(text(Field::goldPrice));
}

std::optional<QString> CharityModel::goldLine() const {
    const Decimal value = goldValue();
    if (!(value > Decimal(0))) {
        return std::nullopt;
    }
    return QStringLiteral("Gold worth ") + toQString(Num::money(value, 2, true));
}

bool CharityModel::offersGoldThreshold() const {
    const auto price = parsed(text(Field::goldPrice));
    return price && *price > Decimal(0);
}

void CharityModel::useGoldThreshold() {
    if (!offersGoldThreshold()) {
        return;
    }
    const Decimal threshold = *parsed(text(Field::goldPrice)) * Decimal(85);
    // A product beyond the number range has no text to put in the field.
    if (!threshold.isValid()) {
        return;
    }
    setText(Field::threshold, toQString(Num::string(threshold, 2, false)));
}

std::vector<ResultRow> CharityModel::rows() const {
    const std::vector<Decimal> assets{amount(text(Field::cash)), amount(text(Field::savings)), goldValue(),
                                      amount(text(Field::other))};
    return Charity::rows(assets, amount(text(Field::debts)), amount(text(Field::rate)),
                         parsed(text(Field::threshold)));
}
