/*
 * Works out from which lines of a text a table run can start and where it ends. The constructor
 * measures the non-blank lines under each delimiter, then walks blocks of equal width from back to
 * front, feeding one Suffix per delimiter, and stores verdicts that longestRunEnd merely looks up.
 * The facts of all delimiters must be ready before the first block is walked. The checks repeat
 * those of detectLines without building cells, so the two have to change together.
 */
#include "MirvoCore/Notes/TextTableRunFinder.h"

#include "MirvoCore/Notes/TextTableAlignment.h"
#include "MirvoCore/Notes/TextTableCells.h"
#include "MirvoCore/Notes/TextTableCharacters.h"
#include "MirvoCore/Notes/TextTableDetection.h"

#include <algorithm>

namespace TextTable::detail {

namespace {

std::size_t indexOf(Delimiter delimiter) {
    // The value indexes the six-element arrays of RunFinder, so enumerators must stay within 0 to
    // 5.
    return static_cast<std::size_t>(delimiter);
}

// Counts cells as they are visited instead of storing them: "", "a", "b", "" gives cells = 4,
// firstFilled = 1, lastFilled = 2.
LineFacts factsOf(const BareLine& bareLine, Delimiter delimiter) {
    LineFacts facts;
    std::size_t index = 0;
    auto sink = [&](std::string_view cell) {
        if (!isBlankText(cell)) {
            if (facts.firstFilled == kNone) {
                facts.firstFilled = index;
            }
            facts.lastFilled = index;
        }
        ++index;
    };
    if (!visitCells(bareLine, delimiter, sink)) {
        // Fresh facts discard whatever the sink gathered before the line failed the rule.
        return LineFacts{};
    }
    facts.fits = true;
    facts.separator = delimiter == Delimiter::pipe && isPipeSeparatorRow(bareLine.text());
    facts.cells = index;
    return facts;
}

/// Columns left after trimming blank edge columns from rows of `cells` columns whose non-blank cells
/// lie between `firstFilled` and `lastFilled`.
std::size_t trimmedWidth(std::size_t cells, std::size_t firstFilled, std::size_t lastFilled) {
    if (cells == 0) {
        return 0;
    }
    // The kNone test must come first, because kNone + 2 wraps round to 1. With 4 cells, filled
    // from 1 to 2, the width is 2; with the first filled cell at 3, it is 1.
    if (firstFilled == kNone || firstFilled + 2 > cells) {
        return 1; // no filled cell before the last column: only the last one remains
    }
    return lastFilled - firstFilled + 1;
}

/// The lines from some index to the end of a block, as detection under one delimiter sees them.
struct Suffix {
    explicit Suffix(Delimiter d) : delimiter(d) {}

    Delimiter delimiter;
    // Once false it stays false: a longer suffix still holds the line that broke the rule.
    bool fits = true;
    std::size_t rows = 0;
    bool sameWidth = true;
    std::size_t cells = 0;
    std::size_t firstFilled = kNone;
    std::size_t lastFilled = 0;
    // Tells "no line seen yet" from "the lines seen share no gap", as `commonGaps` is empty in
    // both cases.
    bool alignedStarted = false;
    std::vector<std::size_t> commonGaps;

    /// `gaps` are the line's gap positions, asked for only under the spaces rule while it still fits.
    template <typename Gaps> void prepend(const LineFacts& facts, Gaps&& gapsOfLine) {
        if (!fits) {
            return;
        }
        if (!facts.fits) {
            fits = false;
            return;
        }
        if (delimiter == Delimiter::spaces) {
            const std::vector<std::size_t>& gaps = gapsOfLine();
            if (alignedStarted) {
                intersect(commonGaps, gaps);
            } else {
                // A copy, so that later intersections leave the finder's cached gaps alone.
                commonGaps = gaps;
                alignedStarted = true;
            }
        }
        // A separator row must fit the rule but adds neither a row nor a width, just as splitBare
        // drops it.
        if (facts.separator) {
            return;
        }
        if (rows == 0) {
            cells = facts.cells;
        } else if (cells != facts.cells) {
            sameWidth = false;
        }
        ++rows;
        if (facts.firstFilled != kNone) {
            firstFilled = std::min(firstFilled, facts.firstFilled);
            lastFilled = std::max(lastFilled, facts.lastFilled);
        }
    }

