#pragma once

// Fills a benchmark's database to the sizes a long-used program reaches: saved results in the history,
// calendar events and notes, written through a connection of their own in one transaction, so that filling
// 100,000 entries takes a moment rather than a commit per entry. The store that already has the file
// open reads them like any other rows.

#include <array>
#include <filesystem>
#include <string>

namespace FilledStore {

/// The modules and words the filled rows are made of, shared with the store's own benchmark so both
/// search the same vocabulary.
inline constexpr std::array<const char*, 10> kModules = {"percent",  "loan",    "gratuity",  "words",
                                                         "bestbuy",  "charity", "converter", "translate",
                                                         "duration", "time"};
inline constexpr std::array<const char*, 12> kWords = {"rent", "salary",  "tax",     "discount",
                                                       "loan", "fuel",    "grocery", "bonus",
                                                       "fees", "savings", "invoice", "budget"};

inline std::string word(unsigned n) {
    return kWords[n % kWords.size()];
}

/// Adds `count` history entries, one minute apart and newest last, over ten modules. Every twelfth
/// title is a "Monthly salary", one detail in 97 mentions "Zakat", and one entry in 500 is pinned.
void addHistory(const std::filesystem::path& file, int count);

/// Adds `count` calendar events, one a day, the last on `day` of `month` (1–12) of `year`.
void addEvents(const std::filesystem::path& file, int count, int year, int month, int day);

/// Adds `count` notes changed over the 90 days before `now` (seconds since 1970), newest first: each a
/// paragraph of two lines, every 4th with a small table after it, every 50th pinned.
void addNotes(const std::filesystem::path& file, int count, double now);

} // namespace FilledStore
