/*
 * Tests the currency converter's model without a network: a fake rate source gives a CurrencyModel
 * its saved table on opening and answers refreshes when the test says so. A test opens a tab,
 * changes its inputs through edit() and compares the rows, title, messages or stored settings that
 * follow. Ages are counted from the fixture's scheduler, so texts such as "fetched 3 hours ago"
 * are exact. Where a text depends on the interface language the expectation branches on
 * Loc::arabic(), so that the tests hold in English and in Arabic.
 */
#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Views/Converter/CurrencyModel.h"
#include "MirvoCore/Exchange/Currency.h"

#include "CurrencyTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace CurrencyTest;

// Compared letter for letter with emptyMessage(), which gives English in either interface
// language; translating is left to display().
constexpr const char* noRatesText = "No rates saved yet. Press Refresh while there is a connection and Mirvo "
                                    "will keep them for offline use.";

// Flattens the rows to "label: value" texts, with a note in brackets after them, so that one
// comparison checks their number, order and wording.
std::vector<std::string> plain(const std::vector<ResultRow>& rows) {
    std::vector<std::string> texts;
    for (const ResultRow& row : rows) {
        texts.push_back(row.plainText());
    }
    return texts;
}

class Currency : public PageTest::PageFixture {
protected:
    // Shared by all the tabs a test opens: its list of refreshes goes on growing from one tab to
    // the next, and the indexes given to answer() count across them.
    FakeRates fake;

    // The saved table has to be in the fake before appear() is given the source. Passing nullopt
    // stands for a first run with nothing saved.
    std::unique_ptr<CurrencyModel> open(std::optional<RateTable> saved) {
        fake.saved = std::move(saved);
        auto tab = std::make_unique<CurrencyModel>(*store, CurrencyRates::make(scheduler), scheduler);
        tab->appear(fake.source());
        return tab;
    }
};

} // namespace

// The table holds rates against AED, so a pair without AED divides one rate by the other: USD to
// EUR is 0.25 / 0.2723 = 0.918105, and 10,000 USD give 9,181.05 EUR. The way back is the
// reciprocal, as in 1 / 0.2723 = 3.67242 AED for a dollar.
TEST_F(Currency, RowsAtTheSavedRates) {
    const struct {
        const char* amount;
        const char* from;
        const char* to;
        std::vector<std::string> rows;
    } cases[] = {
        {"100",
         "AED",
         "USD",
         {"100 AED in USD: 27.23 USD", "1 AED =: 0.2723 USD", "1 USD =: 3.67242 AED",
          "Rates: open.er-api.com  (fetched 3 hours ago)"}},
        // Under a cent the figure keeps its leading digits instead of showing 0.00.
        {"0.04",
         "AED",
         "BHD",
         {"0.04 AED in BHD: 0.004 BHD", "1 AED =: 0.1 BHD", "1 BHD =: 10 AED",
          "Rates: open.er-api.com  (fetched 3 hours ago)"}},
        {"50",
         "AED",
         "EUR",
         {"50 AED in EUR: 12.50 EUR", "1 AED =: 0.25 EUR", "1 EUR =: 4 AED",
          "Rates: open.er-api.com  (fetched 3 hours ago)"}},
        // Any pair goes through the base; the amount is grouped as the result is.
        {"10000",
         "USD",
         "EUR",
         {"10,000 USD in EUR: 9,181.05 EUR", "1 USD =: 0.918105 EUR", "1 EUR =: 1.0892 USD",
          "Rates: open.er-api.com  (fetched 3 hours ago)"}},
        // The same code both sides: no way back to show.
        {"5",
         "USD",
         "USD",
         {"5 USD in USD: 5.00 USD", "1 USD =: 1 USD", "Rates: open.er-api.com  (fetched 3 hours ago)"}},
    };
    for (const auto& c : cases) {
        // The table is 3 hours and 59 seconds old, and the spare seconds must not show in the age.
        auto tab = open(ratesAt(scheduler->now() - 3 * 3600 - 59));
        // All three inputs are set, so a case does not depend on codes that an earlier tab may
        // have left in the shared store.
        tab->edit([&c](CurrencyInputs& inputs) {
            inputs.from = c.from;
            inputs.to = c.to;
            inputs.amountText = QString::fromLatin1(c.amount);
        });
        EXPECT_EQ(plain(tab->rows()), c.rows) << c.amount << " " << c.from << " " << c.to;
    }
}

