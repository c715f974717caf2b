/*
 * Drives the settings page through its widgets and its model, then checks that the store, the
 * application model and the shown text agree. A test first puts the store or model in the state it
 * needs, then calls open(), because the page takes its opening state from them. Input goes in
 * through a widget, a hand-emitted signal or the page model's edit(), and settle() runs before the
 * widgets are read. Tests that swap the store or the application model drop the page first, since
 * it works on them.
 */
#include "Support/DrawnText.h"
#include "Support/PageFixture.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Views/Settings/SettingsView.h"
#include "Support/ExecuteSql.h"
#include "Support/StandInOpener.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The initializer is there for its side effect: the call runs while this file's static variables
// are set up, ahead of any test body. The variable is not read afterwards, hence maybe_unused.
[[maybe_unused]] const bool environment = AppTest::useEnvironment();

MIRVO_ARABIC_RUN()

using PageTest::click;
using PageTest::settle;

class SettingsPage : public PageTest::PageFixture {
protected:
    // Owned here and replaced by each open(). On a second open() the new page is built before the
    // assignment destroys the old one, so for a moment both stand on the same model.
    std::unique_ptr<SettingsView> view;
    // One entry per language switch the page asks for, true for Arabic. A list rather than a flag
    // lets a test check that exactly one request came.
    std::vector<bool> switches;

    // Builds and shows a page on the current store and model. The language hook is set before the
    // page is shown, so a press on a language button is recorded here. Showing matters too:
    // isVisible() is false for any child of a hidden window, so the visibility checks would mean
    // nothing without it.
    SettingsView& open() {
        view = std::make_unique<SettingsView>(context());
        view->model().languageSwitch = [this](bool arabic) { switches.push_back(arabic); };
        view->resize(900, 700);
        view->show();
        settle();
        return *view;
    }

    // Adds a holiday the way a user would, ending with a press of the button. A blank name leaves
    // that button disabled, so the inputs must be in place and settled before the click.
    void addNamed(const QString& name, Instant day) {
        view->holidayDate()->setDate(day);
        view->holidayName()->setText(name);
        // Setting a line edit's text from code emits textChanged but not textEdited, so the same
        // values are also put straight into the model's inputs.
        view->model().edit([&](SettingsInputs& inputs) {
            inputs.holidayDate = day;
            inputs.holidayName = name;
        });
        settle();
        click(view->addButton());
    }

    // Lists the holiday rows in child order, looking at direct children only so that nothing
    // nested inside a row is counted. The pointers are borrowed and a change to the list may
    // replace the rows, so call this again after each change.
    std::vector<QWidget*> rows() const {
        const QList<QWidget*> found = view->holidayList()->findChildren<QWidget*>(QStringLiteral("holiday"),
                                                                                  Qt::FindDirectChildrenOnly);
        return std::vector<QWidget*>(found.begin(), found.end());
    }

    // Returns null when the row has no label of that name. The badge checks rely on this: no badge
    // means no such child, not a hidden one.
    static QLabel* part(QWidget* row, const char* name) {
        return row->findChild<QLabel*>(QString::fromLatin1(name));
    }

    // The numbers must name a real date, because the result is dereferenced at once. The calendar
    // is the one the model has at the time of the call, so after a zone change ask again instead
    // of keeping an earlier instant.
    Instant day(int year, int month, int dayOfMonth) const {
        return *model->calendar().date(year, month, dayOfMonth);
    }

    // The page must go before the base class cleans up, since it was built from context() and
    // works on the fixture's model.
    void TearDown() override {
        view.reset();
        PageFixture::TearDown();
    }
};

