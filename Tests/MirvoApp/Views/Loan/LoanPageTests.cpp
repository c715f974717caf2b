/*
 * Checks the loan calculator twice: first the model on its own, then the whole page. The model
 * tests change their inputs through edit() and read back rows, title, note and empty text, so a
 * failure there points at the calculation or its limits. The page tests build the page through
 * open(), drive its fields and buttons, and compare what is shown with the model and with the
 * saved history. After a change they call settle() or use click() before looking at the page, and
 * they move the scheduler's clock by hand to reach the automatic save. Both halves start from the
 * same default loan, so many expected numbers derive from 100000 at 3 % over 60 months.
 */
#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/StepperField.h"
#include "MirvoApp/Shell/PageSwitch.h"
#include "MirvoApp/Views/Loan/LoanView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <optional>
#include <string>
#include <vector>

namespace {

// Initialised for its side effect, before main() starts any test; the value itself is never read.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::click;
using PageTest::settle;

// Keeps the order of the rows, so comparing the result checks their sequence as well as their
// names.
std::vector<std::string> labels(const std::vector<ResultRow>& rows) {
    std::vector<std::string> out;
    for (const ResultRow& row : rows) {
        out.push_back(row.label);
    }
    return out;
}

// The first row with that label wins. A missing row gives nullopt, which compares unequal to every
// text, so an expectation on an absent row fails instead of reading something invalid.
std::optional<std::string> value(const std::vector<ResultRow>& rows, const std::string& label) {
    for (const ResultRow& row : rows) {
        if (row.label == label) {
            return row.value;
        }
    }
    return std::nullopt;
}

// The model hands out these English texts as they are, while the page shows them translated. Model
// tests therefore compare them directly and page tests pass them through Loc::t first.
const QString overLimit = QStringLiteral("The term can be at most 50 years (600 months).");
const QString setTerm = QStringLiteral("Set how long the loan runs.");
const QString enterBoth = QStringLiteral("Enter the amount and the rate.");

TEST(LoanModel, StartsWithAFlatLoanOf100000Over60Months) {
    LoanModel loan;
    EXPECT_EQ(loan.inputs().amountText, QStringLiteral("100000"));
    EXPECT_EQ(loan.inputs().rateText, QStringLiteral("3"));
    EXPECT_EQ(loan.months(), 60);
    EXPECT_EQ(loan.inputs().kind, Loan::RateKind::flat);
    EXPECT_EQ(loan.title(), QStringLiteral("Loan of 100000 over 60 months"));
    EXPECT_EQ(labels(loan.rows()), (std::vector<std::string>{"Monthly payment", "Total paid",
                                                             "Total interest", "Real yearly rate"}));
    // 3 % of the whole amount for five years: 15,000 on top of 100,000, in 60 equal payments.
    EXPECT_EQ(value(loan.rows(), "Monthly payment"), "1,916.67");
    EXPECT_EQ(value(loan.rows(), "Total interest"), "15,000.00");
    EXPECT_TRUE(loan.note().startsWith(QStringLiteral("Flat rate: interest on the whole amount")));
}

// Which text shows when there are no rows: the term alone decides between "set the term" and the
// rest; a term past the calculation's 600 months says so instead of blaming valid numbers.
TEST(LoanModel, TheEmptyTextNamesWhatIsMissing) {
    struct Case {
        const char* amount;
        const char* rate;
        long long years;
        long long extra;
        bool rows;
        QString message; // the text the list shows when there are no rows
    };
    // The second case has a bad amount and no rate as well, yet the missing term is what gets
    // named. 50 years is 50 × 12 = 600 months and still gives rows; one extra month makes 601 and
    // is refused. An amount of zero or below, a rate of -1 or 100.5, and text that is no number
    // all count as not entered.
    const Case cases[] = {
        {"100000", "3", 0, 0, false, setTerm},
        {"abc", "", 0, 0, false, setTerm},
        {"100000", "3", 0, 1, true, {}},
        {"100000", "3", 50, 0, true, {}},
        {"100000", "3", 50, 1, false, overLimit},
        {"100000", "3", 50, 11, false, overLimit},
        {"0", "3", 5, 0, false, enterBoth},
        {"-100", "3", 5, 0, false, enterBoth},
        {"100000", "100.5", 5, 0, false, enterBoth},
        {"100000", "-1", 5, 0, false, enterBoth},
        {"abc", "3", 5, 0, false, enterBoth},
        {"100000", "", 5, 0, false, enterBoth},
    };
    for (const Case& c : cases) {
        // Puts the inputs into any failure message, since all cases share the same expectations.
        SCOPED_TRACE(testing::Message()
                     << c.amount << " at " << c.rate << " over " << c.years << "y " << c.extra << "m");
        LoanModel loan;
        loan.edit([&c](LoanInputs& inputs) {
            inputs.amountText = QString::fromUtf8(c.amount);
            inputs.rateText = QString::fromUtf8(c.rate);
            inputs.years = c.years;
            inputs.extraMonths = c.extra;
        });
        EXPECT_EQ(!loan.rows().empty(), c.rows);
        if (!c.rows) {
            EXPECT_EQ(loan.emptyMessage(), c.message);
        }
    }
}

TEST(LoanModel, ZeroRateSplitsTheAmountWithoutInterest) {
    LoanModel loan;
    // A rate of 0 is a valid entry, unlike an empty one: 100,000 / 4 months = 25,000 each, with
    // nothing added.
    loan.edit([](LoanInputs& inputs) {
        inputs.rateText = QStringLiteral("0");
        inputs.years = 0;
        inputs.extraMonths = 4;
    });
    EXPECT_EQ(value(loan.rows(), "Monthly payment"), "25,000.00");
    EXPECT_EQ(value(loan.rows(), "Total paid"), "100,000.00");
    EXPECT_EQ(value(loan.rows(), "Total interest"), "0.00");
}

TEST(LoanModel, AGroupedAmountGivesTheSameRowsAndKeepsItsCommaInTheTitle) {
    LoanModel plain;
    LoanModel grouped;
    grouped.edit([](LoanInputs& inputs) { inputs.amountText = QStringLiteral("100,000"); });
    // The amount is compared as a number for the rows, but the title repeats the text as it was
    // typed.
    EXPECT_EQ(grouped.rows(), plain.rows());
    EXPECT_EQ(grouped.title(), QStringLiteral("Loan of 100,000 over 60 months"));
}

TEST(LoanModel, TheRateTypeSwitchesTheNoteAndTheRealRateRow) {
    LoanModel loan;
    int changes = 0;
    QObject::connect(&loan, &LoanModel::changed, [&changes] { ++changes; });
    loan.edit([](LoanInputs& inputs) { inputs.kind = Loan::RateKind::reducing; });
    // One edit() announces itself once, however its callback changes the inputs.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(loan.note().startsWith(QStringLiteral("Reducing balance: interest only")));
    // The row belongs to the flat rate alone, where interest is charged on the whole amount
    // although the debt shrinks, so the real rate differs from the stated one. With a reducing
    // balance the row is left out, not shown empty.
    EXPECT_FALSE(value(loan.rows(), "Real yearly rate"));
    EXPECT_EQ(value(loan.rows(), "Monthly payment"), "1,796.87");
    loan.edit([](LoanInputs& inputs) { inputs.kind = Loan::RateKind::flat; });
    EXPECT_TRUE(value(loan.rows(), "Real yearly rate"));
}

// Each part is limited separately: 60 years becomes 50 and 12 months becomes 11, without carrying
// a year over. The sum, 50 × 12 + 11 = 611, may thus exceed the 600 months the calculation
// accepts, which is why the over-limit message exists. Negative parts become 0.
TEST(LoanModel, TheTermStaysWithinItsRanges) {
    LoanModel loan;
    loan.edit([](LoanInputs& inputs) {
        inputs.years = 60;
        inputs.extraMonths = 12;
    });
    EXPECT_EQ(loan.inputs().years, 50);
    EXPECT_EQ(loan.inputs().extraMonths, 11);
    EXPECT_EQ(loan.months(), 611);
    loan.edit([](LoanInputs& inputs) {
        inputs.years = -1;
        inputs.extraMonths = -1;
    });
    EXPECT_EQ(loan.months(), 0);
}

class LoanPage : public PageTest::PageFixture {
protected:
    std::unique_ptr<QWidget> page;
    // Borrowed from `page`, which owns the widget; valid from open() until TearDown().
    LoanView* view = nullptr;

