/*
 * Drives the converter page, units and currency tabs alike, through its real widgets and checks
 * what is shown, what the store keeps and what reaches the history. Typically a test puts settings
 * or a rate table in the store, points the endpoints at a local server or a closed port, opens the
 * page, acts on a widget and lets events run before it looks. Saving delays and rate ages follow
 * the scheduler, which a test advances by hand, while the end of a refresh comes from another
 * thread and needs waitUntil. The last test builds a currency section without a page.
 */
#include "Support/DrawnText.h"
#include "Support/PageFixture.h"

#include "MirvoApp/Base/LibraryHttpClient.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/CopyChip.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/NumberField.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/ResultList.h"
#include "MirvoApp/Controls/SwapButton.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Views/Converter/ConverterView.h"
#include "MirvoApp/Views/Converter/CurrencySection.h"
#include "MirvoApp/Views/Converter/UnitsSection.h"
#include "MirvoCore/Network/NetworkSupport.h"

#include "CurrencyTestSupport.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

// Set at namespace scope so that the call is made during static initialisation, ahead of the
// tests; the value is never read, hence the attribute.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using CurrencyTest::waitUntil;
using PageTest::click;
using PageTest::settle;

// Finds a pill by its option's value, compared as text. ASSERT macros need a function returning
// void, so a missing value is reported with ADD_FAILURE and null is returned.
Pill* pill(PillTabs* tabs, const QString& value) {
    for (Pill* candidate : tabs->pills()) {
        if (candidate->option().value.toString() == value) {
            return candidate;
        }
    }
    ADD_FAILURE() << "no pill " << value.toStdString();
    return nullptr;
}

/// Saved without the BHD of the model tests' table.
RateTable savedRates(double fetchedAt) {
    RateTable table = CurrencyTest::ratesAt(fetchedAt);
    // AED, USD and EUR remain at 1, 0.2723 and 0.25, the same rates the test servers send on
    // success, so a refresh changes a table's age but not its conversions.
    table.rates.erase("BHD");
    return table;
}

// Pages opened one after another in a test share the store, which shows what is remembered.
class ConverterPage : public PageTest::PageFixture {
protected:
    std::unique_ptr<ConverterView> view;

    ConverterPage() {
        // No page test reaches the providers: a tab that refreshes meets a port where nothing listens,
        // unless the test points these at its own server.
        endpoints.rates = {closedHost(), "closed", closedHost()};
    }

    // Settings to be restored must be in the store before this call. Assigning over a live page
    // would build the new one before destroying the old, so a test that reopens resets the view
    // first.
    ConverterView& open(int width = 900) {
        view = std::make_unique<ConverterView>(context());
        view->resize(width, 800);
        view->show();
        settle();
        return *view;
    }

    // Call this while the units tab is showing: the page has no units section once the currency
    // tab is chosen. The reference must not be kept across a change of tab or page.
    UnitsSection& units() {
        UnitsSection* section = view->unitsSection();
        EXPECT_NE(section, nullptr);
        return *section;
    }

    CurrencySection& currency() {
        CurrencySection* section = view->currencySection();
        EXPECT_NE(section, nullptr);
        return *section;
    }

    std::vector<HistoryEntry> history() { return store->history(std::nullopt, "", 100); }

    void TearDown() override {
        // The page goes first, while the store, the scheduler and the rest of the fixture it was
        // built on are still in place.
        view.reset();
        PageFixture::TearDown();
    }
};

} // namespace

TEST_F(ConverterPage, ATypedValueReachesTheRowsAndTheTitleKeepsItAsTyped) {
    open();
    UnitsSection& tab = units();
    EXPECT_EQ(tab.fromPicker()->currentData().toString(), QStringLiteral("mi"));
    EXPECT_EQ(tab.toPicker()->currentData().toString(), QStringLiteral("km"));
    EXPECT_EQ(tab.results()->rows().size(), 3u);

    // QLineEdit::setText emits textChanged but not textEdited, so the field has to react to the
    // former. With 1 mi = 1.609344 km, 1000 gives 1,609.344: grouped in the row, left as typed in
    // the title.
    tab.amountField()->box()->setText(QStringLiteral("1000"));
    settle();
    ASSERT_FALSE(tab.results()->rows().empty());
    EXPECT_EQ(tab.results()->rows()[0].value, "1,609.344 km");
    EXPECT_EQ(tab.results()->title(), QStringLiteral("1000 mi \u2192 km"));

    tab.amountField()->box()->setText(QStringLiteral("x"));
    settle();
    EXPECT_TRUE(tab.results()->rows().empty());
    EXPECT_TRUE(tab.amountField()->showsError());
    EXPECT_TRUE(tab.results()->emptyLabel()->isVisible());
    EXPECT_EQ(tab.results()->emptyLabel()->text(), Loc::t("Type a value to convert it."));
}

