#include "MirvoApp/Views/Words/AmountWordsModel.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Numbers/Words/AmountWords.h"

AmountWordsModel::AmountWordsModel(QObject* parent) : QObject(parent) {}

const AmountWords::Money& AmountWordsModel::money() const {
    return AmountWords::currencies().at(moneyIndex_);
}

void AmountWordsModel::setAmountText(const QString& text) {
    if (text == amountText_) {
        return;
    }
    amountText_ = text;
    emit changed();
}

void AmountWordsModel::setMoney(std::size_t index) {
    if (index >= AmountWords::currencies().size() || index == moneyIndex_) {
        return;
    }
    moneyIndex_ = index;
    emit changed();
}

void AmountWordsModel::setCheque(bool on) {
    if (on == cheque_) {
        return;
    }
    cheque_ = on;
    emit changed();
}

bool AmountWordsModel::offersCheque() const {
    return money().kind == AmountWords::Money::Kind::currency;
}

std::optional<AmountWordsModel::Words> AmountWordsModel::words() const {
    const auto value = Num::parse(toStdString(amountText_));
    if (!value) {
        return std::nullopt;
    }
    const bool chequeStyle = cheque_ && offersCheque();
    auto english = AmountWords::english(*value, money(), chequeStyle);
    auto arabic = AmountWords::arabic(*value, money(), chequeStyle);
    if (!english || !arabic) {
        return std::nullopt;
    }
    return Words{toQString(*english), toQString(*arabic)};
}

QString AmountWordsModel::message() const {
    if (words()) {
        return {};
    }
    if (!Num::parse(toStdString(amountText_))) {
        return QStringLiteral("Enter an amount.");
    }
    return QStringLiteral("Up to 999,999,999,999.99, and not below zero.");
}

void AmountWordsModel::showDemo() {
    const auto& table = AmountWords::currencies();
    bool moved = false;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].code == "KWD") {
            moved = i != moneyIndex_;
            moneyIndex_ = i;
            break;
        }
    }
    const QString sample = QStringLiteral("1250.750");
    if (!moved && amountText_ == sample) {
        return;
    }
    amountText_ = sample;
    emit changed();
}

std::vector<AmountWordsModel::Section> AmountWordsModel::sections() {
    const auto& table = AmountWords::currencies();
    std::vector<Section> result;
    for (const std::string& group : AmountWords::groups()) {
        Section section{toQString(group), {}};
        for (std::size_t i = 0; i < table.size(); ++i) {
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
