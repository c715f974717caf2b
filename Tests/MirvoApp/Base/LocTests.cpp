#include "MirvoApp/Base/Loc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <sys/stat.h>

namespace {

Localizer::Table fixtureTable() {
    QFile file(QStringLiteral(MIRVO_TEST_DATA "/loc-fixture.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return Localizer::parseTable(file.readAll());
}

class LocTest : public testing::Test {
protected:
    QTemporaryDir folder;
    QString missPath = folder.filePath(QStringLiteral("misses.txt"));
    Localizer arabic{true, fixtureTable(), missPath};

    QString missLog() const {
        QFile file(missPath);
        if (!file.open(QIODevice::ReadOnly)) {
            return QStringLiteral("<no file>");
        }
        return QString::fromUtf8(file.readAll());
    }
};

TEST_F(LocTest, EnglishGivesEveryTextBackAndLogsNothing) {
    Localizer english(false, fixtureTable(), missPath);
    for (const char* text : {"", "Total", "Discount: 12%", "9:05 AM", "Unknown words", "3 items"}) {
        EXPECT_EQ(english.t(QString::fromUtf8(text)), QString::fromUtf8(text));
    }
    EXPECT_FALSE(QFile::exists(missPath));
}

struct Case {
    const char* english;
    const char* arabic;
};

TEST_F(LocTest, WholeTextsTemplatesAndPieces) {
    const Case cases[] = {
        {"", ""},
        {"Total", "المجموع"},
        // found whole although it holds numbers and a separator
        {"Saved 12 files · 3 folders", "نص كامل محفوظ"},
        {"Between 4 and 7", "بين 4 و7"},
        {"2 of 10", "10 من 2"},
        // the hyphen reads as the second number's sign: "%@%@ days" with 3 and -5
        {"3-5 days", "من 3 إلى -5 يوم"},
        // grouping commas stay in the text; only the count ignores them (1234 → many)
        {"1,234 items", "1,234 عنصرًا"},
        {"-2.5 items", "-2.5 عنصر"},
        // the count said in words drops out of the arguments; the second number fills the first %@
        {"1 files in 4 folders", "ملف واحد في 4 مجلدات"},
        {"12 files in 4 folders", "12 ملفًا في 4 مجلدات"},
        // listed only without the percent sign: the sign travels inside the number
        {"Tax 15%", "الضريبة 15%"},
        {"15% off", "خصم آخر 15%"},
        // Arabic-Indic digits are a number, but not a count that can be read
        {"\u0663 items", "\u0663 عنصر"},
        // pieces, nested: label and value inside " · ", a template inside "  →  "
        {"Total: 5 · Discount", "المجموع: \u20685\u2069 · الخصم"},
        {"3 days  \u2192  Total", "3 أيام  \u2192  المجموع"},
        {"Total + Discount + 2 items", "المجموع + الخصم + عنصران"},
        {"Total: Discount: 3 days", "المجموع: الخصم: 3 أيام"},
        // a result row as text: the value, then its note apart, whatever the note holds
        {"Total: 5  (Discount)", "المجموع: \u20685\u2069  (الخصم)"},
        {"5  (Total: Discount)", "5  (المجموع: الخصم)"},
        // a label holding ": " itself: the first cut whose label is known
        {"A : B: 1 : 2", "أ : ب: \u20681 : \u20682\u2069\u2069"},
        {"9:05 AM", "9:05 \u0635"},
        {"12:59:59 PM", "12:59:59 \u0645"},
        {"9:05 am", "9:05 am"},
        {"9:05AM", "9:05AM"},
        {"123:05 PM", "123:05 PM"},
        {"Unknown words", "Unknown words"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(arabic.t(QString::fromUtf8(c.english)), QString::fromUtf8(c.arabic)) << c.english;
    }
}

// In an Arabic line a value such as "5 km in mi" would otherwise be reordered around the label (the
// number pulled to the far end); set apart, it reads as it was written.
TEST(LocIsolate, LinesWithLatinOrDigitsAreSetApartEachOnItsOwn) {
    struct IsolateCase {
        const char* text;
        const char* shown;
    };
    const IsolateCase cases[] = {
        {"5 km in mi", "\u20685 km in mi\u2069"},
        {"Asia/Dubai", "\u2068Asia/Dubai\u2069"},
        {"-3", "\u2068-3\u2069"},
        {"1 + 2 = 3", "\u20681 + 2 = 3\u2069"},
        // nothing to set apart: Arabic first runs right to left already
        {"3 أيام", "3 أيام"},
        {"النتيجة: \u20685 km\u2069", "النتيجة: \u20685 km\u2069"},
        {"", ""},
        {"— ?", "— ?"},
        {"أحد + سبت", "أحد + سبت"},
        {"\u0663 · ?", "\u2068\u0663 · ?\u2069"},
        // each line alone: a line break ends an isolate
        {"Total: 5\nالخصم\nmore", "\u2068Total: 5\u2069\nالخصم\n\u2068more\u2069"},
        // already set apart: not wrapped twice
        {"\u20685 km\u2069", "\u20685 km\u2069"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Localizer::isolate(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
    }
}

TEST_F(LocTest, FiveFormsFollowTheCount) {
    struct CountCase {
        const char* count;
        const char* shown;
    };
    const CountCase cases[] = {
        {"1", "يوم واحد"},
        {"1.0", "يوم واحد"},
        {"2", "يومان"},
        {"3", "3 أيام"},
        {"10", "10 أيام"},
        {"11", "11 يومًا"},
        {"99", "99 يومًا"},
        {"0", "0 يوم"},
        {"100", "100 يوم"},
        {"101", "101 يوم"},
        {"102", "102 يوم"},
        {"103", "103 أيام"},
        {"111", "111 يومًا"},
        {"1,000", "1,000 يوم"},
        {"2.5", "2.5 يوم"},
        {"-3", "-3 يوم"},
        {"+3", "+3 أيام"},
        {"1,011", "1,011 يومًا"},
        // beyond a 64-bit whole number: the last form, without stopping the program
        {"99999999999999999999", "99999999999999999999 يوم"},
    };
    for (const auto& c : cases) {
        const QString english = QString::fromUtf8(c.count) + QStringLiteral(" days");
        EXPECT_EQ(arabic.t(english), QString::fromUtf8(c.shown)) << c.count;
    }
}

TEST_F(LocTest, FillResolvesOnlyTheFirstGroupAndLeavesSpareSlots) {
    EXPECT_EQ(Localizer::fill(QStringLiteral("{a|b|c|d|e} {f|g|h|i|j}"), {QStringLiteral("2")}),
              QStringLiteral("b {f|g|h|i|j}"));
    EXPECT_EQ(Localizer::fill(QStringLiteral("%@ and %@"), {QStringLiteral("1")}),
              QStringLiteral("1 and %@"));
    EXPECT_EQ(Localizer::fill(QStringLiteral("%@"), {QStringLiteral("1"), QStringLiteral("2")}),
              QStringLiteral("1"));
    EXPECT_EQ(Localizer::fill(QStringLiteral("%2$@-%1$@-%2$@"), {QStringLiteral("1"), QStringLiteral("2")}),
              QStringLiteral("2-1-2"));
    EXPECT_EQ(Localizer::fill(QStringLiteral("no slots"), {}), QStringLiteral("no slots"));
}

TEST_F(LocTest, LabelSplitsUpToFiftyNineCharactersCountedAsGraphemes) {
    // "é" as e and a combining accent: two UTF-16 units, one character
    const QString accented = QStringLiteral("e\u0301");
    const QString label59 = accented.repeated(59);
    const QString label60 = accented.repeated(60);
    EXPECT_EQ(arabic.t(label59 + QStringLiteral(": Total")), label59 + QStringLiteral(": المجموع"));
    EXPECT_EQ(arabic.t(label60 + QStringLiteral(": Total")), label60 + QStringLiteral(": Total"));
}

TEST_F(LocTest, MissesAreLoggedOncePieceByPieceOnOneLine) {
    arabic.t(QStringLiteral("Alpha · Beta"));
    arabic.t(QStringLiteral("Alpha"));
    arabic.t(QStringLiteral("Two\nlines"));
    arabic.t(QStringLiteral("Two\nlines"));
    // not worth a translator's time: no two ASCII letters in a row
    arabic.t(QStringLiteral("a1 b2"));
    arabic.t(QStringLiteral("نص عربي"));
    arabic.t(QStringLiteral("42 ∑"));
    EXPECT_EQ(missLog(), QStringLiteral("Alpha\nBeta\nTwo\u23CElines\n"));

    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(missPath).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(LocTest, LogAppendsToWhatTheFileHeld) {
    {
        QFile file(missPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Earlier run\n");
    }
    arabic.t(QStringLiteral("Gamma"));
    EXPECT_EQ(missLog(), QStringLiteral("Earlier run\nGamma\n"));
}

TEST_F(LocTest, UserTextIsTranslatedButNeverLogged) {
    EXPECT_EQ(arabic.user(QStringLiteral("Total: my secret note")),
              QStringLiteral("المجموع: \u2068my secret note\u2069"));
    EXPECT_EQ(arabic.user(QStringLiteral("Visit the bank")), QStringLiteral("Visit the bank"));
    EXPECT_FALSE(QFile::exists(missPath));
}

TEST_F(LocTest, AnUnwritableLogIsDroppedSilently) {
    Localizer unwritable(true, {}, folder.filePath(QStringLiteral("no/such/folder/misses.txt")));
    EXPECT_EQ(unwritable.t(QStringLiteral("Lost text")), QStringLiteral("Lost text"));
    Localizer silent(true, {}, std::nullopt);
    EXPECT_EQ(silent.t(QStringLiteral("Untranslated: 9:05 PM")), QStringLiteral("Untranslated: 9:05 \u0645"));
}

TEST(LocTable, OnlyAnObjectOfStringsIsATable) {
    EXPECT_EQ(Localizer::parseTable(R"({"A": "ب", "C": "د"})").size(), 2);
    for (const char* bad :
         {R"({"A": "ب", "C": 1})", R"({"A": null})", R"(["A"])", R"("A")", "{", "", "{\"A\": {}}"}) {
        EXPECT_TRUE(Localizer::parseTable(bad).isEmpty()) << bad;
    }
    Localizer empty(true, Localizer::parseTable("not json"), std::nullopt);
    EXPECT_EQ(empty.t(QStringLiteral("Total: 3 · 10:30 AM")),
              QStringLiteral("Total: \u20683\u2069 · 10:30 \u0635"));
}

TEST(LocLanguage, FirstOfferedLanguageDecides) {
    struct LanguageCase {
        QStringList languages;
        bool arabic;
    };
    const LanguageCase cases[] = {
        {{QStringLiteral("ar")}, true},
        {{QStringLiteral("ar-SA"), QStringLiteral("en")}, true},
        {{QStringLiteral("ar_EG.UTF-8")}, true},
        {{QStringLiteral("fr-FR"), QStringLiteral("ar")}, true},
        {{QStringLiteral("en-US"), QStringLiteral("ar")}, false},
        {{QStringLiteral("arn"), QStringLiteral("en")}, false},
        {{QStringLiteral("C")}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Localizer::prefersArabic(c.languages), c.arabic) << c.languages.join(u',').toStdString();
    }
    EXPECT_EQ(Loc::languageList(QStringLiteral("(ar)")), QStringList{QStringLiteral("ar")});
    EXPECT_EQ(Loc::languageList(QStringLiteral("( \"en\", ar )")),
              (QStringList{QStringLiteral("en"), QStringLiteral("ar")}));
    EXPECT_EQ(Loc::languageList(QStringList{QStringLiteral("ar")}), QStringList{QStringLiteral("ar")});
    EXPECT_TRUE(Loc::languageList(QVariant()).isEmpty());
}

// The process-wide Loc decides its language once; each case runs in a fresh process so the decision
// and the table are made anew, as at a real start.
class LocProcess : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

[[noreturn]] void exitWith(bool passed) {
    std::exit(passed ? 0 : 1);
}

QCoreApplication* makeApp(QStringList arguments) {
    static std::vector<QByteArray> storage;
    static std::vector<char*> argv;
    static int argc = 0;
    for (const auto& argument : arguments) {
        storage.push_back(argument.toUtf8());
    }
    for (auto& bytes : storage) {
        argv.push_back(bytes.data());
    }
    argv.push_back(nullptr);
    argc = static_cast<int>(storage.size());
    return new QCoreApplication(argc, argv.data());
}

void arabicByLaunchArgument() {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("MIRVO_MISSES", QFile::encodeName(home.filePath(QStringLiteral("misses.txt"))));
    makeApp({QStringLiteral("mirvo"), QStringLiteral("-AppleLanguages"), QStringLiteral("ar")});
    QFile log(home.filePath(QStringLiteral("misses.txt")));
    exitWith(Loc::arabic() && Loc::t("Calculator") == QStringLiteral("الآلة الحاسبة") &&
             Loc::t("Zzz untranslated") == QStringLiteral("Zzz untranslated") &&
             Loc::user("Zzz private") == QStringLiteral("Zzz private") && log.open(QIODevice::ReadOnly) &&
             log.readAll() == "Zzz untranslated\n");
}

void storedEnglishOverSystemArabic() {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QDir().mkpath(home.filePath(QStringLiteral("Mirvo Oskel")));
    QFile ini(home.filePath(QStringLiteral("Mirvo Oskel/mirvo-oskel.ini")));
    if (!ini.open(QIODevice::WriteOnly)) {
        exitWith(false);
    }
    ini.write("[General]\nAppleLanguages=en\n");
    ini.close();
    qputenv("LANGUAGE", "ar");
    qputenv("LC_ALL", "ar_SA.UTF-8");
    makeApp({QStringLiteral("mirvo")});
    exitWith(!Loc::arabic() && Loc::t("Calculator") == QStringLiteral("Calculator"));
}

void systemArabic() {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("LANGUAGE", "ar:en");
    qputenv("LC_ALL", "ar_SA.UTF-8");
    makeApp({QStringLiteral("mirvo")});
    exitWith(Loc::arabic() && Loc::t("Settings") == QStringLiteral("الإعدادات"));
}

TEST_F(LocProcess, LaunchArgumentChoosesArabicAndTheBundledTableIsRead) {
    EXPECT_EXIT(arabicByLaunchArgument(), testing::ExitedWithCode(0), "");
}

TEST_F(LocProcess, StoredChoiceComesBeforeTheSystemLanguage) {
    EXPECT_EXIT(storedEnglishOverSystemArabic(), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(systemArabic(), testing::ExitedWithCode(0), "");
}

} // namespace
