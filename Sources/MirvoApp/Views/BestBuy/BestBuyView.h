#pragma once

// The best-buy page: the Offers card with one line per offer (its number, price, packs, items in each
// pack, size of each, measure, the ply for sheets and a remove button from three offers on), the add
// button up to six offers and the tip, then the comparison in the shared result list, which records it
// into history.

#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/BestBuy/BestBuyModel.h"

#include <QColor>

#include <memory>
#include <vector>

class NumberField;
struct PageContext;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class ResultList;

class BestBuyView final : public ModulePage {
    Q_OBJECT

public:
    /// In a demo launch the page shows the sample offers each time it comes on screen.
    explicit BestBuyView(const PageContext& context, QWidget* parent = nullptr);

    /// The widgets of one offer line.
    struct OfferLine {
        Uuid id;
        QWidget* line = nullptr;
        QLabel* number = nullptr;
        NumberField* price = nullptr;
        NumberField* packs = nullptr;
        NumberField* each = nullptr;
        NumberField* size = nullptr;
        QComboBox* measure = nullptr;
        /// Shown only for sheets.
        NumberField* ply = nullptr;
        /// Shown only from three offers on.
        QToolButton* remove = nullptr;
    };

    BestBuyModel& model() const { return *model_; }
    const std::vector<OfferLine>& lines() const { return lines_; }
    QPushButton* addButton() const { return add_; }
    ResultList* results() const { return results_; }

private:
    QWidget* offersCard();
    OfferLine makeLine(const BestBuyOffer& row);
    void rebuildLines();
    void refresh() override;
    void appear() override;

    BestBuyModel* model_;
    bool demo_;
    QColor tint_;
    QWidget* linesBox_ = nullptr;
    QVBoxLayout* linesLayout_ = nullptr;
    std::vector<OfferLine> lines_;
    QPushButton* add_ = nullptr;
    ResultList* results_ = nullptr;
};
