#pragma once

// The currency tab: the card with the amount, the two currency pickers (the frequently used codes,
// then all the others) and the swap button, the status block about the rates (refresh button, spinner,
// where and when they were fetched, the stale and failure notes), the result list and the tip. It shows
// what its CurrencyModel holds and hands every choice to it.

// Qt's headers first: moc cannot read the standard <compare> unless they come before it.
#include <QWidget>

#include "MirvoApp/Views/Converter/CurrencyModel.h"

#include <memory>

class AppModel;
class InfoNote;
class NumberField;
class QComboBox;
class QLabel;
class ResultList;
class Scheduler;
class SwapButton;
class SymbolButton;

class CurrencySection final : public QWidget {
    Q_OBJECT

public:
    /// Makes its own live-rate model over the run's rate service; the section is made as it comes on
    /// screen, and that is its first appearance.
    CurrencySection(AppModel& model, std::shared_ptr<Scheduler> scheduler, const RateSource& source,
                    QWidget* parent = nullptr);
    ~CurrencySection() override;

    CurrencyModel& model() const { return *model_; }
    /// The live-rate model, shared: a refresh that outlives the tab keeps it.
    const std::shared_ptr<CurrencyRates>& rates() const { return rates_; }
    NumberField* amountField() const { return amount_; }
    QComboBox* fromPicker() const { return from_; }
    QComboBox* toPicker() const { return to_; }
    SwapButton* swapButton() const { return swap_; }
    SymbolButton* refreshButton() const { return refresh_; }
    QWidget* spinner() const { return spinner_; }
    QLabel* statusLabel() const { return status_; }
    QWidget* staleNote() const { return stale_; }
    QWidget* failureNote() const { return failure_; }
    QLabel* failureLabel() const { return failureText_; }
    ResultList* results() const { return results_; }
    InfoNote* tip() const { return tip_; }

private:
    void refresh();

    std::shared_ptr<CurrencyRates> rates_;
    CurrencyModel* model_;
    std::shared_ptr<Scheduler> scheduler_;
    NumberField* amount_;
    QComboBox* from_;
    QComboBox* to_;
    SwapButton* swap_;
    SymbolButton* refresh_;
    QWidget* spinner_;
    QLabel* status_;
    QWidget* stale_;
    QWidget* failure_;
    QLabel* failureText_;
    ResultList* results_;
    InfoNote* tip_;
};
