/*
 * Keeps the calendar page's state, an anchor day that fixes the period shown, a selected day, a
 * scope and the marked days, and derives from it the headings, grids, summaries and copies the
 * views read. Days are held as civil day numbers and turned into instants of the current zone when
 * read, so a change of zone leaves them the same days. Navigation runs one way: the anchor is set,
 * the scope is changed, the selection is brought inside the new period, and a single `changed`
 * tells the views to read again. The first `start()` loads the events and the remembered scope.
 */
#include "MirvoApp/Views/Calendar/CalendarPageModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/RememberedTab.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoApp/Controls/CopyMark.h"
#include "MirvoApp/Controls/StyledTable.h"
#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Dates/Civil.h"
#include "MirvoCore/Store/Store.h"

#include <algorithm>
#include <cmath>

namespace {

// The scope is stored by its raw value under `scopeKey`, so those raw values must stay stable for
// a stored choice to be recognised in a later run.
constexpr RememberedTab<CalendarScope> rememberedScope{CalendarPageModel::scopeKey, CalendarScope::month,
                                                       CalendarScopes::rawValue, CalendarScopes::fromRaw};

// One id serves every copy that calls `flashCopied()`, so `copied()` answers for all of them
// together and not for a particular format.
const QString copyMarkId = QStringLiteral("calendar");

} // namespace

// `copyMark_` is built from the member `scheduler_`, since the parameter has been moved from by
// then; `scheduler_` must therefore stay declared before `copyMark_`.
CalendarPageModel::CalendarPageModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), model_(model), scheduler_(std::move(scheduler)),
      copyMark_(new CopyMark(scheduler_, this)) {
    // Gives the derived values a real day to work from before `start()` runs; `start()` reads
    // today again, as the date may have turned in between.
    inputs_.anchor = dayNumber(today());
    inputs_.selected = inputs_.anchor;
    // Forwarded so that a view listening to this model alone also follows `copied()`.
    connect(copyMark_, &CopyMark::changed, this, &CalendarPageModel::changed);
    // Grids, headings and facts follow the weekend rule, the holidays and the zone at once; the days
    // themselves stay the days they were.
    connect(&model_, &AppModel::weekendPresetIDChanged, this, &CalendarPageModel::changed);
    connect(&model_, &AppModel::holidaysChanged, this, &CalendarPageModel::changed);
    connect(&model_, &AppModel::timeZoneIdentifierChanged, this, &CalendarPageModel::changed);
}

// MARK: - Derived values

Calendar CalendarPageModel::calendar() const {
    return model_.calendar();
}

// Built afresh on each call, so a new weekend rule, holiday list or zone counts from the next read
// without any cache to clear.
DateOptions CalendarPageModel::options() const {
    DateOptions options;
    options.includeEndDate = false;
    options.weekendRule = model_.weekendRule();
    options.holidays = model_.holidays();
    options.timeZoneIdentifier = model_.timeZoneIdentifier();
    return options;
}

// The clock is the scheduler's, so whoever supplies the scheduler decides what today is; the day
// begins at midnight in the calendar's zone.
Instant CalendarPageModel::today() const {
    return CalendarKit::startOfDay(scheduler_->now(), calendar());
}

// The inverse of `dayNumber()`. It goes through the civil date because a zone's midnight is rarely
// a multiple of 86400 seconds, and asks for the start of the day because clock changes can leave a
// day without a midnight.
Instant CalendarPageModel::dayStart(std::int64_t dayNumber) const {
    const Civil::Date day = Civil::date(dayNumber);
    const Calendar cal = calendar();
    if (const auto moment = cal.date(day.year, day.month, day.day)) {
        return cal.startOfDay(*moment).value_or(*moment);
    }
    // The fallback counts whole days of 86400 seconds from day 0 and ignores the zone: day 2 gives
    // 172800.
    return static_cast<Instant>(dayNumber) * 86400.0;
}

std::int64_t CalendarPageModel::dayNumber(Instant date) const {
    if (const auto fields = calendar().fields(date)) {
        return fields->dayNumber;
    }
    // Rounds down, not towards zero, so instants before day 0 land on the right day: -1 second
    // gives day -1, where a plain cast would give 0.
    return static_cast<std::int64_t>(std::floor(date / 86400.0));
}

// Holidays, events and grid cells are matched by this key, so it has to be made with the same
// calendar as the cells.
std::string CalendarPageModel::dayKey(Instant date) const {
    return CalendarKit::dayKey(date, calendar());
}

