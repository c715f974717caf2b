/*
 * Reads, changes, sorts and writes a list of dated titles, and turns each item into the texts of a
 * row. items_ keeps the order of adding and is what save writes, while shown_ is a copy sorted by
 * day; add and remove therefore change items_, then call listChanged, save and emit changed, in
 * that order. Reading tries a strict reader for text in encode's own form first and falls back to
 * Qt's JSON reader, which sets aside the elements it cannot use. load has to run before add or
 * remove, because save replaces the stored list with items_.
 */
#include "MirvoApp/Views/Countdowns/CountdownsModel.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Dates/DateMath.h"
#include "MirvoCore/Store/Store.h"

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// These strings find the data again on the next run: under another name, a list stored earlier
// would not be read.
constexpr std::string_view listKey = "countdowns";
constexpr std::string_view unreadableKey = "countdowns.unreadable";

/// Spaces and tabs off both ends; line breaks stay.
QString trimmed(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t')) {
        ++start;
    }
    // For a text of blanks only, start has reached end already and the result is empty. Two
    // spaces, "a b" and a tab give start 2 and end 5, so the inner space stays.
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) {
        --end;
    }
    return text.mid(start, end - start);
}

/// Reads a JSON string without escapes at `at` (past its opening quote) up to its closing quote;
/// none when it holds an escape or a control character, which the full reader reads.
std::optional<std::string_view> plainString(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            // The view leaves the closing quote out and `at` ends just past it: with the quote at
            // 2 and start 0, the length is 2 and `at` becomes 3. The view points into `text`, so
            // it must be copied to outlive it.
            return text.substr(start, at++ - start);
        }
        // Where char is signed, the bytes of non-ASCII letters are negative; without the cast they
        // would pass for control characters.
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// On a mismatch `at` stays where it was, so the caller can try another token at the same place. It
// moves only over matched text and so never passes the end, where substr would throw.
bool skip(std::string_view text, std::size_t& at, std::string_view expected) {
    if (text.substr(at, expected.size()) != expected) {
        return false;
    }
    at += expected.size();
    return true;
}

/// The list as `encode` writes it (QJsonDocument's compact form: each object's keys "day", "id" and
/// "title" in that order, valid UTF-8) with every element readable and no escaped character, read
/// without building the document, which for thousands of countdowns is most of the page's opening.
/// None for any other text: the full reader then reads it, and says what it cannot read.
std::optional<std::vector<CountdownsModel::Item>> decodeWritten(std::string_view text) {
    // The titles are copied out byte for byte below, so the encoding is checked once for the whole
    // text.
    if (!QByteArrayView(text.data(), qsizetype(text.size())).isValidUtf8()) {
        return std::nullopt;
    }
    std::vector<CountdownsModel::Item> items;
    std::size_t at = 0;
    if (!skip(text, at, "[")) {
        return std::nullopt;
    }
    if (skip(text, at, "]")) {
        // Anything after the closing bracket, even a line break, sends the text to the full
        // reader.
        return at == text.size() ? std::optional(std::move(items)) : std::nullopt;
    }
    while (true) {
        // Each token ends with the opening quote of the value, which is where plainString has to
        // start.
        if (!skip(text, at, R"({"day":")")) {
            return std::nullopt;
        }
        const auto day = plainString(text, at);
        if (!day || !skip(text, at, R"(,"id":")")) {
            return std::nullopt;
        }
        const auto id = plainString(text, at);
        if (!id || !skip(text, at, R"(,"title":")")) {
            return std::nullopt;
        }
        const auto title = plainString(text, at);
        // The full reader counts an empty title as unreadable, so this one must not accept it.
        if (!title || title->empty() || !skip(text, at, "}")) {
            return std::nullopt;
        }
        // One bad id gives up the whole fast reading, because only the full reader can set a
        // single element aside.
        const auto uuid = Uuid::parse(*id);
        if (!uuid) {
            return std::nullopt;
        }
        items.push_back({*uuid, std::string(*title), std::string(*day)});
        if (skip(text, at, "]")) {
            return at == text.size() ? std::optional(std::move(items)) : std::nullopt;
        }
        if (!skip(text, at, ",")) {
            return std::nullopt;
        }
    }
}

} // namespace

std::optional<std::vector<CountdownsModel::Item>> CountdownsModel::decode(const std::string& stored) {
    auto decoded = decodeKeeping(stored);
    if (!decoded) {
        return std::nullopt;
    }
    return std::move(decoded->items);
}

