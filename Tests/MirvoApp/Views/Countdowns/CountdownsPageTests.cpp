/*
 * Tests the countdown page from its stored text up to its widgets: the wording of days, the
 * reading and writing of the "countdowns" setting, and the adding, removing, ordering and gradual
 * making of rows. Text that cannot be read is moved to "countdowns.unreadable" by the next change,
 * not by opening. A test usually writes the setting, opens a CountdownsView on it and calls
 * settle() so that the page has caught up before its widgets are examined. Widgets are found by
 * object name, so renaming "countdown", "remove" or "showMore" in the view breaks these tests.
 */
#include "Support/DrawnText.h"
#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/PageChrome.h"
#include "MirvoApp/Views/Countdowns/CountdownsView.h"
#include "MirvoCore/Dates/CalendarKit.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

// Initialised with the other namespace-scope objects, ahead of the first test. Only the call
// matters; nothing reads the value.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::settle;

// Fixes the time zone and the window size, so that the start of a day and the room for rows are
// the same in each test.
class CountdownsPage : public PageTest::PageFixture {
protected:
    // Held by the fixture so that TearDown() can destroy the page at the right moment, and so that
    // a test can close it early with reset().
    std::unique_ptr<CountdownsView> view;

    void SetUp() override {
        // The zone decides when a day begins, so it is set before any day key is worked out.
        model->setTimeZoneIdentifier("Asia/Dubai");
        // The countdowns these tests write are the user's, kept as written.
        AppTest::allowUserText(
            {QStringLiteral("Visa renewal Trip to Muscat Passport photos Rent Contract Call "
                            "Later Same day Soon Countdown")});
    }
    void TearDown() override {
        // The page is built on the base fixture's context. Left alone it would live until the
        // fixture's destructor, after the base TearDown() has run.
        view.reset();
        PageFixture::TearDown();
    }

    // A reference from an earlier call dangles once this has run, since the assignment deletes the
    // old view. The new one is built before that, so tests that open again call view.reset() first
    // to avoid having two pages at once.
    CountdownsView& open() {
        view = std::make_unique<CountdownsView>(context());
        view->resize(900, 700);
        view->show();
        settle();
        return *view;
    }
    /// The day `days` from the fixture's today, as a day key.
    std::string dayFromToday(int days) {
        // Steps by calendar days from the start of today, not by a number of seconds, and takes
        // negative numbers for past days.
        const Calendar calendar = model->calendar();
        const Instant today = CalendarKit::startOfDay(scheduler->now(), calendar);
        return CalendarKit::dayKey(*calendar.adding(Calendar::Unit::day, days, today), calendar);
    }
    // Makes a new id at each call, so a test that needs the same countdown twice has to keep the
    // item.
    CountdownsModel::Item item(int days, const char* title = "Trip") {
        return {Uuid::random(), title, dayFromToday(days)};
    }
    /// The rows made so far: those in view, or that have been.
    static QList<QWidget*> rowsOf(CountdownsView& page) {
        return page.list()->findChildren<QWidget*>(QStringLiteral("countdown"));
    }
    /// Scrolls the page to its end, which makes every row of the list.
    static void scrollToEnd(CountdownsView& page) {
        QScrollBar* bar = page.chrome()->scrollArea()->verticalScrollBar();
        // One jump is enough because the page has its full length before all of its rows exist;
        // RowsOutOfViewTakeTheirPlaceUntilTheViewComesToThem checks that.
        bar->setValue(bar->maximum());
        settle();
    }
};

