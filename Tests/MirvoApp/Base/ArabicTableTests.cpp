#include "MirvoApp/Base/LibraryHttpClient.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Dates/DateMath.h"
#include "MirvoCore/Dates/Gratuity.h"
#include "MirvoCore/Dates/Hijri.h"
#include "MirvoCore/Dates/Holiday.h"
#include "MirvoCore/Dates/TimeMath.h"
#include "MirvoCore/Dates/WeekendRule.h"
#include "MirvoCore/Exchange/Translate.h"
#include "MirvoCore/Exchange/TranslationService.h"
#include "MirvoCore/Numbers/Money.h"
#include "MirvoCore/Numbers/PercentMath.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Decimal d(const char* text) {
    return *Decimal::fromString(text);
}

/// Every text that reaches Loc::t from these results, through the table the program embeds: what has
/// no Arabic form lands in the miss log, which must stay empty.
class ArabicTable : public testing::Test {
protected:
    QTemporaryDir folder;
    QString missPath = folder.filePath(QStringLiteral("misses.txt"));
    Localizer arabic{true, Loc::bundledTable(), missPath};

    std::vector<std::string_view> skipped;

    void show(std::string_view text) {
        for (auto part : skipped) {
            if (text.find(part) != std::string_view::npos) {
                return;
            }
        }
        arabic.t(toQString(text));
    }

    void show(const std::vector<ResultRow>& rows) {
        EXPECT_FALSE(rows.empty());
        for (const auto& row : rows) {
            show(row.label);
            show(row.value);
            if (row.note) {
                show(*row.note);
            }
        }
    }

    /// The texts without an Arabic form, one a line.
    std::string misses() const {
        QFile file(missPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
};

TEST_F(ArabicTable, IsEmbeddedAndReadable) {
    EXPECT_GT(Loc::bundledTable().size(), 50);
}

TEST_F(ArabicTable, NamesTheProgramsPeopleHaveOnLinux) {
    // Help texts say where a copy pastes: LibreOffice Impress, Writer and Calc, or any spreadsheet,
    // never another platform's programs.
    const QRegularExpression elsewhere(QStringLiteral(
        "\\b(PowerPoint|Keynote|Excel|Finder|Microsoft|Word (or|and)|and Word|or Numbers)\\b"));
    const Localizer::Table table = Loc::bundledTable();
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        EXPECT_FALSE(elsewhere.match(it.key()).hasMatch()) << it.key().toStdString();
        EXPECT_FALSE(elsewhere.match(it.value()).hasMatch()) << it.value().toStdString();
    }
}

// A caption is shown upper-cased (Card, the fields' captions, PageParts::captioned) from the text as it
// is stored; the table holds that text once, not again in capitals.
TEST_F(ArabicTable, HoldsEachTextOnceNotAgainInCapitals) {
    const Localizer::Table table = Loc::bundledTable();
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        const QString capitals = it.key().toUpper();
        EXPECT_TRUE(capitals == it.key() || !table.contains(capitals)) << capitals.toStdString();
    }
}

TEST_F(ArabicTable, CoversEveryModuleAndSection) {
    for (Module module : Module::allCases()) {
        show(module.title());
        show(module.subtitle());
    }
    for (auto section : Module::sections()) {
        show(section);
    }
    EXPECT_EQ(misses(), "");
}

