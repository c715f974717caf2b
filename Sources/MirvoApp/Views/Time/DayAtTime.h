#pragma once

#include "MirvoCore/Dates/Calendar.h"
#include "MirvoCore/Dates/Instant.h"
#include "MirvoCore/Dates/TimeMath.h"

/// The day of `date` in `dayCalendar` at the wall-clock time `time` in `clockCalendar`: that day at noon
/// when a clock change skips the time, `date` itself when nothing can be built.
Instant dayAtTime(Instant date, const TimeOfDay& time, const Calendar& dayCalendar,
                  const Calendar& clockCalendar);