std::vector<Instant> CalendarPageModel::marked() const {
    std::vector<Instant> days;
    days.reserve(inputs_.marked.size());
    for (const std::int64_t day : inputs_.marked) {
        days.push_back(dayStart(day));
    }
    return days;
}

// Empty when no day anchors a range of marks.
std::optional<Instant> CalendarPageModel::markAnchor() const {
    if (!inputs_.markAnchor) {
        return std::nullopt;
    }
    return dayStart(*inputs_.markAnchor);
}

bool CalendarPageModel::copied() const {
    return copyMark_->shows(copyMarkId);
}

// MARK: - Lifecycle and navigation

void CalendarPageModel::start() {
    // Only the first call does the work, so showing the page again keeps the period, selection and
    // scope already reached.
    if (didInitialise_) {
        return;
    }
    didInitialise_ = true;
    // `tile()` looks events up in `events_`, not in the store.
    events_ = model_.store().events();
    // Both days are set before the scope, because the scope change below compares them when it
    // clamps the selection.
    inputs_.anchor = dayNumber(today());
    inputs_.selected = inputs_.anchor;
    setScopeQuietly(rememberedScope.read(model_.store()));
    emit changed();
}

// Changes the scope without a signal, so callers that also move the anchor can emit `changed` once
// at the end. They must set the anchor first, since the clamping here reads it. When the scope is
// the one already shown, nothing is stored and nothing is clamped.
void CalendarPageModel::setScopeQuietly(CalendarScope scope) {
    if (scope == inputs_.scope) {
        return;
    }
    inputs_.scope = scope;
    rememberedScope.write(model_.store(), scope);
    clampSelection();
}

void CalendarPageModel::setScope(CalendarScope scope) {
    if (scope == inputs_.scope) {
        return;
    }
    setScopeQuietly(scope);
    emit changed();
}

// `count` is in periods of the current scope, and negative steps go back. In the month scope with
// 15 May selected, `step(1)` moves the anchor into June and the clamping then selects 1 June.
void CalendarPageModel::step(int count) {
    inputs_.anchor = dayNumber(CalendarGrid::shift(anchor(), inputs_.scope, count, options()));
    clampSelection();
    emit changed();
}

// No clamping is needed: anchor and selection are the same day, which lies in the same period
// under every scope.
void CalendarPageModel::goToToday() {
    inputs_.anchor = dayNumber(today());
    inputs_.selected = inputs_.anchor;
    emit changed();
}

// Keeps the selected day within the period around the anchor, and never moves the anchor. A
// selection already inside stays; one outside goes to the first day of the period.
void CalendarPageModel::clampSelection() {
    const Civil::Date anchorDay = Civil::date(inputs_.anchor);
    const Civil::Date selectedDay = Civil::date(inputs_.selected);
    const Calendar cal = calendar();
    switch (inputs_.scope) {
    case CalendarScope::day:
        inputs_.selected = inputs_.anchor;
        break;
    case CalendarScope::week: {
        // The row is made with the same arguments as `weekRow()`, so membership is judged against
        // the week on screen, wherever that week starts.
        const WeekRow row = CalendarGrid::week(anchor(), options(), today());
        const std::string key = dayKey(selected());
        const bool inside = std::any_of(row.days.begin(), row.days.end(),
                                        [&key](const DayCell& cell) { return cell.key == key; });
        if (!inside) {
            inputs_.selected = row.days.empty() ? inputs_.anchor : dayNumber(row.days.front().date);
        }
        break;
    }
    case CalendarScope::month:
        // The year is compared too, or May 2024 would pass for a day of May 2025.
        if (anchorDay.year != selectedDay.year || anchorDay.month != selectedDay.month) {
            const auto first = CalendarKit::makeDate(1, anchorDay.month, anchorDay.year, 0, 0, 0, cal);
            inputs_.selected = first ? dayNumber(*first) : inputs_.anchor;
        }
        break;
    case CalendarScope::year:
        if (anchorDay.year != selectedDay.year) {
            const auto first = CalendarKit::makeDate(1, 1, anchorDay.year, 0, 0, 0, cal);
            // With the anchor on 10 June 2025 and 5 March 2024 selected, this selects 1 January
            // 2025. If that date cannot be made, the anchor serves, as it is in the period by
            // definition.
            inputs_.selected = first ? dayNumber(*first) : inputs_.anchor;
        }
        break;
    }
}

