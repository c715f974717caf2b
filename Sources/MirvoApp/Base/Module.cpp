/*
 * Keeps the pages' texts, icons and colours in one constant table indexed by the number of a
 * Module::Id. A Module holds that id alone, so its text and colour accessors go through record()
 * to the row, while fromRaw() goes the other way and searches the rows for a raw value. The table
 * and both lists are constants with static storage, so the views and references handed out stay
 * valid for the whole run.
 */
#include "MirvoApp/Base/Module.h"

#include <utility>

namespace {

// The rows are filled by position, so the field order here must match the literals below. Five
// fields share one type: two swapped texts in a row would still compile.
struct ModuleRecord {
    // Must be unique, since fromRaw() returns the first match, and must stay the same once stored,
    // or older settings and history entries no longer find their page.
    std::string_view raw;
    std::string_view title;
    std::string_view subtitle;
    std::string_view icon;
    Module::Tint tint;
    // Must equal a name in sections() letter for letter. Rows of one group need not be adjacent:
    // "Notes" stands between two "Dates" rows.
    std::string_view group;
};

// In the order of Module::Id; the order is the "Go" menu's and its shortcuts'.
constexpr std::array<ModuleRecord, Module::count> records{{
    {"calculator",
     "Calculator",
     "Add up anything: type, paste or drop it. Word problems too",
     "sum",
     {0.95, 0.60, 0.09},
     "Calculator"},
    {"percent",
     "Percentage",
     "Compare, solve, discount, tax, tip, margin, growth and tolerance",
     "percent",
     {0.12, 0.62, 0.35},
     "Percentage"},
    {"loan",
     "Loans",
     "Monthly payment, total interest, and the real rate behind a flat rate",
     "banknote.fill",
     {0.05, 0.52, 0.45},
     "Money"},
    {"gratuity",
     "Gratuity",
     "End-of-service gratuity under UAE labour law, from your dates and basic salary",
     "briefcase.fill",
     {0.62, 0.42, 0.16},
     "Money"},
    {"words",
     "Amount in words",
     "Any amount written out in English and Arabic, for cheques and invoices",
     "textformat.123",
     {0.30, 0.45, 0.75},
     "Money"},
    {"bestbuy",
     "Best buy",
     "Which pack is cheaper: per kilogram, per litre, per piece or per sheet",
     "cart.fill",
     {0.88, 0.45, 0.12},
     "Money"},
    {"charity",
     "Charity",
     "What to give from your savings, at the rate you choose",
     "heart.fill",
     {0.85, 0.35, 0.45},
     "Money"},
    {"converter",
     "Converter",
     "Units and live currency, with the rate's age always shown",
     "arrow.left.arrow.right.circle.fill",
     {0.10, 0.65, 0.62},
     "Converter"},
    {"translate",
     "Translate",
     "Between languages, with the words read aloud",
     "character.bubble.fill",
     {0.20, 0.55, 0.85},
     "Converter"},
    {"calendar",
     "Calendar",
     "Day, week, month and year views \u2014 every one copies as a table",
     "calendar",
     {0.85, 0.25, 0.33},
     "Dates"},
    {"notes",
     "Notes",
     "Notes that turn pasted text into real tables",
     "note.text",
     {0.78, 0.44, 0.86},
     "Notes"},
    {"duration",
     "Days Between",
     "Days, workdays and calendar breakdown between two dates",
     "calendar.badge.clock",
     {0.16, 0.44, 0.94},
     "Dates"},
    {"shift",
     "Add & Subtract",
     "Move a date forward or back by any span, including workdays",
     "arrow.left.arrow.right",
     {0.35, 0.32, 0.88},
     "Dates"},
    {"facts",
     "Day Facts",
     "Everything about one date, plus a weekday finder",
     "info.circle.fill",
     {0.00, 0.60, 0.66},
     "Dates"},
    {"countdown",
     "Countdowns",
     "The days left to the dates that matter to you",
     "hourglass",
     {0.55, 0.35, 0.85},
     "Dates"},
    {"time",
     "Time & Zones",
     "Shift lengths, timesheets, date-times and time zones",
     "clock.fill",
     {0.06, 0.55, 0.80},
     "Time"},
    {"stopwatch",
     "Stopwatch & Timer",
     "A stopwatch with laps, and a timer that rings",
     "stopwatch.fill",
     {0.95, 0.45, 0.20},
     "Time"},
    {"qr",
     "QR codes",
     "A QR code for a link, text, Wi-Fi, a phone number or a contact",
     "qrcode",
     {0.25, 0.25, 0.30},
     "Tools"},
    {"history",
     "History",
     "Everything you have calculated, saved and searchable",
     "clock.arrow.circlepath",
     {0.42, 0.45, 0.50},
     "Library"},
    {"settings",
     "Settings",
     "Weekend rule, holidays, time zone and display",
     "gearshape.fill",
     {0.40, 0.42, 0.46},
     "Library"},
}};

// The id is the row number, with no search and no range check: qr is 17 and its row is the
// eighteenth. Inserting an id without its row at the same place would give the later pages their
// neighbour's texts.
const ModuleRecord& record(Module module) {
    return records[module.id()];
}

} // namespace

// A linear search over the rows, so "loan" gives the loan page, while "Loan" and an empty text
// give none.
std::optional<Module> Module::fromRaw(std::string_view raw) {
    for (Module module : allCases()) {
        if (record(module).raw == raw) {
            return module;
        }
    }
    return std::nullopt;
}

const std::array<Module, Module::count>& Module::allCases() {
    static constexpr auto all = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<Module, count>{Module(static_cast<Id>(I))...};
    }
    (std::make_index_sequence<count>());
    return all;
}

const std::array<std::string_view, 9>& Module::sections() {
    // This order is separate from the table's: "Notes" is second here, though the notes page is
    // the eleventh row.
    static constexpr std::array<std::string_view, 9> names{
        "Calculator", "Notes", "Percentage", "Money", "Converter", "Dates", "Time", "Tools", "Library"};
    return names;
}

std::string_view Module::rawValue() const {
    return record(*this).raw;
}
std::string_view Module::title() const {
    return record(*this).title;
}
std::string_view Module::subtitle() const {
    return record(*this).subtitle;
}
std::string_view Module::icon() const {
    return record(*this).icon;
}
Module::Tint Module::tint() const {
    return record(*this).tint;
}
std::string_view Module::group() const {
    return record(*this).group;
}