// With nothing remembered the tab opens on 100 AED to USD. The title repeats the amount as typed
// while the rows format the number read from it, and a row's tone follows the sign of its own
// value: the negative result is down, the rate for one unit stays neutral.
TEST_F(Currency, TitleTonesAndTheDefaultConversion) {
    auto tab = open(ratesAt(scheduler->now()));
    EXPECT_EQ(tab->resultTitle(), QStringLiteral("100 AED \u2192 USD"));
    const auto rows = tab->rows();
    // Asserted because rows[3] is read below and would be out of range in a shorter list.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].weight, ResultRow::Weight::headline);
    EXPECT_EQ(rows[3].weight, ResultRow::Weight::detail);
    EXPECT_EQ(rows[3].note, "fetched just now");

    // The comma is taken as a thousands separator here: -1000 × 0.2723 = -272.30.
    tab->edit([](CurrencyInputs& inputs) { inputs.amountText = QStringLiteral("-1,000"); });
    EXPECT_EQ(tab->resultTitle(), QStringLiteral("-1,000 AED \u2192 USD")); // as typed
    EXPECT_EQ(tab->rows()[0].plainText(), "-1,000 AED in USD: -272.30 USD");
    EXPECT_EQ(tab->rows()[0].tone, ResultRow::Tone::down);
    EXPECT_EQ(tab->rows()[1].tone, ResultRow::Tone::neutral);
}

// Goes through the reasons for having no rows one at a time: no table, a from code without a rate,
// a to code without a rate, then an amount that is no number. Each has its own message.
TEST_F(Currency, EmptyTexts) {
    auto none = open(std::nullopt);
    EXPECT_TRUE(none->rows().empty());
    EXPECT_EQ(none->emptyMessage(), QString::fromLatin1(noRatesText));

    auto tab = open(ratesAt(scheduler->now()));
    tab->edit([](CurrencyInputs& inputs) { inputs.from = "XAF"; }); // in the catalogue, not in the table
    EXPECT_TRUE(tab->rows().empty());
    EXPECT_EQ(tab->emptyMessage(),
              QStringLiteral("XAF \u2014 Central African CFA Franc is not in the saved rates."));
    // The from side returns to a code the table has, so that the message can only be about the to
    // side.
    tab->edit([](CurrencyInputs& inputs) {
        inputs.from = "USD";
        inputs.to = "ZWL";
    });
    EXPECT_EQ(tab->emptyMessage(), QStringLiteral("ZWL \u2014 Zimbabwean Dollar is not in the saved rates."));
    // Both codes have rates from here on, which leaves the amount as the one reason for an empty
    // list.
    tab->edit([](CurrencyInputs& inputs) { inputs.to = "EUR"; });
    for (const char* amount : {"", "abc", "-"}) {
        tab->edit([&](CurrencyInputs& inputs) { inputs.amountText = QString::fromLatin1(amount); });
        EXPECT_TRUE(tab->rows().empty()) << amount;
        EXPECT_EQ(tab->emptyMessage(), QStringLiteral("Type an amount to convert it.")) << amount;
    }
}