// The detail appears from eight days on, so 7 days has none. With a weekend of two days any seven
// days in a row hold five workdays, so 14 and 21 days give 10 and 15 whatever weekday today is.
TEST_F(CountdownsPage, DaysLeftAndTheWeeksAndWorkdaysFromEightDaysOn) {
    model->setWeekendPresetID("fri-sat");
    CountdownsModel list(*model, scheduler);
    struct Case {
        int days;
        const char* text;
        bool past;
        std::optional<const char*> detail;
    };
    const std::vector<Case> cases = {
        {0, "Today", false, std::nullopt},
        {-1, "1 days ago", true, std::nullopt},
        {1, "in 1 days", false, std::nullopt},
        {7, "in 7 days", false, std::nullopt},
        {14, "in 14 days", false, "2 weeks · 10 workdays"},
        {21, "in 21 days", false, "3 weeks · 15 workdays"},
    };
    for (const Case& c : cases) {
        const CountdownsModel::Row row = list.row(item(c.days));
        // The texts in the table are keys for Loc::t(), so "in 1 days" is what is looked up and
        // need not be what is shown.
        EXPECT_EQ(row.days, Loc::t(c.text)) << c.days;
        EXPECT_EQ(row.past, c.past) << c.days;
        // Asserted so that a missing detail stops the test before it is dereferenced.
        ASSERT_EQ(row.detail.has_value(), c.detail.has_value()) << c.days;
        if (c.detail) {
            // The line is two translated texts joined by a dot, so each half is looked up by
            // itself.
            const QStringList parts = QString::fromUtf8(*c.detail).split(QStringLiteral(" · "));
            EXPECT_EQ(*row.detail, Loc::t(parts[0]) + QStringLiteral(" · ") + Loc::t(parts[1])) << c.days;
        }
    }
    // Eight days: weeks and the rest, joined by " و" in Arabic.
    const QString eight = *list.row(item(8)).detail;
    const QString joiner = Loc::arabic() ? QStringLiteral(" و") : QStringLiteral(" ");
    // Eight days are one week and one day. Only the start is compared, because the number of
    // workdays depends on whether the odd day falls on the weekend.
    EXPECT_TRUE(eight.startsWith(Loc::t("1 weeks") + joiner + Loc::t("1 days") + QStringLiteral(" · ")))
        << eight.toStdString();

    // A day that cannot be read shows as today.
    const CountdownsModel::Row broken = list.row({Uuid::random(), "Odd", "not a day"});
    EXPECT_EQ(broken.days, Loc::t("Today"));
    EXPECT_FALSE(broken.detail);
}

// An element that cannot be read is dropped alone and its neighbours keep their order, whereas
// text that is no JSON list gives no result at all.
TEST_F(CountdownsPage, TheStoredListRoundTripsAndAnUnreadableElementIsSkipped) {
    const std::vector<CountdownsModel::Item> items = {item(3, "Visa"), item(-2, "Trip “Oman”")};
    const std::string stored = CountdownsModel::encode(items);
    EXPECT_EQ(CountdownsModel::decode(stored), items);
    EXPECT_NE(stored.find(items[0].id.string()), std::string::npos); // upper-case UUID text

    // Between two readable elements stand one with a bad id, one without an id and a bare number.
    // The last element has its keys in another order, which must not matter.
    const std::string mixed =
        R"([{"id":")" + items[0].id.string() +
        R"(","title":"Visa","day":"2025-07-01"},)"
        R"({"id":"not-a-uuid","title":"x","day":"2025-07-02"},{"title":"no id","day":"2025-07-03"},7,)"
        R"({"day":"2025-07-04","title":"Later","id":")" +
        items[1].id.string().substr(0, 0) + "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE" + R"("}])";
    const auto decoded = CountdownsModel::decode(mixed);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 2U);
    EXPECT_EQ((*decoded)[0].title, "Visa");
    EXPECT_EQ((*decoded)[1].title, "Later");

    // No result is different from the empty vector that "[]" gives: it lets a caller tell an
    // unusable setting from a list with nothing in it.
    for (const char* notAList : {"", "{}", "\"x\"", "[1,", "null"}) {
        EXPECT_FALSE(CountdownsModel::decode(notAList)) << notAList;
    }
    EXPECT_EQ(CountdownsModel::decode("[]"), std::vector<CountdownsModel::Item>{});
}

