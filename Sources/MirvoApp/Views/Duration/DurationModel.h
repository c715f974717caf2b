#pragma once

// What the days-between page does, without a widget: the two dates and the two toggles, the quick
// spans and the swap, the options the count runs under, its rows and history title, and the texts
// around them (the holiday caption and the weekend note). "Today" comes from the clock it is given,
// so tests pin it; the calendar, weekend rule, holidays and zone are the application model's.

#include "MirvoCore/Dates/DateMath.h"
#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class AppModel;

class DurationModel final : public QObject {
    Q_OBJECT

public:
    /// The current moment (seconds since 1970).
    using Clock = std::function<Instant()>;

    DurationModel(AppModel& model, Clock now, QObject* parent = nullptr);

    AppModel& appModel() const { return model_; }
    Instant start() const { return start_; }
    Instant end() const { return end_; }
    bool includeEndDate() const { return includeEndDate_; }
    bool excludeHolidays() const { return excludeHolidays_; }

    void setStart(Instant date);
    void setEnd(Instant date);
    void setIncludeEndDate(bool on);
    void setExcludeHolidays(bool on);

    /// The first appearance puts the span at today → today + 30 days; later ones change nothing.
    void appear();
    /// Today → today + `days` days ("Today" is 0 days).
    void quickSpan(int days);
    /// The start takes the end and the end the start.
    void swap();

    DateOptions options() const;
    std::vector<ResultRow> rows() const;
    /// The history title: the two full dates joined by " → ".
    QString title() const;
    /// "No holidays saved yet — add them in Settings", "1 holiday saved", "4 holidays saved"; English.
    QString holidayCaption() const;
    /// The holiday toggle can be used only while holidays are saved.
    bool holidayToggleEnabled() const;
    /// The tip under the result, translated, with the weekend rule's summary in it.
    QString weekendNote() const;

    /// The quick spans in button order: their English titles and lengths in days.
    struct QuickSpan {
        const char* title;
        int days;
    };
    static const std::vector<QuickSpan>& quickSpans();

signals:
    void changed();

private:
    Instant startOfToday() const;

    AppModel& model_;
    Clock now_;
    Instant start_;
    Instant end_;
    bool includeEndDate_ = false;
    bool excludeHolidays_ = true;
    bool didInitialise_ = false;
};
