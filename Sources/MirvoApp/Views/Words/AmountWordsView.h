#pragma once

// The amount-in-words page: the amount with its currency or unit and the cheque-style switch, then the
// words in an English card and an Arabic card, each with a Copy button, or a Result card saying why
// there are none. The page records nothing in history.

#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Words/AmountWordsModel.h"

#include <QColor>
#include <QString>

class Card;
class NumberField;
struct PageContext;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class AmountWordsView final : public ModulePage {
    Q_OBJECT

public:
    /// In a demo launch the page shows its sample each time it comes on screen.
    explicit AmountWordsView(const PageContext& context, QWidget* parent = nullptr);

    AmountWordsModel& model() const { return *model_; }
    NumberField* amountField() const { return amount_; }
    /// Section headings are items that cannot be chosen and hold no data; an entry's item holds its
    /// catalogue index as user data.
    QComboBox* picker() const { return picker_; }
    QCheckBox* chequeSwitch() const { return cheque_; }
    Card* englishCard() const { return english_.card; }
    Card* arabicCard() const { return arabic_.card; }
    QLabel* englishWords() const { return english_.words; }
    QLabel* arabicWords() const { return arabic_.words; }
    QPushButton* englishCopy() const { return english_.copy; }
    QPushButton* arabicCopy() const { return arabic_.copy; }
    Card* resultCard() const { return result_; }
    QLabel* resultLine() const { return resultLine_; }

private:
    struct WordsCard {
        Card* card = nullptr;
        QLabel* words = nullptr;
        QPushButton* copy = nullptr;
    };

    QWidget* amountCard();
    void fillPicker();
    /// One result card titled `title` (English), its words running right to left when `rtl`.
    WordsCard wordsCard(const QString& title, bool rtl);
    void refresh() override;
    void appear() override;

    AmountWordsModel* model_;
    bool demo_;
    QColor tint_;
    NumberField* amount_ = nullptr;
    QComboBox* picker_ = nullptr;
    QCheckBox* cheque_ = nullptr;
    WordsCard english_;
    WordsCard arabic_;
    Card* result_ = nullptr;
    QLabel* resultLine_ = nullptr;
};