std::optional<CountdownsModel::Decoded> CountdownsModel::decodeKeeping(const std::string& stored) {
    // The fast reader accepts no list with an unreadable element, so there is none to report here.
    if (auto written = decodeWritten(stored)) {
        return Decoded{std::move(*written), {}};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(stored), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return std::nullopt;
    }
    Decoded decoded;
    const QJsonArray elements = document.array();
    decoded.items.reserve(std::size_t(elements.size()));
    for (const QJsonValue& element : elements) {
        // An element that is no object, such as 7, gives an empty object; its values are then
        // undefined and it counts as unreadable below.
        const QJsonObject object = element.toObject();
        const QJsonValue id = object.value(QStringLiteral("id"));
        const QJsonValue title = object.value(QStringLiteral("title"));
        const QJsonValue day = object.value(QStringLiteral("day"));
        const auto uuid = id.isString() ? Uuid::parse(toStdString(id.toString())) : std::nullopt;
        if (!uuid || !title.isString() || title.toString().isEmpty() || !day.isString()) {
            // A JSON document holds an array or an object at its top, so the element is wrapped: 7
            // is kept as [7], and keptAside unwraps it.
            decoded.unreadable.push_back(
                QJsonDocument(QJsonArray{element}).toJson(QJsonDocument::Compact).toStdString());
            continue;
        }
        decoded.items.push_back({*uuid, toStdString(title.toString()), toStdString(day.toString())});
    }
    return decoded;
}

std::string CountdownsModel::keptAside(const std::optional<std::string>& earlier,
                                       const std::vector<std::string>& pieces) {
    // With [1] kept earlier and the pieces [7] and ["x"], the result is [1,7,"x"].
    QJsonArray kept;
    if (earlier) {
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(*earlier));
        if (document.isArray()) {
            kept = document.array();
        } else {
            // What an earlier version kept: the whole text of a list it could not read.
            kept.append(toQString(*earlier));
        }
    }
    for (const std::string& piece : pieces) {
        // Each piece is a one-element array, so that any JSON value (a number, a string) comes back whole.
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(piece));
        if (document.isArray() && document.array().size() == 1) {
            kept.append(document.array().first());
        } else {
            kept.append(toQString(piece));
        }
    }
    return QJsonDocument(kept).toJson(QJsonDocument::Compact).toStdString();
}

