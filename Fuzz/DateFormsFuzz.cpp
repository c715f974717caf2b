// The stored JSON forms of weekend rules, holidays and times of day: reading any text never crashes,
// and whatever is read writes back to a form that reads as the same value.

#include "MirvoCore/Dates/Holiday.h"
#include "MirvoCore/Dates/TimeMath.h"
#include "MirvoCore/Dates/WeekendRule.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto rule = WeekendRule::fromJson(text);
        rule && WeekendRule::fromJson(rule->toJson()) != rule) {
        std::abort();
    }
    if (const auto holiday = Holiday::fromJson(text);
        holiday && Holiday::fromJson(holiday->toJson()) != holiday) {
        std::abort();
    }
    if (const auto time = TimeOfDay::fromJson(text); time && TimeOfDay::fromJson(time->toJson()) != time) {
        std::abort();
    }
    return 0;
}
