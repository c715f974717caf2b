#pragma once

// The tab a page comes back on: its raw value kept in one setting of the store ("tab.time"), written
// when the page shows another tab and read when the page comes on screen. A missing or unknown value
// gives the page's first tab. A failed write is not reported: the tab on show is still the one chosen,
// and the page simply opens on its first tab next time.
//
//     constexpr RememberedTab<TimeTab> rememberedTab{"tab.time", TimeTab::shift, rawValue, timeTabFromRaw};
//     rememberedTab.write(model_.store(), tab);   // another tab is on show
//     setTab(rememberedTab.read(model_.store())); // the page came on screen

#include "MirvoCore/Store/Store.h"

#include <optional>
#include <string>
#include <string_view>

template <class Tab> struct RememberedTab {
    /// The setting.
    std::string_view key;
    /// The tab shown when the setting names none.
    Tab first;
    /// The tab's raw value, and the tab named by a raw value (none for any other text).
    std::string_view (*raw)(Tab);
    std::optional<Tab> (*fromRaw)(std::string_view);

    /// The tab the setting names, else `first`.
    Tab read(Store& store) const {
        const std::optional<std::string> stored = store.setting(key);
        return (stored ? fromRaw(*stored) : std::nullopt).value_or(first);
    }

    void write(Store& store, Tab tab) const { store.setSetting(key, raw(tab)); }
};
