#pragma once

// The translate page: the two language pickers with the swap between them, the box for the text, the
// outcome card and its buttons, and the short messages beside the buttons.

#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/Translate/TranslateModel.h"

#include <QFont>
#include <QStringList>

#include <vector>

class Card;
struct PageContext;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TranslateView final : public ModulePage {
    Q_OBJECT

public:
    explicit TranslateView(const PageContext& context, QWidget* parent = nullptr);

    /// The names of the two language pickers (the languages translated from, then to) and the font the
    /// pickers have, for measuring them before the page is made.
    struct PickerNames {
        QFont font;
        std::vector<QStringList> lists;
    };
    static PickerNames pickerNames();

    TranslateModel& model() const { return *model_; }
    QComboBox* fromPicker() const { return from_; }
    QComboBox* toPicker() const { return to_; }
    QPushButton* swapButton() const { return swap_; }
    QPlainTextEdit* inputBox() const { return input_; }
    QPushButton* translateButton() const { return translate_; }
    QPushButton* speakButton() const { return speak_; }
    QPushButton* clearButton() const { return clear_; }
    QLabel* flashLabel() const { return flash_; }
    Card* translationCard() const { return translatedCard_; }
    QLabel* translationText() const { return translation_; }
    QLabel* captionLabel() const { return caption_; }
    Card* failureCard() const { return failedCard_; }
    QLabel* failureText() const { return failure_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* saveButton() const { return save_; }

private:
    void refresh() override;

    TranslateModel* model_;
    QColor tint_;
    QComboBox* from_;
    QComboBox* to_;
    QPushButton* swap_;
    Card* sourceCard_;
    QPlainTextEdit* input_;
    QPushButton* translate_;
    QPushButton* speak_;
    QPushButton* clear_;
    QLabel* flash_;
    QWidget* flashRow_;
    Card* translatedCard_;
    QLabel* translation_;
    QLabel* caption_;
    QPushButton* copy_;
    QPushButton* save_;
    Card* failedCard_;
    QLabel* failure_;
};