    LoanView& open() {
        // Through the page table, as the program makes it.
        page.reset(PageSwitch::makePage(Module::loan, context(), nullptr));
        view = qobject_cast<LoanView*>(page.get());
        EXPECT_NE(view, nullptr);
        page->resize(900, 800);
        page->show();
        settle();
        return *view;
    }

    // The newest entry comes first, so front() is the latest save.
    std::vector<HistoryEntry> saved() { return store->history(std::string_view("loan"), "", 50); }

    void TearDown() override {
        // The page was built on the fixture's context, so it has to go before the base class takes
        // its own state down.
        page.reset();
        PageFixture::TearDown();
    }
};

TEST_F(LoanPage, ATypedAmountReachesTheRowsTheTitleAndHistory) {
    LoanView& loan = open();
    ASSERT_EQ(loan.results()->rows(), loan.model().rows());
    // The opening loan is saved without any edit once the delay has passed, which is why the later
    // counts start from one entry.
    scheduler->advance(AppModel::autoSaveDelay);
    ASSERT_EQ(saved().size(), 1U);
    EXPECT_EQ(saved().front().title, "Loan of 100000 over 60 months");

    loan.amountField()->box()->setText(QStringLiteral("200000"));
    settle();
    EXPECT_EQ(value(loan.results()->rows(), "Monthly payment"), "3,833.33");
    EXPECT_EQ(loan.results()->title(), QStringLiteral("Loan of 200000 over 60 months"));
    scheduler->advance(AppModel::autoSaveDelay);
    ASSERT_EQ(saved().size(), 2U);
    EXPECT_EQ(saved().front().title, "Loan of 200000 over 60 months");

    // The same amount written with a comma changes the title only: nothing new is saved.
    loan.amountField()->box()->setText(QStringLiteral("200,000"));
    settle();
    EXPECT_EQ(loan.results()->title(), QStringLiteral("Loan of 200,000 over 60 months"));
    scheduler->advance(AppModel::autoSaveDelay);
    EXPECT_EQ(saved().size(), 2U);

    // An unreadable amount empties the list and marks the field, and the message takes the place
    // of the rows.
    loan.amountField()->box()->setText(QStringLiteral("abc"));
    settle();
    EXPECT_TRUE(loan.results()->rows().empty());
    EXPECT_TRUE(loan.amountField()->showsError());
    EXPECT_EQ(loan.results()->emptyLabel()->text(), Loc::t(enterBoth));
}

// History keeps only what the page showed when the typing stopped: a digit deleted and typed again
// within the pause saves nothing new, and neither does an amount that is wiped out before the pause ends.
TEST_F(LoanPage, HistoryGetsNothingTheScreenNoLongerShows) {
    LoanView& loan = open();
    scheduler->advance(AppModel::autoSaveDelay);
    ASSERT_EQ(saved().size(), 1U);
    QLineEdit* amount = loan.amountField()->box();
    QApplication::setActiveWindow(page.get());
    // A real click gives the box the focus. The key events below name no widget and so go to
    // whichever one has it.
    QTest::mouseClick(amount, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), amount);
    // The click may leave the caret anywhere in the text; End makes Backspace remove the last
    // digit. The cast picks the widget overload, as a bare nullptr would also fit the window one.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_End);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Backspace);
    settle();
    EXPECT_EQ(loan.results()->title(), QStringLiteral("Loan of 10000 over 60 months"));
    scheduler->advance(0.5);
    QTest::keyClicks(nullptr, QStringLiteral("0"));
    settle();
    EXPECT_EQ(value(loan.results()->rows(), "Monthly payment"), "1,916.67");
    scheduler->advance(5);
    ASSERT_EQ(saved().size(), 1U);
    EXPECT_EQ(saved().front().title, "Loan of 100000 over 60 months");

