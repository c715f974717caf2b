#pragma once

// What the loan page does, without a widget: the amount and the yearly rate as typed, the term in
// whole years plus extra months, how the rate is stated, and from these the result rows, the text
// shown when there are none, the note under the rate type and the history title. Nothing is kept
// when the page goes: every visit starts from a loan of 100000 at 3 % flat over five years.

// Qt first: moc cannot read <compare> (through Decimal.h) before Qt's headers have set it up.
#include <QObject>
#include <QString>

#include "MirvoCore/Numbers/Money.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <cstdint>
#include <vector>

class LoanModel final : public QObject {
    Q_OBJECT

public:
    static constexpr long long maxYears = 50;
    static constexpr long long maxExtraMonths = 11;
    /// The longest term the calculation takes.
    static constexpr std::int64_t maxMonths = 600;

    explicit LoanModel(QObject* parent = nullptr);

    const QString& amountText() const { return amountText_; }
    const QString& rateText() const { return rateText_; }
    long long years() const { return years_; }
    long long extraMonths() const { return extraMonths_; }
    Loan::RateKind kind() const { return kind_; }

    void setAmountText(const QString& text);
    void setRateText(const QString& text);
    /// Kept within 0...50.
    void setYears(long long years);
    /// Kept within 0...11.
    void setExtraMonths(long long months);
    void setKind(Loan::RateKind kind);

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
    void recompute();

    QString amountText_ = QStringLiteral("100000");
    QString rateText_ = QStringLiteral("3");
    long long years_ = 5;
    long long extraMonths_ = 0;
    Loan::RateKind kind_ = Loan::RateKind::flat;
    std::vector<ResultRow> rows_;
};