// A list as this program writes it is read by a quick path; any title, and any text the quick path
// refuses, must come back exactly as the full reader gives it.
TEST_F(CountdownsPage, EveryTitleComesBackAsWrittenAndAnUnreadableElementIsStillKeptAside) {
    // Covers characters that JSON escapes, such as quotes, backslashes, line breaks and a control
    // character, as well as text of several bytes a letter. An unescaped backslash at the end of a
    // title would swallow the closing quote.
    const std::vector<const char*> titles = {
        "Visa",        "Trip \"Oman\"",   "C:\\files\\rent", "Two\nlines",
        "Tab\there",   "رحلة إلى مسقط",   "Eid 🌙 holiday",   "a/b & <c>",
        "\x7f delete", "“quoted” — dash", "\x01 control",    "ends with backslash\\",
    };
    std::vector<CountdownsModel::Item> items;
    for (const char* title : titles) {
        // The days start at -7 and go up in steps of 3, so the list has past and future ones.
        items.push_back(item(int(items.size()) * 3 - 7, title));
    }
    const std::string stored = CountdownsModel::encode(items);
    const auto decoded = CountdownsModel::decodeKeeping(stored);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->items, items);
    EXPECT_TRUE(decoded->unreadable.empty());
    // Each title is read once more in a list of its own, so that it is judged without the others
    // and a failure names it.
    for (const auto& one : items) {
        SCOPED_TRACE(one.title);
        const auto alone = CountdownsModel::decodeKeeping(CountdownsModel::encode({one}));
        ASSERT_TRUE(alone);
        EXPECT_EQ(alone->items, std::vector<CountdownsModel::Item>{one});
    }

    // Written as this program writes, but with an element that cannot be read among readable ones.
    const std::string visa = CountdownsModel::encode({items[0]});
    const std::string rent = CountdownsModel::encode({items[2]});
    // Cuts the brackets off a list of one, which leaves the bare element to be placed in the
    // hand-made lists below.
    const std::string inner = visa.substr(1, visa.size() - 2);
    const std::string innerRent = rent.substr(1, rent.size() - 2);
    struct Case {
        const char* name;
        std::string stored;
        std::size_t readable;
        // The text to keep aside, itself a JSON list: one bad element stands in brackets of its
        // own. It stays empty when everything could be read.
        std::vector<std::string> unreadable;
    };
    const std::vector<Case> cases = {
        {"an id that is no UUID",
         "[" + inner + R"(,{"day":"2027-01-01","id":"x","title":"Rent"},)" + innerRent + "]",
         2,
         {R"([{"day":"2027-01-01","id":"x","title":"Rent"}])"}},
        {"an empty title",
         "[" + inner + R"(,{"day":"2027-01-01","id":")" + items[1].id.string() + R"(","title":""}])",
         1,
         {R"([{"day":"2027-01-01","id":")" + items[1].id.string() + R"(","title":""}])"}},
        {"a space between elements", "[" + inner + ", " + innerRent + "]", 2, {}},
        {"the keys in another order",
         R"([{"id":")" + items[0].id.string() + R"(","day":")" + items[0].day + R"(","title":"Visa"}])",
         1,
         {}},
        {"an empty list", "[]", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Spacing and key order may differ from what encode() writes without anything being kept
        // aside. An empty title, on the other hand, makes an element unreadable just as a bad id
        // does.
        const auto read = CountdownsModel::decodeKeeping(c.stored);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->items.size(), c.readable);
        EXPECT_EQ(read->unreadable, c.unreadable);
    }
    // Text after the list or before it, a trailing comma and a missing bracket each spoil the
    // whole text, even where a good element stands inside. No partial list is returned for them.
    for (const std::string& notAList :
         std::vector<std::string>{"[" + inner + "]x", "[" + inner + ",]", "[" + inner, "x[]"}) {
        EXPECT_FALSE(CountdownsModel::decodeKeeping(notAList)) << notAList;
    }
}

// Opening only reads: the page is empty and the setting stays as it was. The first add then keeps
// the old text aside and writes a proper list holding the new countdown.
TEST_F(CountdownsPage, ASettingThatIsNotAListSurvivesOpeningAndIsKeptAsideByTheNextAdd) {
    store->setSetting("countdowns", "{\"old\": true}");
    CountdownsView& page = open();
    EXPECT_TRUE(page.model().items().empty());
    EXPECT_EQ(store->setting("countdowns"), "{\"old\": true}");
    EXPECT_TRUE(page.list()->findChild<QLabel*>(QStringLiteral("empty")));

    page.titleField()->setText(QStringLiteral("Contract"));
    // QLineEdit emits textEdited for typing but not for setText(), so the test sends the signal
    // itself. Without it the page would not hear of the title.
    emit page.titleField()->textEdited(page.titleField()->text());
    page.addButton()->click();
    settle();
    // The old text is kept as one string inside a list, which is why its quotes are escaped.
    EXPECT_EQ(store->setting("countdowns.unreadable"), R"(["{\"old\": true}"])");
    ASSERT_EQ(CountdownsModel::decode(*store->setting("countdowns"))->size(), 1U);
}