// A stored code is upper-cased and checked against the known codes on opening, and written back
// when it changes what the tab shows. The defaults are AED and USD: "usd" on the from side
// replaces AED and is stored as "USD", while "usd" on the to side changes nothing and stays as it
// was. Spaces are not trimmed, so "  gbp" is no code and USD remains.
TEST_F(Currency, RememberedCodesAreUpperCasedAndValidated) {
    const struct {
        const char* storedFrom;
        const char* storedTo;
        const char* from;
        const char* to;
        // What the settings hold afterwards.
        const char* keptFrom;
        const char* keptTo;
    } cases[] = {
        {"usd", "usd", "USD", "USD", "USD", "usd"}, // the to side is not rewritten: USD is already on screen
        {"XYZ", "eur", "AED", "EUR", "XYZ", "EUR"}, // no such code: the tab keeps AED and writes nothing
        {"", "  gbp", "AED", "USD", "", "  gbp"},
    };
    for (const auto& c : cases) {
        // Every case sets both settings before opening, so nothing carries over from the case
        // before.
        store->setSetting("converter.from", c.storedFrom);
        store->setSetting("converter.to", c.storedTo);
        auto tab = open(ratesAt(scheduler->now()));
        EXPECT_EQ(tab->inputs().from, c.from) << c.storedFrom;
        EXPECT_EQ(tab->inputs().to, c.to) << c.storedTo;
        EXPECT_EQ(store->setting("converter.from"), std::optional<std::string>(c.keptFrom));
        EXPECT_EQ(store->setting("converter.to"), std::optional<std::string>(c.keptTo));
    }
    // The last case left two unusable texts in the store, so this tab opens on the defaults again.
    // Swapping stores both sides and so replaces those texts.
    auto tab = open(ratesAt(scheduler->now()));
    tab->swap();
    EXPECT_EQ(store->setting("converter.from"), std::optional<std::string>("USD"));
    EXPECT_EQ(store->setting("converter.to"), std::optional<std::string>("AED"));
}

// The picker has two lists, the popular codes and the rest; the rest must be sorted and repeat no
// popular code. pickerEntry() is English in either language, and shownPickerEntry() is the form
// for the interface.
TEST_F(Currency, PickerListsAndEntries) {
    const auto& rest = CurrencyModel::rest();
    // The count and both ends pin the catalogue: adding or dropping a currency that is not among
    // the popular ones changes this number.
    EXPECT_EQ(rest.size(), 154u);
    EXPECT_EQ(rest.front(), "AFN");
    EXPECT_EQ(rest.back(), "ZWL");
    EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end()));
    for (const std::string& code : CurrencyCatalogue::popular()) {
        EXPECT_EQ(std::count(rest.begin(), rest.end(), code), 0) << code;
    }
    EXPECT_EQ(CurrencyModel::pickerEntry("AED"), "AED \u2014 UAE Dirham");
    // As shown: the locale's Arabic names, or the table's where the locale data has none; every
    // code's name has its Arabic form (the fixture's misses check sees any that has not).
    const auto isolated = [](const char* code) {
        // U+2066 and U+2069 open and close a left-to-right isolate, which keeps the Latin code
        // from being reordered inside right-to-left text.
        return QChar(0x2066) + QString::fromLatin1(code) + QChar(0x2069) + QStringLiteral(" \u2014 ");
    };
    if (Loc::arabic()) {
        EXPECT_EQ(CurrencyModel::shownPickerEntry("AED"), isolated("AED") + QStringLiteral("درهم إماراتي"));
        EXPECT_EQ(CurrencyModel::shownPickerEntry("GGP"), isolated("GGP") + QStringLiteral("جنيه غيرنزي"));
    } else {
        EXPECT_EQ(CurrencyModel::shownPickerEntry("AED"), QStringLiteral("AED \u2014 UAE Dirham"));
    }
    for (const auto& [code, name] : CurrencyCatalogue::names()) {
        // Works in both directions: in English each shown name must equal the catalogue's, in
        // Arabic each must differ from it, so a code without an Arabic name fails.
        EXPECT_EQ(CurrencyModel::shownName(code) == QString::fromStdString(name), !Loc::arabic()) << code;
    }
}