    bool detects() const {
        if (!fits || rows < minimumRows || !sameWidth || cells < minimumColumns) {
            return false;
        }
        if (trimmedWidth(cells, firstFilled, lastFilled) < minimumColumns) {
            return false;
        }
        return delimiter != Delimiter::spaces || !commonGaps.empty();
    }
};

} // namespace

RunFinder::RunFinder(const std::vector<std::string_view>& lines) : lines_(lines), bare_(bareLines(lines)) {
    const std::size_t n = lines.size();
    blank_.resize(n);
    gaps_.resize(n);
    gapsKnown_.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        blank_[k] = isBlankText(lines[k]);
    }
    for (Delimiter delimiter : allDelimiters) {
        auto& facts = facts_[indexOf(delimiter)];
        facts.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            // Blank lines keep the default facts, which do not fit, so their width is 0 and no run
            // crosses them.
            if (!blank_[k]) {
                facts[k] = factsOf(bare_[k], delimiter);
            }
        }
    }
    for (Delimiter delimiter : allDelimiters) {
        measureRuns(delimiter);
    }
}

std::optional<std::size_t> RunFinder::longestRunEnd(std::size_t start) const {
    if (start >= lines_.size() || blank_[start]) {
        return std::nullopt;
    }
    std::optional<std::size_t> best;
    for (Delimiter delimiter : allDelimiters) {
        const std::size_t d = indexOf(delimiter);
        if (width_[d][start] < 2 || !accepted_[d][start]) {
            continue;
        }
        const std::size_t end = runEnd_[d][start];
        // The strict comparison keeps the earlier delimiter's end on a tie.
        if (!best || *best < end) {
            best = end;
        }
    }
    return best;
}

void RunFinder::measureRuns(Delimiter delimiter) {
    const std::size_t d = indexOf(delimiter);
    const std::size_t n = lines_.size();
    auto& width = width_[d];
    auto& runEnd = runEnd_[d];
    auto& accepted = accepted_[d];
    width.assign(n, 0);
    runEnd.assign(n, 0);
    accepted.assign(n, 0);
    // A pipe row needs a second line to exist, so a single line never starts a pipe run.
    if (delimiter != Delimiter::pipe) {
        for (std::size_t k = 0; k < n; ++k) {
            const LineFacts& f = facts_[d][k];
            width[k] = f.fits ? trimmedWidth(f.cells, f.firstFilled, f.lastFilled) : 0;
        }
    }

    std::vector<Suffix> suffixes;
    std::size_t blockEnd = kNone;
    for (std::size_t k = n; k-- > 0;) {
        if (width[k] < 2) {
            blockEnd = kNone;
            continue;
        }
        runEnd[k] = (k + 1 < n && width[k + 1] == width[k]) ? runEnd[k + 1] : k + 1;
        // A new block needs empty suffixes, since they may hold only the lines from k to the
        // block's end.
        if (runEnd[k] != blockEnd) {
            blockEnd = runEnd[k];
            suffixes.clear();
            for (Delimiter each : allDelimiters) {
                suffixes.emplace_back(each);
            }
        }
        bool detects = false;
        // All delimiters are fed, not just the one that formed the block, because detectLines
        // tries them all on the run. Each prepend has to happen even after a verdict is found, or
        // the suffix would lack this line further up.
        for (Suffix& suffix : suffixes) {
            suffix.prepend(
                facts_[indexOf(suffix.delimiter)][k], [ this, k ]() -> const auto& { return gapsOf(k); });
            detects = detects || suffix.detects();
        }
        accepted[k] = runEnd[k] - k >= minimumRows && detects;
    }
}

const std::vector<std::size_t>& RunFinder::gapsOf(std::size_t k) {
    // Filled on first use; the returned reference stays valid because `gaps_` is not resized after
    // the constructor sizes it.
    if (!gapsKnown_[k]) {
        gaps_[k] = gapStarts(lines_[k], &bare_[k]);
        gapsKnown_[k] = 1;
    }
    return gaps_[k];
}

} // namespace TextTable::detail