// True means the key was used; `CalendarKeys` returns it from its event filter, so the focused
// widget then never sees the key. Arrows are told by key code, the rest by the text typed.
bool CalendarPageModel::handleKey(int key, const QString& characters, bool plain) {
    if (!plain) {
        return false;
    }
    if (key == Qt::Key_Right || key == Qt::Key_Down) {
        step(1);
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Up) {
        step(-1);
        return true;
    }
    // Lower case, so T typed with Shift or Caps Lock counts as well.
    const QString typed = characters.toLower();
    if (typed == u"t") {
        goToToday();
        return true;
    }
    // A digit's place in this list is its index in `allCases`: "3" is at 2. `allCases` must
    // therefore hold at least four scopes, in the order of the keys.
    static const QStringList digits{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                    QStringLiteral("4")};
    if (const auto index = digits.indexOf(typed); index >= 0) {
        const CalendarScope scope = CalendarScopes::allCases[static_cast<std::size_t>(index)];
        // The key stores its view even when that view is already shown.
        rememberedScope.write(model_.store(), scope);
        // Set directly, because `setScopeQuietly()` returns early for an unchanged scope; the
        // clamping and the signal follow here instead.
        inputs_.scope = scope;
        clampSelection();
        emit changed();
        return true;
    }
    return false;
}

// MARK: - Controls and headings

QString CalendarPageModel::previousHelp() const {
    // The English phrase is completed before `Loc::t` gets it, so a translation has to cover the
    // whole text, such as "Previous month".
    return Loc::t(QStringLiteral("Previous ") + toQString(CalendarScopes::title(inputs_.scope)).toLower());
}

QString CalendarPageModel::nextHelp() const {
    return Loc::t(QStringLiteral("Next ") + toQString(CalendarScopes::title(inputs_.scope)).toLower());
}

QString CalendarPageModel::title() const {
    return toQString(CalendarGrid::title(inputs_.scope, anchor(), options()));
}

// The day scope gives one Hijri date, week and month give the span from their first to their last
// day, and the year gives none. It is also empty when a date cannot be made or converted.
std::optional<QString> CalendarPageModel::hijriHeading() const {
    const Calendar cal = calendar();
    const Instant at = anchor();
    std::optional<std::string> text;
    switch (inputs_.scope) {
    case CalendarScope::day:
        if (const auto hijri = Hijri::date(at, cal)) {
            text = Hijri::english(*hijri);
        }
        break;
    case CalendarScope::week: {
        const Instant monday = CalendarGrid::startOfWeek(at, cal);
        // Six days, not seven, because the span includes its last day: a week from 3 June ends on
        // 9 June.
        if (const auto sunday = cal.adding(Calendar::Unit::day, 6, monday)) {
            text = Hijri::span(monday, *sunday, cal);
        }
        break;
    }
    case CalendarScope::month: {
        const Civil::Date day = Civil::date(inputs_.anchor);
        const auto first = CalendarKit::makeDate(1, day.month, day.year, 0, 0, 0, cal);
        // The month's length depends on the year, so February 2024 ends on the 29th.
        const auto last = CalendarKit::makeDate(CalendarKit::daysInMonth(day.month, day.year), day.month,
                                                day.year, 0, 0, 0, cal);
        if (first && last) {
            text = Hijri::span(*first, *last, cal);
        }
        break;
    }
    case CalendarScope::year:
        break;
    }
    if (!text) {
        return std::nullopt;
    }
    return Loc::t(toQString(*text));
}

std::optional<QString> CalendarPageModel::weekendSummary() const {
    if (inputs_.scope != CalendarScope::month && inputs_.scope != CalendarScope::year) {
        return std::nullopt;
    }
    return Loc::t(toQString(model_.weekendRule().summary()));
}

// MARK: - The day view

std::vector<ResultRow> CalendarPageModel::dayRows() const {
    std::vector<ResultRow> rows = DateMath::facts(anchor(), options(), today()).rows();
    const std::vector<ResultRow> hijri = Hijri::rows(anchor(), calendar());
    // The Hijri rows go in after the first two facts. The minimum keeps the position within a
    // shorter list, since inserting past the end is undefined: with one fact they go in at 1, the
    // end.
    const auto at = rows.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(2, rows.size()));
    rows.insert(at, hijri.begin(), hijri.end());
    return rows;
}

QString CalendarPageModel::dayTitle() const {
    return toQString(CalendarKit::fullDate(anchor(), calendar()));
}

// MARK: - Grids

QStringList CalendarPageModel::weekdayHeadings() const {
    return toQStringList(CalendarGrid::weekdayHeadings(calendar(), true));
}

