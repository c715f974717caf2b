#pragma once

// A moment in time: seconds since 1970-01-01 00:00:00 UTC, with a fraction. Every date calculation
// takes and gives moments in this form; a calendar turns them into local dates and back.

using Instant = double;