std::string CountdownsModel::encode(const std::vector<Item>& items) {
    QJsonArray array;
    for (const Item& item : items) {
        // QJsonObject sorts its keys, so the text has "day", "id", "title" whatever the order
        // here. decodeWritten relies on exactly these three; with another key, lists would go
        // through the full reader.
        array.append(QJsonObject{{QStringLiteral("id"), toQString(item.id.string())},
                                 {QStringLiteral("title"), toQString(item.title)},
                                 {QStringLiteral("day"), toQString(item.day)}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

CountdownsModel::CountdownsModel(AppModel& model, std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), model_(model), scheduler_(std::move(scheduler)) {
    inputs_.date = scheduler_->now();
    // Set before the watch starts: against an empty key, the first look at the clock would report
    // a new day.
    today_ = today();
    watchTheDay();
}

std::string CountdownsModel::today() const {
    const Calendar calendar = model_.calendar();
    return CalendarKit::dayKey(CalendarKit::startOfDay(scheduler_->now(), calendar), calendar);
}

void CountdownsModel::watchTheDay() {
    const Instant now = scheduler_->now();
    const Calendar calendar = model_.calendar();
    const Instant start = CalendarKit::startOfDay(now, calendar);
    // The calendar is asked for the end of the day, since a day on which the clocks change can
    // last 23 or 25 hours. The plain 86400 seconds serve only if it gives no answer.
    const Instant end = calendar.adding(Calendar::Unit::day, 1, start).value_or(start + 86400);
    // Half a second past the day's end, so that the clock reads the new day.
    const double wait = std::clamp(end - now + 0.5, 0.5, 60.0);
    // With 10 seconds left in the day the wait is 10.5; with three hours left it is cut to 60.
    // Each call is made once and sets up the next, so the wait is worked out anew from the clock.
    dayWatch_ = scheduler_->after(wait, this, [this] {
        if (std::string day = today(); day != today_) {
            today_ = std::move(day);
            emit changed();
        }
        watchTheDay();
    });
}

void CountdownsModel::load() {
    if (loaded_) {
        return;
    }
    // Set before reading, and kept even if the list cannot be read: a second reading would replace
    // items_ and put the same unreadable text in twice.
    loaded_ = true;
    const Calendar calendar = model_.calendar();
    const Instant today = CalendarKit::startOfDay(scheduler_->now(), calendar);
    inputs_.date = calendar.adding(Calendar::Unit::month, 1, today).value_or(today);
    if (const auto stored = model_.store().setting(listKey)) {
        if (auto decoded = decodeKeeping(*stored)) {
            items_ = std::move(decoded->items);
            unreadable_ = std::move(decoded->unreadable);
        } else {
            // The whole text, as one JSON string.
            unreadable_.push_back(
                QJsonDocument(QJsonArray{toQString(*stored)}).toJson(QJsonDocument::Compact).toStdString());
        }
    }
    // For an empty list shown_ is right already and the revision stays; changed still goes out,
    // because the date in the inputs has moved.
    if (!items_.empty()) {
        listChanged();
    }
    emit changed();
}

void CountdownsModel::listChanged() {
    // Day keys run from year to day with fixed widths, so comparing them as text gives the order
    // of the dates. The page compares the revision to decide whether to make its rows again, so a
    // change of items_ without this call would leave old rows on screen.
    shown_ = items_;
    std::stable_sort(shown_.begin(), shown_.end(),
                     [](const Item& a, const Item& b) { return a.day < b.day; });
    ++revision_;
}

CountdownsModel::Row CountdownsModel::row(const Item& item) const {
    const Calendar calendar = model_.calendar();
    const Instant today = CalendarKit::startOfDay(scheduler_->now(), calendar);
    // A key that gives no date counts as today, and the row then reads "Today".
    const Instant target = CalendarKit::date(item.day, calendar).value_or(today);
    const std::int64_t days = CalendarKit::dayCount(today, target, calendar);

    Row row;
    row.title = toQString(item.title);
    row.longDate = toQString(CalendarKit::longDate(target, calendar));
    row.past = days < 0;
    if (days < 0) {
        // The sign is turned and the number filled in before translation: -3 reaches Loc::t as "3
        // days ago".
        row.days = Loc::t(QStringLiteral("%1 days ago").arg(-days));
    } else if (days == 0) {
        row.days = Loc::t("Today");
    } else {
        row.days = Loc::t(QStringLiteral("in %1 days").arg(days));
    }
    if (days >= 8) {
        // Working week, holidays and zone are read for each row, so rows made before one of them
        // changed have to be made again.
        DateOptions options;
        options.weekendRule = model_.weekendRule();
        options.holidays = model_.holidays();
        options.timeZoneIdentifier = model_.timeZoneIdentifier();
        const std::int64_t workdays = DateMath::duration(today, target, options).workdays;
        QString detail = Loc::t(QStringLiteral("%1 weeks").arg(days / 7));
        // 17 days are 17 / 7 = 2 weeks and a rest of 3; 14 days leave no rest, and the weeks stand
        // alone.
        if (const std::int64_t rest = days % 7; rest != 0) {
            // "2 weeks 3 days"; Arabic says "and" between the two.
            const QString restDays = Loc::t(QStringLiteral("%1 days").arg(rest));
            detail = Loc::arabic() ? Localizer::fill(Loc::t("%@ and %@"), {detail, restDays})
                                   : detail + u' ' + restDays;
        }
        detail += QStringLiteral(" · ") + Loc::t(QStringLiteral("%1 workdays").arg(workdays));
        row.detail = detail;
    }
    return row;
}

bool CountdownsModel::canAdd() const {
    // The same trimming as in add, so the button is not enabled for a title that add would turn
    // down.
    return !trimmed(inputs_.title).isEmpty();
}

void CountdownsModel::add() {
    const QString title = trimmed(inputs_.title);
    if (title.isEmpty()) {
        return;
    }
    // Only the day of the chosen instant is kept, as the calendar sees it now; a later change of
    // zone does not alter the key.
    items_.push_back(
        {Uuid::random(), toStdString(title), CalendarKit::dayKey(inputs_.date, model_.calendar())});
    inputs_.title.clear();
    listChanged();
    save();
    // Sent last, since the page reads the sorted list, its revision and the emptied title in its
    // handler.
    emit changed();
}

void CountdownsModel::remove(const Uuid& id) {
    // `id` must not refer into items_, because items move while they are compared. An id that is
    // not in the list removes nothing, yet the list is still written and counted as changed.
    std::erase_if(items_, [&id](const Item& item) { return item.id == id; });
    listChanged();
    save();
    emit changed();
}

void CountdownsModel::save() {
    if (!unreadable_.empty()) {
        // What could not be read goes aside, after what was kept there before, before the list is
        // rewritten without it; if that fails, the list waits too.
        if (!model_.store().setSetting(unreadableKey,
                                       keptAside(model_.store().setting(unreadableKey), unreadable_))) {
            // The pieces stay in unreadable_ and the change stays in items_, so the next add or
            // remove tries both again.
            return;
        }
        // Cleared only once the store has taken them; otherwise the next save would append the
        // same pieces again.
        unreadable_.clear();
    }
    model_.store().setSetting(listKey, encode(items_));
}
