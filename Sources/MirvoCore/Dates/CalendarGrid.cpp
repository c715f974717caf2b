/*
 * Builds the day, week, month and year views of a calendar and turns them into tables for export.
 * Everything starts from an instant, which is read in the calendar that the date options supply,
 * snapped back to the start of its week and then walked forward day by day. The resulting week
 * rows of day cells feed both the titles and the tables, where a cell's flags choose its style.
 * Month figures take a separate path: they are counted over the month's days and summed again for
 * the year. Nothing is kept between calls, and a day or month that the calendar cannot build is
 * left out or shown blank.
 */
#include "MirvoCore/Dates/CalendarGrid.h"

#include "MirvoCore/Text/RawValues.h"
#include "MirvoCore/Text/Unicode.h"

namespace CalendarScopes {

namespace {

// One table serves both directions, so the text written for a scope is the text that reads back to
// it.
constexpr auto scopeNames = rawValues<CalendarScope>({{CalendarScope::day, "day"},
                                                      {CalendarScope::week, "week"},
                                                      {CalendarScope::month, "month"},
                                                      {CalendarScope::year, "year"}});

} // namespace

std::string_view rawValue(CalendarScope scope) {
    return scopeNames.raw(scope);
}

std::optional<CalendarScope> fromRaw(std::string_view raw) {
    return scopeNames.find(raw);
}

std::string_view title(CalendarScope scope) {
    switch (scope) {
    case CalendarScope::day:
        return "Day";
    case CalendarScope::week:
        return "Week";
    case CalendarScope::month:
        return "Month";
    case CalendarScope::year:
        return "Year";
    }
    // Reached only by a value that matches no case above.
    return {};
}

} // namespace CalendarScopes

namespace CalendarGrid {

namespace {

using Style = TableCell::Style;

// The grid's context: one calendar for every cell, and the day key of now.
struct Grid {
    // Held by reference, so the options must outlive the grid; the functions below keep a grid
    // only for the length of one call.
    const DateOptions& options;
    Calendar calendar;
    // Must stay declared after calendar: members are initialised in declaration order, and the
    // constructor computes this key with the calendar member.
    std::string todayKey;

    Grid(const DateOptions& o, Instant today)
        : options(o), calendar(o.calendar()), todayKey(CalendarKit::dayKey(today, calendar)) {}

    // Gives no value when the calendar cannot read the day, and the callers then leave that day
    // out of the row. The inPeriod flag is the caller's decision, because the cell does not know
    // which month is being drawn.
    std::optional<DayCell> cell(Instant day, bool inPeriod) const {
        const auto f = calendar.fields(day);
        if (!f) {
            return std::nullopt;
        }
        DayCell c;
        c.key = CalendarKit::dayKey(day, calendar);
        c.date = day;
        c.dayNumber = f->day;
        c.monthNumber = f->month;
        c.inPeriod = inPeriod;
        // Comparing day keys rather than instants makes any time of today match the midnight held
        // by the cell.
        c.isToday = c.key == todayKey;
        c.isWeekend = options.weekendRule.isWeekend(f->weekday);
        // The match is on the text of the key, so a holiday on 5 March 2026 is found as
        // 2026-03-05. With several holidays on one day, the first in the options' order gives the
        // name.
        for (const Holiday& holiday : options.holidays) {
            if (holiday.key == c.key) {
                c.holidayName = holiday.name;
                break;
            }
        }
        return c;
    }

