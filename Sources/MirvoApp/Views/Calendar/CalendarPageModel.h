#pragma once

// What the calendar page shows and does, without a widget: the view shown (day, week, month or year)
// and its saved setting, the period shown (its anchor), the selected day and the rules that keep it
// inside the period, the marked days with their range anchor, the event field and the saved events,
// the "Copied" feedback, and every text, grid and table the page draws or copies.
//
// Days are held as local day numbers (days since 1970-01-01 on the wall calendar), not as moments: a
// day then stays the same day when the application's time zone changes, and every moment the page
// hands to the calendar functions is the start of that day in the application calendar of the moment.

#include "MirvoCore/Dates/CalendarGrid.h"
#include "MirvoCore/Dates/DataTable.h"
#include "MirvoCore/Dates/Hijri.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class AppModel;
class CopyMark;
class Scheduler;

/// What the person set on the calendar page: the view, the period shown (its anchor), the selected day,
/// the marked days with their range anchor and the event field. Days are local day numbers; the anchor
/// and the selection start at today when the page is made, and again on its first appearance.
struct CalendarInputs {
    CalendarScope scope = CalendarScope::month;
    std::int64_t anchor = 0;
    std::int64_t selected = 0;
    std::set<std::int64_t> marked;
    std::optional<std::int64_t> markAnchor;
    QString eventText;

    friend bool operator==(const CalendarInputs&, const CalendarInputs&) = default;
};

class CalendarPageModel final : public QObject {
    Q_OBJECT

public:
    /// The setting that remembers the view shown.
    static constexpr const char* scopeKey = "tab.calendar";

