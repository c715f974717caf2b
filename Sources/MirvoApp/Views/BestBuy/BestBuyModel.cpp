#include "MirvoApp/Views/BestBuy/BestBuyModel.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Numbers/Money.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Numbers/ResultRow.h"

namespace {

using BestBuy::Measure;

BestBuyModel::Row offer(const char* price, const char* size, Measure measure, const char* packs,
                        const char* each, const char* ply) {
    BestBuyModel::Row row;
    row.price = QString::fromLatin1(price);
    row.size = QString::fromLatin1(size);
    row.measure = measure;
    row.packs = QString::fromLatin1(packs);
    row.each = QString::fromLatin1(each);
    row.ply = QString::fromLatin1(ply);
    return row;
}

/// The typed number, or `otherwise` when the text holds none.
Decimal read(const QString& text, const Decimal& otherwise) {
    return Num::parse(toStdString(text)).value_or(otherwise);
}

} // namespace

BestBuyModel::BestBuyModel(QObject* parent) : QObject(parent), offers_(defaultOffers()) {}

std::vector<BestBuyModel::Row> BestBuyModel::defaultOffers() {
    return {offer("18", "1.5", Measure::kg, "1", "1", "1"), offer("23", "2", Measure::kg, "1", "1", "1")};
}

std::vector<BestBuyModel::Row> BestBuyModel::demoOffers() {
    return {offer("18", "100", Measure::sheet, "5", "1", "2"),
            offer("23", "170", Measure::sheet, "5", "1", "2")};
}

void BestBuyModel::setText(std::size_t index, Field field, const QString& text) {
    if (index >= offers_.size()) {
        return;
    }
    Row& row = offers_[index];
    QString* target = nullptr;
    switch (field) {
    case Field::price:
        target = &row.price;
        break;
    case Field::size:
        target = &row.size;
        break;
    case Field::packs:
        target = &row.packs;
        break;
    case Field::each:
        target = &row.each;
        break;
    case Field::ply:
        target = &row.ply;
        break;
    }
    if (*target == text) {
        return;
    }
    *target = text;
    emit changed();
}

void BestBuyModel::setMeasure(std::size_t index, BestBuy::Measure measure) {
    if (index >= offers_.size() || offers_[index].measure == measure) {
        return;
    }
    offers_[index].measure = measure;
    emit changed();
}

void BestBuyModel::add() {
    if (!canAdd()) {
        return;
    }
    Row row;
    row.measure = offers_.empty() ? Measure::kg : offers_.back().measure;
    row.packs = QStringLiteral("1");
    row.each = QStringLiteral("1");
    row.ply = offers_.empty() ? QStringLiteral("1") : offers_.back().ply;
    offers_.push_back(std::move(row));
    emit changed();
}

void BestBuyModel::remove(const Uuid& id) {
    if (!canRemove()) {
        return;
    }
    const auto removed = std::erase_if(offers_, [&id](const Row& row) { return row.id == id; });
    if (removed > 0) {
        emit changed();
    }
}

std::vector<ResultRow> BestBuyModel::rows() const {
    static const Decimal zero(0);
    static const Decimal one(1);
    std::vector<BestBuy::Offer> list;
    list.reserve(offers_.size());
    for (const Row& row : offers_) {
        list.emplace_back(read(row.price, zero), read(row.size, zero), row.measure, read(row.packs, one),
                          read(row.each, one), read(row.ply, one));
    }
    return BestBuy::rows(list);
}

void BestBuyModel::showDemo() {
    offers_ = demoOffers();
    emit changed();
}