// What is kept aside is one JSON list that grows. Text that is not valid JSON goes in as a string,
// while a single element goes in as the JSON value it was.
TEST_F(CountdownsPage, EveryElementThatCannotBeReadIsKeptAsideAppendedToWhatWasKeptBefore) {
    const CountdownsModel::Item visa = item(3, "Visa");
    const std::string goodText = CountdownsModel::encode({visa});
    // Two elements this version cannot read, between readable ones, and something kept before (by an
    // earlier version, as the whole text it could not read).
    store->setSetting("countdowns", R"([{"id":"not-a-uuid","title":"Rent","day":"2027-01-01"},)" +
                                        goodText.substr(1, goodText.size() - 2) + R"(,{"id":")" +
                                        visa.id.string() + R"(","title":7,"day":"x"}])");
    // This is no JSON list either, so it has to become the first entry of the new one instead of
    // being replaced by it.
    store->setSetting("countdowns.unreadable", "{broken");

    // Types a title and presses Add; the date is whatever the page holds at that moment.
    const auto add = [this](CountdownsView& page, const char* title) {
        page.titleField()->setText(QString::fromUtf8(title));
        emit page.titleField()->textEdited(page.titleField()->text());
        page.addButton()->click();
        settle();
    };
    {
        CountdownsView& page = open();
        EXPECT_EQ(page.model().items(), std::vector<CountdownsModel::Item>{visa});
        EXPECT_EQ(store->setting("countdowns.unreadable"), "{broken"); // nothing moves before a change
        add(page, "Contract");
        // By now the setting is a readable list written by the first add, so the second add finds
        // nothing more to keep aside.
        add(page, "Trip"); // kept aside once only
    }
    // The keys come out in the order day, id, title, whatever order they were stored in.
    EXPECT_EQ(store->setting("countdowns.unreadable"),
              R"(["{broken",{"day":"2027-01-01","id":"not-a-uuid","title":"Rent"},)"
              R"({"day":"x","id":")" +
                  visa.id.string() + R"(","title":7}])");
    // Visa, which could be read from the start, and the two that were added.
    EXPECT_EQ(CountdownsModel::decode(*store->setting("countdowns"))->size(), 3U);

    // Another text that cannot be read is appended too, never written over what is kept.
    store->setSetting("countdowns", "[1,");
    // The page that read the earlier setting is closed before a new one opens on the changed text.
    view.reset();
    add(open(), "Later");
    const auto kept =
        QJsonDocument::fromJson(QByteArray::fromStdString(*store->setting("countdowns.unreadable")));
    ASSERT_TRUE(kept.isArray());
    // One string and two elements from before, then the cut-off list as a string at index 3.
    ASSERT_EQ(kept.array().size(), 4);
    EXPECT_EQ(kept.array()[0].toString(), QStringLiteral("{broken"));
    EXPECT_EQ(kept.array()[3].toString(), QStringLiteral("[1,"));
}

// The title field shows its whole placeholder, in either language.
TEST_F(CountdownsPage, TheTitleFieldIsWideEnoughForItsWholePlaceholder) {
    CountdownsView& page = open();
    QLineEdit* field = page.titleField();
    QStyleOptionFrame option;
    option.initFrom(field);
    // The style gives the room inside the frame and padding; the width of the whole field would
    // let a placeholder pass that is really cut.
    const QRect text = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const int needed = QFontMetrics(field->font()).horizontalAdvance(field->placeholderText());
    // QLineEdit keeps a few pixels of its contents for the caret's margins.
    EXPECT_LE(needed, text.width() - 4) << field->placeholderText().toStdString();
}

