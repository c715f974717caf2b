#pragma once

// What the best-buy page does, without a widget: two to six offers kept as typed (BestBuyInputs), adding an
// offer that takes the last one's measure and ply, removing one, the comparison rows and the sample offers of
// a demo run. The offers are not kept: a new page starts from the two default offers. The rows reach history
// through the page's result list.

#include "MirvoApp/Base/EditInputs.h"
#include "MirvoCore/Text/Uuid.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <utility>
#include <vector>

// The core's number headers stay out of the headers moc reads: before any Qt header, Qt 6.4's moc
// cannot parse the <concepts> they bring in.
namespace BestBuy {
enum class Measure;
}
struct ResultRow;

/// One offer line as typed.
struct BestBuyOffer {
    Uuid id = Uuid::random();
    QString price;
    QString size;
    BestBuy::Measure measure{};
    QString packs;
    QString each;
    /// Shown and counted only for sheets; kept when another measure is chosen.
    QString ply;

    friend bool operator==(const BestBuyOffer&, const BestBuyOffer&) = default;
};

/// What the person set on the page: the offers in their order.
struct BestBuyInputs {
    std::vector<BestBuyOffer> offers;

    /// The offer with `id`, which must be in the list. The page's lines find their offer this way, so
    /// a line never writes into another offer after the list above it changed.
    BestBuyOffer& offer(const Uuid& id);
    const BestBuyOffer& offer(const Uuid& id) const;

    friend bool operator==(const BestBuyInputs&, const BestBuyInputs&) = default;
};

class BestBuyModel final : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t fewest = 2;
    static constexpr std::size_t most = 6;

    explicit BestBuyModel(QObject* parent = nullptr);

    const BestBuyInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(BestBuyInputs&)` and, when anything changed, tells the page.
    template <class Change> void edit(Change&& change) {
        if (editInputs(inputs_, std::forward<Change>(change))) {
            emit changed();
        }
    }

    bool canAdd() const { return inputs_.offers.size() < most; }
    bool canRemove() const { return inputs_.offers.size() > fewest; }
    /// A new empty offer with the last offer's measure and ply; nothing when the list is full.
    void add();
    /// Removes the offer with that id; nothing when only two are left.
    void remove(const Uuid& id);

    /// The comparison of every offer line, incomplete ones included; empty while fewer than two
    /// offers have a price and a size above zero.
    std::vector<ResultRow> rows() const;

    /// The two sheet offers of a demo run, in place of whatever the list holds.
    void showDemo();

    static std::vector<BestBuyOffer> defaultOffers();
    static std::vector<BestBuyOffer> demoOffers();

signals:
    void changed();

private:
    BestBuyInputs inputs_;
};