// One letter for each weekday, in the order of `weekdayHeadings()`. Arabic weekday names written
// with the article share their first letter, so Arabic takes its letters from a fixed list
// instead.
QStringList CalendarPageModel::weekdayInitials() const {
    QStringList initials;
    if (CalendarKit::arabicNames) {
        // Sunday to Saturday, as Arabic calendars letter their columns.
        static const QStringList arabic{QStringLiteral("ح"), QStringLiteral("ن"), QStringLiteral("ث"),
                                        QStringLiteral("ر"), QStringLiteral("خ"), QStringLiteral("ج"),
                                        QStringLiteral("س")};
        const QStringList sundayFirst = toQStringList(CalendarGrid::weekdayHeadings(1, true));
        for (const QString& heading : weekdayHeadings()) {
            // The headings start on the calendar's own first weekday while the letters run from
            // Sunday, so each heading is looked up by name: in a week starting on Monday, the
            // first heading is found at 1 and takes the second letter. Both heading lists must be
            // made in the same form, or the lookup fails and the first letter is used.
            const auto day = sundayFirst.indexOf(heading);
            initials.append(day < 0 ? heading.left(1) : arabic[day]);
        }
        return initials;
    }
    for (const QString& heading : weekdayHeadings()) {
        initials.append(heading.left(1));
    }
    return initials;
}

WeekRow CalendarPageModel::weekRow() const {
    return CalendarGrid::week(anchor(), options(), today());
}

std::vector<WeekRow> CalendarPageModel::monthRows() const {
    return CalendarGrid::month(anchor(), options(), today());
}

// A holiday on a weekend counts as both, so the three numbers can add up to more than the days. A
// week with two weekend days, one of them a holiday, gives 5 working, 2 weekend and 1 holiday.
CalendarPageModel::WeekCounts CalendarPageModel::counts(const WeekRow& row) {
    WeekCounts counts;
    for (const DayCell& cell : row.days) {
        if (cell.isWeekend) {
            ++counts.weekend;
        }
        if (cell.holidayName) {
            ++counts.holidays;
        }
        if (!cell.isWeekend && !cell.holidayName) {
            ++counts.working;
        }
    }
    return counts;
}

QString CalendarPageModel::countText(int count, const QString& label) {
    // A count of 5 with the label "Working" reads "5 working".
    return Loc::t(QStringLiteral("%1 %2").arg(count).arg(label.toLower()));
}

QString CalendarPageModel::isoWeekText(int week) {
    return Loc::t(QStringLiteral("ISO week %1").arg(week));
}

std::int64_t CalendarPageModel::year() const {
    return Civil::date(inputs_.anchor).year;
}

// Weeks a month does not reach are empty entries, so each small month keeps the same number of
// rows.
std::vector<std::optional<WeekRow>> CalendarPageModel::miniMonth(int month) const {
    if (const auto first = CalendarKit::makeDate(1, month, year(), 0, 0, 0, calendar())) {
        return CalendarGrid::paddedMonth(*first, options(), today());
    }
    // A month that cannot be made still gives its full number of rows, all empty, so the layout
    // holds.
    return std::vector<std::optional<WeekRow>>(CalendarGrid::weekRowsPerMonth);
}

QString CalendarPageModel::monthName(int month) const {
    // The name list is indexed by the month itself, with January at 1; this guard keeps other
    // numbers from reading a wrong entry or past the end.
    if (month < 1 || month > 12) {
        return {};
    }
    return toQString(CalendarKit::monthLong()[static_cast<std::size_t>(month)]);
}

// The options are taken once for all twelve months. A month without a summary is left out, so an
// entry's position does not prove which month it is.
std::vector<MonthSummary> CalendarPageModel::yearSummaries() const {
    const DateOptions opts = options();
    std::vector<MonthSummary> summaries;
    for (int month = 1; month <= 12; ++month) {
        if (auto summary = CalendarGrid::summary(month, year(), opts)) {
            summaries.push_back(std::move(*summary));
        }
    }
    return summaries;
}

QString CalendarPageModel::summaryDaysText(const MonthSummary& summary) {
    return Loc::t(QStringLiteral("%1 days").arg(summary.totalDays));
}

QString CalendarPageModel::summaryWorkingText(const MonthSummary& summary) {
    return Loc::t(QStringLiteral("%1 working").arg(summary.workdays));
}

