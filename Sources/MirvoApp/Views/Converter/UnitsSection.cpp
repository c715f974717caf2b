/*
 * Builds the unit converter page and keeps its widgets in step with one UnitsModel. What the user
 * does goes into the model, and the model's changed signal brings the result back: first the
 * pickers are refilled if the kind is another, then refresh writes the titles, rows and chips.
 * That order comes from the order of the connect calls in the constructor, since Qt runs directly
 * connected slots in the order they were connected. pickerKind_ and entries_ remember what is on
 * screen, so pickers and chips are made again only when their content differs.
 */
#include "MirvoApp/Views/Converter/UnitsSection.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/ChoiceBox.h"
#include "MirvoApp/Controls/CopyChip.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/SwapButton.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Converter/ConverterParts.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace {

// The raw value is the key of an option: PillTabs hands it back when a tab is activated, and
// refresh selects the tab by the same string.
std::vector<PillOption> kindOptions() {
    std::vector<PillOption> options;
    for (UnitKind kind : UnitKinds::allCases) {
        options.push_back({toQString(UnitKinds::rawValue(kind)), toQString(UnitKinds::title(kind)),
                           UnitsModel::icon(kind)});
    }
    return options;
}

QComboBox* unitPicker(const char* name) {
    auto* picker = new ChoiceBox;
    picker->setObjectName(QString::fromLatin1(name));
    return picker;
}

} // namespace

// The scheduler parameter is moved from here, so the body has to pass on the member scheduler_
// instead.
UnitsSection::UnitsSection(AppModel& model, std::shared_ptr<Scheduler> scheduler, QWidget* parent)
    : QWidget(parent), model_(new UnitsModel(model.store(), this)), scheduler_(std::move(scheduler)) {
    setObjectName(QStringLiteral("unitsSection"));
    // A section is made as it comes on screen, so this is its first appearance. It restores before
    // anything is shown: a result list shown with the unrestored pair would hand it to history.
    model_->appear();
    const QColor tint = Converter::tint();
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(stack, 18);

    kinds_ = new PillTabs(kindOptions(), tint, this);
    kinds_->setObjectName(QStringLiteral("kinds"));
    connect(kinds_, &PillTabs::activated, model_, [this](const QVariant& value) {
        // A value that names no kind leaves the model as it was.
        if (const auto kind = UnitKinds::fromRaw(toStdString(value.toString()))) {
            model_->edit([kind = *kind](UnitsInputs& inputs) { inputs.kind = kind; });
        }
    });
    stack->addWidget(kinds_);

    const UnitKind kind = model_->inputs().kind;
    card_ = new Card(toQString(UnitKinds::title(kind)), UnitsModel::icon(kind), tint, this);
    QVBoxLayout* body = card_->contentLayout();
    auto* inputs = new WrappingRow(16);
    amount_ = new NumberField(QStringLiteral("Value to convert"), QStringLiteral("0"), std::nullopt,
                              std::nullopt, 160);
    amount_->setObjectName(QStringLiteral("amount"));
    Bind::field(amount_->box(), *model_, &UnitsInputs::amountText);
    from_ = unitPicker("from");
    to_ = unitPicker("to");
    swap_ = new SwapButton([this] { model_->swap(); }, QStringLiteral("Swap"),
                           QStringLiteral("Swap the two units"), true);
    inputs->addWidget(amount_);
    inputs->addWidget(Converter::pickerColumn(QStringLiteral("From"), from_, 210));
    inputs->addWidget(swap_);
    inputs->addWidget(Converter::pickerColumn(QStringLiteral("To"), to_, 210));
    body->addWidget(inputs);
    // The figures: 20 × 9/5 is 36, and the shift of 32 makes the reading 68; a difference has no
    // shift and stays 36.
    note_ = new InfoNote(QStringLiteral("Temperature scales are shifted as well as stretched, so a reading "
                                        "converts but a difference does not: 20 \u00B0C is 68 \u00B0F, yet a "
                                        "rise of 20 \u00B0C is a rise of 36 \u00B0F."),
                         QStringLiteral("lightbulb.fill"));
    body->addWidget(note_);
    stack->addWidget(card_);
    // pickerKind_ has no initial value, so it is set before fillPickers reads it and before the
    // handler below compares with it.
    pickerKind_ = kind;
    fillPickers();
    // Another kind's units are in the pickers before they show the two chosen.
    connect(model_, &UnitsModel::changed, this, [this] {
        if (model_->inputs().kind != pickerKind_) {
            pickerKind_ = model_->inputs().kind;
            fillPickers();
        }
    });
    // Bound after the first fill and after the refill handler, so that the entries carrying the
    // unit ids are there when a choice is to be shown.
    Bind::choice(from_, *model_, &UnitsInputs::fromID);
    Bind::choice(to_, *model_, &UnitsInputs::toID);

    results_ = new ResultList(model, tint, QStringLiteral("Type a value to convert it."), Module::converter,
                              model_->resultTitle(), this, scheduler_);
    // The rows hold unit symbols and, in Arabic, the Arabic unit names already: no table lists them.
    results_->setDisplay([this](const QString& text) { return model_->display(text); });
    stack->addWidget(results_);

    connect(model_, &UnitsModel::changed, this, &UnitsSection::refresh);
    // The signal is connected only now, after the model was restored, so the first fill is made by
    // hand.
    refresh();
}

