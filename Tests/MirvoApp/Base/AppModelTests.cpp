#include "MirvoApp/Base/AppModel.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Store/Store.h"
#include "Support/ExecuteSql.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Weight = ResultRow::Weight;

class AppModelTest : public testing::Test {
protected:
    QTemporaryDir folder;
    std::filesystem::path path{
        QFile::encodeName(folder.filePath(QStringLiteral("mirvo.sqlite"))).toStdString()};
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>(1'750'000'000.0);
    std::shared_ptr<Store> store = std::make_shared<Store>(path);
    std::unique_ptr<AppModel> model;

    AppModel& open() {
        model = std::make_unique<AppModel>(store, scheduler);
        return *model;
    }

    /// A second connection to the same file, as another program would see it.
    void sql(const char* statement) { MirvoTest::executeSql(path, statement); }

    std::vector<HistoryEntry> entries() { return store->history(std::nullopt, "", 1000); }

    static std::vector<ResultRow> rows(const std::string& value) {
        return {ResultRow("Result", value, std::nullopt, Weight::headline)};
    }
};

TEST_F(AppModelTest, AFreshStoreGivesTheDefaultsAndWritesNothing) {
    AppModel& m = open();
    EXPECT_EQ(m.selection(), Module::calculator);
    EXPECT_EQ(m.weekendPresetID(), "sat-sun");
    EXPECT_EQ(m.timeZoneIdentifier(), TimeZone::system().identifier());
    EXPECT_FALSE(m.use24Hour());
    EXPECT_TRUE(m.autoSaveHistory());
    EXPECT_EQ(m.historyToken(), 0);
    EXPECT_FALSE(m.lastSaveMessage());
    EXPECT_TRUE(m.holidays().empty());
    for (auto key : {"module", "weekend", "timezone", "clock24", "autosave"}) {
        EXPECT_FALSE(store->setting(key)) << key;
    }
}

TEST_F(AppModelTest, StoredSettingsAreRestoredAsTheyRead) {
    struct Case {
        const char* module;
        const char* clock;
        const char* autosave;
        Module selection;
        bool use24Hour;
        bool autoSave;
    };
    const Case cases[] = {
        {"percent", "1", "0", Module::percent, true, false},
        {"Settings", "TRUE", "true", Module::calculator, true, true},
        {"nonsense", "True", "1", Module::calculator, true, true},
        {"", "yes", "no", Module::calculator, false, false},
        {"settings", "0", "", Module::settings, false, false},
    };
    for (const auto& c : cases) {
        store->setSetting("module", c.module);
        store->setSetting("clock24", c.clock);
        store->setSetting("autosave", c.autosave);
        AppModel& m = open();
        EXPECT_EQ(m.selection(), c.selection) << c.module;
        EXPECT_EQ(m.use24Hour(), c.use24Hour) << c.clock;
        EXPECT_EQ(m.autoSaveHistory(), c.autoSave) << c.autosave;
    }
    // holidays come back in date order
    store->addHoliday(Holiday("2026-12-02", "National Day"));
    store->addHoliday(Holiday("2026-03-20", "Eid al-Fitr"));
    EXPECT_EQ(open().holidays(), (std::vector<Holiday>{Holiday("2026-03-20", "Eid al-Fitr"),
                                                       Holiday("2026-12-02", "National Day")}));

    // A preset id is taken as stored, also when it names none (the rule then falls back). A stored
    // zone that names none is not shown as the zone in force: the system's is, the stored text is
    // kept aside for the settings page and left in the store until a zone is chosen.
    store->setSetting("weekend", "");
    for (const char* unusable : {"Mars/Olympus_Mons", "", "../../etc/passwd"}) {
        store->setSetting("timezone", unusable);
        AppModel& m = open();
        EXPECT_EQ(m.weekendPresetID(), "");
        EXPECT_EQ(m.timeZoneIdentifier(), TimeZone::system().identifier()) << unusable;
        EXPECT_EQ(m.unusableTimeZone(), std::optional<std::string>(unusable));
        EXPECT_EQ(m.calendar().timeZone().identifier(), TimeZone::system().identifier());
        EXPECT_EQ(store->setting("timezone"), unusable);
        m.setTimeZoneIdentifier("Asia/Tokyo");
        EXPECT_EQ(m.unusableTimeZone(), std::nullopt);
    }
    store->setSetting("timezone", "Asia/Dubai");
    EXPECT_EQ(open().unusableTimeZone(), std::nullopt);
    EXPECT_EQ(open().timeZoneIdentifier(), "Asia/Dubai");
}

TEST_F(AppModelTest, EveryAssignmentWritesItsSetting) {
    AppModel& m = open();
    int changes = 0;
    QObject::connect(&m, &AppModel::changed, [&] { ++changes; });
    m.setSelection(Module::qr);
    m.setWeekendPresetID("fri-sat");
    m.setTimeZoneIdentifier("Asia/Dubai");
    m.setUse24Hour(true);
    m.setAutoSaveHistory(false);
    m.setHolidays({Holiday("2026-12-02", "National Day")});
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(m.holidays(), (std::vector<Holiday>{Holiday("2026-12-02", "National Day")}));
    EXPECT_EQ(store->setting("module"), "qr");
    EXPECT_EQ(store->setting("weekend"), "fri-sat");
    EXPECT_EQ(store->setting("timezone"), "Asia/Dubai");
    EXPECT_EQ(store->setting("clock24"), "1");
    EXPECT_EQ(store->setting("autosave"), "0");

    // also when the value is the one already held
    sql("DELETE FROM settings;");
    m.setSelection(Module::qr);
    m.setWeekendPresetID("fri-sat");
    m.setTimeZoneIdentifier("Asia/Dubai");
    m.setUse24Hour(true);
    m.setAutoSaveHistory(false);
    EXPECT_EQ(store->setting("module"), "qr");
    EXPECT_EQ(store->setting("clock24"), "1");

    // and a new run on the same file starts where this one stopped
    AppModel next(std::make_shared<Store>(path), scheduler);
    EXPECT_EQ(next.selection(), Module::qr);
    EXPECT_EQ(next.weekendPresetID(), "fri-sat");
    EXPECT_EQ(next.timeZoneIdentifier(), "Asia/Dubai");
    EXPECT_TRUE(next.use24Hour());
    EXPECT_FALSE(next.autoSaveHistory());
}

TEST_F(AppModelTest, WeekendRuleAndCalendarFollowTheSettings) {
    AppModel& m = open();
    EXPECT_EQ(m.weekendRule(), WeekendRule::satSun());
    for (const auto& preset : WeekendRule::presets()) {
        m.setWeekendPresetID(preset.id);
        EXPECT_EQ(m.weekendRule(), preset.rule) << preset.id;
    }
    EXPECT_EQ(m.weekendRule(), WeekendRule::none());
    m.setWeekendPresetID("Sat-Sun");
    EXPECT_EQ(m.weekendRule(), WeekendRule::satSun());

    EXPECT_EQ(m.calendar().timeZone().identifier(), TimeZone::system().identifier());
    m.setTimeZoneIdentifier("Asia/Tokyo");
    EXPECT_EQ(m.calendar().timeZone().identifier(), "Asia/Tokyo");
    // 2026-01-01 00:30 in Tokyo is still 31 December in UTC
    EXPECT_EQ(CalendarKit::dayKey(1767195000.0, m.calendar()), "2026-01-01");
    m.setTimeZoneIdentifier("Mars/Olympus_Mons");
    EXPECT_EQ(m.timeZoneIdentifier(), "Mars/Olympus_Mons");
    EXPECT_EQ(m.calendar().timeZone().identifier(), TimeZone::system().identifier());

    // weeks start on Monday and need four days: Friday 1 January 2027 lies in the last week of 2026
    m.setTimeZoneIdentifier("UTC");
    const Calendar calendar = m.calendar();
    const auto newYear = calendar.date(2027, 1, 1, 12);
    ASSERT_TRUE(newYear);
    const auto fields = calendar.fields(*newYear);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->weekday, 6);
    EXPECT_EQ(fields->weekOfYear, 53);
    EXPECT_EQ(fields->yearForWeekOfYear, 2026);
}