// The store keeps the order of adding while the page sorts by day, and countdowns of the same day
// stay in the order they were added.
TEST_F(CountdownsPage, AddingTrimsTheTitleKeepsTheDateAndRowsAreShownByDay) {
    CountdownsView& page = open();
    EXPECT_FALSE(page.addButton()->isEnabled());
    // Spaces and a tab trim down to nothing, so this counts as no title and the button stays
    // disabled.
    page.titleField()->setText(QStringLiteral("   \t "));
    emit page.titleField()->textEdited(page.titleField()->text());
    settle();
    EXPECT_FALSE(page.addButton()->isEnabled());

    // The new date starts one month after today.
    const Calendar calendar = model->calendar();
    const Instant today = CalendarKit::startOfDay(scheduler->now(), calendar);
    EXPECT_EQ(CalendarKit::dayKey(page.model().inputs().date, calendar),
              CalendarKit::dayKey(*calendar.adding(Calendar::Unit::month, 1, today), calendar));

    // The date is not touched between the two adds, so both countdowns fall on the same day.
    for (const char* title : {"  Later  ", "Same day"}) {
        page.titleField()->setText(QString::fromUtf8(title));
        emit page.titleField()->textEdited(page.titleField()->text());
        page.addButton()->click();
        settle();
    }
    EXPECT_TRUE(page.titleField()->text().isEmpty());
    // Two days ahead is earlier than a month ahead, so the countdown added last must be shown
    // first.
    page.model().edit(
        [&](CountdownsInputs& inputs) { inputs.date = *calendar.adding(Calendar::Unit::day, 2, today); });
    page.titleField()->setText(QStringLiteral("Soon"));
    emit page.titleField()->textEdited(page.titleField()->text());
    page.addButton()->click();
    settle();

    const auto stored = CountdownsModel::decode(*store->setting("countdowns"));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 3U);
    EXPECT_EQ((*stored)[0].title, "Later"); // order of adding
    EXPECT_EQ((*stored)[0].day, (*stored)[1].day);

    // The children come in the order they have in the list widget, which is taken here as the
    // order shown.
    QList<QWidget*> rows = page.list()->findChildren<QWidget*>(QStringLiteral("countdown"));
    ASSERT_EQ(rows.size(), 3);
    std::vector<QString> titles;
    for (QWidget* row : rows) {
        titles.push_back(row->findChild<QLabel*>(QStringLiteral("title"))->text());
    }
    EXPECT_EQ(titles, (std::vector<QString>{QStringLiteral("Soon"), QStringLiteral("Later"),
                                            QStringLiteral("Same day")}));

    // This removes "Soon". The pointers in rows are not used afterwards, since a row goes with its
    // countdown; the list is searched again instead.
    rows[0]->findChild<QToolButton*>(QStringLiteral("remove"))->click();
    settle();
    EXPECT_EQ(CountdownsModel::decode(*store->setting("countdowns"))->size(), 2U);
    EXPECT_EQ(page.list()->findChildren<QWidget*>(QStringLiteral("countdown")).size(), 2);
}

// A page left open over midnight counts from the new day, without anything done on it.
TEST_F(CountdownsPage, APageLeftOpenPastMidnightCountsFromTheNewDay) {
    // Stored out of order on purpose: days 1, 8 and 0 must be shown as Call, Rent, Trip.
    store->setSetting("countdowns",
                      CountdownsModel::encode({item(1, "Rent"), item(8, "Trip"), item(0, "Call")}));
    CountdownsView& page = open();
    // Gives one text for each visible row: title, days and, if the row has a detail, that detail
    // after a slash.
    const auto shown = [&page] {
        std::vector<QString> texts;
        for (QWidget* row : page.list()->findChildren<QWidget*>(QStringLiteral("countdown"))) {
            if (!row->isVisible()) {
                continue; // going with the rows it was replaced by
            }
            const auto* detail = row->findChild<QLabel*>(QStringLiteral("detail"));
            texts.push_back(row->findChild<QLabel*>(QStringLiteral("title"))->text() + u' ' +
                            row->findChild<QLabel*>(QStringLiteral("days"))->text() +
                            (detail ? QStringLiteral(" / ") + detail->text() : QString()));
        }
        return texts;
    };
    const auto line = [](const char* title, const QString& days) {
        return Loc::user(QString::fromUtf8(title)) + u' ' + Loc::t(days);
    };
    // The detail is asked of the page's own model, because the workdays within eight days depend
    // on today's weekday.
    const std::vector<QString> before = {line("Call", QStringLiteral("Today")),
                                         line("Rent", QStringLiteral("in 1 days")),
                                         line("Trip", QStringLiteral("in 8 days")) + QStringLiteral(" / ") +
                                             *page.model().row(item(8)).detail};
    EXPECT_EQ(shown(), before);

    const Calendar calendar = model->calendar();
    const Instant now = scheduler->now();
    const Instant midnight = *calendar.adding(Calendar::Unit::day, 1, CalendarKit::startOfDay(now, calendar));
    // Stops one second short of midnight, where nothing may have changed yet. The two seconds
    // added after that end one second into the new day.
    scheduler->advance(midnight - now - 1);
    settle();
    EXPECT_EQ(shown(), before) << "a second before midnight";
    scheduler->advance(2);
    settle();
    // Every countdown moves by one day. Trip goes from 8 days to 7 and so loses its detail line as
    // well.
    EXPECT_EQ(shown(), (std::vector<QString>{line("Call", QStringLiteral("1 days ago")),
                                             line("Rent", QStringLiteral("Today")),
                                             line("Trip", QStringLiteral("in 7 days"))}));
    EXPECT_EQ(page.model().today(), dayFromToday(0));
}