// Covers the whole path of a name: blank is refused, surrounding spaces are cut, and a second name
// for a stored day overwrites the first because the day is the key.
TEST_F(SettingsPage, AHolidayIsStoredTrimmedAndASecondOnTheSameDayReplacesItsName) {
    SettingsView& page = open();
    EXPECT_NE(page.holidayList()->findChild<QLabel*>(QStringLiteral("none")), nullptr);

    page.holidayName()->setText(QStringLiteral(" \t "));
    page.model().edit([](SettingsInputs& inputs) { inputs.holidayName = QStringLiteral(" \t "); });
    settle();
    EXPECT_FALSE(page.addButton()->isEnabled());
    // Goes past the disabled button to show that the model itself also refuses a name made only of
    // spaces and a tab.
    page.model().addHoliday();
    EXPECT_TRUE(store->holidays().empty());

    addNamed(QStringLiteral(" Eid "), day(2026, 3, 20));
    ASSERT_EQ(store->holidays().size(), 1U);
    EXPECT_EQ(store->holidays().front().key, "2026-03-20");
    EXPECT_EQ(store->holidays().front().name, "Eid");
    EXPECT_EQ(page.holidayName()->text(), QString());
    // The model keeps its own list beside the store's, and adding has to update both.
    EXPECT_EQ(model->holidays(), store->holidays());

    addNamed(QStringLiteral("Eid Al Fitr"), day(2026, 3, 20));
    ASSERT_EQ(store->holidays().size(), 1U);
    EXPECT_EQ(store->holidays().front().name, "Eid Al Fitr");
    const auto shown = rows();
    // Stops here if the count is wrong, because the next lines index the first row.
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(part(shown[0], "name")->text(), Loc::user(QStringLiteral("Eid Al Fitr")));
    EXPECT_EQ(part(shown[0], "date")->text(),
              QString::fromStdString(CalendarKit::longDate(day(2026, 3, 20), model->calendar())));
}

TEST_F(SettingsPage, TheWeekendBadgeFollowsTheChosenPreset) {
    SettingsView& page = open();
    addNamed(QStringLiteral("Founding day"), day(2026, 2, 21)); // a Saturday
    addNamed(QStringLiteral("Spring"), day(2026, 3, 25));       // a Wednesday
    ASSERT_EQ(rows().size(), 2U);
    EXPECT_NE(part(rows()[0], "badge"), nullptr);
    EXPECT_EQ(part(rows()[1], "badge"), nullptr);
    // The chips count from Sunday at 0, so Friday is 5 and Saturday is 6. Before any choice
    // Saturday belongs to the weekend, which is why the 21 February row has a badge.
    EXPECT_TRUE(page.dayChips()[6]->property("weekend").toBool());

    // Button id 3 in the group stands for the preset stored as "fri". With it Saturday becomes a
    // working day: chip 6 loses its mark, chip 5 has it, and the Saturday holiday's badge
    // disappears without the holiday being touched.
    page.weekendGroup()->button(3)->click(); // Friday only
    settle();
    EXPECT_EQ(model->weekendPresetID(), "fri");
    EXPECT_EQ(store->setting("weekend"), std::optional<std::string>("fri"));
    EXPECT_EQ(part(rows()[0], "badge"), nullptr);
    EXPECT_FALSE(page.dayChips()[6]->property("weekend").toBool());
    EXPECT_TRUE(page.dayChips()[5]->property("weekend").toBool());
}

TEST_F(SettingsPage, AStoredKeyThatNamesNoDayShowsTheKeyAndNoBadge) {
    // Written straight to the store, because a key like this cannot come from picking a date on
    // the page.
    store->addHoliday(Holiday("2026-02-xx", "Broken"));
    // The model existed before the store was changed behind its back, so it is handed the new
    // list.
    model->setHolidays(store->holidays());
    open();
    ASSERT_EQ(rows().size(), 1U);
    // With no day to format, the row falls back to the raw key, so the user can still tell which
    // entry it is.
    EXPECT_EQ(part(rows()[0], "date")->text(), QStringLiteral("2026-02-xx"));
    EXPECT_EQ(part(rows()[0], "badge"), nullptr);
    // Such a row must remain removable, otherwise a broken key would stay in the list for good.
    click(rows()[0]->findChild<QToolButton*>(QStringLiteral("remove")));
    settle();
    EXPECT_TRUE(store->holidays().empty());
    EXPECT_TRUE(rows().empty());
}

