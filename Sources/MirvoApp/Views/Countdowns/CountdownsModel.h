#pragma once

// The countdowns page's list: named days, kept in the setting "countdowns" as a JSON array of
// {"id", "title", "day"} objects in the order they were added, and shown by day with the days left
// (or gone), and from eight days on the weeks and workdays under the chosen working week.
//
// The stored list is read element by element: an element that cannot be read is not shown, and a
// setting that is not a JSON array at all shows an empty list. Both are left as they are until the user
// adds or removes a countdown; before the list is rewritten, what could not be read (each element, or
// the whole text) is appended to the JSON array kept under "countdowns.unreadable", so nothing is
// lost, and what was kept there before stays.
//
// "Today" is read from the clock whenever a row is made, and a page left open follows the day: the
// model looks at the clock when the day in the application calendar ends, and at least once a minute
// (the wait of a sleeping computer does not count on the clock that times it), and says `changed`
// when the day is another.

#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Text/Uuid.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class AppModel;
class ScheduledCall;
class Scheduler;

/// The countdown the person is about to add; the day starts at "now", then a month from today when
/// the list is first read.
struct CountdownsInputs {
    QString title;
    Instant date = 0;

    friend bool operator==(const CountdownsInputs&, const CountdownsInputs&) = default;
};

class CountdownsModel final : public QObject {
    Q_OBJECT

public:
    struct Item {
        Uuid id;
        std::string title; // trimmed, never empty
        std::string day;   // "yyyy-MM-dd" in the application calendar
        friend bool operator==(const Item&, const Item&) = default;
    };

    struct Row {
        QString title;
        QString longDate;
        QString days;                  // "in 12 days", "Today", "3 days ago" (translated)
        bool past = false;             // drawn in the secondary colour
        std::optional<QString> detail; // "2 weeks · 10 workdays", from 8 days on
    };

    /// The items of a stored list; none when the text is not a JSON array. Unreadable elements are left out.
    static std::optional<std::vector<Item>> decode(const std::string& stored);
    /// The items of a stored list and, as compact JSON, each element that cannot be read; none when
    /// the text is not a JSON array.
    struct Decoded {
        std::vector<Item> items;
        std::vector<std::string> unreadable;
    };
    static std::optional<Decoded> decodeKeeping(const std::string& stored);
    /// The text kept under "countdowns.unreadable" with `pieces` (JSON texts) appended: a JSON array of
    /// everything kept. An earlier text that is not such an array is kept as its first element.
    static std::string keptAside(const std::optional<std::string>& earlier,
                                 const std::vector<std::string>& pieces);
    static std::string encode(const std::vector<Item>& items);

    /// `scheduler` gives "now" (today for the rows and the new date) and times the look at the day.
    CountdownsModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);

    /// The day key of today in the application calendar.
    std::string today() const;

    /// Reads the setting, once per page.
    void load();

    const std::vector<Item>& items() const { return items_; }
    /// The items by day, earliest first; items of one day in the order they were added. Sorted once
    /// for each change of the list, not each time the page asks.
    const std::vector<Item>& shown() const { return shown_; }
    /// Goes up with every change of the list (read, added to, removed from).
    std::uint64_t revision() const { return revision_; }
    Row row(const Item& item) const;

    const CountdownsInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(CountdownsInputs&)` and tells the page.
    template <class Change> void edit(Change&& change) {
        std::forward<Change>(change)(inputs_);
        emit changed();
    }
    bool canAdd() const;
    /// Adds the typed title on the chosen day; the title field empties, the date stays.
    void add();
    void remove(const Uuid& id);

signals:
    void changed();

private:
    void save();
    /// Sorts the list for `shown` anew and counts the change.
    void listChanged();
    /// Looks at the clock again when the day ends, or within a minute.
    void watchTheDay();

    AppModel& model_;
    std::shared_ptr<Scheduler> scheduler_;
    std::shared_ptr<ScheduledCall> dayWatch_;
    std::string today_;
    std::vector<Item> items_;
    std::vector<Item> shown_;
    std::uint64_t revision_ = 0;
    CountdownsInputs inputs_;
    bool loaded_ = false;
    // What could not be read (JSON texts), until it is kept aside by the next save.
    std::vector<std::string> unreadable_;
};
