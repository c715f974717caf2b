/*
 * Builds date options and moments for the date tests and finds result rows by label; moments are
 * read in the options' own calendar, so the options are made first.
 */
#pragma once

#include "../DateTestSupport.h"

#include "MirvoCore/Dates/DateMath.h"

#include <string>
#include <vector>

// Options in a named zone; the end date not included unless asked.
inline DateOptions optionsIn(const std::string& identifier, const WeekendRule& rule = WeekendRule::satSun(),
                             std::vector<Holiday> holidays = {}, bool includeEnd = false) {
    return DateOptions{includeEnd, rule, std::move(holidays), identifier};
}

// The moment of a local date and time in the options' calendar.
inline Instant localInstant(const DateOptions& options, std::int64_t year, int month, int day, int hour = 0,
                            int minute = 0, int second = 0) {
    const auto moment = options.calendar().date(year, month, day, hour, minute, second);
    if (!moment) {
        // Records a failure without stopping the test; the caller then goes on with the epoch.
        ADD_FAILURE() << "no moment " << year << "-" << month << "-" << day;
        return 0;
    }
    return *moment;
}

// The first match wins, null if there is none. The pointer leads into `rows`, so with a temporary
// vector it is valid until the end of the full expression.
inline const ResultRow* findRow(const std::vector<ResultRow>& rows, const std::string& label) {
    for (const auto& row : rows) {
        if (row.label == label) {
            return &row;
        }
    }
    return nullptr;
}

inline std::vector<std::string> labels(const std::vector<ResultRow>& rows) {
    std::vector<std::string> list;
    for (const auto& row : rows) {
        list.push_back(row.label);
    }
    return list;
}