// The calculator page carries its own Arabic texts; the page's title must be the name the sidebar, the
// window title and the Go menu give the module, or one thing has two names.
TEST_F(ArabicTable, TheCalculatorPageCallsItselfByTheModulesName) {
    // The page's modules as the program ships them, joined into one.
    QFile texts(QStringLiteral(":/web/js/app.js"));
    ASSERT_TRUE(texts.open(QIODevice::ReadOnly));
    const QString source = QString::fromUtf8(texts.readAll());
    const QRegularExpression entry(QStringLiteral(R"re("Calculator"\s*:\s*"([^"]*)")re"));
    const auto match = entry.match(source);
    ASSERT_TRUE(match.hasMatch());
    const QString moduleName = toQString(Module(Module::calculator).title());
    EXPECT_EQ(match.captured(1), Loc::bundledTable().value(moduleName));
}

TEST_F(ArabicTable, CoversWeekendPresetsAndTheModelsTexts) {
    for (const auto& preset : WeekendRule::presets()) {
        show(preset.name);
    }
    CalendarKit::arabicNames = true; // as the footer shows it in Arabic
    for (const auto& preset : WeekendRule::presets()) {
        show(preset.rule.summary());
    }
    CalendarKit::arabicNames = false;
    for (const char* text : {"Saved to history", "Could not save to history",
                             "Enter values above to see results.", "Type two numbers to compare them."}) {
        show(text);
    }
    EXPECT_EQ(misses(), "");
}

TEST_F(ArabicTable, CoversThePercentageResults) {
    using namespace PercentMath;
    for (auto [a, b] : {std::pair{"80", "100"}, {"100", "80"}, {"0", "5"}, {"5", "5"}, {"-50", "-25"}}) {
        show(Relationship{d(a), d(b)}.rows());
    }
    show(change(d("80"), d("15")).rows());
    show(change(d("80"), d("-12.5")).rows());
    show(change(d("80"), d("-100")).rows());
    show(discount(d("200"), {d("20"), d("10")}).rows());
    show(discount(d("200"), {d("25")}).rows());
    show(taxFromNet(d("100"), d("5")).rows());
    show(taxFromGross(d("105"), d("5"))->rows());
    for (auto rounding : allSplitRoundings) {
        show(tip(d("100"), d("15"), 3, rounding).rows());
        show(tip(d("100"), d("15"), 1, rounding).rows());
        show(rawValue(rounding));
    }
    show(margin(d("80"), d("100")).rows());
    show(margin(d("0"), d("100")).rows());
    show(margin(d("80"), d("0")).rows());
    show(margin(d("120"), d("100")).rows());
    show(growth(d("100"), d("150"), d("3")).rows());
    show(growth(d("100"), d("50"), d("2")).rows());
    show(growth(d("0"), d("50"), d("2")).rows());
    show(compound(d("100"), {d("10"), d("-10")}).rows());
    show(compound(d("100"), {d("50"), d("50"), d("50")}).rows());
    show(tolerance(d("100"), d("102"), d("5")).rows());
    show(tolerance(d("100"), d("110"), d("5")).rows());
    show(tolerance(d("100"), d("98"), std::nullopt).rows());
    show(tolerance(d("0"), d("1"), d("5")).rows());
    EXPECT_EQ(misses(), "");
}

TEST_F(ArabicTable, CoversTheLoanResults) {
    for (auto kind : Loan::allRateKinds) {
        show(Loan::rows(d("100000"), d("5"), 60, kind));
        show(Loan::rows(d("100000"), d("0"), 12, kind));
        show(Loan::rows(d("5000"), d("12"), 1, kind));
        show(Loan::label(kind));
    }
    EXPECT_EQ(misses(), "");
}

TEST_F(ArabicTable, CoversTheCharityResults) {
    show(Charity::rows({d("10000"), d("2500")}, d("1500"), d("2.5"), std::nullopt));
    show(Charity::rows({d("10000")}, d("0"), d("2.5"), d("5000")));
    show(Charity::rows({d("1000")}, d("0"), d("2.5"), d("5000")));
    show(Charity::rows({d("1000")}, d("3000"), d("2.5"), d("5000")));
    show(Charity::rows({d("0")}, d("100"), d("2.5"), std::nullopt));
    EXPECT_EQ(misses(), "");
}

TEST_F(ArabicTable, CoversTheTimeResults) {
    // In Arabic the core writes its dates in Arabic itself; a zone's identifier is shown as it is, so
    // the rows that name one ("In Asia/Tokyo") stay out of this check.
    CalendarKit::arabicNames = true;
    skipped = {"Asia/Kolkata", "America/New_York", "Asia/Tokyo", "UTC"};
    const auto utc = TimeZone::utc();
    for (const char* zone : {"Asia/Kolkata", "America/New_York", "Asia/Tokyo", "UTC"}) {
        for (Instant moment :
             {1'767'297'600.0, 1'767'268'800.0, 1'767'222'000.0}) { // 20:00, 12:00, 23:00 UTC
            show(TimeMath::convert(moment, utc, *TimeZone::named(zone)).rows());
            show(TimeMath::convert(moment, *TimeZone::named(zone), utc).rows());
        }
    }
    const TimeOfDay nine{9, 0, 0}, half5{17, 30, 0}, late{22, 0, 0}, early{6, 15, 0};
    show(TimeMath::duration(nine, half5, 30, std::nullopt, std::nullopt)->rows());
    show(TimeMath::duration(nine, half5, 0, d("1000"), d("8"))->rows());
    show(TimeMath::duration(late, early, 45, d("12.5"), d("8"))->rows());
    show(TimeMath::duration(nine, nine, 0, d("10"), d("8"))->rows());
    show(TimeMath::duration(nine, TimeOfDay{9, 20, 0}, 60, d("10"), d("7.5"))->rows());
    CalendarKit::arabicNames = false;
    EXPECT_EQ(misses(), "");
}

TEST_F(ArabicTable, CoversTheDaysBetweenResults) {
    CalendarKit::arabicNames = true;
    // Holiday names are the user's own, and the zone's identifier is shown as it is.
    skipped = {"Eid", "National Day", "America/Sao_Paulo"};
    DateOptions options;
    options.timeZoneIdentifier = "America/Sao_Paulo";
    options.holidays = {Holiday("2026-03-20", "Eid"), Holiday("2026-12-02", "National Day")};
    const Calendar calendar = options.calendar();
    auto day = [&](int y, int m, int dd) { return *calendar.date(y, m, dd); };
    const std::pair<Instant, Instant> spans[] = {
        {day(2026, 1, 1), day(2026, 1, 1)},   {day(2026, 1, 1), day(2026, 1, 2)},
        {day(2026, 1, 1), day(2026, 1, 3)},   {day(2026, 1, 1), day(2026, 2, 1)},
        {day(2026, 1, 1), day(2026, 3, 15)},  {day(2025, 1, 1), day(2026, 1, 1)},
        {day(2024, 1, 1), day(2026, 2, 2)},   {day(2025, 2, 3), day(2026, 12, 25)},
        {day(2026, 12, 31), day(2026, 3, 1)}, {day(2020, 5, 17), day(2026, 5, 16)},
        {day(2026, 1, 5), day(2026, 1, 13)},
    };
    for (const auto& preset : WeekendRule::presets()) {
        options.weekendRule = preset.rule;
        for (bool include : {false, true}) {
            options.includeEndDate = include;
            for (const auto& [from, to] : spans) {
                show(DateMath::duration(from, to, options).rows());
            }
        }
    }
    CalendarKit::arabicNames = false;
    EXPECT_EQ(misses(), "");
}

TEST_F(ArabicTable, CoversTheMovedDates) {
    CalendarKit::arabicNames = true;
    DateOptions options;
    options.timeZoneIdentifier = "UTC";
    options.weekendRule = WeekendRule::friSat();
    const Calendar calendar = options.calendar();
    const Instant base = *calendar.date(2026, 1, 31);
    for (auto unit : DateMath::allUnits) {
        show(DateMath::rawValue(unit));
        for (std::int64_t amount : {1, 2, 5, 14, 100}) {
            for (bool subtracting : {false, true}) {
                show(DateMath::shift(base, {DateMath::Term(unit, amount)}, subtracting, options).rows());
            }
        }
    }
    using DateMath::Term;
    using DateMath::Unit;
    show(DateMath::shift(base, {Term(Unit::months, 1), Term(Unit::days, 3)}, false, options).rows());
    show(DateMath::shift(base, {Term(Unit::workdays, 10), Term(Unit::hours, 5)}, false, options).rows());
    show(DateMath::shift(base, {Term(Unit::days, 0)}, false, options).rows());
    CalendarKit::arabicNames = false;
    EXPECT_EQ(misses(), "");
}

TEST_F(ArabicTable, CoversDayFactsAgesAndSpans) {
    CalendarKit::arabicNames = true;
    for (const char* zone : {"UTC", "America/Sao_Paulo"}) {
        DateOptions options;
        options.timeZoneIdentifier = zone;
        options.holidays = {Holiday("2026-03-05", "\u0639\u064a\u062f")};
        const Calendar calendar = options.calendar();
        auto day = [&](int y, int m, int dd, int h = 0, int mi = 0, int sec = 0) {
            return *calendar.date(y, m, dd, h, mi, sec);
        };
        const Instant today = day(2026, 3, 5);
        for (Instant date : {day(2026, 3, 5), day(2026, 3, 6), day(2026, 3, 4), day(2024, 2, 29),
                             day(2026, 12, 31), day(2026, 1, 1), day(2031, 7, 14), day(1999, 11, 20)}) {
            show(DateMath::facts(date, options, today).rows());
        }
        for (auto [birth, on] : {std::pair{day(1990, 5, 17), today},
                                 {day(2024, 2, 29), today},
                                 {day(2026, 3, 5), today},
                                 {day(2025, 3, 4), today},
                                 {day(2027, 1, 1), today},
                                 {day(2000, 3, 6), today},
                                 {day(2024, 3, 5), today}}) {
            show(DateMath::age(birth, on, options).rows());
        }
        for (auto [from, to] : {std::pair{day(2026, 3, 5, 9, 30), day(2026, 3, 5, 17, 45, 10)},
                                {day(2026, 3, 5), day(2027, 4, 6, 1, 1, 1)},
                                {day(2026, 3, 5, 12), day(2026, 3, 1, 8)},
                                {day(2026, 3, 5), day(2026, 3, 5)},
                                {day(2020, 1, 1), day(2026, 3, 5, 0, 0, 1)},
                                {day(2026, 3, 5), day(2026, 5, 7, 2, 2, 2)}}) {
            show(DateMath::span(from, to, options).rows());
        }
    }
    CalendarKit::arabicNames = false;
    EXPECT_EQ(misses(), "");
}

TEST_F(ArabicTable, CoversTheHijriRows) {
    CalendarKit::arabicNames = true;
    // The note gives the date in the other language on purpose: in Arabic, the English form.
    skipped = {" AH"};
    const Calendar calendar = CalendarKit::calendar(*TimeZone::named("Asia/Riyadh"));
    for (Instant date : {*calendar.date(2026, 3, 5), *calendar.date(2026, 2, 18), *calendar.date(2026, 5, 26),
                         *calendar.date(1900, 1, 1)}) {
        show(Hijri::rows(date, calendar));
    }
    CalendarKit::arabicNames = false;
    EXPECT_EQ(misses(), "");
}

TEST_F(ArabicTable, CoversTheGratuityResults) {
    const Calendar calendar = CalendarKit::calendar(TimeZone::utc());
    auto day = [&](int y, int m, int dd) { return *calendar.date(y, m, dd); };
    show(Gratuity::rows(day(2019, 3, 1), day(2026, 2, 28), d("12000"), 0, calendar));
    show(Gratuity::rows(day(2024, 3, 1), day(2026, 2, 28), d("12000"), 10, calendar));
    show(Gratuity::rows(day(2025, 9, 1), day(2026, 2, 28), d("12000"), 0, calendar));
    show(Gratuity::rows(day(1990, 1, 1), day(2026, 1, 1), d("50000"), 0, calendar));
    EXPECT_EQ(misses(), "");
}

TEST_F(ArabicTable, CoversTheTranslationFailures) {
    // These answers are given before anything is sent.
    const TranslationService service(std::make_shared<LibraryHttpClient>());
    auto failure = [&](std::string_view text, std::string_view from, std::string_view to) {
        const auto result = service.translate(text, from, to);
        const auto* failed = std::get_if<TranslationResult::Failed>(&result.value);
        EXPECT_TRUE(failed) << text;
        return failed ? failed->message : std::string();
    };
    show(failure(" \n ", "en", "ar"));
    for (const auto& language : Translate::languages()) {
        show(failure("text", language.code, language.code));
    }
    show("No translator answered. Check the connection and try again.");
    show("No translator answered. Check the connection, or choose the language you are translating from and "
         "try "
         "again.");
    EXPECT_EQ(misses(), "");
}

TEST_F(ArabicTable, CoversTheBestBuyResults) {
    using BestBuy::Measure;
    using BestBuy::Offer;
    const auto one = d("1");
    const std::vector<std::vector<Offer>> samples{
        {Offer(d("12.50"), d("1"), Measure::kg, one, one, one),
         Offer(d("4"), d("250"), Measure::g, one, one, one),
         Offer(d("30"), d("500"), Measure::g, d("2"), d("3"), one)},
        {Offer(d("5"), d("1"), Measure::l, one, one, one),
         Offer(d("5"), d("1000"), Measure::ml, one, one, one)},
        {Offer(d("20"), d("200"), Measure::sheet, d("1"), d("12"), d("2")),
         Offer(d("18"), d("250"), Measure::sheet, d("1"), d("10"), d("3"))},
        {Offer(d("9"), d("30"), Measure::piece, one, one, one),
         Offer(d("10"), d("40"), Measure::piece, one, one, one)},
        {Offer(d("9"), d("10"), Measure::metre, one, one, one),
         Offer(d("10"), d("12"), Measure::metre, one, one, one)},
        {Offer(d("9"), d("30"), Measure::wash, one, one, one),
         Offer(d("10"), d("40"), Measure::wash, one, one, one)},
        {Offer(d("9"), d("1"), Measure::kg, one, one, one),
         Offer(d("10"), d("1"), Measure::l, one, one, one)},
    };
    for (const auto& offers : samples) {
        show(BestBuy::rows(offers));
    }
    for (auto measure : BestBuy::allMeasures) {
        show(BestBuy::label(measure));
        show(BestBuy::singular(measure));
    }
    EXPECT_EQ(misses(), "");
}

} // namespace