TEST_F(SettingsPage, AStoredZoneThatIsNoZoneShowsTheSystemZoneInForceAndSaysSo) {
    store->setSetting("timezone", "Mars/Olympus_Mons");
    // The model is made again so that it meets the bad zone while starting up, as it would after a
    // restart.
    model = std::make_unique<AppModel>(store, scheduler);
    SettingsView& page = open();
    ASSERT_GT(page.zonePicker()->count(), 100);
    // The box shows the zone really in use, not the saved text, and the saved text is not offered
    // as a choice either.
    EXPECT_EQ(page.zonePicker()->currentText(), QString::fromStdString(TimeZone::system().identifier()));
    EXPECT_EQ(page.zonePicker()->findText(QStringLiteral("Mars/Olympus_Mons")), -1);
    // isVisibleTo() asks whether the note would show if the page did, so it does not depend on the
    // state of anything above the page.
    EXPECT_TRUE(page.zoneNote()->isVisibleTo(&page));
    EXPECT_EQ(page.zoneNote()->text(),
              Localizer::fill(
                  Loc::t("The saved time zone “%@” is not a time zone, so the system’s time zone is used."),
                  {Loc::user(QStringLiteral("Mars/Olympus_Mons"))}));

    const int tokyo = page.zonePicker()->findText(QStringLiteral("Asia/Tokyo"));
    ASSERT_GE(tokyo, 0);
    // QComboBox emits activated only for a user's choice, and setCurrentIndex() would not, so the
    // signal is emitted by hand. Emitting it does not move the box's own selection, so the text
    // checked below has to come from the page following the model.
    page.zonePicker()->activated(tokyo);
    settle();
    EXPECT_EQ(model->timeZoneIdentifier(), "Asia/Tokyo");
    EXPECT_EQ(page.zonePicker()->currentText(), QStringLiteral("Asia/Tokyo"));
    EXPECT_FALSE(page.zoneNote()->isVisibleTo(&page));
}

TEST_F(SettingsPage, TheZoneBoxTakesTheSizesQtMeasuresForItsNames) {
    // The box keeps its measured size for the run: it must still be the size a plain box of the same
    // names and font measures, on a second page and after its names change.
    open();
    const QComboBox* zones = view->zonePicker();
    QComboBox plain;
    plain.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Size hints are computed from font metrics, so the reference box needs the same font before
    // its size can be compared.
    plain.setFont(zones->font());
    for (int i = 0; i < zones->count(); ++i) {
        plain.addItem(zones->itemText(i));
    }
    EXPECT_EQ(zones->sizeHint(), plain.sizeHint());
    EXPECT_EQ(zones->minimumSizeHint(), plain.minimumSizeHint());
    // Kept so that the last check can prove the added name really widened the box; if it had not,
    // a stale size would pass unnoticed.
    const int widest = plain.sizeHint().width();
    // A second page in the same run, where a size measured for the first one may be used again.
    open();
    EXPECT_EQ(view->zonePicker()->sizeHint(), plain.sizeHint());
    const QString longer = QStringLiteral("America/Argentina/ComodRivadavia/And_A_Much_Longer_Name");
    view->zonePicker()->addItem(longer);
    plain.addItem(longer);
    EXPECT_EQ(view->zonePicker()->sizeHint(), plain.sizeHint());
    // Qt keeps the minimum it measured first; the box's follows its names.
    EXPECT_EQ(view->zonePicker()->minimumSizeHint(), plain.sizeHint());
    EXPECT_GT(plain.sizeHint().width(), widest);
}

// The date field keeps showing the day it showed when the zone changes: the holiday added next is
// stored under that day, not under the day its old midnight falls on in the new zone (a day early
// after a westward change).
TEST_F(SettingsPage, AfterAZoneChangeTheHolidayIsStoredUnderTheDayTheFieldShows) {
    // Set before open(), so that the day the field starts with is worked out in Dubai.
    model->setTimeZoneIdentifier("Asia/Dubai");
    SettingsView& page = open();
    DateInput* date = page.holidayDate();
    // Joins the three edits into the form of a stored key, for example "2025", "06" and "15" into
    // 2025-06-15. It reads the text on screen rather than the model, which is what makes the
    // comparison with the store worthwhile.
    auto shownKey = [date] {
        const auto text = [date](const char* name) {
            return date->findChild<QLineEdit*>(QString::fromLatin1(name))->text().toStdString();
        };
        return text("yearField") + "-" + text("monthField") + "-" + text("dayField");
    };
    // Changes the zone, then adds a holiday without touching the date; addNamed() would set the
    // date and so hide what the field had kept. A failed ASSERT leaves only this lambda, so the
    // callers check the store's size themselves.
    auto addAfterMovingTo = [&](const char* zone, const QString& name) {
        page.zonePicker()->activated(page.zonePicker()->findText(QString::fromLatin1(zone)));
        settle();
        ASSERT_EQ(model->timeZoneIdentifier(), zone);
        page.holidayName()->setText(name);
        page.model().edit([&name](SettingsInputs& inputs) { inputs.holidayName = name; });
        settle();
        click(page.addButton());
    };

    // Today as the page opened it: 15 June 2025 in Dubai, still 14 June in Los Angeles at that moment.
    ASSERT_EQ(shownKey(), "2025-06-15");
    addAfterMovingTo("America/Los_Angeles", QStringLiteral("Opened"));
    ASSERT_EQ(store->holidays().size(), 1U);
    // Two checks for two mistakes: the first says the store agrees with the field, the second that
    // the field itself did not move. Midnight of 15 June in Dubai is 13:00 on 14 June in Los
    // Angeles, so keeping the instant would give the 14th.
    EXPECT_EQ(store->holidays().back().key, shownKey());
    EXPECT_EQ(store->holidays().back().key, "2025-06-15");

    // A typed day, then a move further west.
    for (const auto& [field, text] :
         {std::pair{"dayField", "01"}, {"monthField", "03"}, {"yearField", "2026"}}) {
        // Taken in this order every step is a real date: 2025-06-01, then 2025-03-01, then
        // 2026-03-01.
        date->findChild<QLineEdit*>(QString::fromLatin1(field))->setText(QString::fromLatin1(text));
    }
    settle();
    // Midnight of 1 March in Los Angeles is 22:00 on 28 February in Honolulu, so an instant
    // carried over would land in the wrong month.
    addAfterMovingTo("Pacific/Honolulu", QStringLiteral("Typed"));
    ASSERT_EQ(store->holidays().size(), 2U);
    EXPECT_EQ(store->holidays().back().key, shownKey());
    EXPECT_EQ(store->holidays().back().key, "2026-03-01");
    // The chip under the fields names the same day.
    EXPECT_EQ(date->findChild<QLabel*>(QStringLiteral("longDate"))->text(),
              QString::fromStdString(CalendarKit::longDate(day(2026, 3, 1), model->calendar())));
}