TEST_F(AppModelTest, RecordWritesOneEntryAndShowsTheConfirmation) {
    AppModel& m = open();
    m.record(Module::percent, QStringLiteral("Nothing"), {});
    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(m.lastSaveMessage());

    m.record(Module::percent, QStringLiteral("15% of 80"),
             {ResultRow("Percent", "15%", "of the whole"),
              ResultRow("Result", "12", "rounded", Weight::headline),
              ResultRow("Other", "1", std::nullopt, Weight::headline)});
    const auto saved = entries();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].module, "percent");
    EXPECT_EQ(saved[0].title, "15% of 80");
    EXPECT_EQ(saved[0].summary, "Result: 12");
    EXPECT_EQ(saved[0].detail, "Percent: 15%  (of the whole)\nResult: 12  (rounded)\nOther: 1");
    EXPECT_FALSE(saved[0].pinned);
    EXPECT_DOUBLE_EQ(saved[0].createdAt, 1'750'000'000.0);
    EXPECT_EQ(m.historyToken(), 1);
    EXPECT_EQ(m.lastSaveMessage(), QStringLiteral("Saved to history"));
    EXPECT_FALSE(m.lastSaveFailed());

    // without a headline the summary is the first row's whole plain text
    scheduler->advance(1);
    m.record(Module::loan, QStringLiteral("Loan"),
             {ResultRow("Payment", "1,000.00", "monthly"), ResultRow("Interest", "5.00")});
    EXPECT_EQ(entries().front().summary, "Payment: 1,000.00  (monthly)");
}