TEST_F(ConverterPage, AChosenKindIsRememberedAndBringsItsPairCardNoteAndChips) {
    open();
    UnitsSection& tab = units();
    EXPECT_FALSE(tab.temperatureNote()->isVisible());
    ASSERT_NE(tab.referenceCard(), nullptr);
    EXPECT_EQ(tab.referenceCard()->findChildren<CopyChip*>().size(), 5);

    click(pill(tab.kinds(), QStringLiteral("temperature")));
    EXPECT_EQ(store->setting("converter.kind"), std::optional<std::string>("temperature"));
    EXPECT_EQ(tab.unitsCard()->shownTitle(), Loc::t("Temperature").toUpper());
    EXPECT_EQ(tab.fromPicker()->currentData().toString(), QStringLiteral("celsius"));
    EXPECT_EQ(tab.toPicker()->currentData().toString(), QStringLiteral("fahrenheit"));
    EXPECT_EQ(tab.fromPicker()->count(), tab.toPicker()->count());
    EXPECT_TRUE(tab.temperatureNote()->isVisible());
    if (Loc::arabic()) {
        // Each reading is set apart so that it keeps its left-to-right order inside the Arabic sentence.
        EXPECT_EQ(tab.temperatureNote()->text()->text().count(QChar(0x2066)), 4);
    }
    ASSERT_NE(tab.referenceCard(), nullptr);
    const auto chips = tab.referenceCard()->findChildren<CopyChip*>();
    ASSERT_EQ(chips.size(), 5);
    // 100 × 9 / 5 + 32 = 212, on the last of the five chips.
    EXPECT_EQ(chips.back()->chipText(), QStringLiteral("100 \u00B0C = 212 \u00B0F"));

    // A unit picked from the list, then swapped with the other.
    const int kelvin = tab.toPicker()->findData(QStringLiteral("kelvin"));
    ASSERT_GE(kelvin, 0);
    // setCurrentIndex does not emit activated, which QComboBox keeps for a user's choice, so the
    // test emits it to pass for one.
    tab.toPicker()->setCurrentIndex(kelvin);
    emit tab.toPicker()->activated(kelvin);
    settle();
    EXPECT_EQ(tab.model().inputs().toID, "kelvin");
    tab.swapButton()->button()->click();
    settle();
    EXPECT_EQ(tab.fromPicker()->currentData().toString(), QStringLiteral("kelvin"));
    EXPECT_EQ(tab.toPicker()->currentData().toString(), QStringLiteral("celsius"));

    // A new page opens on the remembered kind with its default pair.
    view.reset();
    settle();
    open();
    EXPECT_EQ(units().model().inputs().kind, UnitKind::temperature);
    // Kelvin was the source unit when the page closed, yet celsius is back: the units picked are
    // not kept.
    EXPECT_EQ(units().fromPicker()->currentData().toString(), QStringLiteral("celsius"));
}

// A conversion is saved once it has stood unchanged for a while, whether it was restored or typed,
// and values passed through while typing leave no entry.
TEST_F(ConverterPage, OnlyTheRestoredConversionIsSavedToHistory) {
    store->setSetting("converter.kind", "mass");
    open();
    scheduler->advance(2);
    auto saved = history();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].module, "converter");
    EXPECT_EQ(saved[0].title, "1 kg \u2192 lb");

    // Typing on: one entry once the value stays put.
    units().amountField()->box()->setText(QStringLiteral("2"));
    // Half a second is too short to save the 2, and the next edit starts the wait again. The 25 is
    // then saved within 1.5 seconds, giving two entries in all and not three.
    scheduler->advance(0.5);
    units().amountField()->box()->setText(QStringLiteral("25"));
    scheduler->advance(1.5);
    saved = history();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].title, "25 kg \u2192 lb");
}

