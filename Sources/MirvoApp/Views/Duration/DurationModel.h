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
#include <memory>
#include <utility>
#include <vector>

class AppModel;
class Scheduler;

/// What the person set on the days-between page; both days start at "now", then at today → today + 30
/// days on the first appearance.
struct DurationInputs {
    Instant start = 0;
    Instant end = 0;
    bool includeEndDate = false;
    bool excludeHolidays = true;
};

class DurationModel final : public QObject {
    Q_OBJECT

public:
    DurationModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);

    AppModel& appModel() const { return model_; }
    const DurationInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(DurationInputs&)` and tells the page.
    template <class Change> void edit(Change&& change) {
        std::forward<Change>(change)(inputs_);
        emit changed();
    }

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
    std::shared_ptr<Scheduler> scheduler_;
    DurationInputs inputs_;
    bool didInitialise_ = false;
};