    // The box now holds 1000005, a valid loan waiting to be saved. Clearing it after 1 second,
    // still inside the delay, must drop that pending save.
    QTest::keyClicks(nullptr, QStringLiteral("5"));
    settle();
    scheduler->advance(1);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Delete);
    settle();
    ASSERT_TRUE(loan.results()->rows().empty());
    scheduler->advance(5);
    EXPECT_EQ(saved().size(), 1U);
}

TEST_F(LoanPage, TheTermFieldsAndSteppersKeepTheirRanges) {
    LoanView& loan = open();
    StepperField* years = loan.yearsField();
    StepperField* months = loan.monthsField();

    // The field's own text is corrected to the limit, not just the number in the model.
    years->field()->setText(QStringLiteral("60"));
    settle();
    EXPECT_EQ(years->field()->text(), QStringLiteral("50"));
    EXPECT_EQ(loan.model().inputs().years, 50);
    EXPECT_FALSE(years->upButton()->isEnabled());
    // Stepping from code bypasses the disabled button, so the limit has to hold here too.
    years->step(1);
    EXPECT_EQ(loan.model().inputs().years, 50);

    click(months->upButton());
    EXPECT_EQ(months->field()->text(), QStringLiteral("1"));
    EXPECT_EQ(loan.model().months(), 601);
    EXPECT_TRUE(loan.results()->rows().empty());
    EXPECT_EQ(loan.results()->emptyLabel()->text(), Loc::t(overLimit));

    // The months field still holds 1 from the click above; one step down brings the whole term to
    // 0.
    years->field()->setText(QStringLiteral("0"));
    click(months->downButton());
    EXPECT_EQ(loan.model().months(), 0);
    EXPECT_FALSE(months->downButton()->isEnabled());
    EXPECT_EQ(loan.results()->emptyLabel()->text(), Loc::t(setTerm));

    click(months->upButton());
    // One month of flat interest is 100,000 × 3 % / 12 = 250, paid together with the whole amount.
    EXPECT_EQ(value(loan.results()->rows(), "Monthly payment"), "100,250.00");
    EXPECT_EQ(loan.results()->title(), QStringLiteral("Loan of 100000 over 1 months"));
}

TEST_F(LoanPage, TheRateTypeButtonsSwitchTheNoteAndTheRows) {
    LoanView& loan = open();
    // The ids in the group are fixed by this test: 0 is the reducing balance and 1 the flat rate,
    // which is checked at the start.
    QAbstractButton* reducing = loan.kindGroup()->button(0);
    QAbstractButton* flat = loan.kindGroup()->button(1);
    EXPECT_EQ(reducing->text(), Loc::t("Reducing balance"));
    EXPECT_TRUE(flat->isChecked());
    reducing->click();
    settle();
    EXPECT_EQ(loan.model().inputs().kind, Loan::RateKind::reducing);
    EXPECT_EQ(loan.kindNote()->text()->text(), Loc::t(loan.model().note()));
    // Three rows without the real yearly rate, four with it.
    EXPECT_EQ(loan.results()->rows().size(), 3U);
    flat->click();
    settle();
    EXPECT_EQ(loan.results()->rows().size(), 4U);
}

TEST_F(LoanPage, Pictures) {
    open();
    const QImage image = PageTest::shoot(page.get(), 900, QStringLiteral("loan"));
    // Only checks that a picture was made; its contents are not compared with anything.
    EXPECT_FALSE(image.isNull());
}

} // namespace
