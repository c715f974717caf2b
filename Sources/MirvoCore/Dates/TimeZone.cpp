#include "MirvoCore/Dates/TimeZone.h"

#include "MirvoCore/Dates/TimeZoneData.h"

#include <date/tz.h>
#include <unicode/calendar.h>
#include <unicode/dtrule.h>
#include <unicode/rbtz.h>
#include <unicode/timezone.h>
#include <unicode/tzrule.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

TimeZone::Data::Data(std::string id, std::unique_ptr<icu::TimeZone> icuZone)
    : identifier(std::move(id)), zone(std::move(icuZone)) {}
TimeZone::Data::~Data() = default;

namespace {

constexpr double msPerSecond = 1000.0;

// One stretch of constant offset as the system database reports it. The database marks daylight
// saving only as a flag, so the split of the offset into standard time and saving is worked out
// from the neighbouring standard periods.
struct Period {
    UDate start = 0; // ms; unused for the first period
    std::int32_t total = 0;
    bool daylight = false;
    std::string abbreviation;
    std::int32_t raw = 0;
    std::int32_t saving = 0;
};

std::vector<Period> periodsOf(const date::time_zone& zone) {
    using std::chrono::seconds;
    const auto farFuture = date::sys_days{date::year{32000} / 1 / 1};
    std::vector<Period> periods;
    date::sys_info info = zone.get_info(date::sys_seconds{seconds{-(std::int64_t{1} << 40)}});
    // The database holds a few hundred transitions per zone; the bound only guards against a
    // damaged file that never reaches the end.
    for (int guard = 0; guard < 20000; ++guard) {
        Period p;
        p.start = static_cast<UDate>(info.begin.time_since_epoch().count()) * msPerSecond;
        p.total = static_cast<std::int32_t>(info.offset.count() * 1000);
        p.daylight = info.save != std::chrono::minutes{0};
        p.abbreviation = info.abbrev;
        periods.push_back(std::move(p));
        if (info.end >= farFuture || info.end <= info.begin) {
            break;
        }
        info = zone.get_info(info.end);
    }
    for (std::size_t i = 0; i < periods.size(); ++i) {
        Period& p = periods[i];
        p.raw = p.total;
        if (!p.daylight) {
            continue;
        }
        std::optional<std::int32_t> standard;
        for (std::size_t j = i; j-- > 0;) {
            if (!periods[j].daylight) {
                standard = periods[j].total;
                break;
            }
        }
        for (std::size_t j = i + 1; !standard && j < periods.size(); ++j) {
            if (!periods[j].daylight) {
                standard = periods[j].total;
            }
        }
        // A saving that is not positive (Ireland's winter time in some forms of the data) is kept as
        // standard time: only the total offset matters for calendars and conversions.
        if (standard && p.total > *standard) {
            p.raw = *standard;
            p.saving = p.total - *standard;
        }
    }
    return periods;
}

int yearOf(UDate ms) {
    const auto days = static_cast<std::int64_t>(std::floor(ms / 86400000.0));
    const date::year_month_day ymd{date::sys_days{date::days{days}}};
    return static_cast<int>(ymd.year());
}

// The system database spells out the transitions of a zone's yearly rule only up to 2037 (the
// files keep the old 32-bit range) and leaves the years after that to a rule it does not expose.
// The rule is recovered here from the spelled-out years: when a zone still changes its clocks in
// 2037, then for each of its last two transitions the first form of ICU's yearly date rules that
// reproduces the same transition in each of the seven years before becomes a final rule from the
// next year on. A zone whose clocks stopped changing earlier, or without a steady pattern, keeps
// its last offset.
constexpr int lastSpelledOutYear = 2037;
constexpr int yearsToConfirm = 7;

bool confirms(const icu::AnnualTimeZoneRule& rule, int lastYear, const Period& before, const Period& after,
              const std::map<UDate, std::pair<std::int32_t, std::int32_t>>& transitions) {
    for (int k = 0; k <= yearsToConfirm; ++k) {
        UDate when = 0;
        if (!rule.getStartInYear(lastYear - k, before.raw, before.saving, when)) {
            return false;
        }
        const auto it = transitions.find(when);
        if (it == transitions.end() || it->second != std::pair{before.total, after.total}) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<icu::AnnualTimeZoneRule>
yearlyRule(const Period& before, const Period& after,
           const std::map<UDate, std::pair<std::int32_t, std::int32_t>>& transitions) {
    const UDate wallMs = after.start + before.total;
    const auto dayNumber = static_cast<std::int64_t>(std::floor(wallMs / 86400000.0));
    const auto millisInDay = static_cast<std::int32_t>(wallMs - static_cast<double>(dayNumber) * 86400000.0);
    const date::sys_days day{date::days{dayNumber}};
    const date::year_month_day ymd{day};
    const int year = static_cast<int>(ymd.year());
    const int month0 = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    const int dom = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const int length = static_cast<int>(static_cast<unsigned>((ymd.year() / ymd.month() / date::last).day()));
    const int weekday = static_cast<int>(date::weekday{day}.c_encoding()) + 1; // 1 = Sunday, as ICU

    std::vector<icu::DateTimeRule> candidates;
    const auto wall = icu::DateTimeRule::WALL_TIME;
    if (const int week = (dom + 6) / 7; week <= 4) {
        candidates.emplace_back(month0, week, weekday, millisInDay, wall);
    }
    if (dom + 7 > length) {
        candidates.emplace_back(month0, -1, weekday, millisInDay, wall);
    }
    for (int d = std::max(1, dom - 6); d <= dom; ++d) {
        candidates.emplace_back(month0, d, weekday, true, millisInDay, wall);
    }
    for (int d = dom; d <= std::min(length, dom + 6); ++d) {
        candidates.emplace_back(month0, d, weekday, false, millisInDay, wall);
    }
    candidates.emplace_back(month0, dom, millisInDay, wall);

    const icu::UnicodeString name = icu::UnicodeString::fromUTF8(after.abbreviation);
    for (const auto& candidate : candidates) {
        const icu::AnnualTimeZoneRule trial(name, after.raw, after.saving, candidate, year - yearsToConfirm,
                                            year);
        if (confirms(trial, year, before, after, transitions)) {
            return std::make_unique<icu::AnnualTimeZoneRule>(name, after.raw, after.saving, candidate,
                                                             year + 1, icu::AnnualTimeZoneRule::MAX_YEAR);
        }
    }
    return nullptr;
}

std::unique_ptr<icu::TimeZone> ruleBasedZone(const std::string& identifier, const date::time_zone& source) {
    const std::vector<Period> periods = periodsOf(source);
    if (periods.empty()) {
        return nullptr;
    }
    const Period& first = periods.front();
    auto zone = std::make_unique<icu::RuleBasedTimeZone>(
        icu::UnicodeString::fromUTF8(identifier),
        new icu::InitialTimeZoneRule(icu::UnicodeString::fromUTF8(first.abbreviation), first.raw,
                                     first.saving));

    // One rule per distinct (standard, saving) pair holding every moment at which it begins.
    std::map<std::pair<std::int32_t, std::int32_t>, std::pair<std::string, std::vector<UDate>>> groups;
    std::map<UDate, std::pair<std::int32_t, std::int32_t>> transitions;
    for (std::size_t i = 1; i < periods.size(); ++i) {
        const Period& p = periods[i];
        auto& group = groups[{p.raw, p.saving}];
        if (group.second.empty()) {
            group.first = p.abbreviation;
        }
        group.second.push_back(p.start);
        transitions[p.start] = {periods[i - 1].total, p.total};
    }
    UErrorCode status = U_ZERO_ERROR;
    for (const auto& [offsets, group] : groups) {
        zone->addTransitionRule(new icu::TimeArrayTimeZoneRule(
                                    icu::UnicodeString::fromUTF8(group.first), offsets.first, offsets.second,
                                    group.second.data(), static_cast<int32_t>(group.second.size()),
                                    icu::DateTimeRule::UTC_TIME),
                                status);
    }

    const std::size_t n = periods.size();
    if (n >= 3 && periods[n - 1].daylight != periods[n - 2].daylight &&
        yearOf(periods[n - 1].start) >= lastSpelledOutYear) {
        auto last = yearlyRule(periods[n - 2], periods[n - 1], transitions);
        auto previous = yearlyRule(periods[n - 3], periods[n - 2], transitions);
        // Both rules must start in the same year, after the last spelled-out transition.
        if (last && previous && yearOf(periods[n - 2].start) == yearOf(periods[n - 1].start)) {
            zone->addTransitionRule(previous.release(), status);
            zone->addTransitionRule(last.release(), status);
        }
    }
    zone->complete(status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return zone;
}

bool isDatabaseZone(std::string_view identifier) {
    // "localtime" is the system's own link to its configured zone, not a zone identifier.
    return !identifier.empty() && identifier != "localtime";
}

std::unique_ptr<icu::TimeZone> fromSystemDatabase(const std::string& identifier) {
    if (!isDatabaseZone(identifier)) {
        return nullptr;
    }
    try {
        return ruleBasedZone(identifier, *date::locate_zone(identifier));
    } catch (const std::exception&) {
        return nullptr; // not in the database (or no database): the caller tries ICU
    }
}

std::shared_ptr<const TimeZone::Data> fromIcu(std::string_view identifier) {
    if (identifier.empty()) {
        return nullptr;
    }
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
        icu::StringPiece(identifier.data(), static_cast<int32_t>(identifier.size())))));
    if (!zone) {
        return nullptr;
    }
    // ICU answers an identifier it does not know with its "Etc/Unknown" zone rather than failing.
    icu::UnicodeString id;
    zone->getID(id);
    if (*zone == icu::TimeZone::getUnknown() || id == UNICODE_STRING_SIMPLE(UCAL_UNKNOWN_ZONE_ID)) {
        return nullptr;
    }
    std::string text;
    id.toUTF8String(text);
    return std::make_shared<const TimeZone::Data>(std::move(text), std::move(zone));
}

// Zones live for the whole run once made: each is built once from the database, and the calendars
// in it share its data. Only identifiers that name a zone are kept.
std::shared_ptr<const TimeZone::Data> lookUp(std::string_view identifier) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const TimeZone::Data>, std::less<>> cache;
    std::lock_guard lock(mutex);
    if (const auto it = cache.find(identifier); it != cache.end()) {
        return it->second;
    }
    std::string id(identifier);
    std::shared_ptr<const TimeZone::Data> data;
    if (auto zone = fromSystemDatabase(id)) {
        data = std::make_shared<const TimeZone::Data>(id, std::move(zone));
    } else {
        data = fromIcu(identifier);
    }
    if (data) {
        cache.emplace(std::move(id), data);
    }
    return data;
}

