/*
 * Checks conversion between Gregorian days and Hijri dates, both ways, over the covered years 1950
 * to 2070, and the texts, month spans, coming occasions and rows built on it. Fixed dates pin down
 * known results, and a walk over the whole range compares each day with ICU's Umm al-Qura
 * calendar. A date depends on the local day of the calendar passed in, so tests name their zone.
 * Requests outside the range, or for a day that does not exist, must give an empty result and not
 * a nearby date.
 */
#include "DateMathTestSupport.h"

#include "MirvoCore/Dates/Hijri.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <memory>

using Hijri::HDate;
using Weight = ResultRow::Weight;

namespace {

// Turns a missing result into a word, so that tables can hold dates and refusals in the same text
// column.
std::string keyOf(const std::optional<Instant>& instant, const Calendar& calendar) {
    return instant ? CalendarKit::dayKey(*instant, calendar) : "absent";
}

Instant dayIn(const Calendar& calendar, std::int64_t year, int month, int day, int hour = 0, int minute = 0,
              int second = 0) {
    // Dereferenced without a check: callers must pass a date and time that exist in the calendar.
    return *calendar.date(year, month, day, hour, minute, second);
}

} // namespace

TEST(Hijri, OfficialDates) {
    const Calendar riyadh = calendarIn("Asia/Riyadh");
    // Mind the field order: the Gregorian date is year, month, day, while the Hijri date is day,
    // month, year.
    struct Case {
        Civil::Date gregorian;
        HDate hijri;
        const char* english;
    } cases[] = {
        {{2025, 3, 1}, {1, 9, 1446}, "1 Ramadan 1446 AH"},
        {{2025, 3, 30}, {1, 10, 1446}, "1 Shawwal 1446 AH"},
        {{2025, 6, 5}, {9, 12, 1446}, "9 Dhu al-Hijjah 1446 AH"},
        {{2025, 6, 6}, {10, 12, 1446}, "10 Dhu al-Hijjah 1446 AH"},
        {{2025, 6, 26}, {1, 1, 1447}, "1 Muharram 1447 AH"},
        {{2026, 2, 17}, {29, 8, 1447}, "29 Shaban 1447 AH"},
        {{2026, 2, 18}, {1, 9, 1447}, "1 Ramadan 1447 AH"},
        {{2026, 3, 20}, {1, 10, 1447}, "1 Shawwal 1447 AH"},
        {{1950, 1, 1}, {12, 3, 1369}, "12 Rabi al-Awwal 1369 AH"},
    };
    for (const auto& c : cases) {
        // Taken at 15:00, while the way back must return the start of the day: the time of day is
        // lost in the conversion.
        const Instant day = dayIn(riyadh, c.gregorian.year, c.gregorian.month, c.gregorian.day, 15);
        const auto hijri = Hijri::date(day, riyadh);
        ASSERT_TRUE(hijri) << c.english;
        EXPECT_EQ(*hijri, c.hijri) << c.english;
        EXPECT_EQ(Hijri::english(*hijri), c.english);
        EXPECT_EQ(Hijri::gregorian(c.hijri.day, c.hijri.month, c.hijri.year, riyadh),
                  CalendarKit::startOfDay(day, riyadh))
            << c.english;
    }
}