TEST_F(CountdownsPage, ALongListIsShownSomeRowsAtATimeAndSaysHowManyAreLeft) {
    std::vector<CountdownsModel::Item> items;
    // Two full batches and 50 more, so "Show more" has to be pressed twice and the last batch is a
    // short one.
    const int total = int(CountdownsView::rowsAtOnce * 2 + 50);
    for (int i = 0; i < total; ++i) {
        // The days begin at -100 and go no higher than 299, starting over after 400 countdowns.
        items.push_back(item(i % 400 - 100, "Countdown"));
    }
    store->setSetting("countdowns", CountdownsModel::encode(items));
    CountdownsView& page = open();
    // Both look their widgets up at each call, so they stay right when the page makes or deletes
    // some.
    const auto rows = [&] { return page.list()->findChildren<QWidget*>(QStringLiteral("countdown")).size(); };
    const auto more = [&] { return page.list()->findChild<QWidget*>(QStringLiteral("more")); };

    // The number still held back: all but the first batch, then 50. The total less this number is
    // how many rows must exist.
    for (const int left : {total - int(CountdownsView::rowsAtOnce), 50}) {
        // Rows are made when the view comes to them, so they can be counted only after scrolling
        // to the end.
        scrollToEnd(page);
        ASSERT_EQ(rows(), total - left);
        ASSERT_TRUE(more());
        EXPECT_EQ(more()->findChild<QLabel*>(QStringLiteral("note"))->text(),
                  Loc::t(QStringLiteral("%1 more countdowns are not shown yet.").arg(left)));
        more()->findChild<QPushButton*>(QStringLiteral("showMore"))->click();
        settle();
    }
    scrollToEnd(page);
    EXPECT_EQ(rows(), total);
    // With nothing held back the note and its button are gone.
    EXPECT_FALSE(more());

    // Every row is a countdown of the list, earliest first, and removing one keeps the rows shown.
    page.list()
        ->findChildren<QWidget*>(QStringLiteral("countdown"))[0]
        ->findChild<QToolButton*>(QStringLiteral("remove"))
        ->click();
    settle();
    scrollToEnd(page);
    // Removing one countdown must not fold the list back to its first batch.
    EXPECT_EQ(rows(), total - 1);
    EXPECT_EQ(CountdownsModel::decode(*store->setting("countdowns"))->size(), std::size_t(total - 1));
}

