/*
 * Holds the offers as typed text and turns them into numbers only when the comparison rows are
 * asked for. Changes made here after construction go through edit, which emits changed when the
 * inputs differ, and rows() then computes afresh from the current list. Offers are found by id,
 * not by position, so ids must stay unique within the list.
 */
#include "MirvoApp/Views/BestBuy/BestBuyModel.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Numbers/Money.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <algorithm>
#include <iterator>

namespace {

using BestBuy::Measure;

BestBuyOffer offer(const char* price, const char* size, Measure measure, const char* packs, const char* each,
                   const char* ply) {
    BestBuyOffer row;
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

/// The offer with `id` in `offers`; past the end when there is none.
template <class Offers> std::size_t indexOf(const Offers& offers, const Uuid& id) {
    // With no match the distance equals the list's size, which the at() calls below turn into
    // std::out_of_range instead of a stray access.
    return std::size_t(
        std::distance(offers.begin(), std::find_if(offers.begin(), offers.end(),
                                                   [&id](const auto& o) { return o.id == id; })));
}

} // namespace

BestBuyOffer& BestBuyInputs::offer(const Uuid& id) {
    return offers.at(indexOf(offers, id));
}

const BestBuyOffer& BestBuyInputs::offer(const Uuid& id) const {
    return offers.at(indexOf(offers, id));
}

BestBuyModel::BestBuyModel(QObject* parent) : QObject(parent) {
    // Assigned directly, not through edit: nothing can be connected to changed during
    // construction.
    inputs_.offers = defaultOffers();
}

std::vector<BestBuyOffer> BestBuyModel::defaultOffers() {
    // Each call builds new offers with new random ids, so two default lists never compare equal.
    return {offer("18", "1.5", Measure::kg, "1", "1", "1"), offer("23", "2", Measure::kg, "1", "1", "1")};
}

std::vector<BestBuyOffer> BestBuyModel::demoOffers() {
    return {offer("18", "100", Measure::sheet, "5", "1", "2"),
            offer("23", "170", Measure::sheet, "5", "1", "2")};
}

void BestBuyModel::add() {
    if (!canAdd()) {
        return;
    }
    edit([](BestBuyInputs& inputs) {
        BestBuyOffer row;
        // The measure and ply are read before push_back, while back() is still the previous offer.
        // The empty case matters because edit can leave the list without offers. Price and size
        // stay blank, which rows() reads as zero.
        row.measure = inputs.offers.empty() ? Measure::kg : inputs.offers.back().measure;
        row.packs = QStringLiteral("1");
        row.each = QStringLiteral("1");
        row.ply = inputs.offers.empty() ? QStringLiteral("1") : inputs.offers.back().ply;
        inputs.offers.push_back(std::move(row));
    });
}

void BestBuyModel::remove(const Uuid& id) {
    if (!canRemove()) {
        return;
    }
    edit([&id](BestBuyInputs& inputs) {
        // An unknown id erases nothing, so the inputs stay equal and changed is not emitted.
        std::erase_if(inputs.offers, [&id](const BestBuyOffer& row) { return row.id == id; });
    });
}

std::vector<ResultRow> BestBuyModel::rows() const {
    static const Decimal zero(0);
    static const Decimal one(1);
    std::vector<BestBuy::Offer> list;
    list.reserve(inputs_.offers.size());
    for (const BestBuyOffer& row : inputs_.offers) {
        // An unreadable price or size becomes 0, marking the offer incomplete, while packs, each
        // and ply fall back to the neutral 1. A line with price "18", size "1.5" and blank packs
        // therefore counts as one pack.
        list.emplace_back(read(row.price, zero), read(row.size, zero), row.measure, read(row.packs, one),
                          read(row.each, one), read(row.ply, one));
    }
    return BestBuy::rows(list);
}

void BestBuyModel::showDemo() {
    // The replacement offers carry new ids, so an id taken from the earlier list no longer finds
    // an offer.
    edit([](BestBuyInputs& inputs) { inputs.offers = demoOffers(); });
}
