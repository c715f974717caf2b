/*
 * Turns the typed amount, rate and term into result rows and the texts around them. An edit that
 * changes the inputs ends in recompute(), which replaces the rows and emits changed(); the texts
 * are worked out from the inputs whenever they are asked for.
 */
#include "MirvoApp/Views/Loan/LoanModel.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Numbers/Numeric.h"

#include <algorithm>

LoanModel::LoanModel(QObject* parent) : QObject(parent) {
    recompute();
}

void LoanModel::keepInRange(LoanInputs& inputs) {
    inputs.years = std::clamp(inputs.years, 0LL, maxYears);
    inputs.extraMonths = std::clamp(inputs.extraMonths, 0LL, maxExtraMonths);
}

std::int64_t LoanModel::months() const {
    return std::int64_t(inputs_.years) * 12 + std::int64_t(inputs_.extraMonths);
}

// Clearing first means that unreadable input leaves no rows rather than those of the previous
// loan. The signal goes out even then, since the title and the empty message depend on the inputs
// too.
void LoanModel::recompute() {
    rows_.clear();
    const auto amount = Num::parse(toStdString(inputs_.amountText));
    const auto rate = Num::parse(toStdString(inputs_.rateText));
    if (amount && rate) {
        rows_ = Loan::rows(*amount, *rate, months(), inputs_.kind);
    }
    emit changed();
}

// The term is checked before the rest: 0 years and 0 months get the first message whatever the
// amount says.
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
    return QStringLiteral("Loan of ") + inputs_.amountText + QStringLiteral(" over ") +
           QString::number(months()) + QStringLiteral(" months");
}

QString LoanModel::note() const {
    switch (inputs_.kind) {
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