TEST_F(ConverterPage, TheChosenTabIsRemembered) {
    open();
    EXPECT_EQ(view->modes()->selection().toString(), QStringLiteral("units"));
    click(pill(view->modes(), QStringLiteral("currency")));
    EXPECT_EQ(store->setting("tab.converter"), std::optional<std::string>("currency"));
    // A tab's section exists only while that tab is showing, so going back builds a new one, with
    // the amount at 1 again.
    EXPECT_EQ(view->unitsSection(), nullptr);
    click(pill(view->modes(), QStringLiteral("units")));
    EXPECT_EQ(store->setting("tab.converter"), std::optional<std::string>("units"));
    ASSERT_NE(view->unitsSection(), nullptr);
    EXPECT_EQ(view->unitsSection()->model().inputs().amountText, QStringLiteral("1")); // a fresh tab

    // The stored name is matched with its case, and one that matches no tab falls back to units.
    store->setSetting("tab.converter", "Currency"); // not a tab's name
    view.reset();
    settle();
    open();
    EXPECT_NE(view->unitsSection(), nullptr);
}

// Shoots three states of the page; the assertions make sure that the failure is on show before the
// last picture is taken.
TEST_F(ConverterPage, Pictures) {
    store->setSetting("converter.kind", "temperature");
    open();
    PageTest::shoot(view.get(), 900, QStringLiteral("converter-units"));

    // The currency tab on rates saved three hours ago.
    store->saveRates(savedRates(scheduler->now() - 3 * 3600));
    // The table has to be in the store before the mode changes, or the currency section would find
    // none and start a refresh.
    view->model().setMode(ConverterModel::Mode::currency);
    settle();
    PageTest::shoot(view.get(), 900, QStringLiteral("converter-currency"));

    // A refresh that reaches neither provider, said beside the saved rates still in use.
    endpoints.client = std::make_shared<LibraryHttpClient>(testSettings());
    CurrencySection& tab = currency();
    tab.refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !tab.rates()->isRefreshing(); }));
    ASSERT_TRUE(tab.failureNote()->isVisible());
    PageTest::shoot(view.get(), 900, QStringLiteral("converter-currency-failure"));
}