// shownFailure() gets a finished English sentence and must give the Arabic one with the same
// variable parts in it. For "open.er-api.com answered with HTTP 503." these parts are the host and
// 503, in that order.
TEST_F(Currency, EveryFailureOfTheRateServiceIsShownInTheInterfacesLanguage) {
    // Each text the rate service can answer, with the provider's label, code or figure it holds.
    struct Case {
        const char* failure;
        const char* arabic;
        // Fills the %@ marks of the Arabic text in order, one part for each mark; empty where the
        // sentence has none.
        std::vector<const char*> kept;
    };
    const std::vector<Case> cases = {
        {"\u2018XYZ\u2019 is not a currency code Mirvo can look up.",
         "«%@» ليس رمز عملة يستطيع ميرفو البحث عنه.",
         {"XYZ"}},
        {"Mirvo has no rate provider to ask for AED.", "ليس لدى ميرفو مزوّد أسعار يسأله عن %@.", {"AED"}},
        {"open.er-api.com answered with HTTP 503.", "أجاب %@ برمز HTTP %@.", {"open.er-api.com", "503"}},
        {"currency-api answered with an empty reply.", "أرسل %@ ردًّا فارغًا.", {"currency-api"}},
        {"currency-api answered with something Mirvo could not use.",
         "أرسل %@ ردًّا لا يستطيع ميرفو استخدامه.",
         {"currency-api"}},
        {"open.er-api.com sent a reply Mirvo could not read.",
         "أرسل %@ ردًّا لم يستطع ميرفو قراءته.",
         {"open.er-api.com"}},
        {"currency-api did not answer within 12 seconds.",
         "لم يُجب %@ خلال %@ ثانية.",
         {"currency-api", "12"}},
        {"The rate refresh stopped before it finished.", "توقّف تحديث الأسعار قبل أن يكتمل.", {}},
        {"Mirvo could not reach open.er-api.com. Check the network connection.",
         "تعذّر على ميرفو الوصول إلى %@. تحقّق من الاتصال بالشبكة.",
         {"open.er-api.com"}},
        {"Mirvo could not reach either rate provider. Check the network connection.",
         "تعذّر على ميرفو الوصول إلى أيٍّ من مزوّدَي الأسعار. تحقّق من الاتصال بالشبكة.",
         {}},
    };
    for (const Case& c : cases) {
        const QString failure = QString::fromUtf8(c.failure);
        // In English the text comes back unchanged, without isolates around names or figures.
        if (!Loc::arabic()) {
            EXPECT_EQ(CurrencyModel::shownFailure(failure), failure);
            continue;
        }
        QStringList kept;
        for (const char* part : c.kept) {
            kept.append(QChar(0x2066) + QString::fromUtf8(part) + QChar(0x2069));
        }
        EXPECT_EQ(CurrencyModel::shownFailure(failure), Localizer::fill(QString::fromUtf8(c.arabic), kept))
            << c.failure;
    }
}

// Takes one tab through a failed quiet refresh, a failed requested one and a successful one, then
// opens a second tab with nothing saved. The index given to answer() names the request it is for,
// in the order they were made.
TEST_F(Currency, StatusStaleNoteAndFailure) {
    // 25 hours is old enough to be stale, and the spare hour is dropped from "1 day ago".
    auto tab = open(ratesAt(scheduler->now() - 25 * 3600, "currency-api"));
    EXPECT_TRUE(tab->isStale());
    if (!Loc::arabic()) {
        EXPECT_EQ(tab->statusLine(),
                  QStringLiteral("Rates against AED from currency-api, fetched 1 day ago."));
    }
    // The quiet refresh started by the old table fails: nothing shows.
    ASSERT_EQ(fake.refreshes.size(), 1u);
    fake.answer(offline);
    // The outcome may not have reached the tab when answer() returns, so the test waits for the
    // refreshing flag to fall before it reads the text.
    ASSERT_TRUE(waitUntil([&] { return !tab->rates().isRefreshing(); }));
    EXPECT_EQ(tab->failureText(), std::nullopt);

    // A requested one does, beside the saved rates.
    tab->refresh();
    fake.answer(offline, 1);
    ASSERT_TRUE(waitUntil([&] { return !tab->rates().isRefreshing(); }));
    EXPECT_EQ(tab->failureText(),
              Loc::arabic() ? QStringLiteral("تعذّر على ميرفو الوصول إلى \u2066open.er-api.com\u2069. تحقّق من "
                                             "الاتصال بالشبكة. لا تزال الأسعار المحفوظة قيد الاستخدام.")
                            : QString::fromStdString(offline.message + " The saved rates are still in use."));

    // A fresh table ends the stale note.
    tab->refresh();
    fake.answer(ratesAt(scheduler->now()), 2);
    ASSERT_TRUE(waitUntil([&] { return !tab->rates().isRefreshing(); }));
    EXPECT_FALSE(tab->isStale());
    EXPECT_EQ(tab->failureText(), std::nullopt);

    // Without a table there is nothing to call stale, yet opening still asks for rates, as request
    // 3. Its failure is shown although nobody pressed Refresh, unlike that of the quiet refresh
    // above.
    auto none = open(std::nullopt);
    EXPECT_FALSE(none->isStale());
    if (!Loc::arabic()) {
        EXPECT_EQ(none->statusLine(), QStringLiteral("Nothing saved yet."));
    }
    fake.answer(offline, 3);
    ASSERT_TRUE(waitUntil([&] { return !none->rates().isRefreshing(); }));
    // Alone: nothing is in use.
    EXPECT_EQ(none->failureText(), CurrencyModel::shownFailure(QString::fromStdString(offline.message)));
    EXPECT_FALSE(none->failureText()->contains(Loc::t("The saved rates are still in use.")));
}

