#pragma once

// Runs of table lines in mixed text, for TextTable::segments(). Internal to TextTableDetection.
//
// Searched afresh from each line, a run is split and detected again for every line it starts at,
// which is quadratic in a text whose lines share a width but never form a table (columns lined
// up unevenly, say). Instead, what detection needs of each line is measured once per delimiter, and
// for every block of lines that share a width under some delimiter, the verdict of detection on each
// suffix of the block is built from the back, one line at a time. A run from a line always ends
// where its block ends, so these suffix verdicts are exactly the detections that the run search asks
// for, and the whole search is linear.

#include "MirvoCore/Notes/TextTable.h"
#include "MirvoCore/Notes/TextTableBareLine.h"

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace TextTable::detail {

inline constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

/// What detection needs to know of one line under one delimiter.
struct LineFacts {
    bool fits = false;      // the line fits the delimiter's rule
    bool separator = false; // a pipe separator row, dropped rather than split
    std::size_t cells = 0;
    std::size_t firstFilled = kNone; // first and last non-blank cell
    std::size_t lastFilled = kNone;
};

/// Finds, for each line of a text, the longest run of table lines that starts there.
class RunFinder {
public:
    explicit RunFinder(const std::vector<std::string_view>& lines);

    /// The end of the longest run from `start` that detection accepts; of equal runs the one of the
    /// earlier delimiter would win, and all of them end at the same line.
    std::optional<std::size_t> longestRunEnd(std::size_t start) const;

private:
    void measureRuns(Delimiter delimiter);
    /// Measured once per line, though a line can lie in a block of every delimiter.
    const std::vector<std::size_t>& gapsOf(std::size_t k);

    const std::vector<std::string_view>& lines_;
    std::vector<BareLine> bare_;
    std::vector<char> blank_;
    std::vector<std::vector<std::size_t>> gaps_;
    std::vector<char> gapsKnown_;
    std::array<std::vector<LineFacts>, 6> facts_;
    std::array<std::vector<std::size_t>, 6> width_;
    std::array<std::vector<std::size_t>, 6> runEnd_;
    std::array<std::vector<char>, 6> accepted_;
};

} // namespace TextTable::detail