TEST_F(ConverterPage, TheCurrencyTabConvertsOfflineFromTheSavedRatesAndSaysHowOldTheyAre) {
    store->saveRates(savedRates(scheduler->now() - 3 * 3600));
    store->setSetting("tab.converter", "currency");
    // A code in lower case is accepted and written back in capitals, as the check on the setting
    // further down shows.
    store->setSetting("converter.to", "eur");
    open();
    CurrencySection& tab = currency();
    // A table under a day old is used as it is: nothing is fetched.
    EXPECT_FALSE(tab.rates()->isRefreshing());
    EXPECT_TRUE(tab.refreshButton()->isEnabled());
    EXPECT_FALSE(tab.spinner()->isVisible());
    EXPECT_FALSE(tab.staleNote()->isVisible());
    EXPECT_FALSE(tab.failureNote()->isVisible());
    if (!Loc::arabic()) {
        EXPECT_EQ(tab.refreshButton()->text(), QStringLiteral("Refresh rates"));
        EXPECT_EQ(tab.statusLabel()->text(),
                  QStringLiteral("Rates against AED from open.er-api.com, fetched 3 hours ago."));
    }
    EXPECT_EQ(tab.toPicker()->currentData().toString(), QStringLiteral("EUR"));
    EXPECT_EQ(store->setting("converter.to"), std::optional<std::string>("EUR"));
    // Row 0 is the conversion, and the last row names the source of the rates, with their age as
    // its note.
    ASSERT_EQ(tab.results()->rows().size(), 4u);
    // Rates are units per AED, so 100 × 0.25 = 25.00.
    EXPECT_EQ(tab.results()->rows()[0].plainText(), "100 AED in EUR: 25.00 EUR");
    EXPECT_EQ(tab.results()->title(), QStringLiteral("100 AED \u2192 EUR"));

    // The pickers: the twelve frequently used codes under their heading, then all the others.
    QComboBox* from = tab.fromPicker();
    // 168 rows: a heading at 0, the frequent codes at 1 to 12, a second heading at 13 and the
    // other codes from 14 on. The list is not limited to the three codes of the saved table.
    EXPECT_EQ(from->count(), 2 + 12 + 154);
    EXPECT_FALSE(from->model()->flags(from->model()->index(0, 0)).testFlag(Qt::ItemIsEnabled));
    EXPECT_EQ(from->itemData(1).toString(), QStringLiteral("AED"));
    EXPECT_EQ(from->itemData(12).toString(), QStringLiteral("CNY"));
    EXPECT_FALSE(from->itemData(13).isValid());
    EXPECT_EQ(from->itemData(14).toString(), QStringLiteral("AFN"));

    // A code the saved rates lack, chosen from the list, is named in the empty text and remembered.
    const int zwl = from->findData(QStringLiteral("ZWL"));
    ASSERT_GE(zwl, 0);
    from->setCurrentIndex(zwl);
    emit from->activated(zwl);
    settle();
    EXPECT_EQ(store->setting("converter.from"), std::optional<std::string>("ZWL"));
    EXPECT_TRUE(tab.results()->rows().empty());
    EXPECT_TRUE(tab.results()->emptyLabel()->isVisible());
    // The code with its name as the picker shows it ("ZWL — Zimbabwean Dollar" in English).
    EXPECT_TRUE(tab.results()->emptyLabel()->text().contains(CurrencyModel::shownPickerEntry("ZWL")));
    EXPECT_EQ(tab.fromPicker()->currentText(), CurrencyModel::shownPickerEntry("ZWL"));

    tab.swapButton()->button()->click();
    settle();
    EXPECT_EQ(tab.fromPicker()->currentData().toString(), QStringLiteral("EUR"));
    EXPECT_EQ(tab.toPicker()->currentData().toString(), QStringLiteral("ZWL"));
    tab.toPicker()->setCurrentIndex(tab.toPicker()->findData(QStringLiteral("USD")));
    emit tab.toPicker()->activated(tab.toPicker()->currentIndex());
    tab.amountField()->box()->setText(QStringLiteral("12.5"));
    settle();
    ASSERT_FALSE(tab.results()->rows().empty());
    // Through the base: 12.5 / 0.25 = 50 AED, and 50 × 0.2723 = 13.615, shown as 13.62.
    EXPECT_EQ(tab.results()->rows()[0].plainText(), "12.5 EUR in USD: 13.62 USD");
}

TEST_F(ConverterPage, ADayOldTableIsShownWithItsWarningWhileAQuietRefreshFailsUnseen) {
    // 25 hours are 90000 seconds, past the 86400 after which opening the tab starts a refresh by
    // itself. The table stays in use meanwhile.
    store->saveRates(savedRates(scheduler->now() - 25 * 3600));
    store->setSetting("tab.converter", "currency");
    open();
    CurrencySection& tab = currency();
    EXPECT_EQ(tab.results()->rows().size(), 4u);
    EXPECT_TRUE(tab.staleNote()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !tab.rates()->isRefreshing(); }));
    EXPECT_FALSE(tab.failureNote()->isVisible()); // nothing listens there, and nothing is said
    EXPECT_EQ(tab.results()->rows().size(), 4u);
}

