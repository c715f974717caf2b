/*
 * Runs tables of literal inputs through clock-time entry and formatting, duration texts, zone
 * conversion and shift arithmetic, and compares the results exactly, down to the minus sign used.
 * Zone conversions and shifts are checked in two stages: first the numbers held in the result
 * object, then the display rows built from it, so a failure shows whether arithmetic or formatting
 * moved. Texts with day or month names depend on the active name language, so those tests pin it
 * with a scoped object before converting. Edge inputs run to both ends of the 64-bit range, where
 * the code must give an exact text or no result.
 */
#include "DateTestSupport.h"

#include "MirvoCore/Dates/TimeMath.h"
#include "MirvoCore/Numbers/Numeric.h"

#include <array>
#include <limits>

using Weight = ResultRow::Weight;
using Tone = ResultRow::Tone;

namespace {

// The two ends are not symmetric: the magnitude of int64Min is one more than int64Max, so code
// that simply negates a negative input overflows on it.
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

// The parse result is dereferenced without a check, so pass only text that parses. A test that
// needs a non-number uses Decimal::invalid() instead.
Decimal dec(const char* text) {
    return *Decimal::fromString(text);
}

// Returns the first row with this label, or nullptr if there is none. The pointer refers into the
// given vector, so it is good only while that vector lives; a temporary from rows() lasts just to
// the end of the full expression.
const ResultRow* findRow(const std::vector<ResultRow>& rows, const std::string& label) {
    for (const auto& row : rows) {
        if (row.label == label) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

// On a 12-hour clock 12 counts as 0 before PM adds its 12 hours: 12 AM becomes 0, 12 PM becomes 12
// and 7 PM becomes 19.
TEST(TimeOfDay, TwelveHourEntry) {
    struct Case {
        // The inputs are 64-bit, so a number far outside the clock reaches the range check whole.
        // Hours must be 1 to 12 and minutes and seconds 0 to 59; 0 and 13 are refused, not
        // wrapped.
        std::int64_t hour12, minute, second;
        bool pm;
        std::optional<TimeOfDay> time;
    } cases[] = {
        {12, 0, 0, false, TimeOfDay(0, 0, 0)},
        {12, 0, 0, true, TimeOfDay(12, 0, 0)},
        {7, 30, 15, true, TimeOfDay(19, 30, 15)},
        {1, 0, 0, false, TimeOfDay(1, 0, 0)},
        {11, 59, 59, true, TimeOfDay(23, 59, 59)},
        {0, 0, 0, false, std::nullopt},
        {13, 0, 0, true, std::nullopt},
        {7, 60, 0, false, std::nullopt},
        {7, -1, 0, false, std::nullopt},
        {7, 0, 60, false, std::nullopt},
        {7, 0, -1, false, std::nullopt},
        {int64Max, 0, 0, false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeOfDay::fromHour12(c.hour12, c.minute, c.second, c.pm), c.time)
            << c.hour12 << ":" << c.minute << ":" << c.second << (c.pm ? " PM" : " AM");
    }
}

// A TimeOfDay can hold fields outside the clock, and the derived values still follow from plain
// arithmetic: 5:60:00 is 5 * 3600 + 60 * 60 = 21600 seconds. Hour 24 leaves remainder 0, which
// reads as 12, while hour -1 stays -1. Only isValid() tells such times apart, so callers must ask
// it.
TEST(TimeOfDay, DerivedValues) {
    struct Case {
        TimeOfDay time;
        bool valid;
        std::int64_t seconds;
        int hour12;
        bool pm;
        // The 24-hour text pads the hour to two characters, which "-1" already fills; the 12-hour
        // text leaves the hour unpadded.
        const char* display24;
        const char* display12;
    } cases[] = {
        {TimeOfDay(0, 5, 9), true, 309, 12, false, "00:05:09", "12:05:09 AM"},
        {TimeOfDay(12, 0, 0), true, 43200, 12, true, "12:00:00", "12:00:00 PM"},
        {TimeOfDay(23, 59, 59), true, 86399, 11, true, "23:59:59", "11:59:59 PM"},
        {TimeOfDay(7, 5, 9), true, 25509, 7, false, "07:05:09", "7:05:09 AM"},
        {TimeOfDay(24, 0, 0), false, 86400, 12, true, "24:00:00", "12:00:00 PM"},
        {TimeOfDay(-1, 0, 0), false, -3600, -1, false, "-1:00:00", "-1:00:00 AM"},
        {TimeOfDay(5, 60, 0), false, 21600, 5, false, "05:60:00", "5:60:00 AM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.time.isValid(), c.valid) << c.display24;
        EXPECT_EQ(c.time.secondsSinceMidnight(), c.seconds) << c.display24;
        EXPECT_EQ(c.time.hour12(), c.hour12) << c.display24;
        EXPECT_EQ(c.time.isPM(), c.pm) << c.display24;
        EXPECT_EQ(c.time.display24(), c.display24);
        EXPECT_EQ(c.time.display12(), c.display12);
    }
    EXPECT_EQ(TimeOfDay::midnight(), TimeOfDay(0, 0, 0));
    // Ordered by seconds since midnight, equal only field by field.
    EXPECT_TRUE(TimeOfDay(9, 0, 0) < TimeOfDay(9, 0, 1));
    // 0:60:00 and 1:00:00 are both 3600 seconds, so neither sorts before the other, yet they are
    // not equal. A container sorted with < would treat them as one key, although == keeps them
    // apart.
    EXPECT_FALSE(TimeOfDay(0, 60, 0) < TimeOfDay(1, 0, 0));
    EXPECT_FALSE(TimeOfDay(1, 0, 0) < TimeOfDay(0, 60, 0));
    EXPECT_FALSE(TimeOfDay(0, 60, 0) == TimeOfDay(1, 0, 0));
}

// A time of day and a calendar format their clock texts separately, and this keeps the two in
// step. Midnight and noon are included because both show 12 on the 12-hour clock.
TEST(TimeOfDay, ClockTextsMatchTheCalendars) {
    const Calendar utc = calendarIn("UTC");
    for (const TimeOfDay time :
         {TimeOfDay(0, 0, 0), TimeOfDay(12, 0, 0), TimeOfDay(13, 5, 9), TimeOfDay(11, 59, 59)}) {
        // In UTC the wall clock shows the very fields the instant was built from, so no zone
        // offset can enter the comparison.
        const Instant at = utcInstant(2026, 3, 5, time.hour, time.minute, time.second);
        EXPECT_EQ(time.display12(), CalendarKit::clock12(at, utc));
        EXPECT_EQ(time.display24(), CalendarKit::clock(at, utc, true));
    }
}

// Output has a fixed key order, but input may come in another one. Reading checks the form only,
// so hour 25 and minute -1 are accepted and it is left to isValid() to reject them.
TEST(TimeOfDay, JsonForm) {
    EXPECT_EQ(TimeOfDay(9, 5, 0).toJson(), R"({"hour":9,"minute":5,"second":0})");
    EXPECT_EQ(TimeOfDay::fromJson(R"({"second":7,"hour":25,"minute":-1})"), TimeOfDay(25, -1, 7));
    // A missing key, a string, a fraction and a top-level array are refused. So is 3000000000,
    // which is above 2147483647 and must not wrap into a 32-bit field.
    for (const char* bad : {R"({"hour":9,"minute":5})", R"({"hour":9,"minute":5,"second":"0"})",
                            R"({"hour":9.5,"minute":5,"second":0})",
                            R"({"hour":3000000000,"minute":5,"second":0})", "[9,5,0]", ""}) {
        EXPECT_FALSE(TimeOfDay::fromJson(bad)) << bad;
    }
}

// hms lets the hours grow without limit, while dhms splits off whole days once there is at least
// one: 90061 = 86400 + 3661 gives "1 day, 1h 01m 01s". A negative value is formatted from its
// magnitude with one leading minus, so -86400 still reads "day" in the singular.
TEST(TimeMath, DurationTexts) {
    struct Case {
        std::int64_t seconds;
        const char* hms;
        const char* dhms;
    } cases[] = {
        {0, "0h 00m 00s", "0h 00m 00s"},
        {3661, "1h 01m 01s", "1h 01m 01s"},
        {-90, "−0h 01m 30s", "−0h 01m 30s"},
        {86399, "23h 59m 59s", "23h 59m 59s"},
        {90000, "25h 00m 00s", "1 day, 1h 00m 00s"},
        {90061, "25h 01m 01s", "1 day, 1h 01m 01s"},
        {172800, "48h 00m 00s", "2 days, 0h 00m 00s"},
        {-86400, "−24h 00m 00s", "−1 day, 0h 00m 00s"},
        {86400000, "24000h 00m 00s", "1,000 days, 0h 00m 00s"},
        // No overflow at the ends of the 64-bit range.
        {int64Max, "2562047788015215h 30m 07s", "106,751,991,167,300 days, 15h 30m 07s"},
        {int64Min, "−2562047788015215h 30m 08s", "−106,751,991,167,300 days, 15h 30m 08s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeMath::hms(c.seconds), c.hms) << c.seconds;
        EXPECT_EQ(TimeMath::dhms(c.seconds), c.dhms) << c.seconds;
    }
}

// Leftover seconds are cut off, not rounded: 21208 is 5 h 53 min 28 s and shows as +05:53. The
// sign comes from the input before the cut, so -59 keeps its minus although only zeros remain, and
// 0 takes a plus. Hours have at least two digits and grow beyond that.
TEST(TimeMath, SignedOffsets) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "+00:00"},      {19800, "+05:30"},   {20700, "+05:45"},
        {-50400, "−14:00"}, {21208, "+05:53"},   {-59, "−00:00"},
        {-3600, "−01:00"},  {360000, "+100:00"}, {int64Min, "−2562047788015215:30"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeMath::signedOffset(c.seconds), c.text) << c.seconds;
    }
}

// The offset is target minus source at that very instant: New York at -18000 less Tokyo at 32400
// gives -50400. The day shift is the direction from the source date to the target date.
TEST(TimeMath, ConvertsBetweenZones) {
    // The expected texts have English names, so the language is pinned for the whole test and does
    // not depend on what was active before.
    const ScopedNames english(false);
    struct Case {
        const char* from;
        const char* to;
        Instant at;
        std::int64_t offset;
        int shift;
        const char* sourceText;
        const char* targetText;
    } cases[] = {
        {"UTC", "Asia/Kolkata", utcInstant(2026, 3, 5, 20), 19800, 1, "Thu, 05 Mar 2026 · 20:00:00",
         "Fri, 06 Mar 2026 · 01:30:00"},
        // 08:00 in Tokyo in January.
        {"Asia/Tokyo", "America/New_York", utcInstant(2026, 1, 14, 23), -50400, -1,
         "Thu, 15 Jan 2026 · 08:00:00", "Wed, 14 Jan 2026 · 18:00:00"},
        {"America/New_York", "Europe/London", utcInstant(2026, 1, 15, 12), 18000, 0,
         "Thu, 15 Jan 2026 · 07:00:00", "Thu, 15 Jan 2026 · 12:00:00"},
        // New York keeps summer time from 8 March 2026, London only from 29 March.
        {"America/New_York", "Europe/London", utcInstant(2026, 3, 16, 12), 14400, 0,
         "Mon, 16 Mar 2026 · 08:00:00", "Mon, 16 Mar 2026 · 12:00:00"},
        {"UTC", "Asia/Kathmandu", utcInstant(2026, 3, 5, 12), 20700, 0, "Thu, 05 Mar 2026 · 12:00:00",
         "Thu, 05 Mar 2026 · 17:45:00"},
        {"Europe/Paris", "Europe/Paris", utcInstant(2026, 3, 5, 23, 30), 0, 0, "Fri, 06 Mar 2026 · 00:30:00",
         "Fri, 06 Mar 2026 · 00:30:00"},
        // Two calendar dates apart, but the shift says only "a later day".
        {"Pacific/Pago_Pago", "Pacific/Kiritimati", utcInstant(2026, 3, 5, 10, 30), 25 * 3600, 1,
         "Wed, 04 Mar 2026 · 23:30:00", "Fri, 06 Mar 2026 · 00:30:00"},
    };
    for (const auto& c : cases) {
        const auto conversion = TimeMath::convert(c.at, zoneNamed(c.from), zoneNamed(c.to));
        // Converting changes only how the moment is read; the instant itself must come through
        // untouched.
        EXPECT_EQ(conversion.instant, c.at);
        EXPECT_EQ(conversion.sourceZone.identifier(), c.from);
        EXPECT_EQ(conversion.targetZone.identifier(), c.to);
        EXPECT_EQ(conversion.offsetSeconds, c.offset) << c.from << " → " << c.to;
        EXPECT_EQ(conversion.dayShift, c.shift) << c.from << " → " << c.to;
        EXPECT_EQ(conversion.sourceText, c.sourceText);
        EXPECT_EQ(conversion.targetText, c.targetText);
    }
}

// The target time leads as the headline, then come the source time and the difference. The
// calendar day row is last and appears only when the two dates differ.
TEST(TimeMath, ZoneConversionRows) {
    const ScopedNames english(false);
    const auto next =
        TimeMath::convert(utcInstant(2026, 3, 5, 20), zoneNamed("UTC"), zoneNamed("Asia/Kolkata"));
    const std::vector<ResultRow> expected{
        ResultRow("In Asia/Kolkata", "Fri, 06 Mar 2026 · 01:30:00", std::nullopt, Weight::headline),
        ResultRow("In UTC", "Thu, 05 Mar 2026 · 20:00:00", std::nullopt, Weight::primary),
        ResultRow("Difference", "+05:30", "Asia/Kolkata relative to UTC", Weight::primary),
        ResultRow("Calendar day", "Next day", std::nullopt, Weight::primary),
    };
    EXPECT_EQ(next.rows(), expected);

    const auto previous = TimeMath::convert(utcInstant(2026, 1, 14, 23), zoneNamed("Asia/Tokyo"),
                                            zoneNamed("America/New_York"));
    const auto rows = previous.rows();
    // This has to stop the test on a wrong count, because the next lines index up to row 3.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].value, "−14:00");
    EXPECT_EQ(rows[3].value, "Previous day");

    const auto same =
        TimeMath::convert(utcInstant(2026, 3, 5), zoneNamed("Europe/Paris"), zoneNamed("Europe/Paris"));
    // With equal zones the day shift is 0, so the calendar day row drops out and three rows
    // remain. The difference row stays and shows a zero offset.
    ASSERT_EQ(same.rows().size(), 3u);
    EXPECT_EQ(same.rows()[2].value, "+00:00");

    // The date texts follow the name language at the time of the conversion.
    const ScopedNames arabic(true);
    // This conversion was made under English names and keeps its texts, even though rows() is
    // called again while Arabic names are active.
    EXPECT_EQ(next.rows()[0].value, "Fri, 06 Mar 2026 · 01:30:00");
    // The same instant and zones converted again now give Arabic names and an Arabic comma, while
    // the digits stay as they were.
    EXPECT_EQ(TimeMath::convert(utcInstant(2026, 3, 5, 20), zoneNamed("UTC"), zoneNamed("Asia/Kolkata"))
                  .rows()[0]
                  .value,
              "جمعة، 06 مارس 2026 · 01:30:00");
}

TEST(TimeMath, ShiftOfADayWithBreakRateAndStandardDay) {
    // The units differ by argument: the break is in minutes, the rate is per hour and the standard
    // day is in hours. Here 17:30 minus 9:00 is 30600 seconds, and the 3600 of the break leave
    // 27000.
    const auto shift = TimeMath::duration(TimeOfDay(9, 0, 0), TimeOfDay(17, 30, 0), 60, dec("50"), dec("8"));
    ASSERT_TRUE(shift);
    EXPECT_FALSE(shift->crossesMidnight);
    EXPECT_EQ(shift->grossSeconds, 30600);
    EXPECT_EQ(shift->breakSeconds, 3600);
    EXPECT_EQ(shift->netSeconds, 27000);
    EXPECT_EQ(shift->standardDaySeconds, 28800);
    // The three parts split the net time, not the gross: 27000 is 7 * 3600 + 30 * 60.
    EXPECT_EQ((std::array{shift->hours(), shift->minutes(), shift->seconds()}),
              (std::array<std::int64_t, 3>{7, 30, 0}));
    // Row order is part of the check. The first five rows are there for any shift; gross and break
    // need a break, the overtime or shortfall row needs a standard day, and pay needs a rate. The
    // shortfall is 28800 - 27000 = 1800 seconds, and pay is 7.5 * 50.
    const std::vector<ResultRow> expected{
        ResultRow("Duration", "7h 30m 00s", std::nullopt, Weight::headline),
        ResultRow("Decimal hours", "7.5", std::nullopt, Weight::headline),
        ResultRow("Total minutes", "450", std::nullopt, Weight::primary),
        ResultRow("Total seconds", "27,000", std::nullopt, Weight::primary),
        ResultRow("From → To", "9:00:00 AM  →  5:30:00 PM", "09:00:00 → 17:30:00", Weight::primary),
        ResultRow("Gross before break", "8h 30m 00s", std::nullopt, Weight::detail),
        ResultRow("Break deducted", "1h 00m 00s", std::nullopt, Weight::detail),
        ResultRow("Short of the day", "0h 30m 00s", "against a 8h 00m 00s standard day", Weight::headline,
                  Tone::down),
        ResultRow("Pay", "375.00", "at 50.00 per hour", Weight::headline),
    };
    EXPECT_EQ(shift->rows(), expected);
}

TEST(TimeMath, ShiftEdges) {
    // Across midnight, and the midnight row right after "From → To".
    const auto night =
        TimeMath::duration(TimeOfDay(22, 0, 0), TimeOfDay(6, 0, 0), 0, std::nullopt, std::nullopt);
    ASSERT_TRUE(night);
    // An end before the start is taken to be on the next day: 21600 - 79200 + 86400 = 28800
    // seconds.
    EXPECT_TRUE(night->crossesMidnight);
    EXPECT_EQ(night->grossSeconds, 28800);
    const auto nightRows = night->rows();
    ASSERT_EQ(nightRows.size(), 6u);
    EXPECT_EQ(nightRows[4].label, "From → To");
    EXPECT_EQ(nightRows[5],
              ResultRow("Crosses midnight", "Yes", "the end time falls on the next day", Weight::detail));

    // Equal start and end is no time at all.
    const auto none =
        TimeMath::duration(TimeOfDay(9, 0, 0), TimeOfDay(9, 0, 0), 0, std::nullopt, std::nullopt);
    ASSERT_TRUE(none);
    // Only an end strictly before the start gains a day, so equal times give 0 and not 86400.
    EXPECT_EQ(none->grossSeconds, 0);
    EXPECT_EQ(none->rows().size(), 5u);
    EXPECT_EQ(none->rows()[0].value, "0h 00m 00s");

    // A net equal to the standard day is overtime of nothing.
    const auto exact = TimeMath::duration(TimeOfDay(9, 0, 0), TimeOfDay(17, 0, 0), 0, std::nullopt, dec("8"));
    ASSERT_TRUE(exact);
    // The pointer from findRow refers into the temporary vector, which lives until this comparison
    // is done. Storing the pointer first would leave it dangling.
    EXPECT_EQ(
        *findRow(exact->rows(), "Overtime"),
        ResultRow("Overtime", "0h 00m 00s", "against a 8h 00m 00s standard day", Weight::headline, Tone::up));

    // A negative break is no break.
    const auto negativeBreak =
        TimeMath::duration(TimeOfDay(9, 0, 0), TimeOfDay(10, 0, 0), -5, std::nullopt, std::nullopt);
    ASSERT_TRUE(negativeBreak);
    // The break is raised to 0 rather than refused, and a zero break then shows no break row.
    EXPECT_EQ(negativeBreak->breakSeconds, 0);
    EXPECT_EQ(findRow(negativeBreak->rows(), "Break deducted"), nullptr);

    // A 90-minute break in a one-hour shift.
    const auto over = TimeMath::duration(TimeOfDay(9, 0, 0), TimeOfDay(10, 0, 0), 90, dec("50"), dec("8"));
    ASSERT_TRUE(over);
    // The net time is not held at zero: 3600 - 5400 = -1800, and the rows below carry the sign on.
    EXPECT_EQ(over->netSeconds, -1800);
    // Division truncates toward zero, so the sign lands on the minutes: -1800 / 3600 is 0 and the
    // remainder of -1800 seconds is -30 minutes.
    EXPECT_EQ((std::array{over->hours(), over->minutes(), over->seconds()}),
              (std::array<std::int64_t, 3>{0, -30, 0}));
    const auto overRows = over->rows();
    // Duration texts use the typographic minus, whereas decimal numbers and pay use the ASCII
    // hyphen.
    EXPECT_EQ(overRows[0].value, "−0h 30m 00s");
    EXPECT_EQ(overRows[1].value, "-0.5");
    // A negative net adds to the shortfall: 28800 + 1800 = 30600 seconds.
    EXPECT_EQ(findRow(overRows, "Short of the day")->value, "8h 30m 00s");
    EXPECT_EQ(findRow(overRows, "Pay")->value, "-25.00");

    // A standard day in hours with a fraction, and a rate of 0.
    const auto quarter =
        TimeMath::duration(TimeOfDay(9, 0, 0), TimeOfDay(17, 0, 0), 0, dec("0"), dec("7.75"));
    ASSERT_TRUE(quarter);
    // The fraction must survive the change to seconds: 7.75 * 3600 = 27900, which leaves 900
    // seconds of overtime.
    EXPECT_EQ(quarter->standardDaySeconds, 27900);
    EXPECT_EQ(findRow(quarter->rows(), "Overtime")->value, "0h 15m 00s");
    // A rate of 0 is still a rate, so the pay row appears; only an absent rate leaves it out.
    EXPECT_EQ(findRow(quarter->rows(), "Pay")->value, "0.00");
}

// Each shown figure is rounded by itself from the exact seconds. 26400 seconds at 1000 per hour
// pay 7,333.33, where the rounded 7.3333 hours would give 7,333.30. One second at 3600 pays 1.00,
// where 0.0003 hours would give 1.08.
TEST(TimeMath, PayIsNetSecondsTimesRate) {
    struct Case {
        TimeOfDay end;
        const char* rate;
        const char* decimalHours;
        const char* totalMinutes;
        const char* pay;
    } cases[] = {
        // 7 h 20 min: from the seconds, not from the hours rounded to 7.3333.
        {TimeOfDay(16, 20, 0), "1000", "7.3333", "440", "7,333.33"},
        {TimeOfDay(16, 20, 0), "50", "7.3333", "440", "366.67"},
        {TimeOfDay(9, 0, 1), "3600", "0.0003", "0.02", "1.00"},
        {TimeOfDay(9, 0, 20), "36", "0.0056", "0.33", "0.20"},
    };
    for (const auto& c : cases) {
        const auto shift = TimeMath::duration(TimeOfDay(9, 0, 0), c.end, 0, dec(c.rate), std::nullopt);
        ASSERT_TRUE(shift);
        const auto rows = shift->rows();
        EXPECT_EQ(findRow(rows, "Decimal hours")->value, c.decimalHours) << c.end.display24();
        EXPECT_EQ(findRow(rows, "Total minutes")->value, c.totalMinutes) << c.end.display24();
        EXPECT_EQ(findRow(rows, "Pay")->value, c.pay) << c.end.display24() << " at " << c.rate;
        EXPECT_EQ(findRow(rows, "Pay")->note, "at " + Num::money(dec(c.rate), 2) + " per hour");
    }
}

// Whatever a page passes, nothing overflows: what cannot be formed in 64 bits gives no result.
TEST(TimeMath, ShiftRefusesWhatCannotBeFormed) {
    const TimeOfDay nine(9, 0, 0);
    const TimeOfDay five(17, 0, 0);
    EXPECT_FALSE(TimeMath::duration(nine, five, int64Max, std::nullopt, std::nullopt));
    // One minute above the largest break whose seconds fit, so the multiplication by 60 is the
    // step that must be caught.
    EXPECT_FALSE(TimeMath::duration(nine, five, int64Max / 60 + 1, std::nullopt, std::nullopt));
    // The standard day overflows when hours become seconds, in either direction. An invalid
    // decimal is refused as well and does not count as having no standard day.
    EXPECT_FALSE(TimeMath::duration(nine, five, 0, std::nullopt, dec("1e30")));
    EXPECT_FALSE(TimeMath::duration(nine, five, 0, std::nullopt, dec("-1e30")));
    EXPECT_FALSE(TimeMath::duration(nine, five, 0, std::nullopt, Decimal::invalid()));
    // The largest break that fits still works; then net minus the standard day must fit too.
    const auto huge = TimeMath::duration(nine, five, int64Max / 60, std::nullopt, std::nullopt);
    ASSERT_TRUE(huge);
    // Dividing and multiplying by 60 drops a remainder of 7, so the break is 9223372036854775800
    // seconds and the net time still fits.
    EXPECT_EQ(huge->netSeconds, 28800 - int64Max / 60 * 60);
    // This standard day fits in seconds by itself. Taking it from a net time already near the
    // negative end does not, so the difference needs its own check.
    EXPECT_FALSE(TimeMath::duration(nine, five, int64Max / 60, std::nullopt, dec("2562047788015215")));
    // A huge rate gives a pay that the decimal cannot hold: shown as "—".
    const auto rich = TimeMath::duration(nine, five, 0, dec("9e164"), std::nullopt);
    // The shift is still formed, because the pay overflow shows up only when the rows are made and
    // affects that one value.
    ASSERT_TRUE(rich);
    EXPECT_EQ(findRow(rich->rows(), "Pay")->value, "—");
}
