/*
 * Turns one set of inputs, together with the application model's calendar, weekend rule, holidays
 * and time zone, into the facts of a day, its week and the answers of two date tools. No result is
 * stored: the getters compute from inputs_ when asked, so a caller that reads them again after
 * changed() gets values that agree with each other. Edits pass through edit(), which holds the
 * numbers in range before anything is computed from them. The calendar work is left to DateMath,
 * Hijri and CalendarKit; the code here picks their arguments, merges rows and composes texts.
 */
#include "MirvoApp/Views/Facts/FactsModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Dates/Hijri.h"

#include <algorithm>
#include <utility>

FactsModel::FactsModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), model_(model), scheduler_(std::move(scheduler)) {
    // A page is made to be shown at once: starting where its first appearance puts it, neither that
    // appearance nor the date field, which shows a day from its start, changes anything to draw again.
    setToday(inputs_);
    // Passes the application model's signal on as this object's own, so a listener here also hears
    // of changes that no edit of the inputs caused.
    connect(&model_, &AppModel::changed, this, &FactsModel::changed);
}

// edit() hands this to editInputs. The lower and upper bounds of weekday and finderMonth matter
// beyond the fields: finderMessage() and nextFiveCaption() use these numbers as unchecked table
// indexes. A day of 31 becomes 30; the date itself is not limited.
void FactsModel::keepInRange(FactsInputs& inputs) {
    inputs.hDay = std::clamp(inputs.hDay, 1, 30);
    inputs.hMonth = std::clamp(inputs.hMonth, 1, 12);
    inputs.hYear = std::clamp(inputs.hYear, 1369, 1494);
    // −1 is tested first because it lies outside 1 … 5, and a plain clamp would turn "last" into
    // "1st". Other values are clamped: 0 becomes 1 and 7 becomes 5.
    inputs.ordinal = inputs.ordinal == -1 ? -1 : std::clamp(inputs.ordinal, 1, 5);
    inputs.weekday = std::clamp(inputs.weekday, 1, 7);
    inputs.finderMonth = std::clamp(inputs.finderMonth, 1, 12);
    inputs.finderYear = std::clamp(inputs.finderYear, 1, 9999);
}

Instant FactsModel::startOfToday() const {
    return CalendarKit::startOfDay(scheduler_->now(), model_.calendar());
}

// Writes the date and the two years and leaves the other inputs alone. If the day has no Hijri
// date, hYear keeps the value it had; if the calendar gives no fields, the finder year becomes
// 2026 + 1 = 2027, the same as the default in FactsInputs.
void FactsModel::setToday(FactsInputs& inputs) const {
    const Calendar calendar = model_.calendar();
    inputs.date = startOfToday();
    if (const auto hijri = Hijri::date(inputs.date, calendar)) {
        inputs.hYear = hijri->year;
    }
    const auto fields = calendar.fields(inputs.date);
    inputs.finderYear = (fields ? fields->year : 2026) + 1;
}

// The flag lets this run once, so that returning to the page does not replace the day and years
// the user has chosen since.
void FactsModel::appear() {
    if (didInitialise_) {
        return;
    }
    didInitialise_ = true;
    // Today again: the page may have been made on another day.
    edit([this](FactsInputs& inputs) { setToday(inputs); });
}

DateOptions FactsModel::options() const {
    DateOptions options;
    options.weekendRule = model_.weekendRule();
    options.holidays = model_.holidays();
    options.timeZoneIdentifier = model_.timeZoneIdentifier();
    return options;
}

DateMath::DayFacts FactsModel::facts() const {
    return DateMath::facts(inputs_.date, options(), startOfToday());
}

std::vector<ResultRow> FactsModel::rows() const {
    std::vector<ResultRow> facts = this->facts().rows();
    const std::vector<ResultRow> hijri = Hijri::rows(inputs_.date, model_.calendar());
    // Must come before the merge: front() and begin() + 1 below need at least one Hijri row.
    if (hijri.empty()) {
        return facts;
    }
    // The insertion point is after the second fact, or at the end of a shorter list. Facts A, B,
    // C, D with Hijri rows X, Y give A, B, X, C, D, Y.
    const auto split = facts.begin() + std::min<std::ptrdiff_t>(2, std::ptrdiff_t(facts.size()));
    std::vector<ResultRow> rows(facts.begin(), split);
    rows.push_back(hijri.front());
    rows.insert(rows.end(), split, facts.end());
    rows.insert(rows.end(), hijri.begin() + 1, hijri.end());
    return rows;
}

QString FactsModel::title() const {
    return fullDate(inputs_.date);
}

QString FactsModel::longDate(Instant date) const {
    return toQString(CalendarKit::longDate(date, model_.calendar()));
}

