#include "MirvoApp/Views/Loan/LoanModel.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Numbers/Numeric.h"

#include <algorithm>

LoanModel::LoanModel(QObject* parent) : QObject(parent) {
    recompute();
}

void LoanModel::setAmountText(const QString& text) {
    if (text == amountText_) {
        return;
    }
    amountText_ = text;
    recompute();
}

void LoanModel::setRateText(const QString& text) {
    if (text == rateText_) {
        return;
    }
    rateText_ = text;
    recompute();
}

void LoanModel::setYears(long long years) {
    years = std::clamp(years, 0LL, maxYears);
    if (years == years_) {
        return;
    }
    years_ = years;
    recompute();
}

void LoanModel::setExtraMonths(long long months) {
    months = std::clamp(months, 0LL, maxExtraMonths);
    if (months == extraMonths_) {
        return;
    }
    extraMonths_ = months;
    recompute();
}

void LoanModel::setKind(Loan::RateKind kind) {
    if (kind == kind_) {
        return;
    }
    kind_ = kind;
    recompute();
}

std::int64_t LoanModel::months() const {
    return std::int64_t(years_) * 12 + std::int64_t(extraMonths_);
}

void LoanModel::recompute() {
    rows_.clear();
    const auto amount = Num::parse(toStdString(amountText_));
    const auto rate = Num::parse(toStdString(rateText_));
    if (amount && rate) {
        rows_ = Loan::rows(*amount, *rate, months(), kind_);
    }
    emit changed();
}

QString LoanModel::emptyMessage() const {
    if (months() <= 0) {
        return QStringLiteral("Set how long the loan runs.");
    }
    // 50 years and some extra months pass the calculation's limit; saying so beats blaming the amount
    // and the rate, which may well be fine.
    if (months() > maxMonths) {
        return QStringLiteral("The term can be at most 50 years (600 months).");
    }
    return QStringLiteral("Enter the amount and the rate.");
}

QString LoanModel::title() const {
    return QStringLiteral("Loan of ") + amountText_ + QStringLiteral(" over ") + QString::number(months()) +
           QStringLiteral(" months");
}

QString LoanModel::note() const {
    switch (kind_) {
    case Loan::RateKind::reducing:
        return QStringLiteral("Reducing balance: interest only on what is still owed each month, the usual "
                              "way a loan's rate is stated.");
    case Loan::RateKind::flat:
        break;
    }
    return QStringLiteral(
        "Flat rate: interest on the whole amount for the whole term, as many car and "
        "personal loans are quoted. The real rate below is the same loan on a normal rate.");
}