// The zone name in a path into the zone folder: ".../zoneinfo/Europe/Paris" gives "Europe/Paris".
std::string_view zoneNameInPath(std::string_view path) {
    constexpr std::string_view marker = "zoneinfo/";
    if (const auto at = path.rfind(marker); at != std::string_view::npos) {
        return path.substr(at + marker.size());
    }
    return path;
}

std::shared_ptr<const TimeZone::Data> systemData() {
    if (const char* variable = std::getenv("TZ")) {
        std::string_view value = variable;
        if (!value.empty() && value.front() == ':') {
            value.remove_prefix(1);
        }
        if (value.empty()) {
            return lookUp("UTC"); // an empty TZ means UTC to the C library as well
        }
        if (auto data = lookUp(zoneNameInPath(value))) {
            return data;
        }
    }
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink("/etc/localtime", error);
    if (!error) {
        if (auto data = lookUp(zoneNameInPath(link.string()))) {
            return data;
        }
    }
    if (std::ifstream file("/etc/timezone"); file) {
        std::string line;
        std::getline(file, line);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) {
            line.pop_back();
        }
        if (auto data = lookUp(line)) {
            return data;
        }
    }
    if (auto data = lookUp("UTC")) {
        return data;
    }
    return std::make_shared<const TimeZone::Data>(
        "UTC", std::unique_ptr<icu::TimeZone>(icu::TimeZone::getGMT()->clone()));
}

} // namespace

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
    if (auto data = lookUp(identifier)) {
        return TimeZone(std::move(data));
    }
    return std::nullopt;
}