TEST_F(SettingsPage, ZoneChoicesAreSortedByCodePointWithTheCurrentOneKept) {
    const std::vector<std::string> known{"Europe/Paris", "America/Sao_Paulo", "UTC", "Etc/GMT+1"};
    EXPECT_EQ(SettingsModel::zoneChoices(known, "UTC"),
              (QStringList{"America/Sao_Paulo", "Etc/GMT+1", "Europe/Paris", "UTC"}));
    // Matching is case-sensitive, so "utc" is not found among the known names and is put in front
    // of the sorted list. Sorting it in would have placed it last, since small letters come after
    // capitals by code point.
    EXPECT_EQ(SettingsModel::zoneChoices(known, "utc"),
              (QStringList{"utc", "America/Sao_Paulo", "Etc/GMT+1", "Europe/Paris", "UTC"}));
}

// With nothing stored, the 24-hour clock is off and automatic saving is on. One click on each box
// therefore tests both directions, and the store keeps them as "1" and "0".
TEST_F(SettingsPage, TheFlagsWriteTheirSettings) {
    SettingsView& page = open();
    EXPECT_FALSE(page.clockBox()->isChecked());
    page.clockBox()->click();
    EXPECT_TRUE(model->use24Hour());
    EXPECT_EQ(store->setting("clock24"), std::optional<std::string>("1"));
    EXPECT_TRUE(page.autoSaveBox()->isChecked());
    page.autoSaveBox()->click();
    EXPECT_FALSE(model->autoSaveHistory());
    EXPECT_EQ(store->setting("autosave"), std::optional<std::string>("0"));
}

TEST_F(SettingsPage, TheDatabaseCardShowsTheFileItsSchemaAndASoundCheck) {
    SettingsView& page = open();
    EXPECT_EQ(page.databaseValue(QStringLiteral("Location"))->text(),
              Loc::user(QString::fromStdString(path.string())));
    EXPECT_EQ(page.databaseValue(QStringLiteral("Entries saved"))->text(), Loc::t("0"));
    EXPECT_EQ(page.databaseValue(QStringLiteral("Integrity check"))->text(), Loc::t("ok"));
    EXPECT_EQ(page.databaseValue(QStringLiteral("Schema version"))->text(), Loc::t("2"));
    EXPECT_FALSE(page.memoryWarning()->isVisible());
    // Compacting must leave a sound database behind, so the check's result is read again
    // afterwards.
    click(page.compactButton());
    EXPECT_EQ(page.databaseValue(QStringLiteral("Integrity check"))->text(), Loc::t("ok"));
}