    /// Nothing is read until start(); `scheduler` gives "now" and times the copy feedback.
    CalendarPageModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);

    AppModel& appModel() const { return model_; }

    // MARK: - Derived values

    /// The application calendar, in the zone chosen now.
    Calendar calendar() const;
    /// No end day, the model's weekend rule, all of its holidays and its zone.
    DateOptions options() const;
    /// The start of the current day.
    Instant today() const;
    /// The start of a day given by its local day number, and the day number of a moment.
    Instant dayStart(std::int64_t dayNumber) const;
    std::int64_t dayNumber(Instant date) const;
    std::string dayKey(Instant date) const;

    // MARK: - State

    const CalendarInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(CalendarInputs&)` and tells the page. The commands below that
    /// keep the selection inside the period or store the view do more, and are functions of their own.
    template <class Change> void edit(Change&& change) {
        std::forward<Change>(change)(inputs_);
        emit changed();
    }

    CalendarScope scope() const { return inputs_.scope; }
    Instant anchor() const { return dayStart(inputs_.anchor); }
    Instant selected() const { return dayStart(inputs_.selected); }
    /// The marked days, earliest first.
    std::vector<Instant> marked() const;
    std::size_t markedCount() const { return inputs_.marked.size(); }
    bool isMarked(Instant date) const { return inputs_.marked.contains(dayNumber(date)); }
    std::optional<Instant> markAnchor() const;
    /// Every saved event, by day key, as last read from the store.
    const std::map<std::string, std::string>& events() const { return events_; }
    /// Whether the copy controls show "Copied".
    bool copied() const;
    /// Whether the last "Save event" left some day unsaved.
    bool eventSaveFailed() const { return eventSaveFailed_; }

    // MARK: - Lifecycle and navigation

    /// Each time the page comes on screen; the first time only, it reads the events, moves the anchor
    /// and the selection to today and restores the saved view.
    void start();
    /// A different view is saved and the selection brought into its period; the same view does nothing.
    void setScope(CalendarScope scope);
    /// Moves the period shown by `count` periods of the view, then clamps the selection.
    void step(int count);
    /// Anchor and selection to the start of today (both lie in one period: no clamping).
    void goToToday();
    /// Brings the selection into the period shown.
    void clampSelection();
    /// One key press while the page is on screen: a Qt key code, the text it types and whether no
    /// Control, Alt or Meta key is held. True when the calendar acted on it.
    bool handleKey(int key, const QString& characters, bool plain);

    // MARK: - Controls and headings

    QString previousHelp() const;
    QString nextHelp() const;
    /// The period's title, never translated (its names follow the name language).
    QString title() const;
    /// The Hijri date or month span of the period; none in the year view or outside the Hijri table.
    std::optional<QString> hijriHeading() const;
    /// The weekend rule's summary, in the month and year views only.
    std::optional<QString> weekendSummary() const;

    // MARK: - The day view

    /// The day facts of the anchor with its Hijri rows after the first two.
    std::vector<ResultRow> dayRows() const;
    /// The history title of those rows: the anchor's full date.
    QString dayTitle() const;

    // MARK: - Grids

    /// The seven short weekday names from Monday, in the name language.
    QStringList weekdayHeadings() const;
    /// One letter for each of those weekdays, as the small months of the year view head their columns:
    /// the first letter of the short name in English; in Arabic the letter that tells the day apart
    /// (the short names of Wednesday and Sunday, and of Monday, begin alike).
    QStringList weekdayInitials() const;
    WeekRow weekRow() const;
    std::vector<WeekRow> monthRows() const;
    struct WeekCounts {
        int working = 0;
        int weekend = 0;
        int holidays = 0; // a holiday on a weekend day counts here and under weekend
    };
    static WeekCounts counts(const WeekRow& row);
    /// "5 working": the count and the label in lower case, translated as one text.
    static QString countText(int count, const QString& label);
    static QString isoWeekText(int week);

    /// The year of the anchor, shown by the year view.
    std::int64_t year() const;
    /// Six rows of a month of the anchor's year (the missing ones absent); six absent rows when the
    /// month's first day cannot be built.
    std::vector<std::optional<WeekRow>> miniMonth(int month) const;
    QString monthName(int month) const;
    /// The summaries of the months of the anchor's year that have one.
    std::vector<MonthSummary> yearSummaries() const;
    static QString summaryDaysText(const MonthSummary& summary);
    static QString summaryWorkingText(const MonthSummary& summary);
    static QString summaryWeekendText(const MonthSummary& summary);
    /// None for a month without holidays.
    static std::optional<QString> summaryHolidaysText(const MonthSummary& summary);
    QString summaryHelp(const MonthSummary& summary) const;

    // MARK: - Day tiles

    /// What one tile of the week or month grid shows.
    struct Tile {
        DayCell cell;
        bool selected = false;
        bool marked = false;
        std::optional<Hijri::HDate> hijri;
        /// The Hijri month's name when the Hijri day is the first; empty otherwise.
        QString hijriMonth;
        std::optional<QString> holiday; // shown name
        std::optional<QString> event;   // shown text; none for a missing or empty event
        QString kind;                   // "Weekend", "Holiday" or "Working", translated
        QString help;
    };
    Tile tile(const DayCell& cell) const;
    /// The long date, the Hijri date, the kind of day and the holiday's name.
    QString tooltip(const DayCell& cell) const;

    /// A click on a tile: Control toggles the day, Shift marks from the range anchor, a plain click
    /// selects the day and marks it alone.
    void click(Instant date, Qt::KeyboardModifiers modifiers);
    void markToggling(Instant date);
    void markThrough(Instant date);
    void markOnly(Instant date);
    /// "Show this day": the day view of that day.
    void showDay(Instant date);

    // The tile's menu.
    QString copyDateTitle(const QString& date) const;
    QString longDate(Instant date) const;
    QString fullDate(Instant date) const;
    QString markMenuTitle(Instant date) const;
    /// "Copy 2 marked days as a table"; none with fewer than two marked days.
    std::optional<QString> copyMarkedMenuTitle() const;
    /// Puts one date text on the clipboard as plain text (no feedback).
    void copyDate(const QString& text);

    // The year view's clicks.
    /// A summary row: the month's first day shown and selected in the month view.
    void openMonthRow(int month);
    /// A mini month outside its days: the month shown in the month view, the selection clamped into it.
    void openMonthCard(int month);
    /// A day of a mini month: shown and selected in the month view.
    void openDay(Instant date);

    // MARK: - Marked days and events

    /// The marked days' shared event text, or nothing when they differ.
    void loadEventField();
    /// Stores the event field for every marked day (an empty field deletes their events), reads the
    /// events back and confirms with "Copied" when every day was stored.
    void applyEvent();
    /// "Clear": empties the field and deletes the marked days' events.
    void clearEvent();
    void unmarkAll();
    QString markedNote() const;
    QString markedSummary() const;
    DataTable markedTable() const;
    DataTable markedListTable() const;

    // MARK: - The selected day

    QString selectedLongDate() const;
    QString selectedCaption() const;
    std::optional<QString> selectedHoliday() const;
    void openSelectedInDayView();

    // MARK: - Copies

    /// The period shown as a table, without marks or note.
    DataTable table() const;
    DataTable yearSummaryTable() const;
    void copyTable();
    void copyImage();
    void copyPlainText();
    void copyTabSeparated();
    void copyYearSummary();
    void copyMarkedTable();
    void copyMarkedList();
    void copyMarkedImage();
    /// "Copied" now, cleared 0.5 s after the latest call.
    void flashCopied();

signals:
    void changed();

private:
    void setScopeQuietly(CalendarScope scope);

    AppModel& model_;
    std::shared_ptr<Scheduler> scheduler_;
    CopyMark* copyMark_;

    CalendarInputs inputs_;
    std::map<std::string, std::string> events_;
    bool didInitialise_ = false;
    bool eventSaveFailed_ = false;
};