TEST(Hijri, EveryCoveredDayRoundTripsAndMatchesIcu) {
    // Held against ICU's own Umm al-Qura calendar, read afresh for each day.
    UErrorCode status = U_ZERO_ERROR;
    // createInstance takes ownership of the zone, hence the clone of ICU's shared GMT object.
    std::unique_ptr<icu::Calendar> icu(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("en_US_POSIX@calendar=islamic-umalqura"), status));
    ASSERT_TRUE(U_SUCCESS(status));

    const Calendar calendar = calendarIn("Asia/Riyadh");
    const std::int64_t first = Civil::dayNumber(1950, 1, 1);
    const std::int64_t last = Civil::dayNumber(2070, 12, 31);
    std::optional<HDate> previous;
    // Days seen so far in the current month, or 0 while its first day has not been seen. The walk
    // begins on 12 Rabi al-Awwal 1369, so that partial month is left out of the length check.
    int monthLength = 0;
    int fullMonths = 0;
    int failures = 0;
    // Gives up after ten failures, so that a broken table does not flood the output.
    for (std::int64_t n = first; n <= last && failures < 10; ++n) {
        const Civil::Date g = Civil::date(n);
        // 09:30 instead of midnight, so the way back also has to find the start of the day.
        const Instant day = dayIn(calendar, g.year, g.month, g.day, 9, 30);
        const auto hijri = Hijri::date(day, calendar);
        const std::string what = CalendarKit::dayKey(day, calendar);
        if (!hijri) {
            ADD_FAILURE() << "no Hijri date for " << what;
            ++failures;
            continue;
        }
        // Noon GMT of day n in milliseconds since the epoch. As the ICU calendar runs in GMT, noon
        // keeps it clear of either day boundary.
        icu->setTime((static_cast<double>(n) * 86400 + 43200) * 1000, status);
        // ICU counts months from 0, the Hijri dates here from 1.
        const HDate fromIcu{icu->get(UCAL_DATE, status), icu->get(UCAL_MONTH, status) + 1,
                            icu->get(UCAL_EXTENDED_YEAR, status)};
        // Two checks in one: the forward result must equal ICU's, and converting it back must give
        // the same local day.
        if (*hijri != fromIcu || Hijri::gregorian(hijri->day, hijri->month, hijri->year, calendar) !=
                                     CalendarKit::startOfDay(day, calendar)) {
            ADD_FAILURE() << what << ": " << Hijri::english(*hijri) << " / ICU " << Hijri::english(fromIcu);
            ++failures;
        }
        if (previous) {
            // A date with day 1 closes the month before. Its length is known just now, and a Hijri
            // month has 29 or 30 days.
            if (hijri->day == 1) {
                // The month before ended: a whole month when it was seen from its first day.
                if (monthLength > 0) {
                    if (monthLength != 29 && monthLength != 30) {
                        ADD_FAILURE() << "a month of " << monthLength << " days before " << what;
                        ++failures;
                    }
                    ++fullMonths;
                }
                // Month 12 is followed by month 1.
                EXPECT_EQ(hijri->month, previous->month % 12 + 1) << what;
                monthLength = 1;
            } else {
                EXPECT_EQ(hijri->day, previous->day + 1) << what;
                // A month not seen from its first day stays at 0 and is not measured.
                monthLength = monthLength > 0 ? monthLength + 1 : 0;
            }
        }
        previous = hijri;
    }
    // ICU calls leave an earlier error in `status` untouched, so one check after the loop covers
    // the whole walk.
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(failures, 0);
    // 121 Gregorian years hold about 124.7 Hijri years.
    EXPECT_GT(fullMonths, 1490);
}

TEST(Hijri, CoveredRangeFollowsTheLocalDay) {
    const Calendar utc = calendarIn("UTC");
    const Calendar tokyo = calendarIn("Asia/Tokyo"); // 9 hours ahead of UTC
    struct Case {
        // A reference, so the two calendars above must outlive the table. For Tokyo, 20:00 UTC is
        // already 05:00 on the next day, which moves both ends of the range.
        const Calendar& calendar;
        Instant at;
        bool covered;
    } cases[] = {
        {utc, utcInstant(1950, 1, 1), true},
        {utc, utcInstant(1950, 1, 1, 23, 59, 59), true},
        {utc, utcInstant(1949, 12, 31, 23, 59, 59), false},
        {utc, utcInstant(2070, 12, 31, 23, 59, 59), true},
        {utc, utcInstant(2071, 1, 1), false},
        {tokyo, utcInstant(1949, 12, 31, 20), true},
        {tokyo, utcInstant(2070, 12, 31, 20), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hijri::covers(c.at, c.calendar), c.covered) << CalendarKit::fullDateTime(c.at, c.calendar);
        EXPECT_EQ(Hijri::date(c.at, c.calendar).has_value(), c.covered);
    }
    // The same moment is the last day of Shaban in London and the first of Ramadan in Riyadh.
    const Instant evening = utcInstant(2026, 2, 17, 22);
    EXPECT_EQ(Hijri::date(evening, calendarIn("Europe/London")), (HDate{29, 8, 1447}));
    EXPECT_EQ(Hijri::date(evening, calendarIn("Asia/Riyadh")), (HDate{1, 9, 1447}));
}

