#pragma once

// One saved result, as the history page lists it.

#include "MirvoCore/Dates/Instant.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct HistoryEntry {
    std::int64_t id = 0;   // the row id; 0 until stored
    Instant createdAt = 0; // seconds since 1970 UTC, with the fraction
    std::string module;    // the raw value of the module that made it
    std::string title;
    std::string summary; // one line for the list
    std::string detail;  // the result's whole plain text
    bool pinned = false;

    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
    std::size_t hash() const;
};

template <> struct std::hash<HistoryEntry> {
    std::size_t operator()(const HistoryEntry& entry) const noexcept { return entry.hash(); }
};