TEST_F(SettingsPage, ShowInFileManagerOpensTheFoldersAndSaysWhenItCouldNot) {
    SettingsView& page = open();
    QPushButton* reveal = nullptr;
    for (QPushButton* button : page.findChildren<QPushButton*>()) {
        // The button is found by its translated text, so the search works in either language.
        if (button->text() == Loc::t("Show in File Manager")) {
            reveal = button;
        }
    }
    ASSERT_NE(reveal, nullptr);
    const QString databaseFolder = QFileInfo(QString::fromStdString(path.string())).absolutePath();
    // U+2068 and U+2069 isolate the path's direction, so a left-to-right path does not reorder the
    // Arabic sentence around it.
    const QString failure = Localizer::fill(Loc::t("Could not open the folder %@ in the file manager."),
                                            {QChar(0x2068) + databaseFolder + QChar(0x2069)});
    struct Case {
        const char* name;
        int status;
        bool present;
        bool fails;
    };
    // xdg-open ends with 3 where no file manager opens a folder; without it Qt's own route has nothing.
    const Case cases[] = {
        {"no file manager", 3, true, true},
        {"the file manager shows it", 0, true, false},
        {"no opener at all", 0, false, true},
    };
    // The same page serves all the cases, so their order counts: the first shows the message, the
    // second must take it away again, and the third must bring it back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppTest::StandInOpener opener(c.status, c.present);
        click(reveal);
        if (c.present) {
            ASSERT_TRUE(opener.waitForOpened(1));
            EXPECT_EQ(opener.opened(), QStringList{databaseFolder});
        }
        // Once the opener has ended (its process goes when it does), the page says what came of it.
        ASSERT_TRUE(AppTest::waitUntil([] { return qApp->findChildren<QProcess*>().isEmpty(); }));
        settle();
        EXPECT_EQ(page.revealFailure()->isVisible(), c.fails);
        if (c.fails) {
            EXPECT_EQ(page.revealFailure()->text(), failure);
        }
    }
}