TEST(Hijri, GregorianRefusesDaysThatDoNotExist) {
    const Calendar calendar = calendarIn("UTC");
    // Parts are 64-bit so that extreme years can be passed in; they must be refused like any other
    // bad part. A day too many is refused as well, not carried over: 30 Muharram 1446 does not
    // become 1 Safar.
    struct Case {
        std::int64_t day, month, year;
        const char* result;
    } cases[] = {
        {29, 1, 1446, "2024-08-04"}, {30, 1, 1446, "absent"}, // Muharram 1446 has 29 days
        {30, 2, 1446, "2024-09-03"}, {31, 2, 1446, "absent"},
        {0, 2, 1446, "absent"},      {1, 13, 1446, "absent"},
        {1, 0, 1446, "absent"},      {1, 1, 1368, "absent"}, // before 1950
        {1, 1, 100000, "absent"},    {1, 1, std::numeric_limits<std::int64_t>::min(), "absent"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyOf(Hijri::gregorian(c.day, c.month, c.year, calendar), calendar), c.result)
            << c.day << "/" << c.month << "/" << c.year;
    }
    // The ends of the covered range.
    const auto lastDay = Hijri::date(utcInstant(2070, 12, 31), calendar);
    ASSERT_TRUE(lastDay);
    EXPECT_EQ(keyOf(Hijri::gregorian(lastDay->day, lastDay->month, lastDay->year, calendar), calendar),
              "2070-12-31");
    // A Hijri month has at least 29 days, so below 29 the next day surely exists, and its refusal
    // comes from the end of the range and not from a bad day number.
    const HDate afterLast = lastDay->day < 29 ? HDate{lastDay->day + 1, lastDay->month, lastDay->year}
                                              : HDate{1, lastDay->month % 12 + 1, lastDay->year};
    EXPECT_EQ(Hijri::gregorian(afterLast.day, afterLast.month, afterLast.year, calendar), std::nullopt);
    const auto firstDay = Hijri::date(utcInstant(1950, 1, 1), calendar);
    ASSERT_TRUE(firstDay);
    EXPECT_EQ(keyOf(Hijri::gregorian(firstDay->day, firstDay->month, firstDay->year, calendar), calendar),
              "1950-01-01");
    // The range starts on the 12th of a month, so the 11th is a real day that is refused for lying
    // before 1950.
    EXPECT_EQ(Hijri::gregorian(firstDay->day - 1, firstDay->month, firstDay->year, calendar), std::nullopt);
}

TEST(Hijri, TextsAndMonthNames) {
    const HDate ramadan{1, 9, 1447};
    EXPECT_EQ(Hijri::english(ramadan), "1 Ramadan 1447 AH");
    EXPECT_EQ(Hijri::arabic(ramadan), "1 رمضان 1447 هـ");
    EXPECT_EQ(Hijri::arabic(HDate{30, 12, 1447}), "30 ذو الحجة 1447 هـ");
    EXPECT_EQ(Hijri::monthName(9), "Ramadan");
    // Month numbers start at 1, and those outside 1 to 12 give an empty name. The arrays below are
    // indexed from 0, so Dhu al-Hijjah, month 12, is at 11.
    EXPECT_EQ(Hijri::monthName(0), "");
    EXPECT_EQ(Hijri::monthName(13), "");
    EXPECT_EQ(Hijri::monthsEnglish()[0], "Muharram");
    EXPECT_EQ(Hijri::monthsArabic()[11], "ذو الحجة");
    {
        // Under the switch english() returns the Arabic text too, in spite of its name. The block
        // ends the switch, and the check after it proves that English is back.
        const ScopedNames arabic(true);
        EXPECT_EQ(Hijri::english(ramadan), Hijri::arabic(ramadan));
        EXPECT_EQ(Hijri::monthName(9), "رمضان");
    }
    EXPECT_EQ(Hijri::english(ramadan), "1 Ramadan 1447 AH");
}