TEST_F(ConverterPage, FirstUseWithNoNetworkSaysSoAndConvertsNothing) {
    // The provider answers only once the test has looked at the tab while it waits.
    std::promise<void> release;
    // The handler can be copied and called again, so it holds a shared_future: once the promise is
    // set, later requests pass straight through.
    TestHttpsServer server([gate = release.get_future().share()](const TestRequest&) {
        gate.wait();
        return TestHttpsServer::Reply{503, "busy"};
    });
    endpoints.client = std::make_shared<LibraryHttpClient>(testSettings());
    // The first provider answers with an error and the second is a closed port. The message shown
    // at the end is the first one's answer.
    endpoints.rates = {server.host(), "primary-test", closedHost()};
    AppTest::allowUserText({QStringLiteral("primary-test")}); // the test's name for its server
    store->setSetting("tab.converter", "currency");
    open();
    CurrencySection& tab = currency();
    // With no table saved, the tab starts a refresh as it appears. The gate keeps it running
    // through the checks that follow.
    ASSERT_TRUE(tab.rates()->isRefreshing());
    EXPECT_FALSE(tab.refreshButton()->isEnabled());
    EXPECT_TRUE(tab.spinner()->isVisible());
    if (!Loc::arabic()) {
        EXPECT_EQ(tab.refreshButton()->text(), QStringLiteral("Refreshing\u2026"));
        EXPECT_EQ(tab.statusLabel()->text(), QStringLiteral("Nothing saved yet."));
    }
    release.set_value();
    ASSERT_TRUE(waitUntil([&] { return !tab.rates()->isRefreshing(); }));
    EXPECT_TRUE(tab.results()->rows().empty());
    EXPECT_EQ(
        tab.results()->emptyLabel()->text(),
        Loc::t("No rates saved yet. Press Refresh while there is a connection and Mirvo will keep them for "
               "offline use."));
    ASSERT_TRUE(tab.failureNote()->isVisible());
    // The service's message alone, in the interface's language with the label kept: no saved rates
    // are in use.
    EXPECT_EQ(tab.failureLabel()->text(),
              Loc::arabic() ? QStringLiteral("أجاب \u2066primary-test\u2069 برمز HTTP \u2066503\u2069.")
                            : QStringLiteral("primary-test answered with HTTP 503."));
    EXPECT_TRUE(tab.refreshButton()->isEnabled());
    EXPECT_FALSE(tab.spinner()->isVisible());
    // Enabled again, the button's symbol is in its text colour, not in the faded one it had while off.
    const QImage symbol = tab.refreshButton()->icon().pixmap(QSize(32, 32)).toImage();
    // The Active group is named so that the colour read is that of an enabled button, whatever
    // state the widget is in.
    const QRgb text = tab.refreshButton()->palette().color(QPalette::Active, QPalette::ButtonText).rgb();
    bool inTextColour = false;
    // Looks for one fully opaque pixel in the text colour. Smoothed edges are partly transparent
    // and are passed over, and the 0xFFFFFF mask drops alpha so that only red, green and blue are
    // compared.
    for (int y = 0; y < symbol.height() && !inTextColour; ++y) {
        for (int x = 0; x < symbol.width() && !inTextColour; ++x) {
            const QRgb pixel = symbol.pixel(x, y);
            inTextColour = qAlpha(pixel) == 255 && (pixel & 0xFFFFFF) == (text & 0xFFFFFF);
        }
    }
    EXPECT_TRUE(inTextColour);
}

TEST_F(ConverterPage, RatesComeOverTheRealHttpsPathAndAServerThatGoesDownLeavesThemInUse) {
    auto server = std::make_unique<TestHttpsServer>([](const TestRequest&) {
        return TestHttpsServer::Reply{
            200, R"({"result":"success","base_code":"AED","time_last_update_unix":1700000000,)"
                 R"("rates":{"AED":1,"USD":0.2723,"EUR":0.25}})"};
    });
    endpoints.client = std::make_shared<LibraryHttpClient>(testSettings());
    endpoints.rates = {server->host(), "primary-test", closedHost()};
    AppTest::allowUserText({QStringLiteral("primary-test")}); // the test's name for its server
    store->setSetting("tab.converter", "currency");
    open();
    CurrencySection& tab = currency();
    ASSERT_TRUE(waitUntil([&] { return !tab.rates()->isRefreshing(); }));
    ASSERT_EQ(tab.results()->rows().size(), 4u);
    EXPECT_EQ(tab.results()->rows()[0].plainText(), "100 AED in USD: 27.23 USD");
    EXPECT_EQ(tab.results()->rows()[3].value, "primary-test");
    EXPECT_FALSE(tab.failureNote()->isVisible());
    EXPECT_EQ(server->requestCount(), 1u);
    ASSERT_TRUE(store->rateTable("AED"));
    EXPECT_EQ(store->rateTable("AED")->source, "primary-test");

    // Two presses while the first refresh runs: one request.
    tab.refreshButton()->click();
    tab.refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !tab.rates()->isRefreshing(); }));
    EXPECT_EQ(server->requestCount(), 2u);

    // From here the first address is as closed as the second, so both providers fail.
    server.reset();
    tab.refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !tab.rates()->isRefreshing(); }));
    ASSERT_TRUE(tab.failureNote()->isVisible());
    // A second sentence follows the failure because there are saved rates to go on with; with
    // none, the message stands alone.
    EXPECT_EQ(tab.failureLabel()->text(),
              Loc::t("Mirvo could not reach either rate provider. Check the network connection.") + u' ' +
                  Loc::t("The saved rates are still in use."));
    if (Loc::arabic()) {
        EXPECT_FALSE(tab.failureLabel()->text().contains(QStringLiteral("Mirvo")));
    }
    ASSERT_EQ(tab.results()->rows().size(), 4u);
    EXPECT_EQ(tab.results()->rows()[0].plainText(), "100 AED in USD: 27.23 USD");
}