    std::optional<Instant> plusDays(Instant day, std::int64_t n) const {
        return calendar.adding(Calendar::Unit::day, n, day);
    }
};

// Gives no value for year 0, because makeDate refuses it; yearTable relies on this to draw blank
// months.
std::optional<Instant> firstOfMonth(int month, std::int64_t year, const Calendar& calendar) {
    return CalendarKit::makeDate(1, month, year, 0, 0, 0, calendar);
}

// The style of a day by what it is: today first, then a holiday, then a weekend day.
Style dayStyle(const DayCell& day) {
    // Tested before everything else, so a neighbouring month's day stays muted even when it is
    // today or a holiday.
    if (!day.inPeriod) {
        return Style::muted;
    }
    if (day.isToday) {
        return Style::today;
    }
    if (day.holidayName) {
        return Style::holiday;
    }
    return day.isWeekend ? Style::weekend : Style::normal;
}

TableCell cell(std::string text, Style style = Style::normal, int span = 1) {
    return TableCell(text, text, style, span);
}

std::string number(std::int64_t n) {
    return std::to_string(n);
}

} // namespace

// The first weekday must lie in 1 … 7, since it is used to index the name table. The sum wraps
// within the week and the final + 1 skips the table's empty entry 0: starting from 2 (Monday), i =
// 6 gives (2 - 1 + 6) % 7 + 1 = 1, Sunday.
std::vector<std::string> weekdayHeadings(int firstWeekday, bool shortNames) {
    const auto& names = shortNames ? CalendarKit::weekdayShort() : CalendarKit::weekdayLong();
    std::vector<std::string> headings;
    for (int i = 0; i < 7; ++i) {
        headings.emplace_back(names[static_cast<std::size_t>((firstWeekday - 1 + i) % 7 + 1)]);
    }
    return headings;
}

// The calendar argument has no influence: the application's first weekday decides, as it does in
// startOfWeek, so headings and day columns line up.
std::vector<std::string> weekdayHeadings(const Calendar&, bool shortNames) {
    return weekdayHeadings(applicationFirstWeekday, shortNames);
}

// Goes to the start of the day before stepping back, so the time of day in the argument does not
// reach the cells. When the step back gives no value, the day itself stands in for the week's
// start.
Instant startOfWeek(Instant instant, const Calendar& calendar) {
    const Instant start = CalendarKit::startOfDay(instant, calendar);
    const int weekday = CalendarKit::weekday(start, calendar);
    // Adding 7 keeps the remainder from going negative. With weeks from Monday (2), a Sunday (1)
    // gives (1 - 2 + 7) % 7 = 6 days back, and a Monday gives 0.
    const int back = (weekday - applicationFirstWeekday + 7) % 7;
    return calendar.adding(Calendar::Unit::day, -back, start).value_or(start);
}

// All cells count as in the period, even when the week crosses into another month, so none of them
// is muted.
WeekRow week(Instant containing, const DateOptions& options, Instant today) {
    const Grid grid(options, today);
    const Instant start = startOfWeek(containing, grid.calendar);
    WeekRow row;
    for (int i = 0; i < 7; ++i) {
        if (const auto day = grid.plusDays(start, i)) {
            if (auto c = grid.cell(*day, true)) {
                row.days.push_back(std::move(*c));
            }
        }
    }
    if (const auto f = grid.calendar.fields(start)) {
        // Read from the first day of the row. In a row from Monday all seven days share one ISO
        // week: 29 December 2025 to 4 January 2026 is week 1.
        row.isoWeek = f->weekOfYear;
    }
    return row;
}

// Returns full weeks, including the neighbouring months' days that complete the first and last
// row; those carry inPeriod = false. The result is empty when the month cannot be placed, and year
// 0 is turned away here because makeDate would refuse its first day anyway.
std::vector<WeekRow> month(Instant containing, const DateOptions& options, Instant today) {
    const Grid grid(options, today);
    const auto f = grid.calendar.fields(containing);
    if (!f || f->month < 1 || f->month > 12 || f->year == 0) {
        return {};
    }
    const int m = f->month;
    const std::int64_t y = f->year;
    const int n = CalendarKit::daysInMonth(m, y);
    if (n <= 0) {
        return {};
    }
    const auto first = firstOfMonth(m, y, grid.calendar);
    if (!first) {
        return {};
    }
    std::vector<WeekRow> rows;
    Instant cursor = startOfWeek(*first, grid.calendar);
    while (true) {
        WeekRow row;
        for (int i = 0; i < 7; ++i) {
            const auto day = grid.plusDays(cursor, i);
            if (!day) {
                continue;
            }
            const auto df = grid.calendar.fields(*day);
            // The year is compared as well as the month, so only days of the very month asked for
            // count as inside.
            const bool inMonth = df && df->month == m && df->year == y;
            if (auto c = grid.cell(*day, inMonth)) {
                row.days.push_back(std::move(*c));
            }
        }
        if (const auto cf = grid.calendar.fields(cursor)) {
            row.isoWeek = cf->weekOfYear;
        }
        rows.push_back(std::move(row));
        const auto next = grid.plusDays(cursor, 7);
        if (!next) {
            break;
        }
        cursor = *next;
        // Read back from rows because the local row has just been moved from.
        const auto& last = rows.back().days;
        if (!last.empty()) {
            const DayCell& lastDay = last.back();
            // Stops once the row reaches or passes the month's end. February 2027 starts on a
            // Monday, so with Monday weeks its fourth row ends on the 28th (28 >= 28) and no fifth
            // is built. March 2026 starts on a Sunday: its first row ends on 1 March, which
            // continues the loop, and its sixth ends on 5 April, another month, which ends it.
            if (lastDay.monthNumber != m || lastDay.dayNumber >= n) {
                break;
            }
        }
        // Bounds the loop even when rows come back without days and the test above has nothing to
        // look at.
        if (rows.size() >= static_cast<std::size_t>(weekRowsPerMonth)) {
            break;
        }
    }
    return rows;
}

// Brings a month to exactly weekRowsPerMonth entries, with empty optionals after the real weeks.
// yearTable depends on that fixed length to index three months side by side by the same row
// number.
std::vector<std::optional<WeekRow>> paddedMonth(Instant containing, const DateOptions& options,
                                                Instant today) {
    std::vector<std::optional<WeekRow>> padded;
    for (auto& row : month(containing, options, today)) {
        if (padded.size() == static_cast<std::size_t>(weekRowsPerMonth)) {
            break;
        }
        padded.emplace_back(std::move(row));
    }
    padded.resize(weekRowsPerMonth);
    return padded;
}

// Gives no value for a month outside 1 … 12, for year 0, or when either end of the month cannot be
// built. The range check also protects the lookup in the month name table.
std::optional<MonthSummary> summary(int month, std::int64_t year, const DateOptions& options) {
    const int n = CalendarKit::daysInMonth(month, year);
    if (month < 1 || month > 12 || year == 0 || n <= 0) {
        return std::nullopt;
    }
    const Calendar calendar = options.calendar();
    const auto first = CalendarKit::makeDate(1, month, year, 0, 0, 0, calendar);
    const auto last = CalendarKit::makeDate(n, month, year, 0, 0, 0, calendar);
    if (!first || !last) {
        return std::nullopt;
    }
    MonthSummary s;
    s.month = month;
    s.year = year;
    s.name = std::string(CalendarKit::monthLong()[static_cast<std::size_t>(month)]);
    s.totalDays = n;
    s.weekendDays = DateMath::countWeekendDays(*first, n, options.weekendRule, calendar);
    s.holidays = static_cast<std::int64_t>(DateMath::holidaysInRange(*first, n, options).size());
    // Derived by subtraction, so workdays, weekend days and holidays add up to totalDays.
    s.workdays = n - s.weekendDays - s.holidays;
    s.firstWeekday = std::string(CalendarKit::shortWeekday(*first, calendar));
    s.lastWeekday = std::string(CalendarKit::shortWeekday(*last, calendar));
    return s;
}

// Months without a summary are skipped, so the result can be shorter than twelve and a position in
// it is not a month number; use the summary's own month field.
std::vector<MonthSummary> year(std::int64_t y, const DateOptions& options) {
    std::vector<MonthSummary> months;
    for (int m = 1; m <= 12; ++m) {
        if (auto s = summary(m, y, options)) {
            months.push_back(std::move(*s));
        }
    }
    return months;
}

std::string title(CalendarScope scope, Instant anchor, const DateOptions& options) {
    const Calendar calendar = options.calendar();
    const auto f = calendar.fields(anchor);
    const std::int64_t y = f ? f->year : 0;
    // Falls back to January rather than 0, so the name lookup below stays on a real entry when the
    // anchor has no fields.
    const int m = f ? f->month : 1;
    switch (scope) {
    case CalendarScope::day:
        return CalendarKit::longDate(anchor, calendar);
    case CalendarScope::week: {
        // The anchor also serves as today, which is harmless because the title reads only the
        // dates and the week number, not the today flag.
        const WeekRow row = week(anchor, options, anchor);
        if (row.days.empty()) {
            return {};
        }
        return "Week " + number(row.isoWeek) + " \u00B7 " +
               CalendarKit::fullDate(row.days.front().date, calendar) + " \u2013 " +
               CalendarKit::fullDate(row.days.back().date, calendar);
    }
    case CalendarScope::month:
        return std::string(CalendarKit::monthLong()[static_cast<std::size_t>(m)]) + " " + number(y);
    case CalendarScope::year:
        return number(y);
    }
    return {};
}

// Moves the anchor by whole units of the scope and returns it unchanged when the calendar gives no
// result. Month and year steps shorten the day where needed, so they do not always undo each
// other: 31 January + 1 month is 28 February in a common year, and - 1 month from there is 28
// January.
Instant shift(Instant anchor, CalendarScope scope, std::int64_t by, const DateOptions& options) {
    if (by == 0) {
        return anchor;
    }
    const Calendar calendar = options.calendar();
    Calendar::Unit unit = Calendar::Unit::day;
    switch (scope) {
    case CalendarScope::day:
        unit = Calendar::Unit::day;
        break;
    case CalendarScope::week:
        unit = Calendar::Unit::week;
        break;
    case CalendarScope::month:
        unit = Calendar::Unit::month;
        break;
    case CalendarScope::year:
        unit = Calendar::Unit::year;
        break;
    }
    return calendar.adding(unit, by, anchor).value_or(anchor);
}

// MARK: - Export tables

namespace {

DataTable dayTable(Instant anchor, const DateOptions& options, Instant today) {
    DataTable t;
    t.headerCells = {cell("Detail", Style::header), cell("Value", Style::header)};
    const auto rows = DateMath::facts(anchor, options, today).rows();
    for (const ResultRow& row : rows) {
        t.bodyRows.push_back({cell(row.label, Style::header), cell(row.value)});
    }
    const Calendar calendar = options.calendar();
    const std::string key = CalendarKit::dayKey(anchor, calendar);
    for (const Holiday& holiday : options.holidays) {
        if (holiday.key == key) {
            // Places the holiday after the first three facts, or at the end when there are fewer:
            // with two rows the position is min(3, 2) = 2, so the iterator never passes the end.
            const auto at =
                t.bodyRows.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(3, t.bodyRows.size()));
            t.bodyRows.insert(at, {cell("Holiday", Style::header), cell(holiday.name, Style::holiday)});
            break;
        }
    }
    return t;
}

DataTable weekTable(Instant anchor, const DateOptions& options, Instant today) {
    DataTable t;
    t.headerCells = {cell("Weekday", Style::header), cell("Date", Style::header), cell("Type", Style::header),
                     cell("Holiday", Style::header)};
    const Calendar calendar = options.calendar();
    // Looping over a member of the returned row keeps the whole temporary alive until the loop
    // ends.
    for (const DayCell& day : week(anchor, options, today).days) {
        const Style style = dayStyle(day);
        // Weekend is tested first here, while dayStyle puts the holiday first: a holiday on a
        // weekend day reads "Weekend" in the holiday style, and its name still appears in the last
        // column.
        const char* type = day.isWeekend ? "Weekend" : (day.holidayName ? "Holiday" : "Working");
        t.bodyRows.push_back({cell(std::string(CalendarKit::longWeekday(day.date, calendar)), style),
                              cell(CalendarKit::fullDate(day.date, calendar), style), cell(type, style),
                              cell(day.holidayName.value_or(""), style)});
    }
    return t;
}

DataTable monthTable(Instant anchor, const DateOptions& options, Instant today,
                     const std::set<std::string>& marked, std::string_view note) {
    DataTable t;
    const Calendar calendar = options.calendar();
    const auto headings = weekdayHeadings(calendar, true);
    t.headerCells.push_back(cell("Week", Style::header));
    for (const auto& heading : headings) {
        t.headerCells.push_back(cell(heading, Style::header));
    }
    for (const WeekRow& row : month(anchor, options, today)) {
        std::vector<TableCell> cells{cell("W" + number(row.isoWeek), Style::header)};
        for (const DayCell& day : row.days) {
            const std::string text = number(day.dayNumber);
            // A mark replaces the holiday, weekend and muted styles, but today keeps its own.
            const bool isMarked = marked.count(day.key) && !day.isToday;
            const Style style = isMarked ? Style::marked : dayStyle(day);
            // The two texts differ only for days of the neighbouring months: 30 is given as "30"
            // and "(30)".
            cells.emplace_back(text, day.inPeriod ? text : "(" + text + ")", style);
        }
        t.bodyRows.push_back(std::move(cells));
    }
    const std::string_view trimmed = Unicode::trimWhitespaceAndNewlines(note);
    if (!trimmed.empty()) {
        // One cell across the whole table: seven weekday columns plus the week number column make
        // a span of 8. A note of nothing but whitespace adds no row.
        t.bodyRows.push_back(
            {cell(std::string(trimmed), Style::total, static_cast<int>(headings.size()) + 1)});
    }
    return t;
}

} // namespace

