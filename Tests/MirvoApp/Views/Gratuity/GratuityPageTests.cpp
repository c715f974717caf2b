/*
 * Tests the gratuity calculation at two levels. The model tests build a GratuityModel, feed it
 * through appear() and edit(), and read back its inputs, rows and empty message. The page tests
 * open the real view, type into its fields and read the result list, so an expected amount there
 * has passed through field, model and list. Both levels share one application model, whose
 * calendar turns days into instants and back. In page tests settle() follows the input, before the
 * widgets are read.
 */
#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/StepperField.h"
#include "MirvoApp/Shell/PageHost.h"
#include "MirvoApp/Shell/PageSwitch.h"
#include "MirvoApp/Views/Gratuity/GratuityView.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <optional>
#include <string>
#include <vector>

namespace {

// The variable exists for its initialiser: useEnvironment() runs during static initialisation,
// ahead of the test bodies. Nothing here reads the value, hence maybe_unused.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::click;
using PageTest::settle;

// Returns the value of the first row with this label. A missing row gives nullopt, which differs
// from a row with empty text, so an expectation on a lost row fails instead of matching "".
std::optional<std::string> value(const std::vector<ResultRow>& rows, const std::string& label) {
    for (const ResultRow& row : rows) {
        if (row.label == label) {
            return row.value;
        }
    }
    return std::nullopt;
}

// These are the English texts. Model tests compare them directly, while page tests pass them
// through Loc::t because the labels show the interface's language.
const QString beforeFirst = QStringLiteral("The last day comes before the first.");
const QString enterSalary = QStringLiteral("Enter the basic salary.");
const QString allUnpaid = QStringLiteral("The unpaid leave takes up the whole service.");

class Gratuity : public PageTest::PageFixture {
protected:
    // The zone is set before a test body runs, since the case tables already call day() and need
    // its midnights to be those of Dubai.
    Gratuity() { model->setTimeZoneIdentifier("Asia/Dubai"); }