// The rows are made with the list's layout held and laid out once they are all in: every row, made when
// the page opens, after an add, a removal or "Show more", is shown and set one right below the other.
TEST_F(CountdownsPage, RowsMadeAnewAreShownOneRightBelowTheOther) {
    // Five more than a batch, so the page opens with five held back and one press shows them all.
    std::vector<CountdownsModel::Item> items;
    for (int i = 0; i < int(CountdownsView::rowsAtOnce) + 5; ++i) {
        items.push_back(item(i % 60 - 20, "Countdown"));
    }
    store->setSetting("countdowns", CountdownsModel::encode(items));
    CountdownsView& page = open();
    // Adds up the heights from zero: each row must begin where the one above ends, so a gap or two
    // rows in the same place fail the check. The rows also have to fill the list's width and be as
    // tall as their content needs.
    const auto expectStacked = [&page](const char* when, int count) {
        SCOPED_TRACE(when);
        scrollToEnd(page);
        const QList<QWidget*> rows = page.list()->findChildren<QWidget*>(QStringLiteral("countdown"));
        // A failed assertion leaves only this lambda; the steps of the test after it still run.
        ASSERT_EQ(rows.size(), count);
        int y = 0;
        for (QWidget* row : rows) {
            ASSERT_TRUE(row->isVisible());
            EXPECT_EQ(row->y(), y);
            EXPECT_EQ(row->width(), page.list()->width());
            EXPECT_GE(row->height(), row->minimumSizeHint().height());
            auto* days = row->findChild<QLabel*>(QStringLiteral("days"));
            ASSERT_TRUE(days && days->isVisible());
            // A narrower label would cut off the text of the days.
            EXPECT_GE(days->width(), days->sizeHint().width()) << days->text().toStdString();
            y += row->height();
        }
        // The list may be taller than its rows, as it also holds the note with the "Show more"
        // button.
        EXPECT_LE(y, page.list()->height());
    };
    expectStacked("opened", int(CountdownsView::rowsAtOnce));
    page.list()->findChild<QPushButton*>(QStringLiteral("showMore"))->click();
    settle();
    expectStacked("all shown", int(items.size()));
    // A row with others below it, so that those have to move up.
    page.list()
        ->findChildren<QWidget*>(QStringLiteral("countdown"))[3]
        ->findChild<QToolButton*>(QStringLiteral("remove"))
        ->click();
    settle();
    expectStacked("one removed", int(items.size()) - 1);
    page.titleField()->setText(QStringLiteral("Trip"));
    emit page.titleField()->textEdited(page.titleField()->text());
    page.addButton()->click();
    settle();
    // One removal and one add bring the count back to where it was, with the whole list still
    // shown and not just its first batch.
    expectStacked("one added", int(items.size()));
}

// Only the rows in view (and a screen below) are made when the page opens; the others are made as the
// view comes to them. Until then they take their place: the page is as long, as wide and scrolls as far as
// with every row made, at any zoom, whatever their titles (two lines, another script, a symbol, one
// wider than the window).
TEST_F(CountdownsPage, RowsOutOfViewTakeTheirPlaceUntilTheViewComesToThem) {
    AppTest::allowUserText({QStringLiteral("Symbol")});
    // Sixteen times "Passport photos " and then "Rent" make a title of 260 characters.
    const std::string wide = [] {
        std::string title;
        for (int i = 0; i < 16; ++i) {
            title += "Passport photos ";
        }
        return title + "Rent";
    }();
    const std::vector<const char*> titles = {"Trip", "Call\nLater", "رحلة إلى مسقط", "Symbol 🌙",
                                             "Visa renewal"};
    std::vector<CountdownsModel::Item> items;
    for (int i = 0; i < 150; ++i) {
        // The days rise with the index, so the order stored is the order shown. The wide title is
        // number 120, far below the first screen, and so its size has to count before its row
        // exists.
        items.push_back(item(i - 20, i == 120 ? wide.c_str() : titles[std::size_t(i) % titles.size()]));
    }
    store->setSetting("countdowns", CountdownsModel::encode(items));

    for (const int width : {900, 1800}) {
        SCOPED_TRACE(width);
        view.reset();
        CountdownsView& page = open();
        view->resize(width, 700);
        settle();
        QScrollArea* scroll = page.chrome()->scrollArea();
        // With 150 countdowns, more than 5 rows show that the first screen is filled, and fewer
        // than 100 that the rest wait.
        ASSERT_GT(rowsOf(page).size(), 5);
        ASSERT_LT(rowsOf(page).size(), 100) << "rows out of view are made at once";
        // Measured while many rows are still missing. After scrolling to the end the same values
        // are expected, or the scroll bar would shift under the user as rows were made.
        const int range = scroll->verticalScrollBar()->maximum();
        const QSize list = page.list()->size();
        const QSize content = scroll->widget()->size();

        scrollToEnd(page);
        EXPECT_EQ(rowsOf(page).size(), 150);
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), range);
        EXPECT_EQ(page.list()->size(), list);
        EXPECT_EQ(scroll->widget()->size(), content);
    }

    // A page that opened narrow and then grew past the width where it zooms.
    view.reset();
    CountdownsView& page = open();
    // The width changes after opening, so the places held for rows not yet made have to be worked
    // out again for the new zoom.
    view->resize(2400, 700);
    settle();
    QScrollArea* scroll = page.chrome()->scrollArea();
    const int range = scroll->verticalScrollBar()->maximum();
    const QSize list = page.list()->size();
    scrollToEnd(page);
    EXPECT_EQ(rowsOf(page).size(), 150);
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), range);
    EXPECT_EQ(page.list()->size(), list);
}

