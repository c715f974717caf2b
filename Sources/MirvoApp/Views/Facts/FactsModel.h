#pragma once

// What the day facts page does, without a widget: the chosen date with its facts and Hijri rows, the
// Sunday-first strip of its week, the Hijri-to-Gregorian converter and the weekday finder with the
// next five such weekdays. "Today" comes from the clock it is given; the calendar, weekend rule,
// holidays and zone are the application model's. Composed texts come back ready to show (translated,
// with the names in the language of the names switch).

#include "MirvoCore/Dates/DateMath.h"
#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppModel;
class Scheduler;

class FactsModel final : public QObject {
    Q_OBJECT

public:
    FactsModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);

    AppModel& appModel() const { return model_; }
    Instant date() const { return date_; }
    int hDay() const { return hDay_; }
    int hMonth() const { return hMonth_; }
    int hYear() const { return hYear_; }
    int ordinal() const { return ordinal_; }
    int weekday() const { return weekday_; }
    int finderMonth() const { return finderMonth_; }
    int finderYear() const { return finderYear_; }

    void setDate(Instant date);
    // Each is held within the range its field or picker offers: day 1 … 30, month 1 … 12, Hijri year
    // 1369 … 1494, ordinal 1 … 5 or −1, weekday 1 … 7, finder year 1 … 9999.
    void setHDay(long long day);
    void setHMonth(int month);
    void setHYear(long long year);
    void setOrdinal(int ordinal);
    void setWeekday(int weekday);
    void setFinderMonth(int month);
    void setFinderYear(long long year);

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
    Instant startOfToday() const;

    AppModel& model_;
    std::shared_ptr<Scheduler> scheduler_;
    Instant date_;
    int hDay_ = 1;
    int hMonth_ = 9;
    int hYear_ = 1448;
    int ordinal_ = 3;
    int weekday_ = 2;
    int finderMonth_ = 3;
    int finderYear_ = 2027;
    bool didInitialise_ = false;
};