    // The date must exist in the calendar, because the result is dereferenced without a check.
    Instant day(int year, int month, int dayOfMonth, int hour = 0) const {
        return *model->calendar().date(year, month, dayOfMonth, hour);
    }
    // Reads the calendar at each call, so after a zone change the same instant may give another
    // day.
    std::string key(Instant instant) const { return CalendarKit::dayKey(instant, model->calendar()); }
};

TEST_F(Gratuity, TheFirstAppearanceSetsThreeYearsOfServiceEndingToday) {
    struct Case {
        Instant now;
        const char* first;
        const char* last;
    };
    // The first and last days both count as service. Three years back from 1 March 2024 is 1 March
    // 2021, so the service starts on 2 March 2021.
    const Case cases[] = {
        {day(2024, 3, 1, 15), "2021-03-02", "2024-03-01"},
        // Three years before a 29 February is 28 February; the service starts the day after.
        {day(2024, 2, 29, 9), "2021-03-01", "2024-02-29"},
        {day(2025, 1, 1), "2022-01-02", "2025-01-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(key(c.now));
        GratuityModel gratuity(*model, c.now);
        gratuity.appear(c.now);
        EXPECT_EQ(key(gratuity.inputs().start), c.first);
        EXPECT_EQ(key(gratuity.inputs().end), c.last);
        // The keys compare days only; this also proves that the time of day is dropped, 15:00
        // becoming midnight.
        EXPECT_EQ(gratuity.inputs().end, CalendarKit::startOfDay(c.now, model->calendar()));
        // Three full years at 10000: 63 days' pay of 10000 ÷ 30.
        EXPECT_EQ(value(gratuity.rows(), "Gratuity"), "AED 21,000.00");
    }
}

TEST_F(Gratuity, OnlyTheFirstAppearanceSetsTheDays) {
    GratuityModel gratuity(*model, day(2024, 3, 1, 15));
    gratuity.appear(day(2024, 3, 1, 15));
    gratuity.edit([&](GratuityInputs& inputs) { inputs.start = day(2020, 1, 1); });
    // If this second appearance set the days again, the end would move to 2 March and the edited
    // start would be lost.
    gratuity.appear(day(2024, 3, 2, 15));
    EXPECT_EQ(key(gratuity.inputs().start), "2020-01-01");
    EXPECT_EQ(key(gratuity.inputs().end), "2024-03-01");
}

// The text the list shows without rows names what keeps the rows away.
TEST_F(Gratuity, TheEmptyTextNamesWhatIsMissing) {
    struct Case {
        Instant start;
        Instant end;
        const char* basic;
        long long unpaid;
        std::optional<QString> message; // none: rows are shown
    };
    // Several rows have two faults and so fix the order of the messages: wrong days come before a
    // missing salary, and a missing salary before too much unpaid leave. At 1095 unpaid days one
    // of the 1096 is left, which is enough for rows.
    const Case cases[] = {
        {day(2024, 3, 2), day(2024, 3, 1), "10000", 0, beforeFirst},
        {day(2024, 3, 2), day(2024, 3, 1), "", 0, beforeFirst},
        {day(2024, 3, 1), day(2024, 3, 1), "10000", 0, std::nullopt}, // one day: not due yet
        {day(2021, 3, 2), day(2024, 3, 1), "", 0, enterSalary},
        {day(2021, 3, 2), day(2024, 3, 1), "abc", 0, enterSalary},
        {day(2021, 3, 2), day(2024, 3, 1), "0", 0, enterSalary},
        {day(2021, 3, 2), day(2024, 3, 1), "-5", 0, enterSalary},
        // 1096 days of service: unpaid leave of all of them leaves nothing to count.
        {day(2021, 3, 2), day(2024, 3, 1), "10000", 1095, std::nullopt},
        {day(2021, 3, 2), day(2024, 3, 1), "10000", 1096, allUnpaid},
        {day(2021, 3, 2), day(2024, 3, 1), "abc", 1096, enterSalary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << key(c.start) << " to " << key(c.end) << ", " << c.basic << ", "
                                        << c.unpaid << " unpaid");
        GratuityModel gratuity(*model, c.start);
        gratuity.edit([&c](GratuityInputs& inputs) {
            inputs.start = c.start;
            inputs.end = c.end;
            inputs.basicText = QString::fromUtf8(c.basic);
            inputs.unpaid = c.unpaid;
        });
        // A message is expected exactly when there are no rows, so the two sides must agree in
        // every case.
        EXPECT_EQ(gratuity.rows().empty(), c.message.has_value());
        if (c.message) {
            EXPECT_EQ(gratuity.emptyMessage(), *c.message);
        }
    }
}

TEST_F(Gratuity, OneDayOfServiceIsNotDueYet) {
    GratuityModel gratuity(*model, day(2024, 3, 1));
    gratuity.edit([&](GratuityInputs& inputs) {
        inputs.start = day(2024, 3, 1);
        inputs.end = day(2024, 3, 1);
    });
    // A service too short for pay still gives a row, with words in place of an amount; it is not
    // an empty result.
    EXPECT_EQ(value(gratuity.rows(), "Gratuity"), "Not due yet");
}

TEST_F(Gratuity, UnpaidLeaveStaysWithinItsRange) {
    GratuityModel gratuity(*model, day(2024, 3, 1));
    // Out-of-range values are moved to the nearest limit, not refused: 5000 becomes 3650, and -1
    // then becomes 0 rather than leaving 3650 in place.
    gratuity.edit([](GratuityInputs& inputs) { inputs.unpaid = 5000; });
    EXPECT_EQ(gratuity.inputs().unpaid, 3650);
    gratuity.edit([](GratuityInputs& inputs) { inputs.unpaid = -1; });
    EXPECT_EQ(gratuity.inputs().unpaid, 0);
}

class GratuityPage : public Gratuity {
protected:
    std::unique_ptr<QWidget> page;
    // Points into the object that page owns, so it must not be used after page is reset.
    GratuityView* view = nullptr;

    GratuityView& open() {
        page.reset(PageSwitch::makePage(Module::gratuity, context(), nullptr));
        view = qobject_cast<GratuityView*>(page.get());
        // ASSERT_NE would not compile here, as it returns void from a function that returns a
        // reference.
        EXPECT_NE(view, nullptr);
        page->resize(900, 900);
        page->show();
        settle();
        return *view;
    }

    // Joins the text of the three boxes as it stands, without padding: "2019", "6" and "2" would
    // give "2019-6-2". It shows what a person sees, not what the model holds.
    static QString shownDay(DateInput* date) {
        const auto text = [date](const char* name) {
            return date->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
        };
        return text("yearField") + u'-' + text("monthField") + u'-' + text("dayField");
    }

    void TearDown() override {
        // The page was built from context(), so it goes before the base class tears down. Left to
        // the destructor, it would outlive PageFixture::TearDown().
        page.reset();
        PageFixture::TearDown();
    }
};

TEST_F(GratuityPage, OpensOnThreeYearsEndingTodayAndATypedSalaryReachesTheRows) {
    // The fixture's clock stands at 15 June 2025 in Dubai.
    GratuityView& gratuity = open();
    EXPECT_EQ(shownDay(gratuity.startField()), QStringLiteral("2022-06-16"));
    EXPECT_EQ(shownDay(gratuity.endField()), QStringLiteral("2025-06-15"));
    EXPECT_EQ(value(gratuity.results()->rows(), "Gratuity"), "AED 21,000.00");
    // The save waits for this delay, so the history is read only after the scheduler has passed
    // it.
    scheduler->advance(AppModel::autoSaveDelay);
    // The limit of 10 leaves room for a second entry to show up and fail the size check.
    const auto saved = store->history(std::string_view("gratuity"), "", 10);
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved.front().title, "Gratuity");

    // The grouping comma is accepted: 63 days of 20000 ÷ 30 make 42,000.
    gratuity.basicField()->box()->setText(QStringLiteral("20,000"));
    settle();
    EXPECT_EQ(value(gratuity.results()->rows(), "Gratuity"), "AED 42,000.00");

    gratuity.basicField()->box()->setText(QStringLiteral("abc"));
    settle();
    EXPECT_TRUE(gratuity.results()->rows().empty());
    EXPECT_EQ(gratuity.results()->emptyLabel()->text(), Loc::t(enterSalary));
}

TEST_F(GratuityPage, TypedDaysAndTheUnpaidStepperReachTheRows) {
    GratuityView& gratuity = open();
    auto type = [](DateInput* date, const char* dayText, const char* month, const char* year) {
        date->findChild<QLineEdit*>(QStringLiteral("dayField"))->setText(QString::fromLatin1(dayText));
        date->findChild<QLineEdit*>(QStringLiteral("monthField"))->setText(QString::fromLatin1(month));
        date->findChild<QLineEdit*>(QStringLiteral("yearField"))->setText(QString::fromLatin1(year));
        settle();
    };
    // The end is still 15 June 2025, so this start lies one day after it; the next one falls on it
    // and gives a single day of service.
    type(gratuity.startField(), "16", "06", "2025");
    EXPECT_EQ(key(gratuity.model().inputs().start), "2025-06-16");
    EXPECT_EQ(gratuity.results()->emptyLabel()->text(), Loc::t(beforeFirst));
    type(gratuity.startField(), "15", "06", "2025");
    EXPECT_EQ(value(gratuity.results()->rows(), "Gratuity"), "Not due yet");
    // What was typed stays as typed.
    type(gratuity.startField(), "2", "6", "2019");
    EXPECT_EQ(gratuity.startField()->findChild<QLineEdit*>(QStringLiteral("dayField"))->text(),
              QStringLiteral("2"));

    StepperField* unpaid = gratuity.unpaidField();
    click(unpaid->upButton());
    EXPECT_EQ(gratuity.model().inputs().unpaid, 1);
    unpaid->field()->setText(QStringLiteral("99999"));
    settle();
    // Unlike the date boxes, this field rewrites what was typed when it is over the limit.
    EXPECT_EQ(unpaid->field()->text(), QStringLiteral("3650"));
    EXPECT_EQ(gratuity.model().inputs().unpaid, 3650);
    unpaid->step(1);
    EXPECT_EQ(gratuity.model().inputs().unpaid, 3650);
    // About six years of service, all of it unpaid leave.
    EXPECT_TRUE(gratuity.results()->rows().empty());
    // From 2 June 2019 to 15 June 2025 is 2206 days, both ends counted. The 3650 unpaid days
    // exceed that, and the message is the same as for an exact match.
    EXPECT_EQ(gratuity.results()->emptyLabel()->text(), Loc::t(allUnpaid));
}

// The two fields follow the application calendar: after a zone change they still show the days they
// showed, and the rows are counted on those days.
TEST_F(GratuityPage, AfterAZoneChangeTheFieldsKeepTheirDays) {
    GratuityView& gratuity = open();
    // A copy, so that the final comparison sets the rows from before the change against those
    // after it.
    const auto rows = gratuity.results()->rows();
    model->setTimeZoneIdentifier("Pacific/Honolulu");
    settle();
    EXPECT_EQ(gratuity.startField()->calendar(), model->calendar());
    EXPECT_EQ(gratuity.endField()->calendar(), model->calendar());
    EXPECT_EQ(shownDay(gratuity.startField()), QStringLiteral("2022-06-16"));
    // The stored instant has to move for this to hold: midnight of 16 June 2022 in Dubai is still
    // 10:00 on 15 June in Honolulu.
    EXPECT_EQ(key(gratuity.model().inputs().start), "2022-06-16");
    EXPECT_EQ(key(gratuity.model().inputs().end), "2025-06-15");
    EXPECT_EQ(gratuity.results()->rows(), rows);
}

TEST_F(GratuityPage, ComingBackToThePageStartsAfresh) {
    // Local to the test, so the host and its pages are gone before TearDown() runs.
    PageHost host(context());
    model->setSelection(Module::gratuity);
    auto* first = qobject_cast<GratuityView*>(host.page());
    ASSERT_NE(first, nullptr);
    host.show();
    settle();
    first->basicField()->box()->setText(QStringLiteral("5000"));
    first->unpaidField()->step(1);
    model->setSelection(Module::loan);
    settle();
    model->setSelection(Module::gratuity);
    settle();
    auto* second = qobject_cast<GratuityView*>(host.page());
    ASSERT_NE(second, first);
    ASSERT_NE(second, nullptr);
    // The typed 5000 and the stepped unpaid day belonged to the first view's model; the second
    // view starts with its own.
    EXPECT_EQ(second->basicField()->text(), QStringLiteral("10000"));
    EXPECT_EQ(second->model().inputs().unpaid, 0);
    // The days are set once per model, so a new view's model gets them again from the clock.
    EXPECT_EQ(key(second->model().inputs().end), "2025-06-15");
}

TEST_F(GratuityPage, Pictures) {
    GratuityView& gratuity = open();
    EXPECT_EQ(gratuity.ruleNote()->text()->text(), Loc::t(GratuityModel::ruleNote()));
    // Only the making of a picture is checked; its content is not compared with anything.
    const QImage image = PageTest::shoot(page.get(), 900, QStringLiteral("gratuity"));
    EXPECT_FALSE(image.isNull());
}

} // namespace
