#pragma once

// What the loan page does, without a widget: the amount and the yearly rate as typed, the term in
// whole years plus extra months, how the rate is stated, and from these the result rows, the text
// shown when there are none, the note under the rate type and the history title. Nothing is kept
// when the page goes: every visit starts from a loan of 100000 at 3 % flat over five years.

// Qt first: moc cannot read <compare> (through Decimal.h) before Qt's headers have set it up.
#include <QObject>
#include <QString>

#include "MirvoApp/Base/EditInputs.h"
#include "MirvoCore/Numbers/Money.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <cstdint>
#include <utility>
#include <vector>

/// What the person set on the loan page; every visit starts from these.
struct LoanInputs {
    QString amountText = QStringLiteral("100000");
    QString rateText = QStringLiteral("3");
    /// Kept within 0...50.
    long long years = 5;
    /// Kept within 0...11.
    long long extraMonths = 0;
    Loan::RateKind kind = Loan::RateKind::flat;

    friend bool operator==(const LoanInputs&, const LoanInputs&) = default;
};

class LoanModel final : public QObject {
    Q_OBJECT

public:
    static constexpr long long maxYears = 50;
    static constexpr long long maxExtraMonths = 11;
    /// The longest term the calculation takes.
    static constexpr std::int64_t maxMonths = 600;

    explicit LoanModel(QObject* parent = nullptr);

    const LoanInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(LoanInputs&)`, keeps the term within its ranges and, when
    /// anything changed, works the rows out again and tells the page.
    template <class Change> void edit(Change&& change) {
        if (editInputs(inputs_, std::forward<Change>(change), keepInRange)) {
            recompute();
        }
    }

    /// years × 12 + extra months.
    std::int64_t months() const;
    /// The calculation's rows; empty when the amount or the rate is not a number or the calculation
    /// refuses them.
    const std::vector<ResultRow>& rows() const { return rows_; }
    /// English; shown through Loc::t.
    QString emptyMessage() const;
    /// "Loan of " + the amount exactly as typed + " over " + months + " months".
    QString title() const;
    /// The note that follows the rate type (English).
    QString note() const;

signals:
    void changed();

private:
    static void keepInRange(LoanInputs& inputs);
    void recompute();

    LoanInputs inputs_;
    std::vector<ResultRow> rows_;
};
