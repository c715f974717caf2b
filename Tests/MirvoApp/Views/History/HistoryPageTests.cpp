#include "Support/DrawnText.h"
#include "Support/PageFixture.h"
#include "Support/WaitUntil.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/ModuleGlyph.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/History/HistoryView.h"
#include "MirvoApp/Views/Loan/LoanModel.h"
#include "MirvoApp/Views/Percent/PercentInputs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "MirvoApp/Controls/PageChrome.h"

#include <string>
#include <vector>

namespace {

[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::arabicRun;
using PageTest::click;
using PageTest::settle;

/// Picks the filter's item at `index` as a person does (the list's choice, not a program's).
void choose(QComboBox* filter, int index) {
    filter->setCurrentIndex(index);
    emit filter->activated(index);
}

class HistoryPage : public PageTest::PageFixture {
protected:
    std::unique_ptr<HistoryView> view;

    HistoryView& open() {
        view = std::make_unique<HistoryView>(context());
        view->resize(900, 700);
        // The module filter names the modules in English in both languages.
        AppTest::allowEnglishIn(view->moduleFilter());
        view->show();
        settle();
        return *view;
    }

    std::int64_t add(const std::string& module, const std::string& title, double createdAt,
                     bool pinned = false) {
        // The test's own titles stand in for those the pages save.
        AppTest::allowUserText({QString::fromStdString(title)});
        HistoryEntry entry;
        entry.createdAt = createdAt;
        entry.module = module;
        entry.title = title;
        entry.summary = "Result: " + title;
        entry.detail = "Result: " + title + "\nMonthly payment: 1,250.50";
        entry.pinned = pinned;
        EXPECT_TRUE(store->addHistory(entry));
        const auto all = store->history(std::nullopt, title, 10);
        return all.empty() ? 0 : all.front().id;
    }

    /// The titles on show, top to bottom, as the list's rows draw them.
    std::vector<std::string> shownTitles() const {
        std::vector<std::string> titles;
        HistoryList& list = *view->entries();
        for (int row = 0; row < list.listModel().rowCount(); ++row) {
            // The order is what counts here, not the isolation marks around a Latin title in Arabic.
            QString title = list.delegate().title(list.listModel().entry(row));
            title.remove(QChar(0x2068)).remove(QChar(0x2069));
            titles.push_back(title.toStdString());
        }
        return titles;
    }

    const HistoryEntry& entryOf(std::int64_t id) const {
        for (const HistoryEntry& entry : view->model().entries()) {
            if (entry.id == id) {
                return entry;
            }
        }
        ADD_FAILURE() << "entry " << id << " is not on show";
        static const HistoryEntry none;
        return none;
    }

    static HistoryDelegate::Button buttonNamed(const char* name) {
        for (const HistoryDelegate::Button button : HistoryDelegate::buttons) {
            if (HistoryDelegate::nameOf(button) == QString::fromLatin1(name)) {
                return button;
            }
        }
        ADD_FAILURE() << name;
        return HistoryDelegate::Button::pin;
    }

    /// What an entry's button shows now.
    HistoryDelegate::Face face(std::int64_t id, const char* name) const {
        return view->entries()->delegate().face(entryOf(id), buttonNamed(name));
    }

    /// A left click on an entry's button where it is drawn, as a person clicks it.
    void press(std::int64_t id, const char* name) const {
        const QRect rect = view->entries()->buttonRect(id, buttonNamed(name));
        ASSERT_FALSE(rect.isEmpty()) << name;
        QTest::mouseClick(view->entries()->viewport(), Qt::LeftButton, {}, rect.center());
        settle();
    }

    QString emptyHeading() const {
        auto* heading = view->listArea()->findChild<QLabel*>(QStringLiteral("heading"));
        return heading && heading->isVisible() ? heading->text() : QString();
    }

    void TearDown() override {
        view.reset();
        PageFixture::TearDown();
    }
};

TEST_F(HistoryPage, TheEmptyStateSaysWhetherASearchFoundNothingOrNothingIsSaved) {
    struct Case {
        const char* search;
        const char* module;
        bool withEntry;
        const char* heading;
    };
    const Case cases[] = {
        {"", "", false, "Nothing saved yet"},
        {"   ", "", false, "No matches"}, // spaces list everything, yet count as a search
        {"zzz", "", true, "No matches"},
        {"", "loan", true, "Nothing saved yet"}, // a filter without matches is not a search
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search + std::string("/") + c.module);
        store->clearHistory(false);
        if (c.withEntry) {
            add("percent", "Percent of", 1'700'000'000);
        }
        HistoryView& page = open();
        page.searchField()->setText(QString::fromUtf8(c.search));
        choose(page.moduleFilter(), page.moduleFilter()->findData(QString::fromUtf8(c.module)));
        settle();
        EXPECT_EQ(emptyHeading(), Loc::t(c.heading));
        EXPECT_TRUE(page.model().entries().empty());
        EXPECT_FALSE(page.clearButton()->isEnabled());
    }
}

TEST_F(HistoryPage, ASearchOfSpacesListsEveryEntry) {
    add("percent", "One", 1'700'000'000);
    add("loan", "Two", 1'700'000'100);
    HistoryView& page = open();
    page.searchField()->setText(QStringLiteral("  "));
    settle();
    EXPECT_EQ(page.model().entries().size(), 2U);
    EXPECT_TRUE(page.clearSearchButton()->isVisible());
    click(page.clearSearchButton());
    EXPECT_EQ(page.searchField()->text(), QString());
    EXPECT_FALSE(page.clearSearchButton()->isVisible());
}

TEST_F(HistoryPage, TheFilterOffersEveryCalculatingModuleByItsEnglishTitle) {
    HistoryView& page = open();
    QComboBox* filter = page.moduleFilter();
    ASSERT_EQ(filter->count(), 19);
    EXPECT_EQ(filter->itemData(0).toString(), QString());
    EXPECT_EQ(filter->itemData(1).toString(), QStringLiteral("calculator"));
    EXPECT_EQ(filter->itemData(18).toString(), QStringLiteral("qr"));
    EXPECT_EQ(filter->findData(QStringLiteral("history")), -1);
    EXPECT_EQ(filter->findData(QStringLiteral("settings")), -1);
    EXPECT_EQ(filter->itemText(1), QString::fromUtf8(Module(Module::calculator).title().data(),
                                                     qsizetype(Module(Module::calculator).title().size())));
}

TEST_F(HistoryPage, PinningMovesAnEntryToTheTopAndUnpinningPutsItBackByItsTime) {
    const auto oldest = add("percent", "Oldest", 1'700'000'000);
    add("percent", "Middle", 1'700'000'100);
    add("loan", "Newest", 1'700'000'200);
    open();
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Newest", "Middle", "Oldest"}));
    EXPECT_EQ(face(oldest, "pin").symbol, QStringLiteral("pin"));

    press(oldest, "pin");
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Oldest", "Newest", "Middle"}));
    EXPECT_EQ(face(oldest, "pin").symbol, QStringLiteral("pin.fill"));
    EXPECT_EQ(face(oldest, "pin").help, Loc::t("Unpin"));

    press(oldest, "pin");
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Newest", "Middle", "Oldest"}));
}

TEST_F(HistoryPage, ClearingRemovesTheUnpinnedEntriesOfEveryModuleOnlyWhenConfirmed) {
    const AppTest::ExpectedDialogs answered;
    add("percent", "Percent one", 1'700'000'000);
    add("loan", "Loan one", 1'700'000'100);
    add("loan", "Loan kept", 1'700'000'200, true);
    HistoryView& page = open();
    choose(page.moduleFilter(), page.moduleFilter()->findData(QStringLiteral("loan")));
    settle();
    EXPECT_EQ(page.countLabel()->text(), Loc::t("2 shown · 3 saved in total"));

    click(page.clearButton());
    ASSERT_NE(page.confirmation(), nullptr);
    click(page.confirmation()->findChild<QPushButton*>(QStringLiteral("cancel")));
    EXPECT_EQ(page.confirmation(), nullptr);
    EXPECT_FALSE(page.model().confirmingClear());
    EXPECT_EQ(store->historyCount(), 3);

    click(page.clearButton());
    ASSERT_NE(page.confirmation(), nullptr);
    EXPECT_EQ(page.confirmation()->text(), Loc::t("Clear unpinned history?"));
    click(page.confirmation()->findChild<QPushButton*>(QStringLiteral("confirm")));
    settle();
    EXPECT_EQ(store->historyCount(), 1); // the percent entry went too, though it was not on show
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Loan kept"}));
    EXPECT_TRUE(page.clearButton()->isEnabled()); // only pinned entries on show still allow it
}

TEST_F(HistoryPage, AResultRecordedOnAnotherPageAppearsWithoutAnyAction) {
    HistoryView& page = open();
    EXPECT_EQ(emptyHeading(), Loc::t("Nothing saved yet"));
    AppTest::allowUserText({QStringLiteral("Percent of")});
    model->record(Module::percent, QStringLiteral("Percent of"),
                  {ResultRow("Result", "25", std::nullopt, ResultRow::Weight::headline)});
    settle();
    ASSERT_EQ(page.model().entries().size(), 1U);
    ASSERT_EQ(page.entries()->listModel().rowCount(), 1);
    EXPECT_EQ(page.entries()->delegate().summary(page.model().entries().front()), Loc::t("Result: 25"));
    EXPECT_EQ(page.countLabel()->text(), Loc::t("1 shown · 1 saved in total"));
}

TEST_F(HistoryPage, DeletingAnEntryRemovesItFromTheStoreAtOnce) {
    const auto gone = add("percent", "Gone", 1'700'000'000);
    add("percent", "Stays", 1'700'000'100);
    open();
    press(gone, "delete");
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Stays"}));
    EXPECT_EQ(store->historyCount(), 1);
}

TEST_F(HistoryPage, CopyingPutsTheStoredDetailOnTheClipboardAndMarksOnlyTheLatestCopy) {
    const auto first = add("percent", "First", 1'700'000'000);
    const auto second = add("percent", "Second", 1'700'000'100);
    open();
    press(first, "copy");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Result: First\nMonthly payment: 1,250.50"));
    EXPECT_EQ(face(first, "copy").symbol, QStringLiteral("checkmark"));

    scheduler->advance(0.3);
    press(second, "copy");
    settle();
    EXPECT_EQ(face(first, "copy").symbol, QStringLiteral("doc.on.doc"));
    EXPECT_EQ(face(second, "copy").symbol, QStringLiteral("checkmark"));
    scheduler->advance(0.3); // the first copy's reset falls due here and must not clear the second
    settle();
    EXPECT_EQ(face(second, "copy").symbol, QStringLiteral("checkmark"));
    scheduler->advance(0.25);
    settle();
    EXPECT_EQ(face(second, "copy").symbol, QStringLiteral("doc.on.doc"));
}

TEST_F(HistoryPage, OpenedDetailsStayOpenAcrossFilterChanges) {
    const auto entry = add("percent", "Percent", 1'700'000'000);
    HistoryView& page = open();
    EXPECT_EQ(page.entries()->detailLabel(entry), nullptr);
    const int closedHeight = page.entries()->height();
    press(entry, "details");
    EXPECT_EQ(face(entry, "details").help, Loc::t("Hide details"));
    EXPECT_GT(page.entries()->height(), closedHeight);
    choose(page.moduleFilter(), page.moduleFilter()->findData(QStringLiteral("loan")));
    settle();
    EXPECT_EQ(page.entries()->rowOf(entry), -1);
    choose(page.moduleFilter(), 0);
    settle();
    QLabel* detail = page.entries()->detailLabel(entry);
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_TRUE(detail->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The detail lies inside its card, below the buttons.
    EXPECT_GT(detail->geometry().top(),
              page.entries()->buttonRect(entry, HistoryDelegate::Button::details).bottom());
    EXPECT_EQ(detail->text().toStdString(),
              (Loc::arabic()
                   ? QStringLiteral("النتيجة: \u2068Percent\u2069\nالقسط الشهري: \u20681,250.50\u2069")
                   : QStringLiteral("Result: Percent\nMonthly payment: 1,250.50"))
                  .toStdString());
}

// Typed and computed text inside the Arabic lines keeps its own order: "5 km in mi" must not have its
// number pulled to the far end of the line. Each line of the detail is translated on its own.
TEST_F(HistoryPage, MixedDirectionTextIsSetApartAndEachDetailLineTranslated) {
    HistoryEntry entry;
    entry.createdAt = 1'700'000'000;
    entry.module = "converter";
    entry.title = "5 km in mi";
    entry.summary = "Result: 3.107 mi";
    entry.detail = "Result: 3.107 mi\nResult: 5 km";
    ASSERT_TRUE(store->addHistory(entry));
    HistoryView& page = open();
    const std::int64_t id = page.model().entries().front().id;
    press(id, "details");
    const HistoryDelegate& delegate = page.entries()->delegate();
    const HistoryEntry& shown = entryOf(id);
    const auto text = [&](const char* name) {
        const std::string part = name;
        return part == "title"     ? delegate.title(shown)
               : part == "summary" ? delegate.summary(shown)
                                   : page.entries()->detailLabel(id)->text();
    };
    if (Loc::arabic()) {
        EXPECT_EQ(text("title"), QStringLiteral("\u20685 km in mi\u2069"));
        EXPECT_EQ(text("summary"), QStringLiteral("النتيجة: \u20683.107 mi\u2069"));
        EXPECT_EQ(text("detail"), QStringLiteral("النتيجة: \u20683.107 mi\u2069\nالنتيجة: \u20685 km\u2069"));
    } else {
        EXPECT_EQ(text("title"), QStringLiteral("5 km in mi"));
        EXPECT_EQ(text("summary"), QStringLiteral("Result: 3.107 mi"));
        EXPECT_EQ(text("detail"), QStringLiteral("Result: 3.107 mi\nResult: 5 km"));
    }
    // The copy is the stored English text, without any marks.
    press(id, "copy");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Result: 3.107 mi\nResult: 5 km"));
}

// Conversions saved while the interface was English read in Arabic as the converter shows them now:
// "in celsius" in the converter's Arabic words, the amount and codes kept as they are.
TEST_F(HistoryPage, ConverterEntriesSavedInEnglishReadInTheConvertersArabicWords) {
    struct Case {
        const char* summary;
        const char* detail;
        const char* arabicSummary;
        const char* arabicDetail;
    };
    // In Arabic a line in the converter's words starts with a right-to-left mark, and the value after
    // the label keeps its own order.
    const std::vector<Case> cases = {
        {"70 \u00B0F in celsius: 21.111111 \u00B0C",
         "70 \u00B0F in celsius: 21.111111 \u00B0C\n1 \u00B0F =: -17.222222 \u00B0C",
         "\u200F\u206670 \u00B0F\u2069 إلى درجة مئوية: \u206821.111111 \u00B0C\u2069",
         "\u200F\u206670 \u00B0F\u2069 إلى درجة مئوية: \u206821.111111 \u00B0C\u2069\n"
         "1 \u00B0F =: \u2068-17.222222 \u00B0C\u2069"},
        {"100 AED in USD: 27.23 USD",
         "100 AED in USD: 27.23 USD\nRates: open.er-api.com  (fetched 3 hours ago)",
         "\u200F\u2066100 AED\u2069 إلى \u2066USD\u2069: \u206827.23 USD\u2069",
         "\u200F\u2066100 AED\u2069 إلى \u2066USD\u2069: \u206827.23 USD\u2069\n"
         "\u200Fالأسعار: \u2068open.er-api.com\u2069  (جُلبت قبل 3 ساعات)"},
    };
    for (const Case& c : cases) {
        HistoryEntry entry;
        entry.createdAt = 1'700'000'000;
        entry.module = "converter";
        entry.title = "Converted"; // the test's title: the lines below are the converter's
        AppTest::allowUserText({QStringLiteral("Converted")});
        entry.summary = c.summary;
        entry.detail = c.detail;
        ASSERT_TRUE(store->addHistory(entry));
        HistoryView& page = open();
        const std::int64_t id = page.model().entries().front().id;
        press(id, "details");
        const HistoryEntry& shown = entryOf(id);
        const QString summary = page.entries()->delegate().summary(shown);
        const QString detail = page.entries()->detailLabel(id)->text();
        if (Loc::arabic()) {
            EXPECT_EQ(summary, Loc::isolated(QString::fromUtf8(c.arabicSummary)));
            EXPECT_EQ(detail, Loc::isolated(QString::fromUtf8(c.arabicDetail)));
        } else {
            EXPECT_EQ(summary, QString::fromUtf8(c.summary));
            EXPECT_EQ(detail, QString::fromUtf8(c.detail));
        }
        // The copy is the stored English text.
        press(id, "copy");
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(c.detail));
        store->deleteHistory(id);
    }
}

TEST_F(HistoryPage, AnEntryOfAnUnknownModuleShowsTheNumberSymbolInTheHistoryTint) {
    const auto entry = add("abacus", "Old", 1'700'000'000);
    const auto known = add("loan", "Loan", 1'700'000'100);
    open();
    EXPECT_EQ(HistoryModel::symbolOf(entryOf(entry)), QStringLiteral("number"));
    EXPECT_EQ(HistoryModel::tintOf(entryOf(entry)), Module(Module::history).tint().color());
    EXPECT_EQ(HistoryModel::tintOf(entryOf(known)), Module(Module::loan).tint().color());
    // The copy mark and the pinned pin take the entry's tint.
    press(entry, "copy");
    EXPECT_EQ(face(entry, "copy").color, Module(Module::history).tint().color());
}

// A long history is handed to the list a page at a time as the page scrolls, while the count line
// gives every entry read; typing in the search box (focus by a click, as a person does) narrows it.
TEST_F(HistoryPage, ALongListGrowsAsThePageScrollsAndTypingNarrowsIt) {
    for (int n = 0; n < 120; ++n) {
        add(n % 2 ? "loan" : "percent", (n % 40 == 0 ? "Zakat " : "Entry ") + std::to_string(n),
            1'700'000'000 + n);
    }
    HistoryView& page = open();
    EXPECT_EQ(page.countLabel()->text(), Loc::t("120 shown · 120 saved in total"));
    HistoryList& list = *page.entries();
    const int first = list.listModel().rowCount();
    EXPECT_LT(first, 120);
    QScrollBar* bar = page.chrome()->scrollArea()->verticalScrollBar();
    for (int step = 0; step < 200 && list.listModel().rowCount() < 120; ++step) {
        bar->setValue(bar->maximum());
        settle();
    }
    EXPECT_EQ(list.listModel().rowCount(), 120);
    EXPECT_EQ(shownTitles().front(), "Entry 119");
    EXPECT_EQ(shownTitles().back(), "Zakat 0");

    QTest::mouseClick(page.searchField(), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zakat"));
    settle();
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Zakat 80", "Zakat 40", "Zakat 0"}));
    EXPECT_EQ(page.countLabel()->text(), Loc::t("3 shown · 120 saved in total"));
    // The rows' height is the list's: nothing below the last card but the page's margin.
    EXPECT_EQ(list.height(), list.visualRect(list.listModel().index(2)).bottom() + 1);
}

// One or two letters make the store read every entry: the key is handled at once and the list found
// before stays until the search answers; a newer key stops the search, whose list is never shown.
TEST_F(HistoryPage, TheFirstLettersAreFoundAfterTheKeyAndOnlyTheNewestSearchIsShown) {
    add("percent", "Zakat due", 1'700'000'000);
    add("loan", "Car loan", 1'700'000'100);
    add("percent", "Rent", 1'700'000'200);
    HistoryView& page = open();
    ASSERT_EQ(shownTitles().size(), 3U);
    std::vector<std::size_t> listsShown;
    QObject::connect(&page.model(), &HistoryModel::changed, &page,
                     [&] { listsShown.push_back(page.model().entries().size()); });
    QTest::mouseClick(page.searchField(), Qt::LeftButton);
    QWidget* field = QApplication::focusWidget();
    QTest::keyClick(field, Qt::Key_Q);
    EXPECT_TRUE(page.model().searching());
    EXPECT_EQ(page.model().entries().size(), 3U);
    EXPECT_EQ(shownTitles().size(), 3U);
    // Taken back before it answered, then another letter: "q" finds nothing, and that is never shown.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Z);
    ASSERT_TRUE(AppTest::waitUntil([&] { return !page.model().searching(); }));
    settle();
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Zakat due"}));
    EXPECT_EQ(page.countLabel()->text(), Loc::t("1 shown · 3 saved in total"));
    EXPECT_EQ(listsShown, (std::vector<std::size_t>{3, 1}));

    QTest::keyClick(field, Qt::Key_Q);
    ASSERT_TRUE(AppTest::waitUntil([&] { return !page.model().searching(); }));
    settle();
    EXPECT_TRUE(page.model().entries().empty());
    EXPECT_EQ(emptyHeading(), Loc::t("No matches"));
    // A third letter is served by the index at once.
    QTest::keyClick(field, Qt::Key_Backspace);
    ASSERT_TRUE(AppTest::waitUntil([&] { return !page.model().searching(); }));
    QTest::keyClicks(field, QStringLiteral("ak"));
    EXPECT_FALSE(page.model().searching());
    settle();
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Zakat due"}));
}

// A card's frame and glyph are drawn once and copied onto every card of their size; the copies must
// give exactly the pixels of drawing each card anew, light and dark, focused, zoomed and at twice the
// pixels (and, in the Arabic run, right to left).
TEST_F(HistoryPage, CardsCopiedFromOnePictureLookExactlyAsCardsDrawnAnew) {
    add("percent", "What is 15% of 240", 1'772'700'000);
    add("loan",
        "A title long enough to wrap onto a second line when the page is zoomed in, and then some "
        "more words to be sure of it",
        1'772'600'000);
    const auto opened = add("converter", "5 km in mi", 1'772'500'000, true);
    HistoryView& page = open();
    press(opened, "details");
    HistoryList& list = *page.entries();
    const auto picture = [&](double ratio, bool copies) {
        list.delegate().setCopiesPictures(copies);
        QImage image(page.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        page.render(&image);
        return image;
    };
    for (const bool dark : {false, true}) {
        QPalette look = page.palette();
        look.setColor(QPalette::Window, Theme::pageBackground(dark));
        page.setPalette(look);
        for (const double zoom : {1.0, 1.5}) {
            Zoom::setPageZoom(&page, zoom);
            for (const bool focused : {false, true}) {
                if (focused) {
                    list.setFocus();
                    list.setCurrentIndex(list.listModel().index(1));
                } else {
                    page.searchField()->setFocus();
                }
                settle();
                for (const double ratio : {1.0, 2.0}) {
                    SCOPED_TRACE(QStringLiteral("dark %1 zoom %2 focused %3 ratio %4")
                                     .arg(dark)
                                     .arg(zoom)
                                     .arg(focused)
                                     .arg(ratio)
                                     .toStdString());
                    const QImage drawn = picture(ratio, false);
                    EXPECT_EQ(list.delegate().pictures(), 0);
                    const QImage copied = picture(ratio, true);
                    EXPECT_GT(list.delegate().pictures(), 0);
                    EXPECT_TRUE(copied == drawn);
                }
            }
        }
    }
}

// What the pages save is stored in English and shown in the interface's language: in Arabic no
// English is left in a title, a summary or the details of an entry, as the pages build them.
TEST_F(HistoryPage, WhatThePagesSaveIsShownInTheInterfacesLanguage) {
    const PercentInputs percent;
    for (const auto& tab : PercentTabs::options()) {
        model->record(Module::percent, QString::fromStdString(percent.title(tab.value)),
                      percent.rows(tab.value));
    }
    const LoanModel loan;
    model->record(Module::loan, loan.title(), loan.rows());
    HistoryView& page = open();
    ASSERT_EQ(page.model().entries().size(), PercentTabs::options().size() + 1);
    const HistoryDelegate& delegate = page.entries()->delegate();
    for (const HistoryEntry& entry : page.model().entries()) {
        SCOPED_TRACE(entry.title);
        EXPECT_FALSE(delegate.title(entry).isEmpty());
        if (arabicRun()) {
            const QStringList english = AppTest::unexpectedLatin(
                {delegate.title(entry), delegate.summary(entry), delegate.detail(entry)});
            EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral("; ")).toStdString();
        }
    }
}

// The date lines follow a new time zone while the page is on screen.
TEST_F(HistoryPage, DateLinesFollowANewTimeZoneAtOnce) {
    model->setTimeZoneIdentifier("UTC");
    const auto id = add("percent", "What is 15% of 240", 1'772'700'000);
    HistoryView& page = open();
    const HistoryDelegate& delegate = page.entries()->delegate();
    const std::string utc = delegate.date(entryOf(id)).toStdString();
    model->setTimeZoneIdentifier("Asia/Tokyo");
    settle();
    EXPECT_NE(delegate.date(entryOf(id)).toStdString(), utc);
    EXPECT_EQ(delegate.date(entryOf(id)).toStdString(), page.model().dateLine(entryOf(id)).toStdString());
}

TEST_F(HistoryPage, Pictures) {
    add("percent", "What is 15% of 240", 1'772'700'000);
    model->record(Module::loan, QStringLiteral("Loan"),
                  {ResultRow("Monthly payment", "1,250.50", std::nullopt, ResultRow::Weight::headline),
                   ResultRow("Total interest", "15,030.00")});
    const auto pinned = add("converter", "5 km in mi", 1'772'600'000, true);
    // A conversion saved while the interface was English.
    model->record(
        Module::converter, QStringLiteral("70 \u00B0F \u2192 \u00B0C"),
        {ResultRow("70 \u00B0F in celsius", "21.111111 \u00B0C", std::nullopt, ResultRow::Weight::headline),
         ResultRow("1 \u00B0F =", "-17.222222 \u00B0C")});
    HistoryView& page = open();
    press(pinned, "details");
    const QImage image = PageTest::shoot(&page, 900, QStringLiteral("history"));
    EXPECT_FALSE(image.isNull());
}

} // namespace
