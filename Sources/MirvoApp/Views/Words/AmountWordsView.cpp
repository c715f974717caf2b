/*
 * Lays out the amount-in-words page and shows what its AmountWordsModel works out. The amount
 * field, the picker and the cheque switch are bound to the model's inputs, and refresh reads the
 * model back into the cards below. Either the two word cards are visible or the Result card is,
 * never both. In a demo launch, appear loads the sample through the model, so it takes the same
 * path as typed input.
 */
#include "MirvoApp/Views/Words/AmountWordsView.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/ChoiceBox.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoCore/Numbers/Words/AmountWords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>
#include <QVBoxLayout>

// amountCard and wordsCard use model_ and tint_, which the initializer list has set by then.
// follow stays last because refresh uses the cards, the switch and the labels, which are null
// until they are made here.
AmountWordsView::AmountWordsView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::words, parent), model_(new AmountWordsModel(this)), demo_(context.launch.demo),
      tint_(Module(Module::words).tint().color()) {
    QVBoxLayout* page = content();
    page->addWidget(amountCard());
    english_ = wordsCard(QStringLiteral("English"), false);
    arabic_ = wordsCard(QStringLiteral("Arabic"), true);
    page->addWidget(english_.card);
    page->addWidget(arabic_.card);
    result_ = new Card(QStringLiteral("Result"), QStringLiteral("equal.square.fill"), tint_);
    resultLine_ = PageParts::bodyLabel(QString(), result_, true);
    resultLine_->setObjectName(QStringLiteral("resultLine"));
    resultLine_->setTextFormat(Qt::PlainText);
    result_->contentLayout()->addWidget(resultLine_);
    page->addWidget(result_);
    page->addStretch(1);
    follow(model_);
}

// Also sets amount_, picker_ and cheque_, so it must run once, before anything reads those
// members.
QWidget* AmountWordsView::amountCard() {
    auto* card = new Card(QStringLiteral("Amount"), QStringLiteral("textformat.123"), tint_);
    QVBoxLayout* body = card->contentLayout();
    auto* row = new WrappingRow(16);
    amount_ = new NumberField(QStringLiteral("Amount"), QStringLiteral("0"), std::nullopt, std::nullopt, 200);
    Bind::field(amount_->box(), *model_, &AmountWordsInputs::amountText);
    row->addWidget(amount_);

    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(columnLayout, 6);
    auto* caption = new MeasuredLabel(Loc::t("Currency or unit").toUpper(), column);
    caption->setObjectName(QStringLiteral("pickerCaption"));
    caption->setTextFormat(Qt::PlainText);
    Zoom::setFont(caption, Theme::Font::sectionLabel, Theme::sectionLabelTracking());
    Theme::useSecondaryText(caption);
    columnLayout->addWidget(caption);
    picker_ = new ChoiceBox(column);
    picker_->setObjectName(QStringLiteral("moneyPicker"));
    Zoom::setFont(picker_, Theme::Font::body);
    Zoom::setFixedWidth(picker_, 260);
    // Runs after the font is set, because the headings copy the picker's font, and before the
    // binding, so that the entries are there to be matched with moneyIndex.
    fillPicker();
    Bind::choice(picker_, *model_, &AmountWordsInputs::moneyIndex);
    columnLayout->addWidget(picker_);
    row->addWidget(column);
    body->addWidget(row);

    cheque_ = new QCheckBox(Loc::t("Cheque style (“… only” and «فقط … لا غير»)"));
    cheque_->setObjectName(QStringLiteral("chequeSwitch"));
    Zoom::setFont(cheque_, Theme::Font::body);
    Bind::field(cheque_, *model_, &AmountWordsInputs::cheque);
    body->addWidget(cheque_);
    return card;
}

void AmountWordsView::fillPicker() {
    // The picker is the parent because QComboBox does not take ownership of a model given to
    // setModel; this way the two are deleted together.
    auto* items = new QStandardItemModel(picker_);
    const auto& table = AmountWords::currencies();
    for (const auto& section : AmountWordsModel::sections()) {
        if (!section.heading.isEmpty()) {
            // A heading is shown in the list but can be neither chosen nor reached with the keys.
            auto* heading = new QStandardItem(Loc::t(section.heading));
            heading->setFlags(Qt::NoItemFlags);
            QFont font = picker_->font();
            font.setBold(true);
            heading->setFont(font);
            items->appendRow(heading);
        }
        for (std::size_t index : section.entries) {
            auto* entry = new QStandardItem(Loc::t(table[index].label));
            // Headings take up rows too, so a row number is not a catalogue index. If an unnamed
            // section holds entries 0 and 1, a heading after it sits in row 2 and entry 2 in row
            // 3. The index is stored as std::size_t, the type of moneyIndex.
            entry->setData(QVariant::fromValue(index), Qt::UserRole);
            items->appendRow(entry);
        }
    }
    // Set once the rows are in place: QComboBox then makes the first enabled item current, which
    // passes over a heading.
    picker_->setModel(items);
}

// Returns plain pointers; the card has no parent until the constructor adds it to the page. Both
// cards use the object names "words" and "copy", so a search by name has to start from the card.
AmountWordsView::WordsCard AmountWordsView::wordsCard(const QString& title, bool rtl) {
    WordsCard made;
    made.card = new Card(title, QStringLiteral("text.quote"), tint_);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(rowLayout, 12);
    made.words = new MeasuredLabel(row);
    made.words->setObjectName(QStringLiteral("words"));
    made.words->setTextFormat(Qt::PlainText);
    made.words->setWordWrap(true);
    made.words->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The words run in their own language's direction whatever the interface's.
    made.words->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    PageParts::alignLeading(made.words);
    Zoom::setSystemFont(made.words, 20, QFont::DemiBold);
    rowLayout->addWidget(made.words, 1, Qt::AlignTop);
    made.copy = new SymbolButton(QStringLiteral("doc.on.doc"), Loc::t("Copy"), row);
    made.copy->setObjectName(QStringLiteral("copy"));
    Zoom::setFont(made.copy, Theme::Font::body);
    rowLayout->addWidget(made.copy, 0, Qt::AlignTop);
    // The lambda needs a copy of the pointer, since made is gone once this method returns. It
    // reads the label at the time of the click and so copies the words then shown.
    QLabel* words = made.words;
    connect(made.copy, &QPushButton::clicked, this, [words] { Clipboard::copyText(words->text()); });
    made.card->contentLayout()->addWidget(row);
    return made;
}

void AmountWordsView::refresh() {
    // Hiding the switch leaves the flag in the inputs as it was; the model ignores it for entries
    // that are not currencies.
    cheque_->setVisible(model_->offersCheque());

    // Asked for once and used for all three cards, so they cannot disagree.
    const auto words = model_->words();
    english_.card->setVisible(words.has_value());
    arabic_.card->setVisible(words.has_value());
    result_->setVisible(!words.has_value());
    if (words) {
        english_.words->setText(words->english);
        arabic_.words->setText(words->arabic);
    } else {
        // The model's message is English and serves as the key for Loc::t. The line is written
        // only when there are no words; otherwise it keeps its old text behind the hidden card.
        resultLine_->setText(Loc::t(model_->message()));
    }
}

// The sample replaces the amount and, if the catalogue has the entry, the currency too, so edits
// made in a demo launch are lost when the page is shown again.
void AmountWordsView::appear() {
    if (demo_) {
        model_->showDemo();
    }
}
