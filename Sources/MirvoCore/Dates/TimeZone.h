#pragma once

// Time zones by IANA identifier, with the rules of the system's tz database.
//
// The zone rules come from the system's tz database (kept current by the distribution), not from
// ICU's built-in data, which is frozen at the ICU release and goes wrong whenever a country changes
// its clocks. Each zone is handed to ICU as a rule-based zone, so that calendars and offsets follow
// the same rules. ICU's own data serves only an identifier that the system database lacks.

#include "MirvoCore/Dates/Instant.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

class TimeZone {
public:
    /// The zone that `identifier` names exactly ("Europe/London", "UTC"), absent when neither the
    /// system database nor ICU knows it.
    static std::optional<TimeZone> named(std::string_view identifier);
    /// The zone the process runs in: the TZ variable when it names a zone, else the system's
    /// configured zone (/etc/localtime), else UTC.
    static TimeZone system();
    /// The named zone, or the system zone when the identifier names none (also for empty text).
    static TimeZone namedOrSystem(std::string_view identifier);
    static TimeZone utc();
    /// Every zone identifier of the system database, sorted.
    static std::vector<std::string> knownIdentifiers();

    const std::string& identifier() const;
    /// The offset from UTC at that moment, daylight saving included, in seconds.
    int offsetSeconds(Instant instant) const;
    /// The ICU zone, for setting up other ICU calendars; shared and never changed. Copying it costs a
    /// fraction of a millisecond (ICU rebuilds its transition table).
    const icu::TimeZone& icuZone() const;

    /// Zones are the same zone when their identifiers are equal.
    friend bool operator==(const TimeZone& a, const TimeZone& b) { return a.identifier() == b.identifier(); }

    struct Data;

private:
    friend class Calendar;
    explicit TimeZone(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
    std::shared_ptr<const Data> data_;
};
