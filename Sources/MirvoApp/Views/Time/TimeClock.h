#pragma once

#include "MirvoCore/Dates/Instant.h"

#include <functional>

/// The current moment (seconds since 1970), handed to the time page's models so tests pin it.
using TimeClock = std::function<Instant()>;
