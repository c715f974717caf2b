#pragma once

// The calendar page's fixture: the shared page fixture, a clock standing at noon of a chosen day in the
// application calendar, and helpers that name days by their date.

#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Views/Calendar/CalendarPageModel.h"
#include "MirvoCore/Dates/CalendarKit.h"

#include <QString>

#include <memory>
#include <string>

namespace CalendarTest {

class CalendarFixture : public PageTest::PageFixture {
protected:
    std::shared_ptr<ManualScheduler> now;

    /// Noon of the day in the application calendar.
    Instant day(int year, int month, int dayOfMonth) const {
        return *CalendarKit::makeDate(dayOfMonth, month, year, 12, 0, 0, model->calendar());
    }
    std::string key(Instant date) const { return CalendarKit::dayKey(date, model->calendar()); }

    /// A clock at noon of that day.
    std::shared_ptr<ManualScheduler> schedulerAt(int year, int month, int dayOfMonth) {
        now = std::make_shared<ManualScheduler>(day(year, month, dayOfMonth));
        return now;
    }

    /// The English text in the English run, the Arabic one in the Arabic run.
    static QString shown(const QString& english, const QString& arabic) {
        return Loc::arabic() ? arabic : english;
    }
};

} // namespace CalendarTest