TEST(Hijri, MonthSpanOfAPeriod) {
    const Calendar calendar = calendarIn("Asia/Riyadh");
    // A span inside one month gives one name, two months of one year share the year, and a span
    // across the new year writes both years.
    struct Case {
        Civil::Date from, to;
        const char* english;
        const char* arabic;
    } cases[] = {
        {{2026, 2, 20}, {2026, 2, 26}, "Ramadan 1447 AH", "رمضان 1447 هـ"},
        {{2026, 3, 1}, {2026, 3, 31}, "Ramadan \u2013 Shawwal 1447 AH", "رمضان \u2013 شوال 1447 هـ"},
        {{2025, 6, 1},
         {2025, 6, 30},
         "Dhu al-Hijjah 1446 \u2013 Muharram 1447 AH",
         "ذو الحجة 1446 \u2013 محرم 1447 هـ"},
    };
    for (const auto& c : cases) {
        const Instant from = dayIn(calendar, c.from.year, c.from.month, c.from.day);
        // The last second of the period's final day, so a month that begins on that day would
        // still belong to the span.
        const Instant to = dayIn(calendar, c.to.year, c.to.month, c.to.day, 23, 59, 59);
        EXPECT_EQ(Hijri::span(from, to, calendar), c.english);
        // Declared after the English check and dropped at the end of each turn, so the next case
        // starts in English again.
        const ScopedNames arabic(true);
        EXPECT_EQ(Hijri::span(from, to, calendar), c.arabic);
    }
    // One end inside the range is not enough: here the start is covered and the end is not, and
    // the next check has it the other way round.
    EXPECT_EQ(Hijri::span(dayIn(calendar, 2070, 12, 1), dayIn(calendar, 2071, 1, 1), calendar), std::nullopt);
    EXPECT_EQ(Hijri::span(dayIn(calendar, 1949, 12, 31), dayIn(calendar, 1950, 1, 1), calendar),
              std::nullopt);
}

TEST(Hijri, UpcomingOccasions) {
    const Calendar calendar = calendarIn("Asia/Riyadh");
    // Eid al-Adha 1446 itself: first, with no days to go.
    const auto onEid = Hijri::upcoming(dayIn(calendar, 2025, 6, 6, 20), calendar);
    ASSERT_EQ(onEid.size(), 6U);
    EXPECT_EQ(onEid[0].name, "Eid al-Adha");
    EXPECT_EQ(onEid[0].daysAway, 0);
    EXPECT_EQ(onEid[0].hijri, (HDate{10, 12, 1446}));
    EXPECT_EQ(onEid[0].date, dayIn(calendar, 2025, 6, 6));
    EXPECT_EQ(onEid[0].id(), "Eid al-Adha-1446");
    // The day after: Arafat Day and Eid al-Adha move to the next year and come last.
    const auto after = Hijri::upcoming(dayIn(calendar, 2025, 6, 7), calendar);
    ASSERT_EQ(after.size(), 6U);
    EXPECT_EQ(after[4].id(), "Arafat Day-1447");
    EXPECT_EQ(after[5].id(), "Eid al-Adha-1447");
    EXPECT_EQ(after[0].id(), "Islamic New Year-1447");
    // From 7 to 26 June 2025, the first of Muharram 1447.
    EXPECT_EQ(after[0].daysAway, 19);
    for (std::size_t i = 1; i < after.size(); ++i) {
        // Strictly ascending: the list is ordered by date, and no two occasions share a day.
        EXPECT_LT(after[i - 1].date, after[i].date);
    }
    // Late in 2070 the occasions whose next date falls in 2071 are left out.
    const auto late = Hijri::upcoming(dayIn(calendar, 2070, 12, 20), calendar);
    EXPECT_LT(late.size(), 6U);
    for (const auto& occasion : late) {
        EXPECT_TRUE(Hijri::covers(occasion.date, calendar)) << occasion.id();
    }
    // A day outside the range has no coming occasions at all.
    EXPECT_TRUE(Hijri::upcoming(dayIn(calendar, 2071, 1, 1), calendar).empty());
}

