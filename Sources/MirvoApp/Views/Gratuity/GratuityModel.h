#pragma once

// What the gratuity page does, without a widget: the first and last day of work, the last monthly
// basic salary as typed and the days of unpaid leave, and from these (in the application calendar)
// the result rows and the text shown when there are none. On its first appearance the page sets three
// years of service ending today; nothing is kept when the page goes.

// Qt first: moc cannot read <compare> (through Decimal.h) before Qt's headers have set it up.
#include <QObject>
#include <QString>

#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <vector>

class AppModel;

class GratuityModel final : public QObject {
    Q_OBJECT

public:
    static constexpr long long maxUnpaidDays = 3650;
    /// The history title.
    static constexpr const char* title = "Gratuity";
    /// The fixed note under the result (English).
    static const QString& ruleNote();

    /// Both days start at `now` until the first appearance.
    GratuityModel(AppModel& model, Instant now, QObject* parent = nullptr);

    AppModel& appModel() const { return model_; }
    Instant start() const { return start_; }
    Instant end() const { return end_; }
    const QString& basicText() const { return basicText_; }
    long long unpaid() const { return unpaid_; }

    void setStart(Instant start);
    void setEnd(Instant end);
    void setBasicText(const QString& text);
    /// Kept within 0...3650.
    void setUnpaid(long long days);

    /// The first appearance (and only the first) sets the last day to the start of `now`'s day and the
    /// first day to the day after that day three years earlier.
    void appear(Instant now);

    const std::vector<ResultRow>& rows() const { return rows_; }
    /// English; shown through Loc::t.
    QString emptyMessage() const;

signals:
    void changed();

private:
    void recompute();

    AppModel& model_;
    Instant start_;
    Instant end_;
    QString basicText_ = QStringLiteral("10000");
    long long unpaid_ = 0;
    bool didInitialise_ = false;
    std::vector<ResultRow> rows_;
};
