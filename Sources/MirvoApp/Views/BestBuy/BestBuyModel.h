#pragma once

// What the best-buy page does, without a widget: two to six offers kept as typed, adding an offer
// that takes the last one's measure and ply, removing one, the comparison rows and the sample offers
// of a demo run. The offers are not kept: a new page starts from the two default offers. The rows
// reach history through the page's result list.

#include "MirvoCore/Text/Uuid.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <vector>

// The core's number headers stay out of the headers moc reads: before any Qt header, Qt 6.4's moc
// cannot parse the <concepts> they bring in.
namespace BestBuy {
enum class Measure;
}
struct ResultRow;

class BestBuyModel final : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t fewest = 2;
    static constexpr std::size_t most = 6;

    /// One offer line as typed.
    struct Row {
        Uuid id = Uuid::random();
        QString price;
        QString size;
        BestBuy::Measure measure{};
        QString packs;
        QString each;
        /// Shown and counted only for sheets; kept when another measure is chosen.
        QString ply;
    };

    enum class Field { price, size, packs, each, ply };

    explicit BestBuyModel(QObject* parent = nullptr);

    const std::vector<Row>& offers() const { return offers_; }
    /// Changes one typed field of the offer at `index`; an index outside the list changes nothing.
    void setText(std::size_t index, Field field, const QString& text);
    void setMeasure(std::size_t index, BestBuy::Measure measure);

    bool canAdd() const { return offers_.size() < most; }
    bool canRemove() const { return offers_.size() > fewest; }
    /// A new empty offer with the last offer's measure and ply; nothing when the list is full.
    void add();
    /// Removes the offer with that id; nothing when only two are left.
    void remove(const Uuid& id);

    /// The comparison of every offer line, incomplete ones included; empty while fewer than two
    /// offers have a price and a size above zero.
    std::vector<ResultRow> rows() const;

    /// The two sheet offers of a demo run, in place of whatever the list holds.
    void showDemo();

    static std::vector<Row> defaultOffers();
    static std::vector<Row> demoOffers();

signals:
    void changed();

private:
    std::vector<Row> offers_;
};