TEST(Hijri, Rows) {
    const Calendar calendar = calendarIn("Asia/Riyadh");
    const Instant day = dayIn(calendar, 2026, 3, 5, 10);
    // The first row gives the date itself, the others the coming occasions in order of date. Each
    // label carries the Hijri year of its own occasion, so it turns to 1448 from the Islamic New
    // Year on. The distances are counted from 5 March: 15 days to 20 March, 82 to 26 May.
    EXPECT_EQ(
        ResultRow::plainText(Hijri::rows(day, calendar)),
        "Hijri date: 16 Ramadan 1447 AH  (16 رمضان 1447 هـ)\n"
        "Eid al-Fitr 1447: Friday, 20 March 2026  (in 15 days · expected: the moon sighting can move it a "
        "day)\n"
        "Arafat Day 1447: Tuesday, 26 May 2026  (in 82 days · expected: the moon sighting can move it a "
        "day)\n"
        "Eid al-Adha 1447: Wednesday, 27 May 2026  (in 83 days · expected: the moon sighting can move it a "
        "day)\n"
        "Islamic New Year 1448: Tuesday, 16 June 2026  (in 103 days · expected: the moon sighting can move "
        "it "
        "a day)\n"
        "Prophet's Birthday 1448: Tuesday, 25 August 2026  (in 173 days · expected: the moon sighting can "
        "move "
        "it a day)\n"
        "Ramadan begins 1448: Monday, 8 February 2027  (in 340 days · expected: the moon sighting can move "
        "it "
        "a day)");
    const auto rows = Hijri::rows(day, calendar);
    EXPECT_EQ(rows[0].weight, Weight::primary);
    EXPECT_EQ(rows[1].weight, Weight::detail);

    const auto eve = Hijri::rows(dayIn(calendar, 2026, 3, 19), calendar);
    EXPECT_EQ(eve[1].note, "in 1 day · expected: the moon sighting can move it a day");
    // On the day itself the note reads "on this date" and not "in 0 days".
    const auto eid = Hijri::rows(dayIn(calendar, 2026, 3, 20), calendar);
    EXPECT_EQ(eid[1].note, "on this date · expected: the moon sighting can move it a day");

    const auto outside = Hijri::rows(dayIn(calendar, 2071, 1, 1), calendar);
    // Outside the range a single row of detail weight explains the gap, with no occasions after
    // it.
    ASSERT_EQ(outside.size(), 1U);
    EXPECT_EQ(outside[0], ResultRow("Hijri date", "Outside the Umm al-Qura table", "Covers 1950 to 2070",
                                    Weight::detail));

    // From here to the end of the test the first row swaps its texts, the Arabic date becoming the
    // value and the English one the note. Occasion labels stay English, while their dates are
    // written with Arabic names.
    const ScopedNames arabic(true);
    const auto arabicRows = Hijri::rows(day, calendar);
    EXPECT_EQ(arabicRows[0].value, "16 رمضان 1447 هـ");
    EXPECT_EQ(arabicRows[0].note, "16 Ramadan 1447 AH");
    EXPECT_EQ(arabicRows[1].label, "Eid al-Fitr 1447");
    EXPECT_EQ(arabicRows[1].value, "الجمعة، 20 مارس 2026");
}