TimeZone TimeZone::system() {
    return TimeZone(systemData());
}

TimeZone TimeZone::namedOrSystem(std::string_view identifier) {
    if (auto zone = named(identifier)) {
        return *zone;
    }
    return system();
}

TimeZone TimeZone::utc() {
    if (auto zone = named("UTC")) {
        return *zone;
    }
    return TimeZone(std::make_shared<const Data>(
        "UTC", std::unique_ptr<icu::TimeZone>(icu::TimeZone::getGMT()->clone())));
}

std::vector<std::string> TimeZone::knownIdentifiers() {
    std::vector<std::string> names;
    try {
        for (const auto& zone : date::get_tzdb().zones) {
            if (isDatabaseZone(zone.name())) {
                names.emplace_back(zone.name());
            }
        }
    } catch (const std::exception&) {
        return {};
    }
    std::sort(names.begin(), names.end());
    return names;
}

const std::string& TimeZone::identifier() const {
    return data_->identifier;
}

int TimeZone::offsetSeconds(Instant instant) const {
    if (!std::isfinite(instant)) {
        return 0;
    }
    std::int32_t raw = 0;
    std::int32_t saving = 0;
    UErrorCode status = U_ZERO_ERROR;
    data_->zone->getOffset(instant * msPerSecond, false, raw, saving, status);
    if (U_FAILURE(status)) {
        return 0;
    }
    // ICU works in milliseconds; the database's offsets are whole seconds.
    return static_cast<int>(std::floor((static_cast<double>(raw) + saving) / msPerSecond));
}

const icu::TimeZone& TimeZone::icuZone() const {
    return *data_->zone;
}