QString CalendarPageModel::summaryWeekendText(const MonthSummary& summary) {
    // The separating dot stays outside the text handed to `Loc::t`, so translations need not carry
    // it.
    return QStringLiteral("\u00B7 ") + Loc::t(QStringLiteral("%1 weekend").arg(summary.weekendDays));
}

std::optional<QString> CalendarPageModel::summaryHolidaysText(const MonthSummary& summary) {
    // Empty rather than "0 holidays", so the row can leave the part out.
    if (summary.holidays < 1) {
        return std::nullopt;
    }
    const QString text = summary.holidays == 1 ? QStringLiteral("%1 holiday") : QStringLiteral("%1 holidays");
    return QStringLiteral("\u00B7 ") + Loc::t(text.arg(summary.holidays));
}

QString CalendarPageModel::summaryHelp(const MonthSummary& summary) const {
    // The template is translated first and filled afterwards, so the lookup does not depend on the
    // month or the year.
    return Localizer::fill(Loc::t("Open %@ %@"), {toQString(summary.name), QString::number(summary.year)});
}

// MARK: - Day tiles

CalendarPageModel::Tile CalendarPageModel::tile(const DayCell& cell) const {
    // Joins a grid cell with the page's own state. Selection and marks are compared by day number,
    // so the instant within the day does not matter.
    Tile tile;
    tile.cell = cell;
    const std::int64_t day = dayNumber(cell.date);
    tile.selected = day == inputs_.selected;
    tile.marked = inputs_.marked.contains(day);
    tile.hijri = Hijri::date(cell.date, calendar());
    // The Hijri month is named only on its first day, which shows where a new one begins in the
    // grid.
    if (tile.hijri && tile.hijri->day == 1) {
        tile.hijriMonth = toQString(Hijri::monthName(tile.hijri->month));
    }
    if (cell.holidayName) {
        // Stored names go through `Loc::user`, not the `Loc::t` that the app's own phrases use.
        tile.holiday = Loc::user(toQString(*cell.holidayName));
    }
    // An event stored with an empty text counts as none.
    if (const auto event = events_.find(cell.key); event != events_.end() && !event->second.empty()) {
        tile.event = Loc::user(toQString(event->second));
    }
    // The weekend comes first: a holiday on a weekend is of the kind "Weekend", though `holiday`
    // still carries its name.
    tile.kind = cell.isWeekend ? Loc::t("Weekend") : cell.holidayName ? Loc::t("Holiday") : Loc::t("Working");
    tile.help = tooltip(cell);
    return tile;
}

QString CalendarPageModel::tooltip(const DayCell& cell) const {
    const Calendar cal = calendar();
    std::string text = CalendarKit::longDate(cell.date, cal);
    if (const auto hijri = Hijri::date(cell.date, cal)) {
        text += " \u00B7 " + Hijri::english(*hijri);
    }
    // The weekend wins here as well, but the name still follows, so a holiday on a weekend ends in
    // "— weekend: " and its name.
    text += cell.isWeekend ? " \u2014 weekend" : cell.holidayName ? " \u2014 holiday" : " \u2014 working day";
    if (cell.holidayName) {
        text += ": " + *cell.holidayName;
    }
    return toQString(text);
}

// Control is tested before Shift, so with both held the day is toggled. On macOS, Qt reports the
// Command key as Control. Only a plain click sets the selection here.
void CalendarPageModel::click(Instant date, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ControlModifier) {
        markToggling(date);
    } else if (modifiers & Qt::ShiftModifier) {
        markThrough(date);
    } else {
        inputs_.selected = dayNumber(date);
        markOnly(date);
    }
}

// Anchor and selection are both set here, since `setScopeQuietly()` clamps nothing when the day
// scope is already showing.
void CalendarPageModel::showDay(Instant date) {
    inputs_.anchor = dayNumber(date);
    inputs_.selected = inputs_.anchor;
    setScopeQuietly(CalendarScope::day);
    emit changed();
}

QString CalendarPageModel::copyDateTitle(const QString& date) const {
    return Localizer::fill(Loc::t("Copy \u201C%@\u201D"), {date});
}

QString CalendarPageModel::longDate(Instant date) const {
    return toQString(CalendarKit::longDate(date, calendar()));
}

QString CalendarPageModel::fullDate(Instant date) const {
    return toQString(CalendarKit::fullDate(date, calendar()));
}

QString CalendarPageModel::markMenuTitle(Instant date) const {
    return isMarked(date) ? Loc::t("Unmark this day") : Loc::t("Mark this day");
}

