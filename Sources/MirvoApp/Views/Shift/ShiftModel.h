#pragma once

// What the add-and-subtract page does, without a widget: the date to move, the direction and the amount
// of each of the eight units (ShiftInputs), the terms they make, the result rows and the history title.
// "Today" comes from the clock it is given; the calendar, weekend rule, holidays and zone are the application
// model's.
//
// Each amount is kept within ±1,000,000 of its unit, so no amount can make the page wait; a result
// that lands outside the years 1 to 9999 (the years a date field can show) is shown as "—" rather than
// as a date no field could hold.

#include "MirvoApp/Base/EditInputs.h"
#include "MirvoCore/Dates/DateMath.h"
#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class AppModel;
class Scheduler;

/// What the person set on the page; the date starts at "now", then at the start of today with the
/// days at 30 on the first appearance.
struct ShiftInputs {
    using Unit = DateMath::Unit;

    Instant base = 0;
    bool subtracting = false;
    /// One amount per unit, in the units' order; each kept within ±ShiftModel::maxAmount.
    std::array<std::int64_t, 8> amounts{};

    std::int64_t& amount(Unit unit) { return amounts[static_cast<std::size_t>(unit)]; }
    const std::int64_t& amount(Unit unit) const { return amounts[static_cast<std::size_t>(unit)]; }

    friend bool operator==(const ShiftInputs&, const ShiftInputs&) = default;
};

class ShiftModel final : public QObject {
    Q_OBJECT

public:
    using Unit = DateMath::Unit;

    static constexpr std::int64_t maxAmount = 1'000'000;

    ShiftModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);

    AppModel& appModel() const { return model_; }
    const ShiftInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(ShiftInputs&)`, keeps every amount within its bound and,
    /// when anything changed, tells the page.
    template <class Change> void edit(Change&& change) {
        if (editInputs(inputs_, std::forward<Change>(change), keepInRange)) {
            emit changed();
        }
    }

    /// Every unit back to 0; the date and the direction stay.
    void clearAll();
    /// The first appearance moves the date to the start of today and the days to 30.
    void appear();

    /// One term per unit whose amount is not 0, years first.
    std::vector<DateMath::Term> terms() const;
    DateMath::ShiftResult result() const;
    /// The result's rows; those that describe the landing date read "—" when it lies outside the
    /// years 1 to 9999.
    std::vector<ResultRow> rows() const;
    /// "30 days", "1 years, -2 weeks": every amount with its unit's label in lower case.
    QString termSummary() const;
    /// The full date of the base, "+" or "−", and the term summary.
    QString title() const;

    /// "Years" … "Seconds".
    static QString label(Unit unit);

signals:
    void changed();

private:
    static void keepInRange(ShiftInputs& inputs);

    AppModel& model_;
    std::shared_ptr<Scheduler> scheduler_;
    ShiftInputs inputs_;
    bool didInitialise_ = false;
};