TEST_F(ConverterPage, AnUnchangedConversionIsNotSavedAgainAsItsRatesAge) {
    TestHttpsServer server([](const TestRequest&) {
        return TestHttpsServer::Reply{
            200, R"({"result":"success","base_code":"AED","rates":{"AED":1,"USD":0.2723,"EUR":0.25}})"};
    });
    endpoints.client = std::make_shared<LibraryHttpClient>(testSettings());
    // The server goes under the label the saved table already has, so after the refresh the source
    // is the same too and the age is all that differs.
    endpoints.rates = {server.host(), "open.er-api.com", closedHost()};
    store->saveRates(savedRates(scheduler->now()));
    store->setSetting("tab.converter", "currency");
    open();
    scheduler->advance(2);
    ASSERT_EQ(history().size(), 1u);
    EXPECT_EQ(history()[0].title, "100 AED \u2192 USD");
    EXPECT_NE(history()[0].detail.find("fetched just now"), std::string::npos);

    // Three minutes on, the same rates fetched again: the age text moves twice, the conversion not at all.
    scheduler->advance(180);
    CurrencySection& tab = currency();
    tab.refreshButton()->click();
    // The outcome is a queued call, and no events have run since the press, so the row still shows
    // the age gained in three minutes.
    EXPECT_NE(tab.results()->rows().back().note, std::optional<std::string>("fetched just now"));
    ASSERT_TRUE(waitUntil([&] { return !tab.rates()->isRefreshing(); }));
    EXPECT_EQ(tab.results()->rows().back().note, std::optional<std::string>("fetched just now"));
    // The same wait that saved the first entry passes without a second one: a changed age text
    // does not make a new conversion.
    scheduler->advance(2);
    EXPECT_EQ(history().size(), 1u);

    tab.amountField()->box()->setText(QStringLiteral("200"));
    scheduler->advance(2);
    EXPECT_EQ(history().size(), 2u);
}

TEST_F(ConverterPage, ATabThatGoesWhileItsRefreshRunsIsNotTouchedByTheOutcome) {
    // The refresh answers only when the test says so.
    auto answer = std::make_shared<std::promise<RateResult>>();
    // Nothing is saved, so showing the tab starts a refresh. A promise hands out its future once,
    // so this source can serve a single refresh.
    RateSource source{[](const std::string&) { return std::optional<RateTable>(); },
                      [answer](const std::string&) { return answer->get_future().share(); }};
    auto tab = std::make_unique<CurrencySection>(*model, scheduler, source);
    tab->show();
    settle();
    ASSERT_TRUE(tab->rates()->isRefreshing());
    std::weak_ptr<CurrencyRates> rates = tab->rates();
    tab.reset();
    settle();
    ASSERT_FALSE(rates.expired()); // the refresh holds it
    answer->set_value(savedRates(scheduler->now()));
    // Expiry shows that the outcome was delivered and that nothing else still holds the rates. The
    // release follows the answer by way of another thread, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return rates.expired(); }));
    EXPECT_TRUE(history().empty());
}