// The page promises "Numbers stay 1 2 3 in both": the holiday's date line, the date field, the zone,
// the counts and the version are Western digits in the Arabic interface too.
TEST_F(SettingsPage, EveryNumberOnThePageIsWrittenInWesternDigits) {
    SettingsView& page = open();
    addNamed(QStringLiteral("Eid"), day(2026, 3, 20));
    settle();
    const QStringList texts = AppTest::shownTexts(&page);
    // Looks for a text that is exactly "2", as the schema version is. This check and the next
    // prove that numbers were collected at all, as an empty list would satisfy the last one.
    EXPECT_TRUE(texts.contains(QStringLiteral("2"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(),
                            [](const QString& text) { return text.contains(QStringLiteral("2026")); }));
    EXPECT_EQ(AppTest::withEasternDigits(texts), QStringList());
}

TEST_F(SettingsPage, AStoreRunningInMemoryShowsTheWarningAndWhyWhenItCanSay) {
    // A regular file where the database's folder should be: the file cannot be made.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::filesystem::path unusable =
        std::filesystem::path(QFile::encodeName(blocker.fileName()).toStdString()) / "mirvo.sqlite";
    // A file a later version made.
    const std::filesystem::path newer = path.parent_path() / "newer.sqlite";
    // The temporary Store makes the file and is destroyed at the end of this statement, before the
    // SQL below changes the file directly.
    Store(newer).addHistory(HistoryEntry{0, 1.0, "percent", "t", "s", "d", false});
    // Without a WHERE clause this sets every row of meta to 99, far above the schema version 2
    // that the database card shows for a new file.
    MirvoTest::executeSql(newer, "UPDATE meta SET value = '99';");

    struct Case {
        std::filesystem::path file;
        // Empty means the page has no explanation to give, and the reason label must then stay
        // hidden.
        QString reason;
    };
    const Case cases[] = {
        {unusable, QString()},
        {newer, Loc::t("The database was made by a newer version of Mirvo Oskel and is left untouched.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        // Taken down from the top: the page uses the model and the model uses the store, so each
        // is released before what it stands on.
        view.reset();
        model.reset();
        store = std::make_shared<Store>(c.file);
        // If the file had opened normally after all, the checks below would be testing the wrong
        // state, so the test stops here.
        ASSERT_FALSE(store->isPersistent());
        model = std::make_unique<AppModel>(store, scheduler);
        SettingsView& page = open();
        EXPECT_TRUE(page.memoryWarning()->isVisible());
        EXPECT_EQ(page.memoryWarning()->findChild<QLabel*>(QStringLiteral("text"))->text(),
                  Loc::t("Running in memory only — history will not survive a restart."));
        const QLabel* reason = page.memoryWarning()->findChild<QLabel*>(QStringLiteral("reason"));
        EXPECT_EQ(reason->isVisible(), !c.reason.isEmpty());
        EXPECT_EQ(reason->text(), c.reason);
        // The card names the file that was asked for, even though the data is held in memory.
        EXPECT_EQ(page.databaseValue(QStringLiteral("Location"))->text(),
                  Loc::user(QString::fromStdString(c.file.string())));
    }
}

TEST_F(SettingsPage, ADatabaseFileReplacedOrDamagedUnderTheProgramIsFoundAtTheNextWriteAndSaidSo) {
    // change alters the file behind the open store, found is the signal expected for it, state is
    // the model's matching flag, and text is the warning the page should show.
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* text;
        void (AppModel::*found)();
        bool (AppModel::*state)() const;
    };
    const Case cases[] = {
        // Restored from a backup, say: another file now has the name.
        {"replaced",
         [&] {
             // The copy has the same bytes, and renaming it over the old name leaves the open
             // store with the earlier file. Only the file's identity differs, so comparing
             // contents would not reveal the change.
             const std::filesystem::path restored = path.string() + ".restored";
             std::filesystem::copy_file(path, restored);
             std::filesystem::rename(restored, path);
         },
         AppModel::storeReplacedText, &AppModel::storeReplacedFound, &AppModel::storeReplaced},
        {"garbage over its start",
         [&] {
             // Opening for both reading and writing keeps the existing contents, so only the first
             // 64 KiB are overwritten.
             std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
             const std::string garbage(64 * 1024, '\x5a');
             file.write(garbage.data(), std::streamsize(garbage.size()));
         },
         AppModel::storeDamagedText, &AppModel::storeDamagedFound, &AppModel::storeDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.reset();
        // Assigns the fixture's own path, because the change functions capture it by reference and
        // must act on this case's file.
        path = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".sqlite")).toStdString();
        // Only the new model is given this store; the fixture's store member still refers to the
        // first database, so the test must not read this case's settings from it.
        model = std::make_unique<AppModel>(std::make_shared<Store>(path), scheduler);
        SettingsView& page = open();
        EXPECT_FALSE(page.memoryWarning()->isVisible());
        int found = 0;
        // Connected before the file is changed, so that every report is counted.
        QObject::connect(model.get(), c.found, [&] { ++found; });

        c.change();
        // Changing the file does not announce itself; this setting is the write at which the model
        // notices, and it must report once.
        model->setUse24Hour(true);
        settle();

        EXPECT_EQ(found, 1);
        EXPECT_TRUE((model.get()->*c.state)());
        EXPECT_TRUE(page.memoryWarning()->isVisible());
        EXPECT_EQ(page.memoryWarning()->findChild<QLabel*>(QStringLiteral("text"))->text(), Loc::t(c.text));
        EXPECT_FALSE(page.memoryWarning()->findChild<QLabel*>(QStringLiteral("reason"))->isVisible());
        // The state function's pointer serves to pick out the replaced case, the only one where
        // the path still names a readable database.
        if (c.state == &AppModel::storeReplaced) {
            // Nothing went into the new file.
            EXPECT_EQ(Store(path).setting("clock24"), std::nullopt);
        }
    }
}

TEST_F(SettingsPage, OnlyTheOtherLanguageButtonSwitches) {
    SettingsView& page = open();
    // The tests run in either language, so which button counts as the current one is decided at
    // run time.
    QPushButton* current = Loc::arabic() ? page.arabicButton() : page.englishButton();
    QPushButton* other = Loc::arabic() ? page.englishButton() : page.arabicButton();
    click(current);
    EXPECT_TRUE(switches.empty());
    click(other);
    // Exactly one entry, from the second click: true when the interface is English, false when it
    // is Arabic.
    EXPECT_EQ(switches, std::vector<bool>{!Loc::arabic()});
}

TEST_F(SettingsPage, Pictures) {
    AppTest::allowUserText({QStringLiteral("Eid Al Fitr Founding Day National Day")});
    store->addHoliday(Holiday("2026-03-20", "Eid Al Fitr"));
    store->addHoliday(Holiday("2026-02-21", "Founding Day"));
    store->addHoliday(Holiday("2026-09-23", "National Day"));
    model->setHolidays(store->holidays());
    SettingsView& page = open();
    // The check asks only that an image came back; it is not compared with an earlier picture.
    const QImage image = PageTest::shoot(&page, 900, QStringLiteral("settings"));
    EXPECT_FALSE(image.isNull());
}

} // namespace
