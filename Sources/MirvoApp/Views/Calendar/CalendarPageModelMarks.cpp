// The marked days and the events of the calendar page: marking one day, a range or one day alone, the
// event field and its saving, and the texts and tables made from the marks. Marks live in the page
// only; event texts live in the store, one per day key.

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoApp/Controls/StyledTable.h"
#include "MirvoApp/Views/Calendar/CalendarPageModel.h"
#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Store/Store.h"
#include "MirvoCore/Text/Unicode.h"

#include <array>
#include <string_view>

namespace {

// The list table names weekdays as the application calendar does, whose locale is the POSIX English
// one: English in both interface languages.
constexpr std::array<std::string_view, 8> englishWeekdays{"",          "Sunday",   "Monday", "Tuesday",
                                                          "Wednesday", "Thursday", "Friday", "Saturday"};

} // namespace

void CalendarPageModel::markToggling(Instant date) {
    const std::int64_t day = dayNumber(date);
    if (!inputs_.marked.erase(day)) {
        inputs_.marked.insert(day);
    }
    inputs_.markAnchor = day;
    inputs_.selected = day;
    loadEventField();
    emit changed();
}

void CalendarPageModel::markThrough(Instant date) {
    if (!inputs_.markAnchor) {
        markToggling(date);
        return;
    }
    const std::int64_t day = dayNumber(date);
    const std::int64_t low = std::min(day, *inputs_.markAnchor);
    const std::int64_t high = std::max(day, *inputs_.markAnchor);
    // Ranges only add: a far range followed by a nearer one keeps the far days.
    for (std::int64_t each = low; each <= high; ++each) {
        inputs_.marked.insert(each);
    }
    inputs_.selected = day;
    loadEventField();
    emit changed();
}

void CalendarPageModel::markOnly(Instant date) {
    const std::int64_t day = dayNumber(date);
    inputs_.marked = {day};
    inputs_.markAnchor = day;
    loadEventField();
    emit changed();
}

void CalendarPageModel::loadEventField() {
    std::set<std::string> texts;
    for (const std::int64_t day : inputs_.marked) {
        const auto event = events_.find(dayKey(dayStart(day)));
        texts.insert(event == events_.end() ? std::string() : event->second);
    }
    inputs_.eventText = texts.size() == 1 ? toQString(*texts.begin()) : QString();
    eventSaveFailed_ = false;
}

void CalendarPageModel::applyEvent() {
    const std::string text = toStdString(inputs_.eventText);
    bool stored = true;
    for (const std::int64_t day : inputs_.marked) {
        stored = model_.store().setEvent(dayKey(dayStart(day)), text) && stored;
    }
    events_ = model_.store().events();
    // "Copied" confirms a save; a refused write says so instead, and the field keeps its text.
    eventSaveFailed_ = !stored;
    if (stored) {
        flashCopied();
    }
    emit changed();
}

void CalendarPageModel::clearEvent() {
    inputs_.eventText.clear();
    applyEvent();
}

void CalendarPageModel::unmarkAll() {
    inputs_.marked.clear();
    inputs_.markAnchor.reset();
    inputs_.eventText.clear();
    eventSaveFailed_ = false;
    emit changed();
}

QString CalendarPageModel::markedNote() const {
    std::vector<std::string> texts;
    std::set<std::string> distinct;
    for (const std::int64_t day : inputs_.marked) {
        const auto event = events_.find(dayKey(dayStart(day)));
        if (event != events_.end() && !event->second.empty()) {
            texts.push_back(event->second);
            distinct.insert(event->second);
        }
    }
    if (texts.empty()) {
        return {};
    }
    if (distinct.size() == 1) {
        return toQString(texts.front());
    }
    QStringList parts;
    for (const std::string& text : texts) {
        parts.append(toQString(text));
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString CalendarPageModel::markedSummary() const {
    if (inputs_.marked.empty()) {
        return Loc::t("Nothing marked");
    }
    const std::size_t count = inputs_.marked.size();
    const QString counted =
        (count == 1 ? QStringLiteral("%1 day marked") : QStringLiteral("%1 days marked")).arg(count);
    QString summary =
        Loc::t(counted) + QStringLiteral(" \u00B7 ") + longDate(dayStart(*inputs_.marked.begin()));
    if (count > 1) {
        summary += QStringLiteral(" \u2014 ") + longDate(dayStart(*inputs_.marked.rbegin()));
    }
    return summary;
}

DataTable CalendarPageModel::markedTable() const {
    std::set<std::string> keys;
    for (const std::int64_t day : inputs_.marked) {
        keys.insert(dayKey(dayStart(day)));
    }
    return CalendarGrid::table(CalendarScope::month, selected(), options(), today(), keys,
                               toStdString(markedNote()));
}

DataTable CalendarPageModel::markedListTable() const {
    using Style = TableCell::Style;
    DataTable list;
    list.title = "Selected days";
    for (const char* header : {"Date", "Day", "Event"}) {
        list.headerCells.emplace_back(header, header, Style::header);
    }
    const Calendar cal = calendar();
    for (const std::int64_t day : inputs_.marked) {
        const Instant date = dayStart(day);
        const std::string key = CalendarKit::dayKey(date, cal);
        const auto event = events_.find(key);
        const std::string eventText = event == events_.end() ? std::string() : event->second;
        const std::string weekday(
            englishWeekdays.at(static_cast<std::size_t>(CalendarKit::weekday(date, cal))));
        const std::string dateText = CalendarKit::longDate(date, cal);
        list.bodyRows.push_back({TableCell(dateText, dateText, Style::normal),
                                 TableCell(weekday, weekday, Style::normal),
                                 TableCell(eventText, eventText, Style::normal)});
    }
    return list;
}

void CalendarPageModel::copyMarkedTable() {
    if (!inputs_.marked.empty()) {
        Clipboard::copy(markedTable());
    }
    flashCopied();
}

void CalendarPageModel::copyMarkedList() {
    Clipboard::copy(markedListTable());
    flashCopied();
}

void CalendarPageModel::copyMarkedImage() {
    // The days' events under the month are the user's words: drawn as written.
    const std::string note(Unicode::trimWhitespaceAndNewlines(toStdString(markedNote())));
    StyledTableView view(markedTable(), nullptr, StyledTableView::Texts::program, {note});
    ImageExport::copy(view, 2);
    flashCopied();
}
