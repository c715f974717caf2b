/*
 * Turns the typed amount and the chosen catalogue entry into English and Arabic words. Every
 * change goes through edit, which has keepInCatalogue check the index and emits changed. The words
 * and the message are not stored but worked out from the inputs at each call.
 */
#include "MirvoApp/Views/Words/AmountWordsModel.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Numbers/Words/AmountWords.h"

AmountWordsModel::AmountWordsModel(QObject* parent) : QObject(parent) {}

const AmountWords::Money& AmountWordsModel::money() const {
    // at() throws for an index outside the table; keepInCatalogue prevents that for edits, and the
    // starting index 0 needs a catalogue with at least one entry.
    return AmountWords::currencies().at(inputs_.moneyIndex);
}

// Falls back on the index still in inputs_, so edited must be a separate copy. With three entries,
// 2 is taken and 3 is refused.
void AmountWordsModel::keepInCatalogue(AmountWordsInputs& edited) const {
    if (edited.moneyIndex >= AmountWords::currencies().size()) {
        edited.moneyIndex = inputs_.moneyIndex;
    }
}

bool AmountWordsModel::offersCheque() const {
    return money().kind == AmountWords::Money::Kind::currency;
}

std::optional<AmountWordsModel::Words> AmountWordsModel::words() const {
    const auto value = Num::parse(toStdString(inputs_.amountText));
    if (!value) {
        return std::nullopt;
    }
    const bool chequeStyle = inputs_.cheque && offersCheque();
    auto english = AmountWords::english(*value, money(), chequeStyle);
    auto arabic = AmountWords::arabic(*value, money(), chequeStyle);
    if (!english || !arabic) {
        return std::nullopt;
    }
    return Words{toQString(*english), toQString(*arabic)};
}

// Parses again only to tell the two failures apart: no number, or a number the words cannot
// express.
QString AmountWordsModel::message() const {
    if (words()) {
        return {};
    }
    if (!Num::parse(toStdString(inputs_.amountText))) {
        return QStringLiteral("Enter an amount.");
    }
    return QStringLiteral("Up to 999,999,999,999.99, and not below zero.");
}

void AmountWordsModel::showDemo() {
    const auto& table = AmountWords::currencies();
    // One edit covers both fields, so the page is told once.
    edit([&table](AmountWordsInputs& inputs) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table[i].code == "KWD") {
                inputs.moneyIndex = i;
                break;
            }
        }
        inputs.amountText = QStringLiteral("1250.750");
    });
}

std::vector<AmountWordsModel::Section> AmountWordsModel::sections() {
    const auto& table = AmountWords::currencies();
    std::vector<Section> result;
    for (const std::string& group : AmountWords::groups()) {
        Section section{toQString(group), {}};
        for (std::size_t i = 0; i < table.size(); ++i) {
            // An entry whose group is not among groups() lands in no section and cannot be picked.
            if (table[i].group == group) {
                section.entries.push_back(i);
            }
        }
        if (!section.entries.empty()) {
            result.push_back(std::move(section));
        }
    }
    return result;
}
