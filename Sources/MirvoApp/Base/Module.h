#pragma once

// The twenty pages of the application, listed once. The sidebar, the "Go" menu, the page switch and
// the history list all read this one table, so a page is added or reordered in one place. A module's
// raw value is its stored identity: the setting "module" and every history entry keep it.

#include <QColor>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class Module {
public:
    enum Id : std::uint8_t {
        calculator,
        percent,
        loan,
        gratuity,
        words,
        bestbuy,
        charity,
        converter,
        translate,
        calendar,
        notes,
        duration,
        shift,
        facts,
        countdown,
        time,
        stopwatch,
        qr,
        history,
        settings,
    };
    static constexpr std::size_t count = 20;

    /// An sRGB colour with opacity 1: the fill of the module's icon tile.
    struct Tint {
        double red;
        double green;
        double blue;
        QColor color() const { return QColor::fromRgbF(float(red), float(green), float(blue)); }
        friend bool operator==(const Tint&, const Tint&) = default;
    };

    constexpr Module(Id id) : id_(id) {}
    /// For a switch over the cases: `switch (module.id())`.
    constexpr Id id() const { return id_; }

    /// The case whose raw value is exactly `raw` (case-sensitive); none for anything else.
    static std::optional<Module> fromRaw(std::string_view raw);
    /// Every module in menu order: calculator first, settings last.
    static const std::array<Module, count>& allCases();
    /// The nine sidebar section names in display order; each module's `group` is one of them.
    static const std::array<std::string_view, 9>& sections();

    std::string_view rawValue() const;
    std::string_view title() const;
    std::string_view subtitle() const;
    /// The symbol name of the module's icon, looked up in the bundled icon table.
    std::string_view icon() const;
    Tint tint() const;
    /// The name of the sidebar section the module is listed under.
    std::string_view group() const;

    friend constexpr bool operator==(Module a, Module b) { return a.id_ == b.id_; }

private:
    Id id_;
};

template <> struct std::hash<Module> {
    std::size_t operator()(Module module) const noexcept { return std::hash<int>()(module.id()); }
};