// comparedText() has to stay the same while only the clock moves, and to change as soon as an
// input changes the figures.
TEST_F(Currency, TheComparedTextLeavesOutOnlyTheAge) {
    auto tab = open(ratesAt(scheduler->now()));
    const std::string compared = tab->comparedText();
    const std::string shown = ResultRow::plainText(tab->rows());
    // Two minutes change the age in the last row. The check on the shown text proves that, so the
    // equality after it is not an accident of a clock that had no effect.
    scheduler->advance(120);
    EXPECT_NE(ResultRow::plainText(tab->rows()), shown);
    EXPECT_EQ(tab->comparedText(), compared);
    tab->edit([](CurrencyInputs& inputs) { inputs.amountText = QStringLiteral("101"); });
    EXPECT_NE(tab->comparedText(), compared);
}

// The rows themselves hold English; display() turns a label, note or message into the interface
// language. In English it must give every label back unchanged.
TEST_F(Currency, ArabicDisplayTranslatesTheWordsAndIsolatesCodesAndFigures) {
    auto tab = open(ratesAt(scheduler->now() - 3 * 3600));
    const auto rows = tab->rows();
    if (!Loc::arabic()) {
        for (const ResultRow& row : rows) {
            EXPECT_EQ(tab->display(QString::fromStdString(row.label)), QString::fromStdString(row.label));
        }
        return;
    }
    // This local hides the fixture's open() for the rest of the test, so a further tab could not
    // be opened by that name below.
    const QChar open(0x2066);
    const QChar close(0x2069);
    EXPECT_EQ(tab->display(QString::fromStdString(rows[0].label)), open + QStringLiteral("100 AED") + close +
                                                                       QStringLiteral(" إلى ") + open +
                                                                       QStringLiteral("USD") + close);
    // A value stands alone and is copied as shown: nothing is added to it.
    EXPECT_EQ(tab->display(QString::fromStdString(rows[0].value)), QStringLiteral("27.23 USD"));
    EXPECT_EQ(tab->display(QStringLiteral("Rates")), Loc::t("Rates"));
    EXPECT_EQ(tab->display(QString::fromStdString(*rows[3].note)), Loc::t("fetched 3 hours ago"));
    // Guards the comparison above, which would also pass if the note had no translation and both
    // sides were English.
    EXPECT_NE(Loc::t("fetched 3 hours ago"), QStringLiteral("fetched 3 hours ago"));
    tab->edit([](CurrencyInputs& inputs) { inputs.from = "XAF"; });
    // The code with its Arabic name, as the pickers show it.
    EXPECT_EQ(tab->display(tab->emptyMessage()), Localizer::fill(Loc::t("%@ is not in the saved rates."),
                                                                 {CurrencyModel::shownPickerEntry("XAF")}));
    // The message was compared as a whole above; these checks look for the isolated code at its
    // start and for leftover English, which the whole comparison would miss if both of its sides
    // had it.
    EXPECT_TRUE(tab->display(tab->emptyMessage()).startsWith(open + QStringLiteral("XAF") + close));
    EXPECT_FALSE(tab->display(tab->emptyMessage()).contains(QStringLiteral("is not in")));
    EXPECT_FALSE(tab->display(tab->emptyMessage()).contains(QStringLiteral("Franc")));
}
