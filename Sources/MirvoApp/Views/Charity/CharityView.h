#pragma once

// The charity page: what the user owns (cash, savings, gold by weight and price, other holdings) and
// the debts due now, the rate and the optional threshold with the button that sets it to the value of
// 85 grams of gold, then the answer in the shared result list, which records it into history.

#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Charity/CharityModel.h"

#include <QColor>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class NumberField;
struct PageContext;
class QLabel;
class QPushButton;
class ResultList;

class CharityView final : public ModulePage {
    Q_OBJECT

public:
    explicit CharityView(const PageContext& context, QWidget* parent = nullptr);

    CharityModel& model() const { return *model_; }
    /// The box bound to one of the inputs, as `field(&CharityInputs::debtsText)`.
    NumberField* field(QString CharityInputs::*which) const;
    /// "Gold worth …", shown while the gold is worth more than zero.
    QLabel* goldLine() const { return goldLine_; }
    QPushButton* goldThresholdButton() const { return goldButton_; }
    ResultList* results() const { return results_; }

private:
    QWidget* ownCard();
    QWidget* rateCard();
    NumberField* makeField(QString CharityInputs::*which, const char* label, double width,
                           std::optional<QString> suffix = std::nullopt,
                           std::optional<QString> help = std::nullopt);
    void refresh() override;

    CharityModel* model_;
    QColor tint_;
    std::vector<std::pair<QString CharityInputs::*, NumberField*>> fields_;
    QLabel* goldLine_ = nullptr;
    QWidget* goldLineBox_ = nullptr;
    QPushButton* goldButton_ = nullptr;
    ResultList* results_ = nullptr;
};