TEST_F(AppModelTest, TheConfirmationStaysTwoSecondsAfterTheLatestWrite) {
    AppModel& m = open();
    m.record(Module::percent, QStringLiteral("a"), rows("1"));
    scheduler->advance(1.0);
    m.record(Module::percent, QStringLiteral("b"), rows("2"));
    EXPECT_EQ(entries().size(), 2u);
    scheduler->advance(1.5); // the first call's two seconds are over
    EXPECT_EQ(m.lastSaveMessage(), QStringLiteral("Saved to history"));
    scheduler->advance(0.5);
    EXPECT_FALSE(m.lastSaveMessage());

    // an automatic save within the two seconds keeps the text past its mark
    m.record(Module::percent, QStringLiteral("c"), rows("3"));
    m.autoRecord(Module::percent, QStringLiteral("d"), rows("4"));
    scheduler->advance(2.0);
    EXPECT_EQ(entries().size(), 4u);
    EXPECT_EQ(m.lastSaveMessage(), QStringLiteral("Saved to history"));
}

TEST_F(AppModelTest, AutoRecordWritesOnceTheRowsStopChanging) {
    AppModel& m = open();
    int value = 0;
    for (; value < 8; ++value) { // every 0.5 s for 4 s
        m.autoRecord(Module::percent, QStringLiteral("typing"), rows(std::to_string(value)));
        scheduler->advance(0.5);
        EXPECT_TRUE(entries().empty()) << value;
    }
    scheduler->advance(0.9); // 1.4 s after the last call
    EXPECT_TRUE(entries().empty());
    scheduler->advance(0.1);
    const auto saved = entries();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].detail, "Result: 7");
    EXPECT_EQ(m.historyToken(), 1);
    EXPECT_FALSE(m.lastSaveMessage()); // automatic saves say nothing
    scheduler->advance(10);
    EXPECT_EQ(entries().size(), 1u);

    // the same text again is not saved twice
    m.autoRecord(Module::percent, QStringLiteral("typing"), rows("7"));
    scheduler->advance(2);
    EXPECT_EQ(entries().size(), 1u);
}

// A save waiting for rows that are no longer on screen never happens: the screen went back to what was
// saved last (a digit deleted and typed again), or shows no answer at all.
TEST_F(AppModelTest, APendingSaveGoesWhenTheRowsItWaitsForAreNoLongerShown) {
    AppModel& m = open();
    m.autoRecord(Module::percent, QStringLiteral("t"), rows("1"));
    scheduler->advance(2);
    ASSERT_EQ(entries().size(), 1u);
    m.autoRecord(Module::percent, QStringLiteral("t"), rows("2"));
    scheduler->advance(1);
    m.autoRecord(Module::percent, QStringLiteral("t"), rows("1")); // what was saved last
    scheduler->advance(5);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].detail, "Result: 1");

    m.autoRecord(Module::percent, QStringLiteral("t"), rows("3"));
    scheduler->advance(1);
    m.autoRecord(Module::percent, QStringLiteral("t"), {}); // the page shows no answer
    scheduler->advance(5);
    EXPECT_EQ(entries().size(), 1u);
    EXPECT_EQ(m.historyToken(), 1);

    // The rows that stay are saved as ever.
    m.autoRecord(Module::percent, QStringLiteral("t"), rows("3"));
    scheduler->advance(AppModel::autoSaveDelay);
    ASSERT_EQ(entries().size(), 2u);
    EXPECT_EQ(entries()[0].detail, "Result: 3");
}

