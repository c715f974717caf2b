#pragma once

// The units tab: the strip of kinds, the card with the quantity, the two unit pickers and the swap
// button (and the note on temperature scales), the result list, and the quick-reference chips. It shows
// what its UnitsModel holds and hands every choice to it.

// Qt's headers first: moc cannot read the standard <compare> unless they come before it.
#include <QWidget>

#include "MirvoApp/Views/Converter/UnitsModel.h"

#include <memory>
#include <string>
#include <vector>

class AppModel;
class Card;
class InfoNote;
class NumberField;
class PillTabs;
class QComboBox;
class ResultList;
class Scheduler;
class SwapButton;
class WrappingRow;

class UnitsSection final : public QWidget {
    Q_OBJECT

public:
    UnitsSection(AppModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent = nullptr);

    UnitsModel& model() const { return *model_; }
    PillTabs* kinds() const { return kinds_; }
    Card* unitsCard() const { return card_; }
    NumberField* amountField() const { return amount_; }
    QComboBox* fromPicker() const { return from_; }
    QComboBox* toPicker() const { return to_; }
    SwapButton* swapButton() const { return swap_; }
    InfoNote* temperatureNote() const { return note_; }
    ResultList* results() const { return results_; }
    /// None while the kind has no entries.
    Card* referenceCard() const { return reference_; }

private:
    void refresh();
    void fillPickers();
    void fillReference();

    UnitsModel* model_;
    std::shared_ptr<Scheduler> scheduler_;
    PillTabs* kinds_;
    Card* card_;
    NumberField* amount_;
    QComboBox* from_;
    QComboBox* to_;
    SwapButton* swap_;
    InfoNote* note_;
    ResultList* results_;
    Card* reference_ = nullptr;
    WrappingRow* chips_ = nullptr;
    UnitKind pickerKind_;
    std::vector<std::string> entries_;
};