// Tab goes from row to row through the whole list, as it would if every row were made, each row scrolled
// into view; Shift+Tab into the list from below comes to its last row.
TEST_F(CountdownsPage, TabAndShiftTabReachEveryRowInOrder) {
    // The first list fits into one batch. The second has ten more than a batch, so Tab can reach
    // only the first batch of it.
    for (const int count : {60, int(CountdownsView::rowsAtOnce) + 10}) {
        SCOPED_TRACE(count);
        std::vector<CountdownsModel::Item> items;
        for (int i = 0; i < count; ++i) {
            items.push_back(item(i, "Countdown"));
        }
        store->setSetting("countdowns", CountdownsModel::encode(items));
        const int shown = std::min(count, int(CountdownsView::rowsAtOnce));
        // The focus within a row is on its remove button, whose parent is the row. Anything else
        // gives null, and that is how the walks below notice that they have entered or left the
        // list.
        const auto rowOf = [](QWidget* focus) -> QWidget* {
            return focus && focus->objectName() == QStringLiteral("remove") ? focus->parentWidget() : nullptr;
        };
        // Clipped by the page's view: empty when scrolled out of it.
        const auto inView = [](QWidget* widget) { return !widget->visibleRegion().isEmpty(); };
        {
            PageTest::WindowOnPage window(*this, Module::countdown);
            QWidget* focus = nullptr;
            // Passes the controls above the list first; the limit of 20 ends the search if no row
            // ever gets the focus.
            for (int press = 0; press < 20 && !rowOf(focus); ++press) {
                focus = window.press(Qt::Key_Tab);
            }
            std::vector<QWidget*> reached;
            while (QWidget* row = rowOf(focus)) {
                EXPECT_TRUE(inView(focus)) << reached.size();
                reached.push_back(row);
                focus = window.press(Qt::Key_Tab);
                // Ends a walk that keeps going round the rows, which would otherwise never finish.
                if (reached.size() > std::size_t(count)) {
                    break;
                }
            }
            ASSERT_EQ(int(reached.size()), shown);
            // Each row reached must lie directly below the one before, so none was passed over.
            for (std::size_t index = 1; index < reached.size(); ++index) {
                EXPECT_EQ(reached[index]->y(), reached[index - 1]->y() + reached[index - 1]->height())
                    << index;
            }
            // The last Tab went out of the list at its end, so one step back must return to the
            // last row.
            EXPECT_EQ(rowOf(window.press(Qt::Key_Backtab)), reached.back());
        }
        {
            // A new window, so that the list is entered from below without any walk through it
            // having made its rows.
            PageTest::WindowOnPage window(*this, Module::countdown);
            QWidget* focus = nullptr;
            for (int press = 0; press < 20 && !rowOf(focus); ++press) {
                focus = window.press(Qt::Key_Backtab);
            }
            ASSERT_TRUE(rowOf(focus));
            EXPECT_TRUE(inView(focus));
            auto* page = qobject_cast<CountdownsView*>(window.page());
            ASSERT_TRUE(page);
            const QList<QWidget*> rows = rowsOf(*page);
            // All the rows of the batch must exist by now, otherwise rows.back() would not be the
            // true end of the list.
            ASSERT_EQ(rows.size(), shown);
            EXPECT_EQ(rowOf(focus), rows.back());
        }
    }
}

// Hands the page to PageTest::shoot() with a past day, today and two days beyond the eighth, so
// that rows with and without a detail line stand together.
TEST_F(CountdownsPage, Pictures) {
    store->setSetting("countdowns",
                      CountdownsModel::encode({item(-3, "Passport photos"), item(0, "Rent"),
                                               item(12, "Visa renewal"), item(45, "Trip to Muscat")}));
    CountdownsView& page = open();
    PageTest::shoot(&page, 900, QStringLiteral("countdowns"));
}

} // namespace