std::optional<QString> CalendarPageModel::copyMarkedMenuTitle() const {
    // A table of marked days is offered from two days up; below that the menu has no such entry.
    if (inputs_.marked.size() < 2) {
        return std::nullopt;
    }
    return Loc::t(QStringLiteral("Copy %1 marked days as a table").arg(inputs_.marked.size()));
}

void CalendarPageModel::copyDate(const QString& text) {
    Clipboard::copyText(text);
}

// Opens the month with its first day selected, whatever was selected before. `year()` is read from
// the old anchor before it is replaced, and nothing changes if the date cannot be made.
void CalendarPageModel::openMonthRow(int month) {
    if (const auto first = CalendarKit::makeDate(1, month, year(), 0, 0, 0, calendar())) {
        inputs_.anchor = dayNumber(*first);
        inputs_.selected = inputs_.anchor;
        setScopeQuietly(CalendarScope::month);
        emit changed();
    }
}

// Unlike `openMonthRow()`, this leaves the selection to the clamping that comes with the change
// from year to month: with 15 May selected, opening May keeps it and opening June selects 1 June.
void CalendarPageModel::openMonthCard(int month) {
    if (const auto first = CalendarKit::makeDate(1, month, year(), 0, 0, 0, calendar())) {
        inputs_.anchor = dayNumber(*first);
    }
    setScopeQuietly(CalendarScope::month);
    emit changed();
}

// Sets the same two days as `showDay()`, but shows them in the month scope.
void CalendarPageModel::openDay(Instant date) {
    inputs_.anchor = dayNumber(date);
    inputs_.selected = inputs_.anchor;
    setScopeQuietly(CalendarScope::month);
    emit changed();
}

// MARK: - The selected day

QString CalendarPageModel::selectedLongDate() const {
    return longDate(selected());
}

QString CalendarPageModel::selectedCaption() const {
    const Instant day = selected();
    const DateMath::DayFacts facts = DateMath::facts(day, options(), today());
    QString caption;
    if (const auto hijri = Hijri::date(day, calendar())) {
        // The Hijri date and its dot are added together, so without one the caption starts at the
        // ISO week. For 3 June 2024 the rest reads "ISO week 23 · day 155 of the year · Q2".
        caption = toQString(Hijri::english(*hijri)) + QStringLiteral(" \u00B7 ");
    }
    return caption + Loc::t(QStringLiteral("ISO week %1 \u00B7 day %2 of the year \u00B7 Q%3")
                                .arg(facts.isoWeek)
                                .arg(facts.dayOfYear)
                                .arg(facts.quarter));
}

std::optional<QString> CalendarPageModel::selectedHoliday() const {
    const std::string key = dayKey(selected());
    // If two holidays share a day, the first in the list gives the name.
    for (const Holiday& holiday : model_.holidays()) {
        if (holiday.key == key) {
            return Loc::user(toQString(holiday.name));
        }
    }
    return std::nullopt;
}

void CalendarPageModel::openSelectedInDayView() {
    // The anchor must take the selected day before the scope changes: clamping in the day scope
    // sets the selection to the anchor, so the other order would lose the day chosen.
    inputs_.anchor = inputs_.selected;
    setScopeQuietly(CalendarScope::day);
    emit changed();
}

// MARK: - Copies

DataTable CalendarPageModel::table() const {
    // The table, image, plain text and tab-separated copies all start from this one, so they agree
    // on the period. It takes no account of selection or marks.
    return CalendarGrid::table(inputs_.scope, anchor(), options(), today());
}

DataTable CalendarPageModel::yearSummaryTable() const {
    return CalendarGrid::yearSummaryTable(year(), options());
}

void CalendarPageModel::copyTable() {
    Clipboard::copy(table());
    flashCopied();
}

void CalendarPageModel::copyImage() {
    // The image is drawn from a view made for the purpose, not from the page on screen. The view
    // is destroyed on return, so the export must be done with it by then.
    StyledTableView view(table());
    ImageExport::copy(view, 2);
    flashCopied();
}

void CalendarPageModel::copyPlainText() {
    Clipboard::copyText(toQString(table().plainText()));
    flashCopied();
}

void CalendarPageModel::copyTabSeparated() {
    Clipboard::copyText(toQString(table().tsv()));
    flashCopied();
}

void CalendarPageModel::copyYearSummary() {
    Clipboard::copy(yearSummaryTable());
    flashCopied();
}

void CalendarPageModel::flashCopied() {
    copyMark_->flash(copyMarkId);
}
