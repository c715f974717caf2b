#pragma once

// What the day facts page does, without a widget: the chosen date with its facts and Hijri rows, the
// Sunday-first strip of its week, the Hijri-to-Gregorian converter and the weekday finder with the
// next five such weekdays. "Today" comes from the clock it is given; the calendar, weekend rule,
// holidays and zone are the application model's. Composed texts come back ready to show (translated,
// with the names in the language of the names switch).

#include "MirvoApp/Base/EditInputs.h"
#include "MirvoCore/Dates/DateMath.h"
#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AppModel;
class Scheduler;

/// What the person set on the day facts page: the chosen day, the converter's Hijri date and the
/// finder's question. They start at today, with the converter in this Hijri year and the finder in next
/// year, and are set so again at the first appearance. Each is held within the range its field or picker
/// offers: day 1 … 30, month 1 … 12, Hijri year 1369 … 1494, ordinal 1 … 5 or −1 (the last), weekday
/// 1 … 7, finder year 1 … 9999.
struct FactsInputs {
    Instant date = 0;
    int hDay = 1;
    int hMonth = 9;
    int hYear = 1448;
    int ordinal = 3;
    int weekday = 2;
    int finderMonth = 3;
    int finderYear = 2027;

    bool operator==(const FactsInputs&) const = default;
};

class FactsModel final : public QObject {
    Q_OBJECT

public:
    FactsModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);

    AppModel& appModel() const { return model_; }
    const FactsInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(FactsInputs&)`, keeps them in range and tells the page when
    /// they changed.
    template <class Change> void edit(Change&& change) {
        if (editInputs(inputs_, std::forward<Change>(change), keepInRange)) {
            emit changed();
        }
    }
    /// The first appearance: today, 1 Ramadan of this Hijri year, the finder in next year.
    void appear();

    DateOptions options() const;
    DateMath::DayFacts facts() const;
    /// The day's facts with its Hijri rows interleaved: the Hijri date third, the occasions last.
    std::vector<ResultRow> rows() const;
    /// The full date of the chosen day: the history title.
    QString title() const;

    /// One day of the strip.
    struct StripDay {
        Instant date = 0;
        bool selected = false;
        bool working = false;
        QString weekday; ///< short name, upper case
        QString number;  ///< day of the month
        QString tip;
        QString longDate;
        QString fullDate;
    };
    /// The Sunday-to-Saturday week of the chosen day (days the calendar cannot form are left out).
    std::vector<StripDay> strip() const;
    /// "Monday, 16 March 2026 — working day. Click to select, right-click to copy."
    QString dayTip(Instant day, bool working) const;

    /// The Gregorian day of the converter's Hijri date; none when there is no such day.
    std::optional<Instant> hijriResult() const;
    /// The orange message shown instead of a converted date.
    QString hijriMessage() const;

    /// "1st", "2nd", "3rd", "4th", "5th", "last"; English.
    static QString ordinalLabel(int ordinal);
    /// The day the finder asks for; none when the month has no such weekday.
    std::optional<Instant> finderResult() const;
    /// "There is no 5th Friday in February 2027."
    QString finderMessage() const;
    /// The next five days on the finder's weekday after the chosen day.
    std::vector<Instant> nextFive() const;
    /// "Next five Mondays after the date above".
    QString nextFiveCaption() const;
    /// The full dates of the next five, one a line, for "Copy all five".
    QString nextFiveText() const;

    QString longDate(Instant date) const;
    QString fullDate(Instant date) const;

signals:
    void changed();

private:
    static void keepInRange(FactsInputs& inputs);
    /// Today, this Hijri year in the converter, next year in the finder.
    void setToday(FactsInputs& inputs) const;
    Instant startOfToday() const;

    AppModel& model_;
    std::shared_ptr<Scheduler> scheduler_;
    FactsInputs inputs_;
    bool didInitialise_ = false;
};
