#pragma once

// What the gratuity page does, without a widget: the first and last day of work, the last monthly
// basic salary as typed and the days of unpaid leave, and from these (in the application calendar)
// the result rows and the text shown when there are none. On its first appearance the page sets three
// years of service ending today; nothing is kept when the page goes.

// Qt first: moc cannot read <compare> (through Decimal.h) before Qt's headers have set it up.
#include <QObject>
#include <QString>

#include "MirvoApp/Base/EditInputs.h"
#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <utility>
#include <vector>

class AppModel;

/// What the person set on the gratuity page; both days start at "now" until the first appearance.
struct GratuityInputs {
    Instant start = 0;
    Instant end = 0;
    QString basicText = QStringLiteral("10000");
    /// Kept within 0...3650.
    long long unpaid = 0;

    friend bool operator==(const GratuityInputs&, const GratuityInputs&) = default;
};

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
    const GratuityInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(GratuityInputs&)`, keeps the unpaid leave within its range
    /// and, when anything changed, works the rows out again and tells the page.
    template <class Change> void edit(Change&& change) {
        if (editInputs(inputs_, std::forward<Change>(change), keepInRange)) {
            recompute();
        }
    }

    /// The first appearance (and only the first) sets the last day to the start of `now`'s day and the
    /// first day to the day after that day three years earlier.
    void appear(Instant now);

    const std::vector<ResultRow>& rows() const { return rows_; }
    /// English; shown through Loc::t.
    QString emptyMessage() const;

signals:
    void changed();

private:
    static void keepInRange(GratuityInputs& inputs);
    void recompute();

    AppModel& model_;
    GratuityInputs inputs_;
    bool didInitialise_ = false;
    std::vector<ResultRow> rows_;
};
