#pragma once

// Putting a day and a time of day together across two zones, as the time page's between and zones
// tabs do, where a clock change can make the time impossible.

#include "MirvoCore/Dates/Calendar.h"
#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Dates/TimeMath.h"

/// The day of `date` in `dayCalendar` at the wall-clock time `time` in `clockCalendar`: that day at noon
/// when a clock change skips the time, `date` itself when nothing can be built.
Instant dayAtTime(Instant date, const TimeOfDay& time, const Calendar& dayCalendar,
                  const Calendar& clockCalendar);