TEST_F(AppModelTest, SwitchingAutoSaveOffDoesNotStopAPendingSave) {
    AppModel& m = open();
    m.autoRecord(Module::percent, QStringLiteral("t"), rows("1"));
    m.setAutoSaveHistory(false);
    scheduler->advance(1.5);
    EXPECT_EQ(entries().size(), 1u);
    m.autoRecord(Module::percent, QStringLiteral("t"), rows("2"));
    scheduler->advance(5);
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(AppModelTest, AManualSaveBesideAPendingAutomaticOneGivesTwoEntries) {
    AppModel& m = open();
    m.autoRecord(Module::percent, QStringLiteral("t"), rows("1"));
    m.record(Module::percent, QStringLiteral("t"), rows("1"));
    scheduler->advance(1.5);
    const auto saved = entries();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].detail, saved[1].detail);
    EXPECT_EQ(m.historyToken(), 2);
}

TEST_F(AppModelTest, ARefusedWriteIsNeitherCountedNorConfirmedAndIsRetried) {
    AppModel& m = open();
    sql("CREATE TRIGGER refuse BEFORE INSERT ON history BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    m.record(Module::percent, QStringLiteral("t"), rows("1"));
    EXPECT_EQ(m.historyToken(), 0);
    EXPECT_EQ(m.lastSaveMessage(), QStringLiteral("Could not save to history"));
    EXPECT_TRUE(m.lastSaveFailed());
    scheduler->advance(2);
    EXPECT_FALSE(m.lastSaveMessage());

    m.autoRecord(Module::percent, QStringLiteral("t"), rows("2"));
    scheduler->advance(1.5);
    EXPECT_EQ(m.historyToken(), 0);
    sql("DROP TRIGGER refuse;");
    // the page shows the same result again: the text was never saved, so it is tried again
    m.autoRecord(Module::percent, QStringLiteral("t"), rows("2"));
    scheduler->advance(1.5);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].detail, "Result: 2");
    EXPECT_EQ(m.historyToken(), 1);
}

TEST(AppModelLaunch, DatabaseArgument) {
    const std::string home = QFile::encodeName(QDir::homePath()).toStdString();
    const std::string here = QFile::encodeName(QDir::currentPath()).toStdString();
    EXPECT_FALSE(AppModel::databaseArgument(std::nullopt));
    EXPECT_FALSE(AppModel::databaseArgument(QString()));
    EXPECT_FALSE(AppModel::databaseArgument(QStringLiteral(" \t  ")));
    EXPECT_EQ(AppModel::databaseArgument(QStringLiteral("~/data/m.sqlite")), home + "/data/m.sqlite");
    EXPECT_EQ(AppModel::databaseArgument(QStringLiteral("/tmp/x/m.sqlite")), "/tmp/x/m.sqlite");
    EXPECT_EQ(AppModel::databaseArgument(QStringLiteral("rel/m.sqlite")), here + "/rel/m.sqlite");
    // only the test for blankness trims; the path is the text as given
    EXPECT_EQ(AppModel::databaseArgument(QStringLiteral("/tmp/x/m.sqlite ")), "/tmp/x/m.sqlite ");
}

class AppModelRun : public testing::Test {
protected:
    QTemporaryDir folder;
    QString databasePath = folder.filePath(QStringLiteral("given/mirvo.sqlite"));
    QByteArray arguments[3] = {"mirvo", "-MirvoDatabase", QFile::encodeName(databasePath)};
    char* argv[4] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), nullptr};
    int argc = 3;
    QCoreApplication app{argc, argv};
};

TEST_F(AppModelRun, LaunchArgumentStoreAndRealTimers) {
    auto store = AppModel::launchStore();
    EXPECT_EQ(store->url(), QFile::encodeName(databasePath).toStdString());
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(QFile::exists(databasePath));

    AppModel model(store);
    QEventLoop loop;
    QObject::connect(&model, &AppModel::historyTokenChanged, &loop, &QEventLoop::quit);
    QTimer guard; // only keeps a broken timer from hanging the test
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(20000);
    model.autoRecord(Module::words, QStringLiteral("Words"), {ResultRow("Amount", "12")});
    loop.exec();
    const auto saved = store->history(std::nullopt, "", 10);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].module, "words");
    EXPECT_EQ(saved[0].summary, "Amount: 12");
}

} // namespace