DataTable table(CalendarScope scope, Instant anchor, const DateOptions& options, Instant today,
                const std::set<std::string>& marked, std::string_view note) {
    DataTable t;
    switch (scope) {
    case CalendarScope::day:
        t = dayTable(anchor, options, today);
        break;
    case CalendarScope::week:
        t = weekTable(anchor, options, today);
        break;
    case CalendarScope::month:
        t = monthTable(anchor, options, today, marked, note);
        break;
    case CalendarScope::year: {
        const auto f = options.calendar().fields(anchor);
        // The caption already carries the title, so this case returns before the common title
        // assignment below. An anchor without fields becomes year 0, whose months are all drawn
        // blank.
        t = yearTable(f ? f->year : 0, title(scope, anchor, options), options, today);
        t.headerCells.clear();
        return t;
    }
    }
    t.title = title(scope, anchor, options);
    return t;
}

// Lays the year out as four bands of three months. Each band has a title row, a heading row and
// weekRowsPerMonth week rows, and the three titles each span one month's seven columns, 21 in all.
DataTable yearTable(std::int64_t y, const std::optional<std::string>& caption, const DateOptions& options,
                    Instant today) {
    DataTable t;
    t.title = caption.value_or(number(y));
    const Calendar calendar = options.calendar();
    const auto headings = weekdayHeadings(calendar, true);
    const int span = std::max<int>(1, static_cast<int>(headings.size()));
    for (int quarter = 1; quarter <= 4; ++quarter) {
        std::vector<TableCell> titles;
        std::vector<TableCell> headingRow;
        std::array<std::vector<std::optional<WeekRow>>, 3> grids;
        for (int i = 0; i < 3; ++i) {
            // The first month of the quarter plus i: quarter 2 gives 3 * 2 - 2 = 4, so April, May
            // and June; quarter 4 ends at 12.
            const int m = 3 * quarter - 2 + i;
            titles.push_back(
                cell(std::string(CalendarKit::monthLong()[static_cast<std::size_t>(m)]), Style::title, span));
            for (const auto& heading : headings) {
                headingRow.push_back(cell(heading, Style::header));
            }
            const auto first = firstOfMonth(m, y, calendar);
            grids[static_cast<std::size_t>(i)] =
                first ? paddedMonth(*first, options, today)
                      : std::vector<std::optional<WeekRow>>(static_cast<std::size_t>(weekRowsPerMonth));
        }
        t.bodyRows.push_back(std::move(titles));
        t.bodyRows.push_back(std::move(headingRow));
        for (int r = 0; r < weekRowsPerMonth; ++r) {
            std::vector<TableCell> cells;
            for (const auto& grid : grids) {
                const auto& row = grid[static_cast<std::size_t>(r)];
                if (!row) {
                    // A missing week still needs its seven empty cells, or the months to its right
                    // would slide into the wrong columns.
                    for (int k = 0; k < 7; ++k) {
                        cells.push_back(cell(""));
                    }
                    continue;
                }
                for (const DayCell& day : row->days) {
                    // Days of neighbouring months are left blank here, not bracketed as in the
                    // month table, since the same day appears in its own month's grid.
                    cells.push_back(day.inPeriod ? cell(number(day.dayNumber), dayStyle(day)) : cell(""));
                }
            }
            t.bodyRows.push_back(std::move(cells));
        }
    }
    return t;
}