void UnitsSection::refresh() {
    const UnitKind kind = model_->inputs().kind;
    kinds_->setSelection(toQString(UnitKinds::rawValue(kind)));
    card_->setTitle(toQString(UnitKinds::title(kind)));
    card_->setSystemImage(UnitsModel::icon(kind));
    note_->setVisible(kind == UnitKind::temperature);
    // The title first: the rows may start an automatic save, which takes the title it finds.
    results_->setTitle(model_->resultTitle());
    results_->setRows(model_->rows());
    fillReference();
}

// Both pickers get the same units in the same order, with the unit id as item data. Clearing drops
// the current entry too, so the choice has to be shown again after a refill.
void UnitsSection::fillPickers() {
    for (QComboBox* picker : {from_, to_}) {
        picker->clear();
        for (const UnitDef& unit : UnitConvert::units(pickerKind_)) {
            picker->addItem(UnitsModel::shownPickerEntry(unit), toQString(unit.id));
        }
    }
}

void UnitsSection::fillReference() {
    std::vector<std::string> entries = model_->referenceEntries();
    // Nothing to do when the entries are the same and the card exists exactly when there are some.
    // A first call without entries also ends here: both lists are empty and there is no card.
    if (entries == entries_ && (reference_ != nullptr) == !entries.empty()) {
        return;
    }
    entries_ = std::move(entries);
    if (reference_) {
        // deleteLater frees the card only once control is back in the event loop, so it leaves the
        // layout and the screen at once. The chips go with the card that holds them, hence both
        // pointers are cleared.
        layout()->removeWidget(reference_);
        reference_->hide();
        reference_->deleteLater();
        reference_ = nullptr;
        chips_ = nullptr;
    }
    if (entries_.empty()) {
        return;
    }
    const QColor tint = Converter::tint();
    reference_ =
        new Card(QStringLiteral("Quick reference"), QStringLiteral("list.bullet.rectangle.fill"), tint, this);
    reference_->setObjectName(QStringLiteral("quickReference"));
    chips_ = new WrappingRow(8);
    for (const std::string& entry : entries_) {
        chips_->addWidget(new CopyChip(toQString(entry), tint, nullptr, scheduler_));
    }
    reference_->contentLayout()->addWidget(chips_);
    // Appended at the end: the results are in the layout before refresh first runs, so the card
    // stands below them.
    layout()->addWidget(reference_);
    Zoom::refresh(reference_);
    reference_->show();
}