QString FactsModel::fullDate(Instant date) const {
    return toQString(CalendarKit::fullDate(date, model_.calendar()));
}

std::vector<FactsModel::StripDay> FactsModel::strip() const {
    const Calendar calendar = model_.calendar();
    const DateOptions options = this->options();
    const int w = CalendarKit::weekday(inputs_.date, calendar);
    const std::string chosen = CalendarKit::dayKey(inputs_.date, calendar);
    std::vector<StripDay> days;
    for (int i = 0; i < 7; ++i) {
        // 1 - w steps back to the Sunday of the week and i walks on from there. For a Wednesday, w
        // is 4, so the offsets run from −3 through 0, the chosen day itself, to 3.
        const auto day = calendar.adding(Calendar::Unit::day, 1 - w + i, inputs_.date);
        // Fields are asked for only when the day could be formed. A failure of either skips the
        // entry, so callers must not count on seven days.
        const auto fields = day ? calendar.fields(*day) : std::nullopt;
        if (!fields) {
            continue;
        }
        StripDay entry;
        entry.date = *day;
        entry.selected = CalendarKit::dayKey(*day, calendar) == chosen;
        entry.working = DateMath::isWorkday(*day, options);
        entry.weekday = toQString(CalendarKit::shortWeekday(*day, calendar)).toUpper();
        entry.number = QString::number(fields->day);
        entry.tip = dayTip(*day, entry.working);
        entry.longDate = longDate(*day);
        entry.fullDate = fullDate(*day);
        days.push_back(std::move(entry));
    }
    return days;
}

QString FactsModel::dayTip(Instant day, bool working) const {
    return longDate(day) + QStringLiteral(" \u2014 ") + Loc::t(working ? "working day" : "non-working day") +
           QStringLiteral(". ") + Loc::t("Click to select, right-click to copy.");
}

// The inputs allow day 30 in every month, though a Hijri month may have 29 days, so an empty
// result is an ordinary outcome; hijriMessage() supplies the text for it.
std::optional<Instant> FactsModel::hijriResult() const {
    return Hijri::gregorian(inputs_.hDay, inputs_.hMonth, inputs_.hYear, model_.calendar());
}

QString FactsModel::hijriMessage() const {
    return Localizer::fill(
        Loc::t("%@ %@ has no day %@, or the year is outside 1369 to 1494 AH (1950 to 2070)."),
        {toQString(Hijri::monthName(inputs_.hMonth)), QString::number(inputs_.hYear),
         QString::number(inputs_.hDay)});
}

// The default branch suits the two remaining values of the allowed range, 4 and 5. finderMessage()
// passes the English label through Loc::t, so the spelling here also serves as the translation
// key.
QString FactsModel::ordinalLabel(int ordinal) {
    switch (ordinal) {
    case 1:
        return QStringLiteral("1st");
    case 2:
        return QStringLiteral("2nd");
    case 3:
        return QStringLiteral("3rd");
    case -1:
        return QStringLiteral("last");
    default:
        return QString::number(ordinal) + QStringLiteral("th");
    }
}

std::optional<Instant> FactsModel::finderResult() const {
    return DateMath::nthWeekday(inputs_.ordinal, inputs_.weekday, inputs_.finderMonth, inputs_.finderYear,
                                model_.calendar());
}

// The name tables are indexed with the 1-based number itself, without subtracting one. The
// arguments follow the order of the placeholders: ordinal, weekday, month, year.
QString FactsModel::finderMessage() const {
    return Localizer::fill(Loc::t("There is no %@ %@ in %@ %@."),
                           {Loc::t(ordinalLabel(inputs_.ordinal)),
                            toQString(CalendarKit::weekdayLong()[std::size_t(inputs_.weekday)]),
                            toQString(CalendarKit::monthLong()[std::size_t(inputs_.finderMonth)]),
                            QString::number(inputs_.finderYear)});
}

// Counts from the chosen date, not from today, so the list changes with the date as well as with
// the finder's weekday. The ordinal, month and year of the finder play no part.
std::vector<Instant> FactsModel::nextFive() const {
    return DateMath::upcomingWeekdays(inputs_.weekday, inputs_.date, 5, model_.calendar());
}

QString FactsModel::nextFiveCaption() const {
    return Localizer::fill(Loc::t("Next five %@s after the date above"),
                           {toQString(CalendarKit::weekdayLong()[std::size_t(inputs_.weekday)])});
}

// The line break stands between dates only, with none after the last; with no dates the text is
// empty.
QString FactsModel::nextFiveText() const {
    QStringList lines;
    for (const Instant day : nextFive()) {
        lines.append(fullDate(day));
    }
    return lines.join(u'\n');
}