// The totals add up the rows actually listed, so a year without any summaries, such as year 0,
// gives only a total row of zeros. Cells in both kinds of row must follow the order of the seven
// headings.
DataTable yearSummaryTable(std::int64_t y, const DateOptions& options) {
    DataTable t;
    t.title = number(y) + " \u2014 month by month";
    for (const char* heading : {"Month", "Days", "Workdays", "Weekend", "Holidays", "Starts", "Ends"}) {
        t.headerCells.push_back(cell(heading, Style::header));
    }
    std::int64_t days = 0, workdays = 0, weekend = 0, holidays = 0;
    for (const MonthSummary& s : year(y, options)) {
        t.bodyRows.push_back({cell(s.name), cell(number(s.totalDays)), cell(number(s.workdays)),
                              cell(number(s.weekendDays)), cell(number(s.holidays)), cell(s.firstWeekday),
                              cell(s.lastWeekday)});
        days += s.totalDays;
        workdays += s.workdays;
        weekend += s.weekendDays;
        holidays += s.holidays;
    }
    t.bodyRows.push_back({cell("Total", Style::total), cell(number(days), Style::total),
                          cell(number(workdays), Style::total), cell(number(weekend), Style::total),
                          cell(number(holidays), Style::total), cell("", Style::total),
                          cell("", Style::total)});
    return t;
}

} // namespace CalendarGrid
